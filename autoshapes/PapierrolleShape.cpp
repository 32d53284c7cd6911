#include "autoshapes/PapierrolleShape.h"

#include "autoshapes/CompositeLayouts.h"
#include "autoshapes/ShapeContour.h"

#include <algorithm>

TPapierrolleShape::TPapierrolleShape() : TCompositeShape(PapierrolleLayout())
{
  AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, -0.25f);
}

void TPapierrolleShape::Recalc()
{
  const long double W = FWidth, H = FHeight;
  const long double L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // A handle stored below its limit would turn the rolls inside out, far
  // outside the box: they shrink to nothing there.
  const long double f = static_cast<float>(
    std::max(0.0L, std::min(W / 8, (static_cast<long double>(HT(0).YValue) - HT(0).YMin) * H / 2)));

  TShapeContour k(*this);
  // 0: sheet
  k.M(L + 3 * f, T);
  k.Li(R - f, T);
  k.A(R, T, R, T + f);
  k.A(R, T + 2 * f, R - f, T + 2 * f);
  k.Li(R - 2 * f, T + 2 * f);
  k.Li(R - 2 * f, B - f);
  k.A(R - 2 * f, B, R - 3 * f, B);
  k.Li(L + f, B);
  k.A(L + 2 * f, B, L + 2 * f, B - f);
  k.Li(L + f, B - f);
  k.A(L + 1.5L * f, B - f, L + 1.5L * f, B - 1.5L * f);
  k.A(L + 1.5L * f, B - 2 * f, L + f, B - 2 * f);
  k.Li(L + 2 * f, B - 2 * f);
  k.Li(L + 2 * f, T + f);
  k.A(L + 2 * f, T, L + 3 * f, T);
  k.Take(FParts[0], FAngle);
  // 1: lower roll
  k.M(L + f, B);
  k.A(L + 2 * f, B, L + 2 * f, B - f);
  k.Li(L + f, B - f);
  k.A(L + 1.5L * f, B - f, L + 1.5L * f, B - 1.5L * f);
  k.A(L + 1.5L * f, B - 2 * f, L + f, B - 2 * f);
  k.A(L, B - 2 * f, L, B - f);
  k.A(L, B, L + f, B);
  k.Take(FParts[1], FAngle);
  // 2: upper roll end
  k.M(L + 3 * f, T + f);
  k.Li(L + 4 * f, T + f);
  k.A(L + 4 * f, T + 2 * f, L + 3 * f, T + 2 * f);
  k.A(L + 2.5L * f, T + 2 * f, L + 2.5L * f, T + 1.5L * f);
  k.A(L + 2.5L * f, T + f, L + 3 * f, T + f);
  k.Take(FParts[2], FAngle);
  // 3, 4: lines
  k.M(L + 2 * f, B - f);
  k.Li(L + 2 * f, B - 2 * f);
  k.Take(FParts[3], FAngle);
  k.M(L + 3 * f, T + 2 * f);
  k.Li(R - 2 * f, T + 2 * f);
  k.Take(FParts[4], FAngle);
  // 5, 6: curl curves
  k.M(L + 3 * f, T);
  k.A(L + 4 * f, T, L + 4 * f, T + f);
  k.Take(FParts[5], FAngle);
  k.M(L + f, B - 2 * f);
  k.A(L, B - 2 * f, L, B - f);
  k.A(L, B, L + f, B);
  k.Take(FParts[6], FAngle);
}
