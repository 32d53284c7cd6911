#include "autoshapes/ShapeFill.h"

#include "core/FillData.h"
#include "platform/Canvas.h"

void FillShapePolygon(const TFillData& Fill, platform::Canvas& Canvas, const TPointArray& Points)
{
  (void)Fill;
  (void)Canvas;
  (void)Points;
}

void FillShapeDarkShade(const TFillData& Fill, platform::Canvas& Canvas, const TPointArray& Points)
{
  (void)Fill;
  (void)Canvas;
  (void)Points;
}
