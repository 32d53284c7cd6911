/*
 * Geometry helpers that keep no state: box fitting, clamping, sign, angle wrapping, rectangle
 * normalising and containment, and the hit test of a line segment, whose box pre-test uses
 * NormalizeRect.
 */
#include "core/MathUtils.h"

#include "core/Numerics.h"

#include <algorithm>
#include <cmath>
#include <utility>

void FitSizeIntoBox(int& W, int& H, int MaxW, int MaxH)
{
  // The larger ratio decides: 200x100 into 100x100 gives f = 2, so 100x50, and 50x25 gives f =
  // 0.5, so 100x50 as well.
  const double f = std::max(double(W) / MaxW, double(H) / MaxH);
  // A zero size gives f = 0 and a zero box an infinite or undefined f; either leaves W and H as
  // they are.
  if (!(f > 0) || !std::isfinite(f))
    return;
  W = Round(W / f);
  H = Round(H / f);
}

void FitFloatSizeIntoBox(double& W, double& H, double MaxW, double MaxH)
{
  const double f = std::max(W / MaxW, H / MaxH);
  if (!(f > 0) || !std::isfinite(f))
    return;
  W /= f;
  H /= f;
}

double ClampFloat(double Lo, double Value, double Hi) { return std::min(std::max(Lo, Value), Hi); }

int FloatSign(float X) { return X < 0 ? -1 : (X > 0 ? 1 : 0); }

float NormalizeAngle(float A)
{
  if (!std::isfinite(A))
    return A;
  // fmod is exact; stepping by 360 would never end for huge values.
  A = std::fmod(A, 360.0f);
  if (A < 0)
    A += 360.0f;
  if (A >= 360.0f) // a tiny negative angle plus 360 rounds up to 360
    A -= 360.0f;
  return A;
}

TRect NormalizeRect(const TRect& R)
{
  return {std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
          std::max(R.Top, R.Bottom)};
}

bool RectInRect(const TRect& Outer, const TRect& Inner)
{
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

double PointDistance(const TPoint& P1, const TPoint& P2)
{
  return std::hypot(double(P2.X) - P1.X, double(P2.Y) - P1.Y);
}

bool PointNearSegment(const TPoint& P, const TPoint& A, const TPoint& B, int Tolerance)
{
  // The box around the segment first; right and bottom edges excluded.
  const TRect box = NormalizeRect({A.X, A.Y, B.X, B.Y});
  if (P.X < box.Left - Tolerance || P.X >= box.Right + Tolerance || P.Y < box.Top - Tolerance ||
      P.Y >= box.Bottom + Tolerance)
    return false;
  if (A == B)
    return P.X - A.X < Tolerance && P.Y - A.Y < Tolerance;
  const float dX = float(B.X - A.X), dY = float(B.Y - A.Y);
  // t is unclamped, so the distance below is to the whole line; the box test above limits the
  // ends.
  const float t = (float(P.X - A.X) * dX + float(P.Y - A.Y) * dY) / (dX * dX + dY * dY);
  const float dx = float(P.X - A.X) - dX * t;
  const float dy = float(P.Y - A.Y) - dY * t;
  // A (0,0), B (10,0), P (5,3), Tolerance 4: t = 0.5, offset (0,3), 9 < 16 is a hit.
  return float(Tolerance) * float(Tolerance) > dx * dx + dy * dy;
}

void SwapInt(int& A, int& B) { std::swap(A, B); }
void SwapDouble(double& A, double& B) { std::swap(A, B); }
