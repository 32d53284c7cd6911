/*
 * Builds outlines as a growing list of float points. Lines and polar points are appended directly.
 * Bezier curves, corner arcs and parametric curves are flattened by halving their parameter range
 * until each midpoint lies within Flatness of its chord, appending each accepted chord's end
 * point. FlattenBezier stores the control points premultiplied by binomial coefficients in FCoef,
 * so BezierPoint needs only products of powers. The depth counter is shared by Subdivide and
 * SubdivideCurve and is reset before each curve. GetRotatedPoints turns the collected points about
 * (CX, CY) and rounds them, caching the last angle's sine and cosine in a file-wide variable.
 */
#include "core/FloatKontur.h"

#include "core/Exception.h"
#include "core/Numerics.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
// Depth is 1 in the first call and every call deeper than 16 appends, so one curve adds at most
// 2^16 = 65536 points.
constexpr int MaxDepth = 16;

// The sine and cosine of the last angle GetRotatedPoints used.
struct SinCosCache
{
  float Angle = 0;
  long double Sin = 0;
  long double Cos = 1;
};
// Shared by every outline; its start values (angle 0, sine 0, cosine 1) already fit angle 0, so
// that angle needs no trigonometry.
SinCosCache RotCache;

// Nearest integer, a half toward Centre. A thousandth of a pixel counts as
// a half too: the two ends of a closed outline, computed apart, round
// alike.
int RoundTowards(long double V, long double Centre)
{
  // Infinite and NaN values skip the floor and half test and go straight to RoundCoord.
  if (!std::isfinite(V))
    return RoundCoord(V);
  const long double F = std::floor(V);
  // Example: V = 10.5 with Centre 20 gives 11, and with Centre 5 gives 10; V = 10.4995 also counts
  // as a half.
  if (std::fabs(V - F - 0.5L) <= 0.001L)
    return RoundCoord(V < Centre ? F + 1 : F);
  return RoundCoord(V);
}

// A point that is not finite is never flat: without the check such a curve
// (damaged geometry) would split to full depth.
bool KonturPointFinite(TFloatPoint P) { return std::isfinite(P.X) && std::isfinite(P.Y); }

} // namespace

TFloatKontur::TFloatKontur(float ACX, float ACY, float ARX, float ARY) : CX(ACX), CY(ACY), RX(ARX), RY(ARY)
{
  // Append writes Points[Count] before it checks the size, so the vector must never start empty.
  Points.resize(100);
}

void TFloatKontur::Append(TFloatPoint P)
{
  // Growing once Count reaches the size keeps Points.size() > Count, so the next write is in
  // range: the 100th point grows the vector to 200.
  Points[size_t(Count)] = P;
  ++Count;
  if (Points.size() <= size_t(Count))
    Points.resize(Points.size() + 100);
}

void TFloatKontur::MoveTo(float X, float Y) { Append({X, Y}); }

void TFloatKontur::LineTo(float X, float Y) { Append({X, Y}); }

TFloatPoint TFloatKontur::PolarPoint(float Factor, float Angle) const
{
  const long double A = Angle * Pi / 180;
  return {float(CX + (long double)RX * Factor * std::cos(A)),
          float(CY + (long double)RY * Factor * std::sin(A))};
}

// P also receives the point, so the caller can reuse it, for example with MirrorX.
void TFloatKontur::AddPolarPoint(TFloatPoint& P, float Factor, float Angle)
{
  P = PolarPoint(Factor, Angle);
  Append(P);
}

bool TFloatKontur::Flat(TFloatPoint M, TFloatPoint A, TFloatPoint B) const
{
  const float DX = B.X - A.X, DY = B.Y - A.Y;
  // A chord this short has no usable direction (the projection below would divide by almost zero),
  // so M is only boxed against A.
  if (std::fabs(DX) < 0.0001f && std::fabs(DY) < 0.0001f)
    return std::fabs(A.X - M.X) <= Flatness && std::fabs(A.Y - M.Y) <= Flatness;
  const float MX = M.X - A.X, MY = M.Y - A.Y;
  // U projects M onto the line through A and B and is not clamped, so E is the perpendicular
  // offset from the whole line; comparing squares avoids a square root.
  const float U = (MX * DX + MY * DY) / (DX * DX + DY * DY);
  const float EX = MX - U * DX, EY = MY - U * DY;
  return EX * EX + EY * EY <= Flatness * Flatness;
}

TFloatPoint TFloatKontur::BezierPoint(float T) const
{
  // The weights T^i (1 - T)^(N-1-i) as products: a curve's outline takes
  // hundreds of points, and raising to a power took most of a shape's
  // drawing time.
  const int N = FCoefCount;
  const long double S = T, R = 1.0L - T;
  // Holds (1 - T)^k for k up to 12, matching the 13 coefficients FCoef can hold.
  long double RPow[13];
  RPow[0] = 1;
  for (int k = 1; k < N; ++k)
    RPow[k] = RPow[k - 1] * R;
  long double X = 0, Y = 0, SPow = 1;
  for (int i = 0; i < N; ++i) {
    // For a cubic (N = 4) at T = 0.5 every weight is 1/8, applied to control points already scaled
    // by 1, 3, 3, 1.
    const long double W = SPow * RPow[N - 1 - i];
    X += FCoef[i].X * W;
    Y += FCoef[i].Y * W;
    SPow *= S;
  }
  return {float(X), float(Y)};
}

void TFloatKontur::Subdivide(TFloatPoint A, float TA, TFloatPoint B, float TB)
{
  ++depth;
  const float TM = TA + (TB - TA) * 0.5f;
  const TFloatPoint M = BezierPoint(TM);
  // Only B is appended because A is already the last point, so the appended points follow T in
  // order.
  if (!KonturPointFinite(M) || Flat(M, A, B) || depth > MaxDepth) {
    Append(B);
  } else {
    Subdivide(A, TA, M, TM);
    Subdivide(M, TM, B, TB);
  }
  --depth;
}

void TFloatKontur::FlattenBezier(std::span<const TFloatPoint> Control)
{
  // Control points past the 13th are ignored, and fewer than two append nothing.
  const int N = int(std::min<size_t>(Control.size(), 13));
  if (N < 2)
    return;
  long double C = 1;
  for (int i = 0; i < N; ++i) {
    // C steps through the binomial coefficients of degree N-1: for N = 4 it takes 1, 3, 3, 1.
    if (i > 0)
      C = C * (N - i) / i;
    FCoef[i] = {float(Control[size_t(i)].X * C), float(Control[size_t(i)].Y * C)};
  }
  FCoefCount = N;
  depth = 0;
  // The start point is not appended, since BezierTo and ArcTo take it from the last point of the
  // outline.
  Subdivide(BezierPoint(0), 0, BezierPoint(1), 1);
}

void TFloatKontur::BezierTo(float X1, float Y1, float X2, float Y2, float X3, float Y3)
{
  // An empty outline starts at the centre, so the curve has a point to leave from.
  if (Count == 0)
    Append({CX, CY});
  const TFloatPoint P[4] = {Points[size_t(Count - 1)], {X1, Y1}, {X2, Y2}, {X3, Y3}};
  FlattenBezier(P);
}

void TFloatKontur::ArcTo(float CornerX, float CornerY, float X, float Y)
{
  if (Count == 0)
    Append({CX, CY});
  const TFloatPoint P0 = Points[size_t(Count - 1)];
  // Each inner control point lies this fraction of the way from its end toward the corner: from
  // (0,0) through corner (10,0) to (10,10) it gives (5.52,0) and (10,4.48).
  const float K = 0.552284f;
  const TFloatPoint P[4] = {P0,
                            {P0.X + (CornerX - P0.X) * K, P0.Y + (CornerY - P0.Y) * K},
                            {X + (CornerX - X) * K, Y + (CornerY - Y) * K},
                            {X, Y}};
  FlattenBezier(P);
}

void TFloatKontur::SubdivideCurve(const TCurveFunc& Func, TFloatPoint A, float TA, TFloatPoint B, float TB)
{
  ++depth;
  TCurvePoint M;
  M.T = TA + (TB - TA) * 0.5f;
  Func(M);
  const TFloatPoint MP{M.X, M.Y};
  if (!KonturPointFinite(MP) || Flat(MP, A, B) || depth > MaxDepth) {
    Append(B);
  } else {
    SubdivideCurve(Func, A, TA, MP, M.T);
    SubdivideCurve(Func, MP, M.T, B, TB);
  }
  --depth;
}

void TFloatKontur::AddCurve(const TCurveFunc& Func, float T0, float T1)
{
  // Neither end is appended here: the point at T0 is taken to be present already, and T1 is
  // appended by the last leaf.
  depth = 0;
  TCurvePoint A, B;
  A.T = T0;
  Func(A);
  B.T = T1;
  Func(B);
  SubdivideCurve(Func, {A.X, A.Y}, T0, {B.X, B.Y}, T1);
}

void TFloatKontur::AddArc(float X1, float Y1, float X2, float Y2, float StartAngle, float EndAngle)
{
  if (!std::isfinite(StartAngle) || !std::isfinite(EndAngle))
    return;
  // Example: Start 1000000 and End 0 give End 0 + 2778 * 360 = 1000080 in one step, where the loop
  // would run 2778 times.
  if (StartAngle - EndAngle > 360.0f * 1000) // damaged: one step instead of a long loop
    EndAngle += std::ceil((StartAngle - EndAngle) / 360.0f) * 360.0f;
  // Start 350 and End 10 give End 370, so the arc passes through 0 degrees. AddEllipseArc does no
  // such adjustment and runs backward when its end is below its start.
  while (EndAngle < StartAngle)
    EndAngle += 360;
  ArcCX = (X1 + X2) / 2;
  ArcCY = (Y1 + Y2) / 2;
  // The radii keep their sign, so corners given in reverse order mirror the arc; AddEllipseArc
  // takes absolute values.
  ArcRX = (X2 - X1) / 2;
  ArcRY = (Y2 - Y1) / 2;
  AddCurve(
    [this](TCurvePoint& P) {
      // The lambda reads ArcCX to ArcRY through this, so these fields must stay unchanged until
      // AddCurve returns.
      const long double A = P.T * Pi / 180;
      P.X = float(ArcCX + std::cos(A) * ArcRX);
      P.Y = float(ArcCY + std::sin(A) * ArcRY);
    },
    StartAngle, EndAngle);
}

void TFloatKontur::AddEllipseArc(float X1, float Y1, float X2, float Y2, float StartAngle, float EndAngle)
{
  ArcCX = (X1 + X2) / 2;
  ArcCY = (Y1 + Y2) / 2;
  ArcRX = std::fabs(X2 - X1) / 2;
  ArcRY = std::fabs(Y2 - Y1) / 2;
  AddCurve(
    [this](TCurvePoint& P) {
      const long double A = P.T * Pi / 180;
      P.X = float(ArcCX + std::cos(A) * ArcRX);
      P.Y = float(ArcCY + std::sin(A) * ArcRY);
    },
    StartAngle, EndAngle);
}

void TFloatKontur::GetRotatedPoints(std::span<TPoint> Out, float Angle)
{
  if (Count == 0)
    return;
  // An empty outline returns before this check, so with Count 0 any span size is accepted.
  if (Out.size() != size_t(Count))
    throw Exception(QStringLiteral("Punktarray ist nicht richtig dimensioniert"));
  if (Angle != RotCache.Angle) {
    const long double A = Angle * Pi / 180;
    RotCache = {Angle, std::sin(A), std::cos(A)};
  }
  const long double S = RotCache.Sin, C = RotCache.Cos;
  for (int i = 0; i < Count; ++i) {
    const long double DX = (long double)Points[size_t(i)].X - CX;
    const long double DY = (long double)Points[size_t(i)].Y - CY;
    // Each coordinate rounds its halves toward the centre's coordinate: at angle 0, X = 10.5 with
    // CX = 20 becomes 11.
    Out[size_t(i)] = {RoundTowards(CX + C * DX - S * DY, CX), RoundTowards(CY + S * DX + C * DY, CY)};
  }
}
