#pragma once

#include "platform/CanvasTypes.h"

#include <cstdint>

// Red, green and blue bytes and hue, saturation and luminance (Doubles
// 0..1, hue 0 red, 1/3 green, 2/3 blue) of one colour.

TColor HSLToRGB(double H, double S, double L);
void RGBToHSL(TColor Color, double& H, double& S, double& L);

// Keeps a colour in both forms: setting a byte recomputes the Doubles,
// setting a Double recomputes the bytes and keeps the Doubles as set.
class TRGBHSL
{
public:
  explicit TRGBHSL(TColor Color = clBlack) { SetColor(Color); }

  uint8_t Blue = 0;
  uint8_t Red = 0;
  uint8_t Green = 0;
  double Luminance = 0;
  double Hue = 0;
  double Saturation = 0;

  TColor GetColor() const { return RGB(Red, Green, Blue); }
  void SetColor(TColor Color);
  void SetRed(uint8_t Value);
  void SetGreen(uint8_t Value);
  void SetBlue(uint8_t Value);
  void SetHue(double Value);
  void SetSaturation(double Value);
  void SetLuminance(double Value);

private:
  void BytesChanged();
  void DoublesChanged();
};
