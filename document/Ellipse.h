#pragma once

#include "document/ShapeFigure.h"

#include <memory>

// The ellipse inscribed in the rotated box, drawn and hit through an
// elliptic auto shape. Its record and undo state are the rectangle's.
class TEllipse : public TShapeFigure
{
public:
  explicit TEllipse(TDocumentContext* Child);
  ~TEllipse() override;

  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
};
