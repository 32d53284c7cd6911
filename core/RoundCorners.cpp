/*
 * Draws outlines whose corners are replaced by arcs made of short line segments. DrawRoundedCorner
 * rounds one corner; it moves the pen only when the pen is not already at From. DrawRoundedStar
 * chains 2N such corners, each one starting where the one before it ended, so the star is drawn as
 * one path.
 */
#include "core/RoundCorners.h"

#include "core/Numerics.h"

#include <algorithm>
#include <cmath>

void DrawRoundedCorner(platform::Canvas& Canvas, TPoint From, TPoint Corner, TPoint To, int Radius)
{
  // Skipping MoveTo when the pen already sits at From lets chained corners form one unbroken path.
  if (Canvas.PenPos() != From)
    Canvas.MoveTo(From.X, From.Y);
  if (Radius == 0) {
    Canvas.LineTo(Corner.X, Corner.Y);
    Canvas.LineTo(To.X, To.Y);
    return;
  }
  const float LaX = float(Corner.X - From.X), LaY = float(Corner.Y - From.Y);
  const float LbX = float(To.X - Corner.X), LbY = float(To.Y - Corner.Y);
  const float La = std::sqrt(LaX * LaX + LaY * LaY);
  const float Lb = std::sqrt(LbX * LbX + LbY * LbY);
  // A leg of zero length, or legs on one line (C = 0 below), leave no arc; the path then goes
  // straight on to To.
  if (La != 0 && Lb != 0) {
    const float UaX = LaX / La, UaY = LaY / La;
    const float UbX = LbX / Lb, UbY = LbY / Lb;
    const float NaX = -UaY, NaY = UaX;
    const float NbX = -UbY, NbY = UbX;
    const float C = UbX * NaX + UbY * NaY;
    if (C != 0) {
      const float Cross = -LbY * LaX + LbX * LaY;
      const int S = Cross > 0 ? 1 : (Cross < 0 ? -1 : 0);
      const float K = float(Radius) / C;
      float MX, MY;
      // Example: From (0,0), Corner (10,0), To (10,10), Radius 2. Then Ua = (1,0), Ub = (0,1), Na
      // = (0,1), Nb = (-1,0), C = 1 and Cross = -100, so S = -1, M = (8,2) and F = -2. The arc
      // runs from (8,0) on the first leg to (10,2) on the second.
      if (S >= 0) {
        MX = Corner.X - (UbX - UaX) * K;
        MY = Corner.Y - (UbY - UaY) * K;
      } else {
        MX = Corner.X + (UbX - UaX) * K;
        MY = Corner.Y + (UbY - UaY) * K;
      }
      const float F = float(Radius * S);
      // at most 1000 pieces: beyond that no arc on any device gains from more
      const int Steps = std::clamp(Radius / 10, 10, 1000);
      for (int i = 0; i <= Steps; ++i) {
        // The direction is blended linearly between the two normals and then normalised, so the
        // pieces do not span equal angles.
        const float DX = NaX + (NbX - NaX) * i / Steps;
        const float DY = NaY + (NbY - NaY) * i / Steps;
        const float Len = std::sqrt(DX * DX + DY * DY);
        if (Len == 0)
          continue; // opposite normals: the legs turn back on themselves
        Canvas.LineTo(Round(MX + F * DX / Len), Round(MY + F * DY / Len));
      }
    }
  }
  Canvas.LineTo(To.X, To.Y);
}

void DrawRoundedStar(platform::Canvas& Canvas, int N, int CX, int CY, int OuterRadius, int InnerRadius,
                     int CornerRadius)
{
  if (N <= 0)
    return;
  const long double Pi = 3.1415926535897932385L;
  auto Angle = [&](long double T) { return T * 2 * Pi / N; };
  auto Polar = [&](int R, long double A) {
    return TPoint(Round(std::cos(A) * R) + CX, Round(std::sin(A) * R) + CY);
  };
  auto Mid = [](TPoint P, TPoint Q) { return TPoint((P.X + Q.X) / 2, (P.Y + Q.Y) / 2); };
  // For tip G, T lies at angle 2πG/N and the notches Qb and Qa lie half a step before and after
  // it; A and B are the midpoints of the tip's legs. The second corner rounds the notch Qa and
  // stops at C, which is the next tip's A, so the pen never moves between calls.
  for (int G = 0; G < N; ++G) {
    const TPoint T = Polar(OuterRadius, Angle(G));
    const TPoint Qb = Polar(InnerRadius, Angle(G - 0.5L));
    const TPoint A = Mid(T, Qb);
    const TPoint Qa = Polar(InnerRadius, Angle(G + 0.5L));
    const TPoint B = Mid(T, Qa);
    DrawRoundedCorner(Canvas, A, T, B, CornerRadius);
    const TPoint T2 = Polar(OuterRadius, Angle(G + 1));
    const TPoint C = Mid(T2, Qa);
    DrawRoundedCorner(Canvas, B, Qa, C, CornerRadius);
  }
}
