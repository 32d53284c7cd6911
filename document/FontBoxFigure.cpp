/*
 * Provides the shared base for rectangle figures drawn with one font. The screen, print and
 * clipped paths all draw through DrawContent after their own visibility and clip checks. Font
 * setters limit size and style, then call Recalc and Invalidate so layout and repaint follow each
 * change. Font data goes to files and undo streams in one fixed order (name, size, colour, bold,
 * italic, underline, strike-out) and is read back in that same order.
 */
#include "document/FontBoxFigure.h"

#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/UndoStream.h"

#include <algorithm>

namespace {

// Only these four styles are kept by setters and reported by GetFont.
constexpr int FontBoxStyleMask =
  platform::fsBold | platform::fsItalic | platform::fsUnderline | platform::fsStrikeOut;

} // namespace

TFontBoxFigure::TFontBoxFigure(TDocumentContext* Child) : TRechteck(Child) {}

TFontBoxFigure::~TFontBoxFigure() = default;

void TFontBoxFigure::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  // The check uses the corner bounds, and the clip ring is selected only when something will be
  // drawn.
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  SelectClipRing();
  DrawContent(s);
  if (ShowsScreenGuide())
    DrawScreenGuide(s, pts);
}

void TFontBoxFigure::PaintTo(TScaleCanvas& Canvas)
{
  if (InPrintClipRing(Canvas))
    DrawContent(Canvas);
}

void TFontBoxFigure::PaintClipped(TScaleCanvas& Canvas)
{
  TRect r;
  GetDeviceRect(Canvas, r);
  if (!RectsMeet(r, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  DrawContent(Canvas);
}

bool TFontBoxFigure::HitTest(const TPoint& P) { return HitTestBox(P, true); }

bool TFontBoxFigure::SetFontName(const QString& Name)
{
  Font.SetName(Name);
  Recalc();
  Invalidate();
  return true;
}

bool TFontBoxFigure::SetFontSize(int Size)
{
  // The size is clamped to ±MaxFontSize; its sign is kept.
  Font.SetSize(std::clamp(Size, -MaxFontSize, MaxFontSize));
  Recalc();
  Invalidate();
  return true;
}

bool TFontBoxFigure::SetFontStyle(int Styles)
{
  Font.SetStyle(Styles & FontBoxStyleMask);
  Recalc();
  Invalidate();
  return true;
}

bool TFontBoxFigure::SetFontColor(TColor Color)
{
  // NoColor2 leaves the colour unchanged, but layout and repaint still run.
  if (Color != NoColor2)
    Font.SetColor(Color);
  Recalc();
  Invalidate();
  return true;
}

bool TFontBoxFigure::GetFont(QString& Name, int& Size, int& Style, TColor& Color) const
{
  Name = Font.Name();
  Size = Font.Size();
  Style = Font.Style() & FontBoxStyleMask;
  Color = Font.Color();
  return true;
}

void TFontBoxFigure::DrawScreenGuide(TScaleCanvas& Canvas, const TPoint (&Points)[5])
{
  platform::Pen& pen = Canvas.GetPen();
  pen.Style = platform::PenStyle::Dot;
  pen.Color = clSilver;
  pen.Width = 1;
  // A clear brush keeps the guide from filling the box.
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.Canvas->Polyline(Points);
  // Only the style is reset; colour and width stay as set here for the next user of the pen.
  pen.Style = platform::PenStyle::Solid;
}

void TFontBoxFigure::WriteFontData(TEtikettFiler& Filer)
{
  Filer.WriteString(Font.Name());
  Filer.WriteInteger(Font.Size());
  Filer.WriteLongint(int32_t(Font.Color()));
  Filer.WriteBoolean(Font.Style() & platform::fsBold);
  Filer.WriteBoolean(Font.Style() & platform::fsItalic);
  Filer.WriteBoolean(Font.Style() & platform::fsUnderline);
  Filer.WriteBoolean(Font.Style() & platform::fsStrikeOut);
}

void TFontBoxFigure::ReadFontData(TEtikettFiler& Filer)
{
  Font.SetName(Filer.ReadString());
  // A size read from a file is clamped like one from the setter.
  Font.SetSize(std::clamp(Filer.ReadInteger(), -MaxFontSize, MaxFontSize));
  Font.SetColor(TColor(Filer.ReadLongint()));
  int style = 0;
  // Style bits are read in the order WriteFontData writes them.
  for (int bit : {platform::fsBold, platform::fsItalic, platform::fsUnderline, platform::fsStrikeOut})
    if (Filer.ReadBoolean())
      style |= bit;
  Font.SetStyle(style);
}

void TFontBoxFigure::SaveFontToStream(QIODevice& Stream)
{
  UndoWriteString(Stream, Font.Name());
  UndoWriteInteger(Stream, Font.Size());
  UndoWriteInteger(Stream, int32_t(Font.Color()));
  UndoWriteBoolean(Stream, Font.Style() & platform::fsBold);
  UndoWriteBoolean(Stream, Font.Style() & platform::fsItalic);
  UndoWriteBoolean(Stream, Font.Style() & platform::fsUnderline);
  UndoWriteBoolean(Stream, Font.Style() & platform::fsStrikeOut);
}

void TFontBoxFigure::LoadFontFromStream(QIODevice& Stream)
{
  Font.SetName(UndoReadString(Stream));
  // The undo layout matches the file layout, with the colour stored as an integer.
  Font.SetSize(std::clamp(UndoReadInteger(Stream), -MaxFontSize, MaxFontSize));
  Font.SetColor(TColor(UndoReadInteger(Stream)));
  int style = 0;
  for (int bit : {platform::fsBold, platform::fsItalic, platform::fsUnderline, platform::fsStrikeOut})
    if (UndoReadBoolean(Stream))
      style |= bit;
  Font.SetStyle(style);
}

void TFontBoxFigure::AssignFont(const TFontBoxFigure& Source)
{
  Font.SetName(Source.Font.Name());
  Font.SetSize(Source.Font.Size());
  Font.SetColor(Source.Font.Color());
  // The style is copied unmasked, exactly as the source holds it.
  Font.SetStyle(Source.Font.Style());
}
