#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <span>

// Device-independent bitmaps as metafiles, clipboards and old picture files
// carry them: a header (core, info, V4 or V5), a colour table, then the
// pixel rows bottom-up unless the height is negative. 1, 4, 8, 16, 24 and
// 32 bits, uncompressed, run-length coded (RLE4, RLE8) or with bit fields.
// The reader trusts no field: sizes are checked against the bytes given and
// a pixel cap before anything is allocated; a bitmap it cannot read whole
// gives a null image.
namespace platform {

enum DibColorUsage : int { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };

struct DibLayout
{
  int HeaderSize = 0;
  int Width = 0;
  int Height = 0; // negative: rows top-down
  int BitCount = 0;
  int Compression = 0;
  int ColorCount = 0;    // entries of the colour table as stored
  size_t TableBytes = 0; // colour table and bit-field masks after the header
  size_t BitsOffset = 0; // HeaderSize + TableBytes
};

// The header of a packed DIB, or false when it is not one or does not fit.
bool ReadDibLayout(std::span<const uint8_t> Header, DibLayout& Layout, int Usage = DIB_RGB_COLORS);

// Header (with its colour table) and pixel bits given apart.
QImage DibToImage(std::span<const uint8_t> Header, std::span<const uint8_t> Bits, int Usage = DIB_RGB_COLORS);

// One block: header, colour table, bits.
QImage ReadPackedDib(std::span<const uint8_t> Data, int Usage = DIB_RGB_COLORS);

// Largest bitmap the reader makes (pixels); a larger one is refused.
constexpr int64_t kMaxDibPixels = int64_t(1) << 24;

} // namespace platform
