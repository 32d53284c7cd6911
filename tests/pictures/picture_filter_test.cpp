/*
 * Tests the picture filters on 24- and 32-bit DIBs: brightness, contrast, intensity and gamma
 * (DIBFilterHKIG), HSL shifts, grey tinting (DIBFilterSWCol), and the HSL helper functions.
 * MakeDib builds a picture from a function of each pixel, and At reads one pixel back. GreyRamp
 * and Mapped together read off a filter's table for every input value from 0 to 255. The tests
 * check exact table values, that bad arguments throw before any byte changes, the values passed to
 * the progress callback, and random pixels against an independent double-precision HSL reference.
 */
#include "pictures/DIBFilter.h"
#include "pictures/HSLUtil.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace pictures_picture_filter_test_cases {

using platform::Dib;

namespace {

// One pixel in the DIB's byte order, blue first; A is the fourth byte, and At sets it to -1 for a
// 24-bit picture.
struct Px
{
  int B, G, R, A;
};

// A picture whose pixel x of row y (from the bottom) is Fill(x, y).
template <typename F>
Dib MakeDib(int W, int H, int Bits, F Fill)
{
  Dib d = platform::CreateDIB(W, H, Bits);
  // Bytes per pixel: 3 at 24 bits, 4 at 32, so p walks the row pixel by pixel and never touches
  // the bytes that pad the row's end.
  const int step = Bits / 8;
  for (int y = 0; y < H; ++y) {
    uchar* p = d.Row(y);
    for (int x = 0; x < W; ++x, p += step) {
      const Px v = Fill(x, y);
      p[0] = uchar(v.B);
      p[1] = uchar(v.G);
      p[2] = uchar(v.R);
      // A 24-bit picture has no fourth byte, so the A a fill function returns is ignored there.
      if (Bits == 32)
        p[3] = uchar(v.A);
    }
  }
  return d;
}

// 256 pixels of grey 0..255 in a 24-bit row of odd width (padded rows).
Dib GreyRamp(int Bits = 24)
{
  // With 17 columns of 3 bytes, each row is 51 bytes and must be padded. Pixel (9, 7) holds 7 * 17
  // + 9 = 128. Past 255 the value is clamped, so the last 16 pixels repeat 255. The fourth byte is
  // 77 so the tables test can check that it is kept.
  return MakeDib(17, 16, Bits, [](int x, int y) {
    const int v = std::min(255, y * 17 + x);
    return Px{v, v, v, 77};
  });
}

Px At(const Dib& D, int X, int Y)
{
  const int step = D.BitCount() / 8;
  const uchar* p = D.Row(Y) + X * step;
  return Px{p[0], p[1], p[2], step == 4 ? p[3] : -1};
}

// Channel value of grey input V after the filter.
int Mapped(const Dib& D, int V)
{
  // Inverts GreyRamp's layout: V 128 gives y 7 and x 9, and V 255 gives y 15 and x 0.
  const int y = V / 17, x = V % 17;
  const Px p = At(D, x, y);
  // A grey input must stay grey, so the three channels have to agree before one of them is
  // returned.
  EXPECT_EQ(p.B, p.G);
  EXPECT_EQ(p.G, p.R);
  return p.R;
}

} // namespace

TEST(DIBFilterHKIG, IdentityLeavesEveryByteIncludingPadding)
{
  for (int bits : {24, 32}) {
    // Identity settings (0, 0, 0 and gamma 1) must reproduce the whole packed DIB byte for byte,
    // fourth bytes and padding included.
    Dib d = MakeDib(5, 7, bits, [](int x, int y) { return Px{x * 40, y * 30, (x * y * 13) % 256, 200 - x}; });
    const QByteArray before = d.ToPackedDib();
    DIBFilterHKIG(d, 0, 0, 0, 1);
    EXPECT_EQ(d.ToPackedDib(), before) << bits;
  }
}

TEST(DIBFilterHKIG, TablesAgainstHandComputedValues)
{
  struct Case
  {
    float Hell, Kontr, Int, Gamma;
    std::vector<std::pair<int, int>> InOut;
  };
  // Brightness +1 or -1 drives every input to white or to black. Intensity +1 doubles a value and
  // clamps it, so 100 gives 200 and 128 gives 255; intensity -1 gives 0.
  const Case cases[] = {
    {1, 0, 0, 1, {{0, 255}, {128, 255}, {255, 255}}},
    {-1, 0, 0, 1, {{0, 0}, {128, 0}, {255, 0}}},
    // Contrast 1: K = 128.
    {0, 1, 0, 1, {{0, 0}, {127, 0}, {128, 128}, {129, 255}, {255, 255}}},
    // Contrast -1: K = 1/128, everything 127..129 (128.5 halves to even).
    {0, -1, 0, 1, {{0, 127}, {1, 127}, {127, 128}, {128, 128}, {192, 128}, {193, 129}, {255, 129}}},
    // 255 * (64/255)^0.5 = 127.75.
    {0, 0, 0, 2, {{0, 0}, {64, 128}, {255, 255}}},
    // 255 * (128/255)^2 = 64.25.
    {0, 0, 0, 0.5f, {{128, 64}, {255, 255}}},
    {0, 0, -1, 1, {{0, 0}, {100, 0}, {255, 0}}},
    {0, 0, 1, 1, {{1, 2}, {100, 200}, {127, 254}, {128, 255}, {255, 255}}},
    // Brightness +0.1 (26) then intensity +0.5: 100 -> 126 -> 189.
    {0.1f, 0, 0.5f, 1, {{100, 189}, {0, 39}}},
  };
  for (const Case& c : cases) {
    for (int bits : {24, 32}) {
      Dib d = GreyRamp(bits);
      DIBFilterHKIG(d, c.Hell, c.Kontr, c.Int, c.Gamma);
      for (auto [in, out] : c.InOut) {
        EXPECT_EQ(Mapped(d, in), out)
          << c.Hell << " " << c.Kontr << " " << c.Int << " " << c.Gamma << " in " << in;
      }
      // Only a 32-bit picture has a fourth byte, and the filter must leave it at 77.
      if (bits == 32) {
        EXPECT_EQ(At(d, 3, 3).A, 77);
      }
    }
  }
}

TEST(DIBFilterHKIG, ArgumentErrorsRaiseBeforeAByteChanges)
{
  struct Case
  {
    float H, K, I, G;
    const char* Message;
  };
  // The first case breaks all four ranges yet expects the brightness message, so brightness is
  // checked first. NaN fails the range check and is reported like a value out of range.
  const Case cases[] = {
    {1.01f, 2, 2, 0, "prozHelligkeit außerhalb von -1..1"},
    {0, -1.5f, 2, 0, "prozKontrast außerhalb von -1..1"},
    {0, 0, 1.5f, 0, "prozIntensitaet außerhalb von -1..1"},
    {0, 0, 0, 0.00001f, "gamma außerhalb von 0,0001..100"},
    {0, 0, 0, 101, "gamma außerhalb von 0,0001..100"},
    {NAN, 0, 0, 1, "prozHelligkeit außerhalb von -1..1"},
  };
  for (const Case& c : cases) {
    Dib d = GreyRamp();
    const QByteArray before = d.ToPackedDib();
    int calls = 0;
    try {
      // The progress callback must not run when the arguments are rejected; calls has to stay 0.
      DIBFilterHKIG(d, c.H, c.K, c.I, c.G, [&](int) { ++calls; });
      ADD_FAILURE() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
    }
    EXPECT_EQ(d.ToPackedDib(), before);
    EXPECT_EQ(calls, 0);
  }
  // The ends of each range, -1, 1, 0.0001 and 100, are accepted.
  Dib d = GreyRamp();
  EXPECT_NO_THROW(DIBFilterHKIG(d, -1, 1, -1, 0.0001f));
  EXPECT_NO_THROW(DIBFilterHKIG(d, 1, -1, 1, 100));
}

TEST(DIBFilter, ProgressPerRowOrPerWidthOfPixels)
{
  std::vector<int> got;
  auto rec = [&](int p) { got.push_back(p); };
  Dib d24 = MakeDib(3, 3, 24, [](int, int) { return Px{1, 2, 3, 0}; });
  DIBFilterHSL(d24, 0, 0, 0, rec);
  // Three rows report 0, 50 and 100, one value per row.
  EXPECT_EQ(got, (std::vector<int>{0, 50, 100}));
  got.clear();
  // 32 bits: at pixel 0, 3 and 6 of 9 -> MulDiv(100, P, 8).
  Dib d32 = MakeDib(3, 3, 32, [](int, int) { return Px{1, 2, 3, 4}; });
  DIBFilterSWCol(d32, 0.2f, 0.5f, rec);
  // 100 * 3 / 8 is 37.5, reported as 38.
  EXPECT_EQ(got, (std::vector<int>{0, 38, 75}));
  got.clear();
  Dib one = MakeDib(4, 1, 24, [](int, int) { return Px{1, 2, 3, 0}; });
  DIBFilterHKIG(one, 0, 0, 0, 1, rec);
  // A picture with a single row reports one value, -1, instead of a percentage.
  EXPECT_EQ(got, std::vector<int>{-1});
  got.clear();
  // Other depths are left alone, without progress.
  Dib d8 = platform::CreateDIB(4, 4, 8);
  const QByteArray before = d8.ToPackedDib();
  DIBFilterHKIG(d8, 1, 0, 0, 1, rec);
  DIBFilterHSL(d8, 0.5f, 0, 0, rec);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(d8.ToPackedDib(), before);
  Dib none;
  // A null DIB reports no progress and does not throw.
  DIBFilterSWCol(none, 0, 0, rec);
  EXPECT_TRUE(got.empty());
}

namespace {

// Independent reference: the chroma/hexagon form of HSL in double
// precision (no shared code with the filter).
void RefAdjust(int R, int G, int B, double dH, double dS, double dL, double Out[3])
{
  const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double c = mx - mn;
  const double l = (mx + mn) / 2;
  double hDeg = 0;
  if (c > 0) {
    // The hue in degrees comes from the largest channel's sector; for a red maximum, fmod keeps
    // the hue in the range 0..360.
    if (mx == r)
      hDeg = 60 * std::fmod((g - b) / c + 6, 6);
    else if (mx == g)
      hDeg = 60 * ((b - r) / c + 2);
    else
      hDeg = 60 * ((r - g) / c + 4);
  }
  // At lightness 0 or 1 the divisor would be 0, so the saturation is taken as 0.
  const double s = (l == 0 || l == 1) ? 0 : c / (1 - std::fabs(2 * l - 1));
  double h2 = std::fmod(hDeg + 360 * dH, 360);
  // fmod keeps the sign of its first argument, so a negative turn is lifted back into the range
  // 0..360.
  if (h2 < 0)
    h2 += 360;
  const double s2 = std::clamp(s + dS, 0.0, 1.0), l2 = std::clamp(l + dL, 0.0, 1.0);
  const double c2 = (1 - std::fabs(2 * l2 - 1)) * s2;
  const double hp = h2 / 60;
  // hp is the sector from 0 to 6; x is the middle component, and c2 is the largest component
  // before m is added.
  const double x = c2 * (1 - std::fabs(std::fmod(hp, 2) - 1));
  double r1 = 0, g1 = 0, b1 = 0;
  if (hp < 1) {
    r1 = c2;
    g1 = x;
  } else if (hp < 2) {
    r1 = x;
    g1 = c2;
  } else if (hp < 3) {
    g1 = c2;
    b1 = x;
  } else if (hp < 4) {
    g1 = x;
    b1 = c2;
  } else if (hp < 5) {
    r1 = x;
    b1 = c2;
  } else {
    r1 = c2;
    b1 = x;
  }
  // m lifts all three components so that the mean of the largest and the smallest equals l2; Out
  // is unrounded, on the 0..255 scale.
  const double m = l2 - c2 / 2;
  Out[0] = 255 * (r1 + m);
  Out[1] = 255 * (g1 + m);
  Out[2] = 255 * (b1 + m);
}

} // namespace

TEST(DIBFilterHSL, AgreesWithAnIndependentDoubleReference)
{
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_real_distribution<double> delta(-1, 1);
  for (int i = 0; i < 20000; ++i) {
    const int r = byte(rng), g = byte(rng), b = byte(rng);
    // The first 5000 pixels use zero deltas; the rest draw each delta from -0.5 to 0.5.
    const bool zero = i < 5000;
    const float dh = zero ? 0 : float(delta(rng) / 2);
    const float ds = zero ? 0 : float(delta(rng) / 2);
    const float dl = zero ? 0 : float(delta(rng) / 2);
    uint8_t R = uint8_t(r), G = uint8_t(g), B = uint8_t(b);
    AdjustPixelHSL(R, G, B, dh, ds, dl);
    double ref[3];
    RefAdjust(r, g, b, dh, ds, dl, ref);
    if (zero) {
      // Unchanged settings reproduce the pixel within one step.
      EXPECT_LE(std::abs(R - r), 1);
      EXPECT_LE(std::abs(G - g), 1);
      EXPECT_LE(std::abs(B - b), 1);
    }
    // ASSERT stops at the first pixel that is off by more than one step and prints its inputs.
    ASSERT_LE(std::fabs(R - ref[0]), 1.0) << r << " " << g << " " << b << " " << dh << " " << ds << " " << dl;
    ASSERT_LE(std::fabs(G - ref[1]), 1.0) << r << " " << g << " " << b;
    ASSERT_LE(std::fabs(B - ref[2]), 1.0) << r << " " << g << " " << b;
  }
}

TEST(DIBFilterHSL, HueTurnsAndFourthByteKept)
{
  Dib d = MakeDib(2, 2, 32, [](int x, int y) {
    // Column 0 is pure red with a fourth byte of 10 + y, so row 1 holds 11; column 1 is pure blue
    // with 99.
    return x == 0 ? Px{0, 0, 255, 10 + y} : Px{255, 0, 0, 99}; // red / blue
  });
  // A third of a turn is 120 degrees, which turns red into green.
  DIBFilterHSL(d, 1.0f / 3, 0, 0);
  const Px red = At(d, 0, 1);
  EXPECT_EQ(red.R, 0);
  EXPECT_EQ(red.G, 255);
  EXPECT_EQ(red.B, 0);
  EXPECT_EQ(red.A, 11);
  const Px blue = At(d, 1, 0); // blue + 1/3 turn = red
  EXPECT_EQ(blue.R, 255);
  EXPECT_EQ(blue.G, 0);
  EXPECT_EQ(blue.B, 0);
  EXPECT_EQ(blue.A, 99);
  // Lightness +1 makes white, saturation -1 grey.
  Dib w = MakeDib(1, 1, 24, [](int, int) { return Px{30, 60, 200, 0}; });
  // Lightness +1 clamps l at 1, which is white whatever the hue.
  DIBFilterHSL(w, 0, 0, 1);
  EXPECT_EQ(At(w, 0, 0).R, 255);
  EXPECT_EQ(At(w, 0, 0).B, 255);
  Dib g = MakeDib(1, 1, 24, [](int, int) { return Px{0, 0, 255, 0}; });
  DIBFilterHSL(g, 0, -1, 0);
  // L of pure red is 0.5 -> 127.5 -> 128 (halves to even).
  EXPECT_EQ(At(g, 0, 0).R, 128);
  EXPECT_EQ(At(g, 0, 0).G, 128);
}

TEST(DIBFilterSWCol, GreyAtZeroSaturationAndTintedOtherwise)
{
  Dib d = MakeDib(16, 16, 32, [](int x, int y) { return Px{x * 16, y * 16, (x * y) % 256, 123}; });
  const Dib src = platform::CopyHandle(d);
  DIBFilterSWCol(d, 0.1f, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const Px s = At(src, x, y), p = At(d, x, y);
      const int i = (s.B + s.G + s.R) / 3;
      // Saturation 0 writes the truncated mean of blue, green and red into all three channels.
      ASSERT_EQ(p.R, i);
      ASSERT_EQ(p.G, i);
      ASSERT_EQ(p.B, i);
      ASSERT_EQ(p.A, 123);
    }
  // Hue 0.1 (orange), saturation 1, mid grey: red full, blue none.
  Dib t = MakeDib(1, 1, 24, [](int, int) { return Px{128, 128, 128, 0}; });
  DIBFilterSWCol(t, 0.1f, 1);
  const Px p = At(t, 0, 0);
  EXPECT_GT(p.R, 240);
  EXPECT_LT(p.B, 10);
  EXPECT_GT(p.G, p.B);
  EXPECT_LT(p.G, p.R);
}

TEST(HSLUtil, WrapClampAndHue)
{
  // WrapUnit maps into the range (0, 1], where whole numbers give 1 rather than 0; so do infinity
  // and very large values.
  EXPECT_FLOAT_EQ(WrapUnit(0), 1);
  EXPECT_FLOAT_EQ(WrapUnit(1), 1);
  EXPECT_FLOAT_EQ(WrapUnit(2), 1);
  EXPECT_FLOAT_EQ(WrapUnit(-0.25f), 0.75f);
  EXPECT_FLOAT_EQ(WrapUnit(1.5f), 0.5f);
  EXPECT_FLOAT_EQ(WrapUnit(INFINITY), 1); // ends
  EXPECT_FLOAT_EQ(WrapUnit(1e30f), 1);
  EXPECT_EQ(ClampByte(-5), 0);
  EXPECT_EQ(ClampByte(300), 255);
  EXPECT_EQ(ClampByte(17), 17);
  EXPECT_FLOAT_EQ(ClampSingle(2, 0, 1), 1);
  // NaN clamps to the lower bound.
  EXPECT_FLOAT_EQ(ClampSingle(NAN, 0, 1), 0);
  EXPECT_TRUE(InRangeSingle(1, -1, 1));
  EXPECT_FALSE(InRangeSingle(NAN, -1, 1));
  // M1 0, M2 1: hue 1/12 is halfway up the first ramp.
  EXPECT_EQ(HueToByte(1.0 / 12, 0, 1), 128);
  EXPECT_EQ(HueToByte(-0.5, 0, 1), 255);
  // 0.9 lies beyond the falling ramp, so the result is M1.
  EXPECT_EQ(HueToByte(0.9, 0, 1), 0);
  // Hue 1/3 at full saturation and lightness 0.5 is pure green.
  EXPECT_EQ(HSLToRGB(1.0 / 3, 1, 0.5), RGB(0, 255, 0));
}
} // namespace pictures_picture_filter_test_cases
