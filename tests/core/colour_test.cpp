// Hue, saturation and luminance of colours and back.
#include "core/Colour.h"

#include <gtest/gtest.h>

namespace core_colour_test_cases {

namespace {

// TColor keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue. Hue runs from 0 to
// 1 in sixths of a turn between the primary and secondary colours.
TEST(ColourTest, RgbToHsl)
{
  // For dark red, L = (128/255 + 0) / 2, and S = (max - min) / (max + min) = 1. For pink, L is
  // above one half, so S = (max - min) / (2 - max - min).
  struct Case
  {
    const char* Name;
    TColor Color;
    double H, S, L;
  } Cases[] = {
    {"red", 0x0000FF, 0, 1, 0.5},
    {"yellow: the red test comes first", 0x00FFFF, 1.0 / 6, 1, 0.5},
    {"green", 0x00FF00, 1.0 / 3, 1, 0.5},
    {"blue", 0xFF0000, 2.0 / 3, 1, 0.5},
    {"magenta: red wins the tie", 0xFF00FF, 5.0 / 6, 1, 0.5},
    {"black", 0x000000, 0, 0, 0},
    {"white", 0xFFFFFF, 0, 0, 1},
    {"grey", 0x808080, 0, 0, 128.0 / 255},
    {"dark red, L below one half", 0x000080, 0, 1, 128.0 / 510},
    {"pink, L above one half", 0x8080FF, 0, 127.0 / 255 / (2 - 1 - 128.0 / 255), (1 + 128.0 / 255) / 2},
  };
  for (const Case& C : Cases) {
    double H, S, L;
    RGBToHSL(C.Color, H, S, L);
    EXPECT_NEAR(H, C.H, 1e-12) << C.Name;
    EXPECT_NEAR(S, C.S, 1e-12) << C.Name;
    EXPECT_NEAR(L, C.L, 1e-12) << C.Name;
  }
}

TEST(ColourTest, HslToRgb)
{
  struct Case
  {
    double H, S, L;
    TColor Color;
  } Cases[] = {
    {0, 0, 0.5, 0x808080}, // round(127.5) = 128
    {2.0 / 3, 1, 0.5, 0xFF0000}, {0, 1, 0.5, 0x0000FF}, {1.0 / 6, 1, 0.5, 0x00FFFF},
    {5.0 / 6, 1, 0.5, 0xFF00FF}, {0, 1, 0.3, 0x000099}, // red 0.6 * 255 = 153
    {0.5, 0, 1, 0xFFFFFF},       {0, 0, 2, 0xFFFFFF},   // out of range: the nearest byte
  };
  // Each channel is rounded to the nearest byte and clamped. For L 0.3 and S 1, red is L × (1 + S)
  // = 0.6 of 255.
  for (const Case& C : Cases)
    EXPECT_EQ(HSLToRGB(C.H, C.S, C.L), C.Color) << C.H << " " << C.S << " " << C.L;
}

TEST(ColourTest, RoundTripOfEveryFourthByte)
{
  // Steps of 17 give 16 values from 0 to 255 per channel, 4096 colours in all, and each must come
  // back exactly.
  for (int R = 0; R < 256; R += 17)
    for (int G = 0; G < 256; G += 17)
      for (int B = 0; B < 256; B += 17) {
        double H, S, L;
        RGBToHSL(RGB(R, G, B), H, S, L);
        EXPECT_EQ(HSLToRGB(H, S, L), RGB(R, G, B)) << R << "," << G << "," << B;
      }
}

TEST(RGBHSLTest, EitherSideIsTheMaster)
{
  TRGBHSL C(clRed);
  C.SetLuminance(0.3);
  EXPECT_EQ(C.Hue, 0);
  EXPECT_EQ(C.Saturation, 1);
  EXPECT_EQ(C.Luminance, 0.3); // kept as set
  // The RGB side is recomputed from the new luminance, while the HSL side keeps the value that was
  // set.
  EXPECT_EQ(C.Red, 153);
  EXPECT_EQ(C.GetColor(), TColor(0x000099));

  TRGBHSL Grey(0x808080);
  Grey.SetHue(0.5);
  EXPECT_EQ(Grey.GetColor(), TColor(0x808080)); // saturation 0 stays grey
  // Setting an RGB part recomputes the HSL side: red at its maximum over grey gives hue 0.
  Grey.SetRed(0xFF);
  EXPECT_GT(Grey.Saturation, 0);
  EXPECT_EQ(Grey.Hue, 0);

  // a shade as the fills derive it
  TRGBHSL Shade(0x3366CC);
  // Saturation is capped at 0.4 before the luminance is set, and the result must match a direct
  // conversion.
  Shade.SetSaturation(std::min(Shade.Saturation, 0.4));
  Shade.SetLuminance(0.3);
  EXPECT_EQ(Shade.GetColor(), HSLToRGB(Shade.Hue, 0.4, 0.3));
}

} // namespace
} // namespace core_colour_test_cases
