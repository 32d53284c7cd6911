/*
 * Provides integer point helpers. Interpolation and rotation compute in long double and round with
 * Round. The clamping functions accept range ends in either order. RotateIntPoint caches the sine
 * and cosine of the last angle in a file-wide variable, and RectToArray fills a polygon from a
 * rectangle.
 */
#include "core/GradientGeometry.h"

#include "core/Exception.h"
#include "core/Numerics.h"

#include <algorithm>
#include <cmath>

namespace {

struct TSinCosCache
{
  double Angle = 0;
  long double Sin = 0;
  long double Cos = 1;
};
TSinCosCache RotateCache;

} // namespace

// A T outside 0..1 extrapolates beyond A or B.
int InterpolateInt(int A, int B, double T) { return Round(static_cast<long double>(B - A) * T + A); }

TPoint InterpolatePoint(const TPoint& P1, const TPoint& P2, double T)
{
  return {InterpolateInt(P1.X, P2.X, T), InterpolateInt(P1.Y, P2.Y, T)};
}

int EnsureRangeInt(int Value, int A, int B)
{
  if (A > B)
    std::swap(A, B);
  // std::clamp needs its lower bound first, which the swap guarantees.
  return std::clamp(Value, A, B);
}

// Unlike EnsureRangeInt, this takes the value last.
double EnsureRangeFloat(double A, double B, double Value)
{
  if (A > B)
    std::swap(A, B);
  return std::clamp(Value, A, B);
}

TPoint RotateIntPoint(const TPoint& P, const TPoint& Centre, double Angle)
{
  // The cache starts at angle 0 with sine 0 and cosine 1, so angle 0 needs no trigonometry; other
  // angles are recomputed only when they change.
  if (Angle != RotateCache.Angle) {
    const long double a = Angle * 3.1415926535897932385L / 180;
    RotateCache = {Angle, std::sin(a), std::cos(a)};
  }
  const long double dx = P.X - Centre.X, dy = P.Y - Centre.Y;
  // Only the offset is rounded before the centre is added back, so an integer centre maps exactly
  // to itself.
  return {Round(dx * RotateCache.Cos - dy * RotateCache.Sin) + Centre.X,
          Round(dx * RotateCache.Sin + dy * RotateCache.Cos) + Centre.Y};
}

void RectToArray(const TRect& R, TPointArray& Points)
{
  if (Points.size() < 4)
    throw Exception(QStringLiteral("RectToArray mit weniger als 5 Pkt"));
  Points[0] = {R.Left, R.Top};
  Points[1] = {R.Right, R.Top};
  Points[2] = {R.Right, R.Bottom};
  Points[3] = {R.Left, R.Bottom};
  // Entries beyond the fifth are left unchanged.
  if (Points.size() >= 5)
    Points[4] = Points[0];
}

void OffsetPoints(TPointArray& Points, int DX, int DY)
{
  for (TPoint& p : Points) {
    p.X += DX;
    p.Y += DY;
  }
}
