#include "document/DirOutline2.h"

#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/ExportCanvas.h"
#include "document/FigureDialogs.h"
#include "specials/VXTreeData.h"

TDirOutline2::TDirOutline2(TDocumentContext* Child) : TPayloadFigure(Child) { Kind = fkDirOutline2; }

TDirOutline2::~TDirOutline2() = default;

void TDirOutline2::DrawTree(TScaleCanvas& Canvas)
{
  ApplyPen(Canvas);
  Canvas.SetFont(Font);
  Tree().Draw(Canvas, float(CenterX), float(CenterY), float(Width), float(Height), float(Angle));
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
  if (!FigureDialogs().ExecuteDirTreeDlg(Tree()))
    return false;
  Recalc();
  Invalidate();
  return true;
}
