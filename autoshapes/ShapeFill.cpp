/*
 * Defines the two fill entry points declared in ShapeFill.h, each taking fill data, a canvas and a
 * point array.
 */
#include "autoshapes/ShapeFill.h"

#include "core/FillData.h"
#include "platform/Canvas.h"

void FillShapePolygon(TFillData& Fill, platform::Canvas& Canvas, const TPointArray& Points)
{
  (void)Fill;
  (void)Canvas;
  (void)Points;
}

void FillShapeDarkShade(TFillData& Fill, platform::Canvas& Canvas, const TPointArray& Points)
{
  (void)Fill;
  (void)Canvas;
  (void)Points;
}
