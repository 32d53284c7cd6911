/*
 * Traces the outline of a box with four like corners, whose kind the subclass picks, as the right
 * half and its mirror.
 */
#include "autoshapes/CornerBoxShape.h"

#include "autoshapes/ShapeContour.h"

#include <algorithm>

// The right half from the top centre down to the bottom centre, then its
// mirror image.
void TCornerBoxShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const long double W = FWidth, H = FHeight;
  const float T = GetTop(), R = GetRight(), B = GetBottom(), cx = static_cast<float>(FCenterX);
  // d is the corner size: for the round rectangle's default of -0.25 over a minimum of -0.5, a
  // width of 100 and a height of 40, min(20, 25) gives 20.
  const float d =
    static_cast<float>(std::min(H / 2, (static_cast<long double>(HT(0).XValue) - HT(0).XMin) * W));
  TShapeContour k(*this);
  k.M(cx, T);
  k.Li(R - d, T);
  switch (FCorner) {
  case Rounded: k.A(R, T, R, T + d); break;
  case Concave: k.A(R - d, T + d, R, T + d); break;
  case Cut: k.Li(R, T + d); break;
  }
  k.Li(R, B - d);
  switch (FCorner) {
  case Rounded: k.A(R, B, R - d, B); break;
  case Concave: k.A(R - d, B - d, R - d, B); break;
  case Cut: k.Li(R - d, B); break;
  }
  k.Li(cx, B);
  k.Mirror();
  k.Take(FPoints, FAngle);
}
