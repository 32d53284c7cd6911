#include "core/LinealScale.h"

#include "core/Numerics.h"

#include <cmath>

TLinealScale LinealScale(double PixPerdm, int StartNull, bool ShowInch, int Length)
{
  TLinealScale S;
  const double U = ShowInch ? PixPerdm * 2.54 : PixPerdm;
  const int N = U > 200 ? 10 : 2;
  const double Step = U / N;
  // Less than a pixel per division draws nothing sensible (and would loop
  // for ages).
  if (!std::isfinite(Step) || Step < 1 || Length <= 0)
    return S;
  double F = StartNull;
  int Label = 0;
  if (F > 0) {
    const double Steps = std::ceil(F / Step);
    F -= Steps * Step;
    Label -= int(Steps) * (10 / N);
  }
  const int F0 = Round(F);
  for (int K = 0;; ++K) {
    const int X = Round(F0 + K * Step);
    if (X >= Length)
      break;
    S.Divisions.push_back(X);
    for (int I = 1; I <= 3; ++I)
      S.QuarterMarks.push_back(Round(I * U / (4 * N) + X));
  }
  for (int K = 0;; ++K) {
    const int X = Trunc(K * Step + F0);
    if (X >= Length)
      break;
    S.Labels.push_back({X, Label + K * (10 / N)});
  }
  return S;
}

int LinealSnap(int A, bool Rasten, float RasterWeite, double PixPerdm, int StartNull)
{
  if (!Rasten || RasterWeite == 0)
    return A;
  const float S = float(RasterWeite * PixPerdm / 100);
  if (S == 0 || !std::isfinite(S))
    return A;
  const long double V = std::nearbyintl((A - StartNull) / (long double)S) * S + StartNull;
  if (!std::isfinite(V) || std::fabs(V) > 1e9)
    return A;
  return Round(V);
}
