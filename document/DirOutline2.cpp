/*
 * Draws a folder tree whose data and drawing belong to the TVXTreeData payload: DrawTree sets pen
 * and font, then passes the box centre, size and angle to the tree. Editing runs the tree dialog
 * and recalculates and repaints on OK.
 */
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

void TDirOutline2::PaintToExport(TExportCanvas& Canvas)
{
  TRect r;
  GetDeviceRect(*Canvas.Canvas, r);
  // Skips the drawing when the figure's device rectangle misses the export clip box.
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
