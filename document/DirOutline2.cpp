#include "document/DirOutline2.h"

#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/ExportCanvas.h"
#include "document/FigureDialogs.h"
#include "document/UndoStream.h"
#include "specials/VXTreeData.h"

TDirOutline2::TDirOutline2(TDocumentContext* Child)
  : TFontBoxFigure(Child), FTree(std::make_unique<TVXTreeData>())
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
  DrawScreenGuide(s, pts);
}

void TDirOutline2::PaintToExport(TExportCanvas& Canvas)
{
  TRect r;
  GetDeviceRect(*Canvas.Canvas, r);
  if (!RectsMeet(r, Canvas.Canvas->ClipBox))
    return;
  DrawTree(*Canvas.Canvas);
}

bool TDirOutline2::EditProperties()
{
  if (!FigureDialogs().ExecuteDirTreeDlg(*FTree))
    return false;
  Recalc();
  Invalidate();
  return true;
}

void TDirOutline2::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  WriteFontData(Filer);
  FTree->SaveToStream(Filer.Stream());
}

void TDirOutline2::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  ReadFontData(Filer);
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
  SaveFontToStream(Stream);
  FTree->SaveToStream(Stream);
}

void TDirOutline2::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  LoadFontFromStream(Stream);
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
  AssignFont(s);
  FTree->Assign(*s.FTree);
  Recalc();
}
