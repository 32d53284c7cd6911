#include "document/Ellipse.h"

#include "autoshapes/AbstractAutoShape.h"
#include "autoshapes/AutoShapeFactory.h"
#include "document/EtikettFiler.h"

TEllipse::TEllipse(TDocumentContext* Child)
  : TShapeFigure(Child, AutoShapeFactory().CreateShape(QStringLiteral("TEllipseShape")))
{
  Kind = fkEllipse;
}

TEllipse::~TEllipse() = default;

std::unique_ptr<TFigure> TEllipse::Clone() const
{
  auto f = std::make_unique<TEllipse>(Child());
  f->Assign(*this);
  return f;
}

// The shape is not copied: it keeps its defaults, a full ellipse.
void TEllipse::Assign(const TFigure& Source)
{
  CheckClass<TEllipse>(Source);
  TRechteck::Assign(Source);
}
