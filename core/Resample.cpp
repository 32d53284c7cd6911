/*
 * Scales DIBs by separable filtering. BuildContributors turns a weight function and its support
 * into one list per destination pixel: the source pixels that pixel draws on, each with a
 * normalised weight and a 16.16 fixed-point copy of it. Pass applies the lists to every row or
 * every column through ApplyPass. ResampleDIB runs the row pass to the new width, then the column
 * pass on that result, using the 32-bit passes for a 32-bit source and the 24-bit ones otherwise.
 * Each weight function takes a distance in source pixels and is 0 from the support that
 * ResampleFilters lists for it.
 */
#include "core/Resample.h"

#include "core/Exception.h"
#include "core/Numerics.h"

#include <cmath>
#include <numbers>

using platform::Dib;

// Open on the left and closed on the right: -0.5 gives 0 and 0.5 gives 1, so a distance of exactly
// half a pixel counts only once.
float BoxWeight(float X) { return X > -0.5f && X <= 0.5f ? 1.0f : 0.0f; }

float TriangleWeight(float X)
{
  const float a = std::fabs(X);
  return a < 1.0f ? 1.0f - a : 0.0f;
}

// X * X equals a * a, so this is 2a³ - 3a² + 1: it is 1 at 0 and falls to 0, with zero slope, at
// 1.
float HermiteWeight(float X)
{
  const float a = std::fabs(X);
  return a < 1.0f ? (2.0f * a - 3.0f) * X * X + 1.0f : 0.0f;
}

float BellWeight(float X)
{
  const float a = std::fabs(X);
  if (a < 0.5f)
    return 0.75f - X * X;
  if (a < 1.5f) {
    const float t = a - 1.5f;
    return 0.5f * t * t;
  }
  return 0.0f;
}

// The value is 2/3 at the centre, 1/6 at a = 1 from either piece, and 0 at 2.
float SplineWeight(float X)
{
  const float a = std::fabs(X);
  if (a < 1.0f)
    return 0.5f * a * a * a - X * X + 2.0f / 3.0f;
  if (a < 2.0f) {
    const float t = 2.0f - a;
    return t * t * t / 6.0f;
  }
  return 0.0f;
}

namespace {

float Sinc(float X)
{
  if (X == 0.0f)
    return 1.0f;
  const float p = X * std::numbers::pi_v<float>;
  return std::sin(p) / p;
}

// One in 16.16 fixed point: a weight of 0.25 becomes 16384.
constexpr int kFixedOne = 65536;

[[noreturn]] void Raise(const char* Message) { throw Exception(QString::fromLatin1(Message)); }

// Contributors of every destination pixel applied to Channels bytes per
// pixel. Src and Dst step by their own pixel and line strides so one loop
// serves rows and columns.
void ApplyPass(const TVXCListList& Lists, int Lines, int Channels, const uchar* Src, qsizetype SrcPixelStep,
               qsizetype SrcLineStep, uchar* Dst, qsizetype DstPixelStep, qsizetype DstLineStep)
{
  for (int line = 0; line < Lines; ++line) {
    const uchar* s = Src + line * SrcLineStep;
    uchar* d = Dst + line * DstLineStep;
    for (size_t i = 0; i < Lists.size(); ++i) {
      const TVXCList& l = Lists[i];
      int sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < l.Count; ++k) {
        const TVXContributor& c = l.Items[size_t(k)];
        if (c.FixedWeight == 0)
          continue;
        // In a column pass the pixel step is a row stride, so Pixel counts rows.
        const uchar* p = s + c.Pixel * SrcPixelStep;
        for (int ch = 0; ch < Channels; ++ch)
          sum[ch] += c.FixedWeight * p[ch];
      }
      uchar* q = d + qsizetype(i) * DstPixelStep;
      for (int ch = 0; ch < Channels; ++ch) {
        const int v = sum[ch] / kFixedOne; // toward zero, as the weights were cut
        // Lanczos3 and Mitchell have negative lobes, so a sum can fall below 0 or pass 255.
        q[ch] = uchar(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    }
  }
}

// The row (Horizontal) or column pass at Bits 24 or 32 on a source of that
// depth.
Dib Pass(const Dib& Src, int NewSize, bool Horizontal, int Bits, TResampleFilter Filter, float Support)
{
  const int srcSize = Horizontal ? Src.Width() : Src.Height();
  if (srcSize < 1)
    Raise("Source bitmap too small");
  if (NewSize < 1)
    Raise("Dest bitmap too small");
  const int w = Horizontal ? NewSize : Src.Width();
  const int h = Horizontal ? Src.Height() : NewSize;
  Dib dst = platform::CreateDIB(w, h, Bits);
  if (dst.IsNull())
    Raise("Dest bitmap too big");
  const TVXCListList lists = BuildContributors(srcSize, NewSize, Filter, Support);
  const int bpp = Bits / 8;
  // DIB row 0 is the last line of the picture; rows lie RowBytes apart
  // going up, so the picture's rows run downwards from there.
  const uchar* s = Src.Row(0);
  uchar* d = dst.Row(0);
  // The vertical pass swaps the two steps: each of the w columns becomes a line whose pixels lie a
  // row apart.
  const qsizetype sRow = -qsizetype(Src.RowBytes()), dRow = -qsizetype(dst.RowBytes());
  if (Horizontal)
    ApplyPass(lists, h, bpp, s, bpp, sRow, d, bpp, dRow);
  else
    ApplyPass(lists, w, bpp, s, sRow, bpp, d, dRow, bpp);
  return dst;
}

Dib At24(const Dib& DIB)
{
  // Other depths are converted on the handle that CopyHandle returns, not on DIB, which is const
  // here.
  if (DIB.BitCount() == 24 || DIB.IsNull())
    return DIB;
  Dib copy = platform::CopyHandle(DIB);
  platform::ConvertDIB(copy, 24);
  return copy;
}

} // namespace

float Lanczos3Weight(float X)
{
  if (std::fabs(X) < 3.0f)
    return Sinc(X) * Sinc(X / 3.0f);
  return 0.0f;
}

// About 0.889 at 0 and 0.0556 at a = 1 from both pieces, and slightly negative between 1 and 2
// (about -0.035 at 1.5).
float MitchellWeight(float X)
{
  const float a = std::fabs(X);
  const float x2 = X * X;
  if (a < 1.0f)
    return (7.0f * a * x2 - 12.0f * x2 + 16.0f / 3.0f) / 6.0f;
  if (a < 2.0f)
    return (-(7.0f / 3.0f) * a * x2 + 12.0f * x2 - 20.0f * a + 32.0f / 3.0f) / 6.0f;
  return 0.0f;
}

const TResampleFilterEntry ResampleFilters[7] = {
  {"Box", BoxWeight, 0.5f},           {"Triangle", TriangleWeight, 1.0f}, {"Hermite", HermiteWeight, 1.0f},
  {"Bell", BellWeight, 1.5f},         {"B-Spline", SplineWeight, 2.0f},   {"Lanczos3", Lanczos3Weight, 3.0f},
  {"Mitchell", MitchellWeight, 2.0f},
};

TVXCListList BuildContributors(int SrcSize, int DstSize, TResampleFilter Filter, float Support)
{
  TVXCListList lists(size_t(std::max(DstSize, 0)));
  if (SrcSize < 1 || DstSize < 1)
    return lists;
  // Ends map onto ends: 5 source pixels to 9 gives a scale of 2, so destination 8 centres on
  // source 4. With either size 1 this ratio would be 0 or would divide by 0, so the plain ratio is
  // used instead.
  const double scale =
    SrcSize == 1 || DstSize == 1 ? double(DstSize) / SrcSize : double(DstSize - 1) / double(SrcSize - 1);
  const bool shrinking = scale < 1;
  // Shrinking widens the filter by 1/scale and scales its values by scale. Example, Triangle from
  // 9 to 5: scale 0.5 and reach 2. Pixel 1 centres on source 2 and gets sources 1, 2 and 3
  // weighted 0.25, 0.5 and 0.25, which is 16384, 32768 and 16384 in fixed point. Sources 0 and 4
  // weigh 0 and are skipped.
  const double reach = shrinking ? Support / scale : Support;
  for (int i = 0; i < DstSize; ++i) {
    TVXCList& l = lists[size_t(i)];
    l.Items.reserve(size_t(Trunc(2 * reach + 1)) + 2);
    const double centre = i / scale;
    float sum = 0;
    const int first = int(std::floor(centre - reach)), last = int(std::ceil(centre + reach));
    for (int j = first; j <= last; ++j) {
      const float weight =
        shrinking ? Filter(float((centre - j) * scale)) * float(scale) : Filter(float(centre - j));
      if (weight == 0.0f)
        continue;
      // Positions past the edges are mirrored inward: with 5 source pixels, -1 becomes 1, 5
      // becomes 4 and 6 becomes 3. The clamps catch a reach longer than the source, so -7 ends at
      // 4.
      int n = j < 0 ? -j : j >= SrcSize ? 2 * SrcSize - 1 - j : j;
      if (n >= SrcSize)
        n = SrcSize - 1;
      if (n < 0)
        n = 0;
      l.Items.push_back({n, weight, 0});
      sum += weight;
    }
    l.Count = int(l.Items.size());
    for (TVXContributor& c : l.Items) {
      // Weights that sum to 0 stay unnormalised rather than being divided by 0.
      if (sum != 0.0f)
        c.Weight /= sum;
      c.FixedWeight = Trunc((long double)c.Weight * kFixedOne);
    }
  }
  return lists;
}

Dib VXStretchDIBHorz24(const Dib& DIB, int NewWidth, TResampleFilter Filter, float Support)
{
  return Pass(At24(DIB), NewWidth, true, 24, Filter, Support);
}

Dib VXStretchDIBVert24(const Dib& DIB, int NewHeight, TResampleFilter Filter, float Support)
{
  return Pass(At24(DIB), NewHeight, false, 24, Filter, Support);
}

Dib VXStretchDIBHorz32(const Dib& DIB, int NewWidth, TResampleFilter Filter, float Support)
{
  if (DIB.BitCount() != 32)
    Raise("VXStretchDIBHorz32: DIB hat nicht 32bit");
  return Pass(DIB, NewWidth, true, 32, Filter, Support);
}

Dib VXStretchDIBVert32(const Dib& DIB, int NewHeight, TResampleFilter Filter, float Support)
{
  if (DIB.BitCount() != 32)
    Raise("VXStretchDIBVert32: Dib ist nicht 32bit");
  return Pass(DIB, NewHeight, false, 32, Filter, Support);
}

Dib ResampleDIB(const Dib& DIB, int NewWidth, int NewHeight, TResampleFilter Filter, float Support)
{
  // A source below 24 bits becomes 24-bit first. Depths over 24 other than 32 go to the 24-bit
  // passes, which convert them.
  const Dib src = DIB.BitCount() < 24 ? At24(DIB) : DIB;
  if (src.Width() < 1 || src.Height() < 1)
    Raise("Source bitmap too small");
  if (NewWidth <= 0 || NewHeight <= 0)
    Raise("Dest bitmap too small");
  if (src.BitCount() == 32)
    return VXStretchDIBVert32(VXStretchDIBHorz32(src, NewWidth, Filter, Support), NewHeight, Filter, Support);
  return VXStretchDIBVert24(VXStretchDIBHorz24(src, NewWidth, Filter, Support), NewHeight, Filter, Support);
}
