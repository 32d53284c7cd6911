#pragma once

#include "core/Colour.h"

#include <cstdint>

// Colour arithmetic of the picture filters. Hue is a fraction of the
// colour circle (0 red, 1/3 green, 2/3 blue); saturation and lightness lie
// in [0, 1]. Channels are bytes 0..255.

// 0 below 0, 255 above 255.
uint8_t ClampByte(int V);
// Low <= X <= High (false for NaN).
bool InRangeSingle(float X, float Low, float High);
// X limited to [Low, High]; NaN gives Low.
float ClampSingle(float X, float Low, float High);
// Into (0, 1]: a hue of 0 becomes 1, the same colour.
float WrapUnit(float X);
// One channel of the HSL to RGB conversion, as a byte.
uint8_t HueToByte(double H, double M1, double M2);
// HSLToRGB (red in the low byte) is the one of core/Colour.h.
// Shifts a pixel's hue (wrapping), saturation and lightness (clamped).
void AdjustPixelHSL(uint8_t& R, uint8_t& G, uint8_t& B, float DeltaH, float DeltaS, float DeltaL);
