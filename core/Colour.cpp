/*
 * Converts between RGB colours and hue, saturation and luminance as doubles, and keeps a TRGBHSL
 * in step both ways. Byte setters recompute the doubles through RGBToHSL; double setters recompute
 * the bytes through HSLToRGB and leave the doubles as set, so doubles and bytes may disagree
 * slightly until a byte is set.
 */
#include "core/Colour.h"

#include "core/Numerics.h"

#include <algorithm>

namespace {

// A byte from a channel value; out-of-range inputs (no setter clamps) give
// the nearest byte instead of wrapping round.
int ToByte(long double V) { return std::clamp(Round(V * 255), 0, 255); }

} // namespace

// Grey when saturation is 0; otherwise M2 is the channel peak and M1 the trough, and each channel
// reads the hue shifted by a third. L=0.5, S=1 gives M2=1, M1=0, and H=0 then gives red 255, green
// 0, blue 0.
TColor HSLToRGB(double H, double S, double L)
{
  if (S == 0) {
    const int G = ToByte(L);
    return RGB(G, G, G);
  }
  const long double M2 = L > 0.5 ? (long double)S + L - (long double)S * L : (long double)L * (S + 1);
  const long double M1 = 2 * (long double)L - M2;
  auto Channel = [&](long double Hc) {
    // Wraps the shifted hue into 0..1 by one step only.
    if (Hc < 0)
      Hc += 1;
    else if (Hc > 1)
      Hc -= 1;
    long double V;
    if (6 * Hc < 1)
      V = M1 + (M2 - M1) * Hc * 6;
    else if (2 * Hc < 1)
      V = M2;
    else if (3 * Hc < 2)
      V = M1 + (M2 - M1) * (2.0L / 3 - Hc) * 6;
    else
      V = M1;
    return ToByte(V);
  };
  return RGB(Channel(H + 1.0L / 3), Channel(H), Channel(H - 1.0L / 3));
}

// The largest channel picks the hue sector: red gives sixths in -1..1, green 1..3, blue 3..5, and
// a negative hue wraps by one. Pure blue gives Sixths 4, hue 2/3.
void RGBToHSL(TColor Color, double& H, double& S, double& L)
{
  const long double R = GetRValue(Color) / 255.0L;
  const long double G = GetGValue(Color) / 255.0L;
  const long double B = GetBValue(Color) / 255.0L;
  const long double Max = std::max({B, G, R});
  const long double Min = std::min({B, G, R});
  L = double((Max + Min) / 2);
  if (Max == Min) {
    H = 0;
    S = 0;
    return;
  }
  const long double D = Max - Min;
  S = double(L >= 0.5 ? D / (2 - Max - Min) : D / (Max + Min));
  long double Sixths;
  if (Max == R)
    Sixths = (G - B) / D;
  else if (Max != G)
    Sixths = (R - G) / D + 4;
  else
    Sixths = (B - R) / D + 2;
  long double Hue = Sixths / 6;
  if (Hue < 0)
    Hue += 1;
  H = double(Hue);
}

void TRGBHSL::SetColor(TColor Color)
{
  Red = uint8_t(GetRValue(Color));
  Green = uint8_t(GetGValue(Color));
  Blue = uint8_t(GetBValue(Color));
  BytesChanged();
}

void TRGBHSL::BytesChanged() { RGBToHSL(GetColor(), Hue, Saturation, Luminance); }

void TRGBHSL::DoublesChanged()
{
  const TColor C = HSLToRGB(Hue, Saturation, Luminance);
  Red = uint8_t(GetRValue(C));
  Green = uint8_t(GetGValue(C));
  Blue = uint8_t(GetBValue(C));
}

void TRGBHSL::SetRed(uint8_t Value)
{
  Red = Value;
  BytesChanged();
}

void TRGBHSL::SetGreen(uint8_t Value)
{
  Green = Value;
  BytesChanged();
}

void TRGBHSL::SetBlue(uint8_t Value)
{
  Blue = Value;
  BytesChanged();
}

void TRGBHSL::SetHue(double Value)
{
  Hue = Value;
  DoublesChanged();
}

void TRGBHSL::SetSaturation(double Value)
{
  Saturation = Value;
  DoublesChanged();
}

void TRGBHSL::SetLuminance(double Value)
{
  Luminance = Value;
  DoublesChanged();
}
