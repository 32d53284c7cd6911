/*
 * Tests the resampling routines. ResampleDIB scales a picture in both directions through a weight
 * filter of a given support, BuildContributors gives each target pixel its list of weighted source
 * pixels, and the VXStretchDIB functions each run one pass on their own. The two helpers build
 * pictures from a per-pixel function and turn a thrown Exception into its message, so failures
 * compare as plain strings. The cases cover identity at scale one, end-pixel centring, losses from
 * truncated weights, clamped overshoot, depth and alpha handling, error messages and the filter
 * table.
 */
#include "core/Resample.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>

namespace core_resample_test_cases {

using platform::Dib;

namespace {

// Builds a W x H picture from Pixel(x, y). For 32 bits it starts from ARGB32 so the alpha
// survives; any other depth starts from RGB32 and leaves the conversion to Bits to Dib::FromImage.
Dib Picture(int W, int H, int Bits, const std::function<QRgb(int, int)>& Pixel)
{
  QImage img(W, H, Bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      img.setPixel(x, y, Pixel(x, y));
  return Dib::FromImage(img, Bits);
}

// Returns the message of the Exception that F throws, or an empty string when F returns normally,
// so a case expecting "" asserts that nothing was thrown; exceptions of other types are not
// caught.
QString MessageOf(const std::function<void()>& F)
{
  try {
    F();
  } catch (const Exception& E) {
    return E.Message();
  }
  return QString();
}

} // namespace

// Scale 1: one contributor of full weight per pixel, the same picture.
TEST(Resample, SameSizeIsIdentical)
{
  for (int bits : {24, 32}) {
    const Dib src =
      Picture(10, 10, bits, [](int x, int y) { return qRgba(x * 25, y * 25, (x * y) % 256, 255 - x * y); });
    // With equal sizes the weights of each target pixel sum to one, so both depths must come back
    // pixel for pixel.
    const Dib out = ResampleDIB(src, 10, 10, TriangleWeight, 1.0f);
    EXPECT_EQ(out.BitCount(), bits);
    EXPECT_EQ(out.Image(), src.Image()) << bits;
  }
}

// The first and last target pixels sit on the first and last source pixels.
TEST(Resample, ShrinkingCentresOnTheEndPixels)
{
  // Four source pixels shrink to two target pixels; lists[k] holds the contributors of target
  // pixel k.
  const TVXCListList lists = BuildContributors(4, 2, TriangleWeight, 1.0f);
  ASSERT_EQ(lists.size(), 2u);
  // Only the first Count entries of Items are live, so the search stops there.
  auto strongest = [](const TVXCList& L) {
    return std::max_element(
             L.Items.begin(), L.Items.begin() + L.Count,
             [](const TVXContributor& A, const TVXContributor& B) { return A.Weight < B.Weight; })
      ->Pixel;
  };
  // Mirrored neighbours fold onto their pixels (at the start -j, at the
  // end 2 * 4 - 1 - j).
  auto weightOf = [](const TVXCList& L, int Pixel) {
    float w = 0;
    for (int k = 0; k < L.Count; ++k)
      if (L.Items[size_t(k)].Pixel == Pixel)
        w += L.Items[size_t(k)].Weight;
    return w;
  };
  EXPECT_EQ(strongest(lists[0]), 0);
  EXPECT_EQ(strongest(lists[1]), 3);
  // Of the first target pixel, source pixel 0 carries a third of the weight and the far pixel 3
  // none.
  EXPECT_NEAR(weightOf(lists[0], 0), 1.0 / 3, 1e-6);
  EXPECT_NEAR(weightOf(lists[0], 3), 0.0, 1e-6);
  EXPECT_NEAR(weightOf(lists[1], 3), 5.0 / 9, 1e-6);
  EXPECT_NEAR(weightOf(lists[1], 0), 0.0, 1e-6);
  // A bright first pixel lights the first target pixel only.
  const Dib row = Picture(4, 1, 24, [](int x, int) { return x == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); });
  const Dib out = ResampleDIB(row, 2, 1, TriangleWeight, 1.0f);
  EXPECT_EQ(qRed(out.Image().pixel(0, 0)), 84); // 255 / 3 with the weight cut to 16 bits
  EXPECT_EQ(qRed(out.Image().pixel(1, 0)), 0);
}

// Truncated weights may add up to a little less than one: each pass may
// lose one step (255 becomes 254), both passes together two.
TEST(Resample, OnePixelEnlarged)
{
  const Dib src = Picture(1, 1, 24, [](int, int) { return qRgb(255, 128, 7); });
  // row is the horizontal pass alone and may lose one step per channel; out runs both passes and
  // may lose two.
  const Dib row = VXStretchDIBHorz24(src, 3, TriangleWeight, 1.0f);
  const Dib out = ResampleDIB(src, 3, 3, TriangleWeight, 1.0f);
  ASSERT_EQ(out.Width(), 3);
  ASSERT_EQ(out.Height(), 3);
  const int want[3] = {255, 128, 7};
  int lower = 0;
  for (int x = 0; x < 3; ++x) {
    const QRgb p = row.Image().pixel(x, 0);
    const int got[3] = {qRed(p), qGreen(p), qBlue(p)};
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(got[c] == want[c] || got[c] == want[c] - 1) << x << ": " << got[c];
      lower += got[c] != want[c];
    }
  }
  EXPECT_GT(lower, 0); // 254 happens
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const QRgb p = out.Image().pixel(x, y);
      const int got[3] = {qRed(p), qGreen(p), qBlue(p)};
      for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(got[c] <= want[c] && got[c] >= want[c] - 2) << x << "," << y << ": " << got[c];
    }
  EXPECT_EQ(out.Image().pixel(0, 2), qRgb(255, 128, 7)); // DIB row 0, column 0: exact
}

// Filters with negative lobes overshoot at a sharp edge; the result is
// clamped, never wrapped around.
TEST(Resample, OvershootIsClamped)
{
  for (auto [filter, support] :
       {std::pair<TResampleFilter, float>{Lanczos3Weight, 3.0f}, {MitchellWeight, 2.0f}}) {
    const Dib step =
      Picture(8, 1, 24, [](int x, int) { return x < 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); });
    // Eight pixels stretched to 29: the black half must stay at or below mid grey and the white
    // half at or above it; only the band 12 to 16 around the edge is left unchecked.
    const Dib out = ResampleDIB(step, 29, 1, filter, support);
    for (int x = 0; x < 29; ++x) {
      const int v = qRed(out.Image().pixel(x, 0));
      if (x < 12) {
        EXPECT_LE(v, 128) << x;
      }
      if (x > 16) {
        EXPECT_GE(v, 128) << x;
      }
    }
    // A wrapped overshoot would land near the opposite end of the range, so these bounds on the
    // two end pixels catch it.
    EXPECT_LE(qRed(out.Image().pixel(0, 0)), 1);
    EXPECT_GE(qRed(out.Image().pixel(28, 0)), 253);
  }
}

TEST(Resample, DepthsAndAlpha)
{
  Dib grey = platform::CreateDIB(4, 4, 8);
  ASSERT_EQ(grey.BitCount(), 8);
  // An 8-bit source comes back as 24 bits.
  const Dib g = ResampleDIB(grey, 2, 2, TriangleWeight, 1.0f);
  EXPECT_EQ(g.BitCount(), 24);
  EXPECT_EQ(grey.BitCount(), 8); // the source stays as it was

  const Dib alpha = Picture(2, 1, 32, [](int x, int) { return qRgba(255, 0, 0, x == 0 ? 0 : 255); });
  // Two pixels stretched to five: the end pixels sit on the sources and keep alpha 0 and 255,
  // while pixel 2 blends both and must come out near half.
  const Dib a = ResampleDIB(alpha, 5, 1, TriangleWeight, 1.0f);
  ASSERT_EQ(a.BitCount(), 32);
  EXPECT_EQ(qAlpha(a.Image().pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(a.Image().pixel(4, 0)), 255);
  const int mid = qAlpha(a.Image().pixel(2, 0));
  EXPECT_GT(mid, 100);
  EXPECT_LT(mid, 155);
}

TEST(Resample, Messages)
{
  const Dib pic = Picture(3, 3, 24, [](int, int) { return qRgb(1, 2, 3); });
  const Dib pic32 = Picture(3, 3, 32, [](int, int) { return qRgb(1, 2, 3); });
  const struct
  {
    std::function<void()> Call;
    const char* Message;
  } cases[] = {
    {[&] { ResampleDIB(pic, 0, 5, TriangleWeight, 1); }, "Dest bitmap too small"},
    {[&] { ResampleDIB(pic, 5, -1, TriangleWeight, 1); }, "Dest bitmap too small"},
    {[&] { ResampleDIB(Dib(), 5, 5, TriangleWeight, 1); }, "Source bitmap too small"},
    {[&] { VXStretchDIBHorz24(Dib(), 5, TriangleWeight, 1); }, "Source bitmap too small"},
    {[&] { VXStretchDIBHorz32(pic, 5, TriangleWeight, 1); }, "VXStretchDIBHorz32: DIB hat nicht 32bit"},
    {[&] { VXStretchDIBVert32(pic, 5, TriangleWeight, 1); }, "VXStretchDIBVert32: Dib ist nicht 32bit"},
    {[&] { VXStretchDIBVert32(pic32, 5, TriangleWeight, 1); }, ""},
  };
  // Each call is compared by its message; the last case gives VXStretchDIBVert32 a 32-bit picture
  // and expects no exception.
  for (const auto& c : cases)
    EXPECT_EQ(MessageOf(c.Call), QString::fromLatin1(c.Message));
}

TEST(Resample, FilterTable)
{
  const char* names[] = {"Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3", "Mitchell"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_STREQ(ResampleFilters[i].Name, names[i]);
    // Zero beyond the support, and a peak at 0.
    EXPECT_EQ(ResampleFilters[i].Filter(ResampleFilters[i].Support + 0.01f), 0.0f) << names[i];
    EXPECT_GT(ResampleFilters[i].Filter(0), 0.5f) << names[i];
  }
  EXPECT_NEAR(MitchellWeight(0), 8.0f / 9.0f, 1e-6);
  EXPECT_NEAR(SplineWeight(0), 2.0f / 3.0f, 1e-6);
  // The box counts 0.5 as inside and -0.5 as outside.
  EXPECT_EQ(BoxWeight(-0.5f), 0.0f);
  EXPECT_EQ(BoxWeight(0.5f), 1.0f);
}
} // namespace core_resample_test_cases
