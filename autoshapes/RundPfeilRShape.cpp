#include "autoshapes/RundPfeilRShape.h"

#include "autoshapes/CompositeLayouts.h"
#include "autoshapes/ShapeContour.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double PiL = 3.141592653589793238462643383279502884L;
inline long double Deg(long double Radians) { return Radians * 180.0L / PiL; }

// Handle values may describe a band that cannot exist (crossing beyond the
// ellipse, no band left): keep the angles defined instead of producing NaN
// points.
long double SafeUnit(long double X)
{
  if (std::isnan(X))
    return 0;
  return std::clamp(X, -1.0L, 1.0L);
}

long double SafeRatio(long double A, long double B)
{
  if (B == 0)
    return A > 0 ? 1 : (A < 0 ? -1 : 0);
  return SafeUnit(A / B);
}

} // namespace

TRundPfeilRShape::TRundPfeilRShape() : TCompositeShape(RundPfeilRLayout())
{
  AddCartesianHandle(0.1f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.4f, -0.5f, 0.5f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.05f, -0.5f, 0.5f);
}

void TRundPfeilRShape::Recalc()
{
  if (FWidth <= 0 && FHeight <= 0) {
    FParts[0].clear();
    FDirty = false;
    return;
  }
  if (FWidth == 0)
    SetWidth(1);
  if (FHeight == 0)
    SetHeight(1);
  FDirty = false;

  const long double W = FWidth, H = FHeight;
  const float L = GetLeft(), T = GetTop(), R = GetRight();
  const float m = static_cast<float>((0.5L - HT(1).YValue) * H);
  const float o = static_cast<float>((0.5L - HT(2).YValue) * H - 2.0L * m);
  const float t = static_cast<float>(H - m - o);
  const float ratio = static_cast<float>(SafeRatio(o, t));
  const float v = static_cast<float>(180.0L - Deg(std::asin(static_cast<long double>(ratio))));
  const float u = static_cast<float>(180.0L + Deg(std::asin(static_cast<long double>(ratio))));
  const float s = static_cast<float>(180.0L - Deg(std::acos(SafeUnit(0.5L - HT(0).XValue))));
  const bool withHead = HT(0).XValue < 0.5f;

  // E1: the outer ellipse, right half hidden behind the box's right edge;
  // E2: the same moved down by the band's thickness.
  const float x1 = L, x2 = static_cast<float>(L + 2.0L * W);
  const float e1t = T, e1b = T + t;
  const float e2t = T + o, e2b = T + o + t;

  TShapeContour k(*this);
  // 0: back band
  k.M(R, T);
  k.Arc(x1, e1t, x2, e1b, 270, 180);
  k.Arc(x1, e1t, x2, e1b, 180, v);
  HeadLimit = k.Last();
  k.Arc(x1, e2t, x2, e2b, u, 270);
  k.Li(R, T);
  k.Take(FParts[0], FAngle);

  // 1: front band with the head; 2: the same outline from the crossing on.
  auto frontFromCrossing = [&] {
    k.Arc(x1, e1t, x2, e1b, v, s);
    const TFloatPoint p = k.Last();
    if (withHead) {
      k.Li(p.X, p.Y - m);
      k.Li(R, T + H - m - o / 2);
      k.Li(p.X, p.Y + o + m);
    }
    k.Li(p.X, p.Y + o);
    k.Arc(x1, e2t, x2, e2b, s, 180);
    k.Li(L, T + t / 2);
  };
  k.M(L, T + t / 2);
  k.Arc(x1, e1t, x2, e1b, 180, v);
  frontFromCrossing();
  k.Take(FParts[1], FAngle);
  k.Arc(x1, e1t, x2, e1b, v, v);
  frontFromCrossing();
  k.Take(FParts[2], FAngle);

  // 3: the outer edge between the left end and the crossing
  k.Arc(x1, e1t, x2, e1b, 180, 180);
  k.Arc(x1, e1t, x2, e1b, 180, v);
  k.Take(FParts[3], FAngle);
}

void TRundPfeilRShape::SetHandle(int Index, const THotTrackHandle& Handle)
{
  TAbstractAutoShape::SetHandle(Index, Handle);
  Rebuild();
  // The band, the head and the head's start limit each other.
  THotTrackHandle* h = HotTrackData.Handles;
  h[2].YMax = 2 * h[1].YValue - 0.52f;
  h[2].YMin = 0;
  h[1].YMax = 0.5f;
  h[1].YMin = (h[2].YValue + 0.52f) / 2;
  h[0].XMax = 0.5f;
  if (FWidth != 0)
    h[0].XMin =
      Clamp(static_cast<float>((HeadLimit.X - GetLeft()) / static_cast<long double>(FWidth) - 0.5L + 0.02L),
            -0.5f, 0.5f);
  DoChange();
}
