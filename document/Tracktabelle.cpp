#include "document/Tracktabelle.h"

#include "core/Exception.h"
#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/UndoStream.h"
#include "specials/VXTrackTabelleData.h"

#include <algorithm>

namespace {

// Font sizes a record may carry; beyond them nothing sensible is drawn.
constexpr int MaxFontSize = 1638;

int StyleFromFlags(bool Bold, bool Italic, bool Underline, bool StrikeOut)
{
  return (Bold ? platform::fsBold : 0) | (Italic ? platform::fsItalic : 0) |
         (Underline ? platform::fsUnderline : 0) | (StrikeOut ? platform::fsStrikeOut : 0);
}

} // namespace

TTracktabelle::TTracktabelle(TDocumentContext* Child)
  : TRechteck(Child), FTracks(std::make_unique<TVXTrackTabelleData>())
{
  Kind = fkTracktabelle;
  Font.SetPixelsPerInch(72);
  Font.SetName(QStringLiteral("Arial"));
  Font.SetSize(10);
  Font.SetColor(clBlack);
}

TTracktabelle::~TTracktabelle() = default;

void TTracktabelle::DrawTable(TScaleCanvas& Canvas)
{
  ApplyPen(Canvas);
  Canvas.SetFont(Font);
  TPoint pts[5];
  TRect bounds;
  GetCorners(Canvas, pts, bounds);
  Fill->FillPolygon(*Canvas.Canvas, pts);
  FTracks->Draw(Canvas, float(CenterX), float(CenterY), float(Width), float(Height), float(Angle));
  Canvas.GetPen().Width = 1;
}

void TTracktabelle::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  SelectClipRing();
  DrawTable(s);
  // Without pen and fill the table would be invisible while editing.
  if (Fill->Kind() == fkNone && PenStyle == psClear) {
    platform::Pen& pen = s.GetPen();
    pen.Style = platform::PenStyle::Dot;
    pen.Color = clSilver;
    pen.Width = 1;
    s.GetBrush().Style = platform::BrushStyle::Clear;
    s.Canvas->Polyline(pts);
    pen.Style = platform::PenStyle::Solid;
  }
}

void TTracktabelle::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  DrawTable(Canvas);
}

void TTracktabelle::PaintClipped(TScaleCanvas& Canvas)
{
  TRect r;
  GetDeviceRect(Canvas, r);
  if (!RectsMeet(r, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  DrawTable(Canvas);
}

// Anywhere inside the turned box, also where no text is.
bool TTracktabelle::HitTest(const TPoint& P) { return HitTestBox(P, true); }

void TTracktabelle::Invalidate()
{
  TScaleCanvas& s = GetScaler();
  TRect r;
  GetDeviceRect(s, r);
  s.SetFont(Font);
  const int textH = s.Canvas->TextExtent(QStringLiteral("Üy")).cy;
  InvalidateDeviceRect(GrowRect(r, 2 * s.MMToPixels(PenWidth) + 2 + textH));
}

bool TTracktabelle::SetFontName(const QString& Name)
{
  Font.SetName(Name);
  Recalc();
  Invalidate();
  return true;
}

bool TTracktabelle::SetFontSize(int Size)
{
  Font.SetSize(std::clamp(Size, -MaxFontSize, MaxFontSize));
  Recalc();
  Invalidate();
  return true;
}

bool TTracktabelle::SetFontStyle(int Styles)
{
  Font.SetStyle(Styles &
                (platform::fsBold | platform::fsItalic | platform::fsUnderline | platform::fsStrikeOut));
  Recalc();
  Invalidate();
  return true;
}

bool TTracktabelle::SetFontColor(TColor Color)
{
  if (Color != NoColor2)
    Font.SetColor(Color);
  Recalc();
  Invalidate();
  return true;
}

bool TTracktabelle::EditProperties()
{
  if (!FigureDialogs().ExecuteTrackTabelleDlg(*FTracks))
    return false;
  Invalidate();
  return true;
}

void TTracktabelle::SaveToFiler(TEtikettFiler& Filer)
{
  Filer.WriteByte(FileCode);
  WriteData(Filer);
}

void TTracktabelle::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  Filer.WriteString(Font.Name());
  Filer.WriteInteger(Font.Size());
  Filer.WriteLongint(int32_t(Font.Color()));
  Filer.WriteBoolean(Font.Style() & platform::fsBold);
  Filer.WriteBoolean(Font.Style() & platform::fsItalic);
  Filer.WriteBoolean(Font.Style() & platform::fsUnderline);
  Filer.WriteBoolean(Font.Style() & platform::fsStrikeOut);
  FTracks->SaveToStream(Filer.Stream());
}

void TTracktabelle::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  Font.SetName(Filer.ReadString());
  Font.SetSize(std::clamp(Filer.ReadInteger(), -MaxFontSize, MaxFontSize));
  Font.SetColor(TColor(Filer.ReadLongint()));
  const bool b = Filer.ReadBoolean();
  const bool i = Filer.ReadBoolean();
  const bool u = Filer.ReadBoolean();
  const bool s = Filer.ReadBoolean();
  Font.SetStyle(StyleFromFlags(b, i, u, s));
  // The list sits untagged in the record; a short one means a damaged file.
  try {
    FTracks->LoadFromStream(Filer.Stream());
  } catch (const Exception&) {
    FTracks->Clear();
    Filer.Damaged();
  }
  Recalc();
}

void TTracktabelle::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  UndoWriteString(Stream, Font.Name());
  UndoWriteInteger(Stream, Font.Size());
  UndoWriteInteger(Stream, int32_t(Font.Color()));
  UndoWriteBoolean(Stream, Font.Style() & platform::fsBold);
  UndoWriteBoolean(Stream, Font.Style() & platform::fsItalic);
  UndoWriteBoolean(Stream, Font.Style() & platform::fsUnderline);
  UndoWriteBoolean(Stream, Font.Style() & platform::fsStrikeOut);
  FTracks->SaveToStream(Stream);
}

void TTracktabelle::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  Font.SetName(UndoReadString(Stream));
  Font.SetSize(std::clamp(UndoReadInteger(Stream), -MaxFontSize, MaxFontSize));
  Font.SetColor(TColor(UndoReadInteger(Stream)));
  const bool b = UndoReadBoolean(Stream);
  const bool i = UndoReadBoolean(Stream);
  const bool u = UndoReadBoolean(Stream);
  const bool s = UndoReadBoolean(Stream);
  Font.SetStyle(StyleFromFlags(b, i, u, s));
  FTracks->LoadFromStream(Stream);
  Recalc();
}

std::unique_ptr<TFigure> TTracktabelle::Clone() const
{
  auto f = std::make_unique<TTracktabelle>(Child());
  f->Assign(*this);
  return f;
}

void TTracktabelle::Assign(const TFigure& Source)
{
  const TTracktabelle& s = CheckClass<TTracktabelle>(Source);
  TRechteck::Assign(Source);
  Font.SetName(s.Font.Name());
  Font.SetSize(s.Font.Size());
  Font.SetColor(s.Font.Color());
  Font.SetStyle(s.Font.Style());
  FTracks->Assign(*s.FTracks);
  Recalc();
}
