#pragma once

#include "document/Rechteck.h"

#include <memory>

class TAbstractAutoShape;

// The ellipse inscribed in the rotated box, drawn and hit through an
// elliptic auto shape. Its record and undo state are the rectangle's.
class TEllipse : public TRechteck
{
public:
  explicit TEllipse(TDocumentContext* Child);
  ~TEllipse() override;

  QString ClassName() const override { return QStringLiteral("TEllipse"); }

  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void DrawOutline(TScaleCanvas& Canvas) override;
  void TrackerDragging(TTrackerRect& R, bool& Handled) override;
  void SaveToFiler(TEtikettFiler& Filer) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;

  // The shape's device geometry from the figure's for a scaler.
  void SyncShape(TCustomScaler& Scaler);

  std::unique_ptr<TAbstractAutoShape> Shape;

private:
  void PaintShape(TScaleCanvas& Canvas);
};
