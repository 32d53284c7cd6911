#include "document/DirOutline2.h"

#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/ExportCanvas.h"
#include "document/FigureDialogs.h"
#include "document/UndoStream.h"
#include "specials/VXTreeData.h"

#include <algorithm>

namespace {

// Font sizes a record may carry; beyond them nothing sensible is drawn.
constexpr int DirOutline2MaxFontSize = 1638;

int DirOutline2Style(bool Bold, bool Italic, bool Underline, bool StrikeOut)
{
  return (Bold ? platform::fsBold : 0) | (Italic ? platform::fsItalic : 0) |
         (Underline ? platform::fsUnderline : 0) | (StrikeOut ? platform::fsStrikeOut : 0);
}

} // namespace

TDirOutline2::TDirOutline2(TDocumentContext* Child) : TRechteck(Child), FTree(std::make_unique<TVXTreeData>())
{
  Kind = fkDirOutline2;
  Font.SetPixelsPerInch(72);
  Font.SetName(QStringLiteral("Arial"));
  Font.SetSize(10);
  Font.SetColor(clBlack);
}

TDirOutline2::~TDirOutline2() = default;

void TDirOutline2::DrawTree(TScaleCanvas& Canvas)
{
  ApplyPen(Canvas);
  Canvas.SetFont(Font);
  FTree->Draw(Canvas, float(CenterX), float(CenterY), float(Width), float(Height), float(Angle));
}

void TDirOutline2::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  SelectClipRing();
  DrawTree(s);
  // The outline shows on the screen only, whatever pen and fill say.
  platform::Pen& pen = s.GetPen();
  pen.Style = platform::PenStyle::Dot;
  pen.Color = clSilver;
  pen.Width = 1;
  s.GetBrush().Style = platform::BrushStyle::Clear;
  s.Canvas->Polyline(pts);
  pen.Style = platform::PenStyle::Solid;
}

void TDirOutline2::PaintToExport(TExportCanvas& Canvas)
{
  TRect r;
  GetDeviceRect(*Canvas.Canvas, r);
  if (!RectsMeet(r, Canvas.Canvas->ClipBox))
    return;
  DrawTree(*Canvas.Canvas);
}

void TDirOutline2::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  DrawTree(Canvas);
}

void TDirOutline2::PaintClipped(TScaleCanvas& Canvas)
{
  TRect r;
  GetDeviceRect(Canvas, r);
  if (!RectsMeet(r, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  DrawTree(Canvas);
}

// Anywhere inside the turned box.
bool TDirOutline2::HitTest(const TPoint& P) { return HitTestBox(P, true); }

bool TDirOutline2::SetFontName(const QString& Name)
{
  Font.SetName(Name);
  Recalc();
  Invalidate();
  return true;
}

bool TDirOutline2::SetFontSize(int Size)
{
  Font.SetSize(std::clamp(Size, -DirOutline2MaxFontSize, DirOutline2MaxFontSize));
  Recalc();
  Invalidate();
  return true;
}

bool TDirOutline2::SetFontStyle(int Styles)
{
  Font.SetStyle(Styles &
                (platform::fsBold | platform::fsItalic | platform::fsUnderline | platform::fsStrikeOut));
  Recalc();
  Invalidate();
  return true;
}

bool TDirOutline2::SetFontColor(TColor Color)
{
  if (Color != NoColor2)
    Font.SetColor(Color);
  Recalc();
  Invalidate();
  return true;
}

bool TDirOutline2::EditProperties()
{
  if (!FigureDialogs().ExecuteDirTreeDlg(*FTree))
    return false;
  Recalc();
  Invalidate();
  return true;
}

void TDirOutline2::SaveToFiler(TEtikettFiler& Filer)
{
  Filer.WriteByte(FileCode);
  WriteData(Filer);
}

void TDirOutline2::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  Filer.WriteString(Font.Name());
  Filer.WriteInteger(Font.Size());
  Filer.WriteLongint(int32_t(Font.Color()));
  Filer.WriteBoolean(Font.Style() & platform::fsBold);
  Filer.WriteBoolean(Font.Style() & platform::fsItalic);
  Filer.WriteBoolean(Font.Style() & platform::fsUnderline);
  Filer.WriteBoolean(Font.Style() & platform::fsStrikeOut);
  FTree->SaveToStream(Filer.Stream());
}

void TDirOutline2::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  Font.SetName(Filer.ReadString());
  Font.SetSize(std::clamp(Filer.ReadInteger(), -DirOutline2MaxFontSize, DirOutline2MaxFontSize));
  Font.SetColor(TColor(Filer.ReadLongint()));
  const bool b = Filer.ReadBoolean();
  const bool i = Filer.ReadBoolean();
  const bool u = Filer.ReadBoolean();
  const bool s = Filer.ReadBoolean();
  Font.SetStyle(DirOutline2Style(b, i, u, s));
  // The listing sits untagged in the record; one that cannot be read means
  // a damaged file (reading on would take its rest for the next figure).
  try {
    FTree->LoadFromStream(Filer.Stream());
  } catch (const Exception&) {
    FTree->Clear();
    Filer.Damaged();
  }
  Recalc();
}

void TDirOutline2::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  UndoWriteString(Stream, Font.Name());
  UndoWriteInteger(Stream, Font.Size());
  UndoWriteInteger(Stream, int32_t(Font.Color()));
  UndoWriteBoolean(Stream, Font.Style() & platform::fsBold);
  UndoWriteBoolean(Stream, Font.Style() & platform::fsItalic);
  UndoWriteBoolean(Stream, Font.Style() & platform::fsUnderline);
  UndoWriteBoolean(Stream, Font.Style() & platform::fsStrikeOut);
  FTree->SaveToStream(Stream);
}

void TDirOutline2::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  Font.SetName(UndoReadString(Stream));
  Font.SetSize(std::clamp(UndoReadInteger(Stream), -DirOutline2MaxFontSize, DirOutline2MaxFontSize));
  Font.SetColor(TColor(UndoReadInteger(Stream)));
  const bool b = UndoReadBoolean(Stream);
  const bool i = UndoReadBoolean(Stream);
  const bool u = UndoReadBoolean(Stream);
  const bool s = UndoReadBoolean(Stream);
  Font.SetStyle(DirOutline2Style(b, i, u, s));
  FTree->LoadFromStream(Stream);
  Recalc();
}

std::unique_ptr<TFigure> TDirOutline2::Clone() const
{
  auto f = std::make_unique<TDirOutline2>(Child());
  f->Assign(*this);
  return f;
}

void TDirOutline2::Assign(const TFigure& Source)
{
  const TDirOutline2& s = CheckClass<TDirOutline2>(Source);
  TRechteck::Assign(Source);
  Font.SetName(s.Font.Name());
  Font.SetSize(s.Font.Size());
  Font.SetColor(s.Font.Color());
  Font.SetStyle(s.Font.Style());
  FTree->Assign(*s.FTree);
  Recalc();
}
