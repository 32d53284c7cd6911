/*
 * Builds the parts of two scroll shapes from one size, f or s, set by handle 0 and confined
 * between zero and an eighth of the width. Each Recalc traces its parts with a TShapeContour in
 * box coordinates and stores them through Take, rotated by FAngle, in the order the layouts index.
 * The rolls and curls are made of lines and curves placed at multiples of that size.
 */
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
  // For the size below: with the default y of -0.25 over its minimum of -0.5, a height of 80 and a
  // width of 200, f is min(25, 10) = 10.
  const long double W = FWidth, H = FHeight;
  const long double L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // A handle stored below its limit would turn the rolls inside out, far
  // outside the box: they shrink to nothing there.
  const long double f = static_cast<float>(
    std::max(0.0L, std::min(W / 8, (static_cast<long double>(HT(0).YValue) - HT(0).YMin) * H / 2)));

  // The sheet runs from where the top roll meets the top edge, round the top-right curl, down the
  // inner edge at R-2f, along the bottom, through the lower roll's spiral and up the left side at
  // L+2f.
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
  // The lower roll is closed: it ends at its starting point (L+f, B).
  k.A(L + 2 * f, B, L + 2 * f, B - f);
  k.Li(L + f, B - f);
  k.A(L + 1.5L * f, B - f, L + 1.5L * f, B - 1.5L * f);
  k.A(L + 1.5L * f, B - 2 * f, L + f, B - 2 * f);
  k.A(L, B - 2 * f, L, B - f);
  k.A(L, B, L + f, B);
  k.Take(FParts[1], FAngle);
  // 2: upper roll end
  k.M(L + 3 * f, T + f);
  // The upper roll end is closed likewise, from and back to (L+3f, T+f).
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

TPapierrolleShape1::TPapierrolleShape1() : TCompositeShape(Papierrolle1Layout())
{
  AddCartesianHandle(-0.25f, -0.5f, -0.25f, -0.5f, -0.5f, -0.5f);
}

void TPapierrolleShape1::Recalc()
{
  // Unlike the first scroll, the size below comes from the x value, still scaled by the height:
  // the default -0.25 over a minimum of -0.5 gives an eighth of the height, capped at an eighth of
  // the width.
  const long double W = FWidth, H = FHeight;
  const long double L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // As with the first scroll, a handle stored below its limit does not turn
  // the curls inside out.
  const long double s = static_cast<float>(
    std::max(0.0L, std::min((static_cast<long double>(HT(0).XValue) - HT(0).XMin) * H / 2, W / 8)));

  TShapeContour k(*this);
  // 0: outline
  k.M(L + s, T + 2 * s);
  // The outline starts on the top edge of the sheet, two sizes below the box top.
  k.Li(R - 2 * s, T + 2 * s);
  k.Li(R - 2 * s, T + s);
  k.A(R - 2 * s, T + 1.5L * s, R - 1.5L * s, T + 1.5L * s);
  k.A(R - s, T + 1.5L * s, R - s, T + s);
  k.Li(R - s, T + 2 * s);
  k.A(R, T + 2 * s, R, T + s);
  k.Li(R, B - 3 * s);
  k.A(R, B - 2 * s, R - s, B - 2 * s);
  k.Li(L + 2 * s, B - 2 * s);
  k.Li(L + 2 * s, B - s);
  k.A(L + 2 * s, B, L + s, B);
  k.A(L, B, L, B - s);
  k.Li(L, T + 3 * s);
  k.A(L, T + 2 * s, L + s, T + 2 * s);
  k.Take(FParts[0], FAngle);
  // 1: the shaded curl at the top right
  k.M(R - s, T);
  // This curl closes at its start (R-s, T).
  k.A(R - 2 * s, T, R - 2 * s, T + s);
  k.A(R - 2 * s, T + 1.5L * s, R - 1.5L * s, T + 1.5L * s);
  k.A(R - s, T + 1.5L * s, R - s, T + s);
  k.Li(R - s, T + 2 * s);
  k.A(R, T + 2 * s, R, T + s);
  k.A(R, T, R - s, T);
  k.Take(FParts[1], FAngle);
  // 2: the shaded curl at the left
  k.M(L + s, T + 4 * s);
  k.Li(L + s, T + 3 * s);
  k.A(L + s, T + 2.5L * s, L + 1.5L * s, T + 2.5L * s);
  k.A(L + 2 * s, T + 2.5L * s, L + 2 * s, T + 3 * s);
  k.A(L + 2 * s, T + 4 * s, L + s, T + 4 * s);
  k.Take(FParts[2], FAngle);
  // 3 to 6: lines and curl edges
  k.M(R - 2 * s, T + 2 * s);
  k.Li(R - s, T + 2 * s);
  k.Take(FParts[3], FAngle);
  k.M(L + 2 * s, T + 3 * s);
  k.Li(L + 2 * s, B - 2 * s);
  k.Take(FParts[4], FAngle);
  k.M(L, T + 3 * s);
  k.A(L, T + 4 * s, L + s, T + 4 * s);
  k.Take(FParts[5], FAngle);
  k.Li(R, T + s);
  k.A(R, T, R - s, T);
  k.A(R - 2 * s, T, R - 2 * s, T + s);
  k.Take(FParts[6], FAngle);
}
