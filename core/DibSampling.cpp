/*
 * Shrinks pictures by box averaging: each target pixel is the rounded mean of the source pixels
 * whose rectangle maps onto it under integer division. TDibPixels gives row access and a palette
 * to a DIB; ReduceDibPart averages a part of the target from 1-, 24- or 32-bit rows or one palette
 * index per byte, counting set bits for 1-bit pictures. ReduceImage averages any QImage weighted
 * by alpha, converting it to 32 bits in bands to bound memory, and sends monochrome pictures
 * without alpha through ReduceDibPart.
 */
#include "core/DibSampling.h"

#include <algorithm>
#include <cstring>
#include <vector>

TDibPixels::TDibPixels(const platform::Dib& DIB)
  : FWidth(DIB.Width()), FHeight(DIB.Height()), FBits(DIB.BitCount())
{
  if (DIB.IsNull())
    return;
  FRow0 = DIB.Row(0);
  FStride = -int64_t(DIB.RowBytes());
  // Palette entries become opaque, and indexes past the DIB's own table read opaque black, so each
  // byte value has a colour.
  if (FBits <= 8) {
    const QList<QRgb> t = DIB.Image().colorTable();
    for (int i = 0; i < int(t.size()) && i < 256; ++i)
      FTable[size_t(i)] = t[i] | 0xFF000000u;
    for (size_t i = size_t(t.size()); i < FTable.size(); ++i)
      FTable[i] = 0xFF000000u;
  }
}

namespace {

// Set bits of 64 bits, in a few instructions on any processor (without a
// population-count instruction std::popcount becomes a library call).
int CountBits64(uint64_t V)
{
  // Each 2-bit field becomes the count of its bits, then each 4- and 8-bit field; the multiply
  // sums all bytes into the top byte. For 0xFF the steps give 0xAA, 0x44, 0x08, hence 8.
  V = V - ((V >> 1) & 0x5555555555555555u);
  V = (V & 0x3333333333333333u) + ((V >> 2) & 0x3333333333333333u);
  V = (V + (V >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return int((V * 0x0101010101010101u) >> 56);
}

// Set bits of a most-significant-first bit row in [A, B).
int CountRowBits(const uchar* Row, int64_t A, int64_t B)
{
  // Counts single bits until A is byte-aligned, then 64 bits, then bytes, then the last bits;
  // whole words and bytes need no bit order since only the count matters, and memcpy avoids an
  // unaligned load.
  int n = 0;
  while (A < B && (A & 7)) {
    n += (Row[A >> 3] >> (7 - (A & 7))) & 1;
    ++A;
  }
  for (; A + 64 <= B; A += 64) {
    uint64_t Word;
    std::memcpy(&Word, Row + (A >> 3), 8);
    n += CountBits64(Word);
  }
  for (; A + 8 <= B; A += 8)
    n += CountBits64(Row[A >> 3]);
  for (; A < B; ++A)
    n += (Row[A >> 3] >> (7 - (A & 7))) & 1;
  return n;
}

} // namespace

QImage ReduceDibPart(const TDibPixels& Pixels, int TW, int TH, const QRect& Part)
{
  const int64_t W = Pixels.Width(), H = Pixels.Height();
  // Enlarging is not done: a target wider or taller than the source gives an empty image.
  if (W <= 0 || H <= 0 || TW <= 0 || TH <= 0 || TW > W || TH > H || Part.isEmpty())
    return QImage();
  QImage out(Part.size(), QImage::Format_RGB32);
  if (out.isNull())
    return out;
  const int cols = Part.width();
  // x0[i] is the first source column of target column Part.left()+i: W=10, TW=4 gives 0, 2, 5, 7,
  // 10, boxes 2, 3, 2, 3 wide. TW <= W makes each box at least one pixel, so n below is never 0.
  std::vector<int64_t> x0(size_t(cols) + 1);
  for (int i = 0; i <= cols; ++i)
    x0[size_t(i)] = int64_t(Part.left() + i) * W / TW;
  // Per column: blue, green, red sums, or the set bits of a 1-bit picture.
  std::vector<uint64_t> sums(size_t(cols) * 3);
  const int bits = Pixels.Bits();
  const uint32_t c0 = Pixels.Table()[0], c1 = Pixels.Table()[1];
  for (int v = Part.top(); v <= Part.bottom(); ++v) {
    const int64_t y0 = int64_t(v) * H / TH, y1 = int64_t(v + 1) * H / TH;
    std::fill(sums.begin(), sums.end(), 0);
    for (int64_t y = y0; y < y1; ++y) {
      const uchar* line = Pixels.Line(int(y));
      for (int i = 0; i < cols; ++i) {
        const int64_t a = x0[size_t(i)], b = x0[size_t(i) + 1];
        uint64_t* s = &sums[size_t(i) * 3];
        if (bits == 1) {
          s[0] += uint64_t(CountRowBits(line, a, b));
          continue;
        }
        for (int64_t x = a; x < b; ++x) {
          uint32_t p;
          switch (bits) {
          case 32: p = reinterpret_cast<const uint32_t*>(line)[x]; break;
          // Bytes stored blue, green, red become 0xRRGGBB.
          case 24: p = uint32_t(line[3 * x + 2]) << 16 | uint32_t(line[3 * x + 1]) << 8 | line[3 * x]; break;
          default: p = Pixels.Table()[line[x]]; break;
          }
          s[0] += p & 0xFF;
          s[1] += (p >> 8) & 0xFF;
          s[2] += (p >> 16) & 0xFF;
        }
      }
    }
    auto* o = reinterpret_cast<uint32_t*>(out.scanLine(v - Part.top()));
    for (int i = 0; i < cols; ++i) {
      const uint64_t n = uint64_t(x0[size_t(i) + 1] - x0[size_t(i)]) * uint64_t(y1 - y0);
      const uint64_t* s = &sums[size_t(i) * 3];
      uint64_t b, g, r;
      if (bits == 1) {
        // The 1-bit sum is rebuilt from the two palette colours weighted by zeros and ones.
        const uint64_t ones = s[0], zeros = n - ones;
        b = (c0 & 0xFF) * zeros + (c1 & 0xFF) * ones;
        g = ((c0 >> 8) & 0xFF) * zeros + ((c1 >> 8) & 0xFF) * ones;
        r = ((c0 >> 16) & 0xFF) * zeros + ((c1 >> 16) & 0xFF) * ones;
      } else {
        b = s[0], g = s[1], r = s[2];
      }
      // Adding n/2 rounds to nearest: sum 5 over 2 pixels gives 3.
      o[i] = 0xFF000000u | uint32_t((r + n / 2) / n) << 16 | uint32_t((g + n / 2) / n) << 8 |
             uint32_t((b + n / 2) / n);
    }
  }
  return out;
}

namespace {

// Rows of a picture converted to 32 bits at once while it is reduced.
constexpr int64_t kReduceBandBytes = int64_t(4) << 20;

} // namespace

QImage ReduceImage(const QImage& Picture, int TW, int TH)
{
  const int64_t W = Picture.width(), H = Picture.height();
  if (Picture.isNull() || TW <= 0 || TH <= 0 || TW > W || TH > H)
    return QImage();
  const bool alpha = Picture.hasAlphaChannel();
  const QImage::Format format = Picture.format();
  if (!alpha && (format == QImage::Format_Mono || format == QImage::Format_MonoLSB)) {
    // Counted in its own bits.
    const platform::Dib D = platform::Dib::FromImage(Picture, 1);
    return D.IsNull() ? QImage() : ReduceDibPart(TDibPixels(D), TW, TH, QRect(0, 0, TW, TH));
  }
  QImage out(TW, TH, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (out.isNull())
    return out;
  std::vector<int64_t> x0(size_t(TW) + 1);
  for (int i = 0; i <= TW; ++i)
    x0[size_t(i)] = int64_t(i) * W / TW;
  // Per column: blue, green and red, each times its alpha, and the alpha.
  std::vector<uint64_t> sums(size_t(TW) * 4);
  // Rows per 32-bit band so one band stays near 4 MiB, at least one row: W=1000 gives 1048 rows.
  const int64_t bandRows = std::clamp<int64_t>(kReduceBandBytes / (W * 4), 1, H);
  QImage band;
  int64_t bandTop = 0, bandEnd = 0;
  for (int v = 0; v < TH; ++v) {
    const int64_t y0 = int64_t(v) * H / TH, y1 = int64_t(v + 1) * H / TH;
    std::fill(sums.begin(), sums.end(), 0);
    for (int64_t y = y0; y < y1; ++y) {
      // Each target row's source rows start where the previous ended, so rows are visited in
      // increasing order and each band is copied once.
      if (y >= bandEnd) {
        bandTop = y;
        bandEnd = std::min(H, y + bandRows);
        band = Picture.copy(0, int(bandTop), int(W), int(bandEnd - bandTop))
                 .convertToFormat(QImage::Format_ARGB32);
        if (band.isNull())
          return QImage();
      }
      const auto* line = reinterpret_cast<const uint32_t*>(band.constScanLine(int(y - bandTop)));
      for (int i = 0; i < TW; ++i) {
        uint64_t* s = &sums[size_t(i) * 4];
        for (int64_t x = x0[size_t(i)]; x < x0[size_t(i) + 1]; ++x) {
          // Colours weighted by alpha let transparent pixels add nothing: transparent black beside
          // opaque white gives white with alpha 128.
          const uint32_t p = line[x], a = p >> 24;
          s[0] += (p & 0xFF) * a;
          s[1] += ((p >> 8) & 0xFF) * a;
          s[2] += ((p >> 16) & 0xFF) * a;
          s[3] += a;
        }
      }
    }
    auto* o = reinterpret_cast<uint32_t*>(out.scanLine(v));
    for (int i = 0; i < TW; ++i) {
      const uint64_t n = uint64_t(x0[size_t(i) + 1] - x0[size_t(i)]) * uint64_t(y1 - y0);
      const uint64_t* s = &sums[size_t(i) * 4];
      const uint64_t a = s[3];
      // A wholly transparent box gives transparent black.
      if (a == 0) {
        o[i] = 0;
        continue;
      }
      const uint32_t b = uint32_t((s[0] + a / 2) / a), g = uint32_t((s[1] + a / 2) / a),
                     r = uint32_t((s[2] + a / 2) / a);
      // Without alpha every pixel converts with alpha 255, so colours are plain means and the
      // output is opaque.
      const uint32_t mean = alpha ? uint32_t((a + n / 2) / n) : 255;
      o[i] = mean << 24 | r << 16 | g << 8 | b;
    }
  }
  return out;
}
