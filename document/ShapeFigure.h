#pragma once

#include "document/Rechteck.h"

#include <memory>

class TAbstractAutoShape;

// A box figure drawn, outlined and hit through an auto shape (the ellipse,
// the auto-shape figure). The shape works in device pixels: the figure puts
// its geometry into the shape for the scaler at hand before every use and
// back to the window's after drawing elsewhere.
class TShapeFigure : public TRechteck
{
public:
  TShapeFigure(TDocumentContext* Child, std::unique_ptr<TAbstractAutoShape> AShape);
  ~TShapeFigure() override;

  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void DrawOutline(TScaleCanvas& Canvas) override;
  // The figure follows the drag and shows its own outline in not-xor.
  void TrackerDragging(TTrackerRect& R, bool& Handled) override;

  // The shape's device geometry from the figure's for a scaler.
  void SyncShape(TCustomScaler& Scaler);

  std::unique_ptr<TAbstractAutoShape> Shape;

protected:
  // On another canvas; the shape goes back to the window's geometry after.
  void PaintShape(TScaleCanvas& Canvas);
};
