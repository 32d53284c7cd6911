/*
 * Rewrites a DIB's pixels in place. WalkPixels visits the blue, green and red bytes of each pixel,
 * row by row, and reports progress. The filters only choose what happens to each pixel: a lookup
 * table per channel (HKIG), a round trip through HSL (HSL), or a table of 256 tinted colours
 * indexed by grey value (SWCol).
 */
#include "pictures/DIBFilter.h"

#include "core/Debug.h"
#include "core/Exception.h"
#include "core/Numerics.h"
#include "pictures/HSLUtil.h"

#include <cmath>

namespace {

// Visits every pixel (blue, green, red at P[0..2]) in the order the filters
// promise, with their progress calls.
template <typename Fn>
void WalkPixels(platform::Dib& DIB, const TFilterProgressEvent& OnProgress, Fn&& Pixel)
{
  if (DIB.IsNull())
    return;
  // Other depths match neither branch, so the pixels stay untouched.
  const int bits = DIB.BitCount();
  const int w = DIB.Width();
  const int h = DIB.Height();
  if (bits == 24) {
    for (int row = 0; row < h; ++row) {
      uint8_t* p = DIB.Row(row);
      for (int x = 0; x < w; ++x, p += 3)
        Pixel(p);
      // With h = 10, row 5 reports MulDiv(100, 5, 9), about 56; the last row reports 100.
      if (OnProgress)
        OnProgress(MulDiv(100, row, h - 1));
    }
  } else if (bits == 32) {
    // Rows of 32-bit pixels have no padding: one run of Width x Height.
    const int total = w * h;
    int pIndex = 0;
    for (int row = 0; row < h; ++row) {
      uint8_t* p = DIB.Row(row);
      for (int x = 0; x < w; ++x, ++pIndex, p += 4) {
        Pixel(p);
        // pIndex counts pixels across rows, so this fires at each row's first pixel.
        if (OnProgress && pIndex % w == 0)
          OnProgress(MulDiv(100, pIndex, total - 1));
      }
    }
  }
}

} // namespace

void ApplyChannelTables(platform::Dib& DIB, const TChannelTable& TableB, const TChannelTable& TableG,
                        const TChannelTable& TableR, const TFilterProgressEvent& OnProgress)
{
  WalkPixels(DIB, OnProgress, [&](uint8_t* p) {
    p[0] = TableB[p[0]];
    p[1] = TableG[p[1]];
    p[2] = TableR[p[2]];
  });
}

TChannelTable BuildHKIGTable(float prozHelligkeit, float prozKontrast, float prozIntensitaet, float gamma)
{
  // Entries stay ints so intermediate steps may leave 0..255; only the final ClampByte cuts them
  // back.
  std::array<int, 256> t{};
  for (int i = 1; i < 256; ++i)
    t[i] = Round(255.0L * std::pow(static_cast<long double>(i) / 255.0L, 1.0L / gamma));
  const int bright = Round(255.0L * prozHelligkeit);
  for (int& v : t)
    v += bright;
  // prozKontrast 0.5 gives k = 128 / 64.5, about 1.98, so 200 becomes about 271, later clamped to
  // 255; -1 gives k = 1/128, nearly flat at 128.
  const long double k =
    prozKontrast >= 0 ? 128.0L / (128.0L - 127.0L * prozKontrast) : (128.0L + 127.0L * prozKontrast) / 128.0L;
  for (int& v : t)
    v = Round(k * (v - 128) + 128);
  for (int& v : t)
    v = Round((1.0L + prozIntensitaet) * v);
  TChannelTable out;
  for (int i = 0; i < 256; ++i)
    out[i] = ClampByte(t[i]);
  return out;
}

void DIBFilterHKIG(platform::Dib& DIB, float prozHelligkeit, float prozKontrast, float prozIntensitaet,
                   float gamma, const TFilterProgressEvent& OnProgress)
{
  if (!InRangeSingle(prozHelligkeit, -1, 1))
    throw Exception(QStringLiteral("prozHelligkeit außerhalb von -1..1"));
  if (!InRangeSingle(prozKontrast, -1, 1))
    throw Exception(QStringLiteral("prozKontrast außerhalb von -1..1"));
  if (!InRangeSingle(prozIntensitaet, -1, 1))
    throw Exception(QStringLiteral("prozIntensitaet außerhalb von -1..1"));
  if (!InRangeSingle(gamma, 0.0001f, 100))
    throw Exception(QStringLiteral("gamma außerhalb von 0,0001..100"));
  const TChannelTable t = BuildHKIGTable(prozHelligkeit, prozKontrast, prozIntensitaet, gamma);
  ApplyChannelTables(DIB, t, t, t, OnProgress);
}

void DIBFilterHSL(platform::Dib& DIB, float DeltaH, float DeltaS, float DeltaL,
                  const TFilterProgressEvent& OnProgress)
{
  // Bytes run blue, green, red, so they are passed reversed.
  WalkPixels(DIB, OnProgress, [&](uint8_t* p) { AdjustPixelHSL(p[2], p[1], p[0], DeltaH, DeltaS, DeltaL); });
}

void DIBFilterSWCol(platform::Dib& DIB, float H, float S, const TFilterProgressEvent& OnProgress)
{
  GetDebug().LogFmt(QStringLiteral("%f %f"), {double(H), double(S)});
  TChannelTable tr, tg, tb;
  for (int v = 0; v < 256; ++v) {
    const TColor c = HSLToRGB(H, S, v / 255.0);
    tr[v] = uint8_t(GetRValue(c));
    tg[v] = uint8_t(GetGValue(c));
    tb[v] = uint8_t(GetBValue(c));
  }
  WalkPixels(DIB, OnProgress, [&](uint8_t* p) {
    // At most 765 / 3 = 255, so the index stays inside the table.
    const int i = (p[0] + p[1] + p[2]) / 3;
    p[0] = tb[i];
    p[1] = tg[i];
    p[2] = tr[i];
  });
}
