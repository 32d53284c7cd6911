#pragma once

#include "platform/Dib.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>

// Reading the pixels of a DIB of any depth without converting it: a fax
// page stays one bit in memory and only what is drawn is read.
class TDibPixels
{
public:
  explicit TDibPixels(const platform::Dib& DIB);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Bits() const { return FBits; }
  // Pixel X of DIB row Y (counted from the bottom) as 0xAARRGGBB; pictures
  // without alpha are opaque.
  uint32_t At(int64_t X, int64_t Y) const
  {
    const uchar* r = FRow0 + Y * FStride;
    switch (FBits) {
    case 32: return reinterpret_cast<const uint32_t*>(r)[X];
    case 24: return 0xFF000000u | uint32_t(r[3 * X + 2]) << 16 | uint32_t(r[3 * X + 1]) << 8 | r[3 * X];
    case 8: return FTable[r[X]];
    default: return FTable[(r[X >> 3] >> (7 - (X & 7))) & 1];
    }
  }
  // The top-down row Y of the picture (row Height - 1 - Y of the DIB).
  const uchar* Line(int Y) const { return FRow0 + int64_t(FHeight - 1 - Y) * FStride; }
  const std::array<uint32_t, 256>& Table() const { return FTable; }

private:
  int FWidth = 0, FHeight = 0, FBits = 0;
  const uchar* FRow0 = nullptr;
  int64_t FStride = 0;
  std::array<uint32_t, 256> FTable{};
};

// Part of the picture reduced to TW x TH pixels (no more than its own
// size), as opaque 32-bit pixels: pixel (U, V) is the mean of the picture's
// pixels [U * W / TW, (U + 1) * W / TW) x [V * H / TH, (V + 1) * H / TH),
// rows counted from the top. Only the pixels under Part are read, so a
// large picture costs the part that shows; a 1-bit picture is counted a
// byte at a time.
QImage ReduceDibPart(const TDibPixels& Pixels, int TW, int TH, const QRect& Part);

// The whole picture reduced to TW x TH pixels (no more than its own size)
// by the mean of the pixels each target pixel covers, from any format the
// picture reader gives: a 1-bit picture is counted a byte at a time, others
// are converted a band of rows at a time, so a fax page or a grey scan is
// never copied whole at 32 bits. A picture with an alpha channel comes back
// as ARGB32, its colours weighted by their alpha; any other as RGB32. Null
// for a size it cannot give.
QImage ReduceImage(const QImage& Picture, int TW, int TH);
