/*
 * Colour helpers for the picture filters: clamping and range tests, hue wrapping, one channel of
 * HSL to RGB, and a per-pixel shift that goes to HSL, moves the values and returns through
 * HSLToRGB.
 */
#include "pictures/HSLUtil.h"

#include "core/Numerics.h"

#include <algorithm>
#include <cmath>

uint8_t ClampByte(int V)
{
  if (V < 0)
    return 0;
  if (V > 255)
    return 255;
  return uint8_t(V);
}

bool InRangeSingle(float X, float Low, float High) { return Low <= X && X <= High; }

float ClampSingle(float X, float Low, float High)
{
  // A negated test, so NaN, which fails every comparison, lands on Low.
  if (!(X >= Low))
    return Low;
  if (X > High)
    return High;
  return X;
}

float WrapUnit(float X)
{
  // Stepping by whole turns one at a time would never end for huge or
  // infinite values; taking the fraction gives the same result.
  if (!std::isfinite(X))
    return 1.0f;
  // 1.25 gives 0.25, -0.25 gives 0.75; a whole number gives 0, turned into 1.
  float r = X - std::floor(X);
  if (r <= 0.0f)
    r = 1.0f;
  return r;
}

uint8_t HueToByte(double H, double M1, double M2)
{
  if (H < 0)
    H += 1;
  else if (H > 1)
    H -= 1;
  double v;
  if (6 * H < 1)
    v = M1 + (M2 - M1) * 6 * H;
  else if (2 * H < 1)
    v = M2;
  else if (3 * H < 2)
    v = M1 + (M2 - M1) * (2.0 / 3.0 - H) * 6;
  else
    v = M1;
  return ClampByte(Round(255.0L * v));
}

void AdjustPixelHSL(uint8_t& R, uint8_t& G, uint8_t& B, float DeltaH, float DeltaS, float DeltaL)
{
  const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
  const double mx = std::max({r, g, b});
  const double mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  double h = 0, s = 0;
  if (mx != mn) {
    const double d = mx - mn;
    // Pure red (255, 0, 0) gives l = 0.5, s = 1, h = 0; a DeltaH of 1/3 turns it green.
    s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (mx == r)
      h = (g - b) / d;
    else if (mx == g)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h /= 6;
    // Magenta's red side gives a negative quotient; one turn lifts it into range.
    if (h < 0)
      h += 1;
  }
  const float h2 = WrapUnit(float(h) + DeltaH);
  const float s2 = ClampSingle(float(s) + DeltaS, 0, 1);
  const float l2 = ClampSingle(float(l) + DeltaL, 0, 1);
  const TColor c = HSLToRGB(h2, s2, l2);
  R = uint8_t(GetRValue(c));
  G = uint8_t(GetGValue(c));
  B = uint8_t(GetBValue(c));
}
