/*
 * Decodes packed device-independent bitmaps into RGB32 images. ReadDibLayout checks the header and
 * derives the colour table size and the offset of the pixel bits. DibToImage reruns it, shortens a
 * cut-off table, loads palette or masks through ReadTable, checks the bits against the row stride
 * or an RLE bound, then fills the image through DecodeRow or DecodeRle. ReadPackedDib splits one
 * block at BitsOffset and hands both halves to DibToImage.
 */
#include "platform/PackedDib.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Little-endian reads, whatever the host's byte order or alignment.
uint32_t U16(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8; }
uint32_t U32(const uint8_t* P) { return U16(P) | U16(P + 2) << 16; }
int32_t S32(const uint8_t* P) { return int32_t(U32(P)); }

constexpr int BI_RGB = 0;
constexpr int BI_RLE8 = 1;
constexpr int BI_RLE4 = 2;
constexpr int BI_BITFIELDS = 3;
constexpr int BI_ALPHABITFIELDS = 6;

// One channel of a bit-field pixel scaled to 0..255.
struct Channel
{
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  int Get(uint32_t V) const
  {
    if (!Mask)
      return 0;
    const uint32_t C = (V & Mask) >> Shift;
    // Channels of 8 or more bits keep their top 8; narrower ones are scaled with rounding: with 5
    // bits, 31 gives (7905+15)/31 = 255 and 16 gives (4080+15)/31 = 132.
    if (Bits >= 8)
      return int(C >> (Bits - 8));
    const uint32_t Max = (1u << Bits) - 1;
    return int((C * 255 + Max / 2) / Max);
  }
  static Channel From(uint32_t Mask)
  {
    Channel C;
    if (!Mask)
      return C;
    C.Mask = Mask;
    // Shift is the lowest set bit and Bits runs from it to the highest, so mask 0x03E0 gives Shift
    // 5 and Bits 5.
    C.Shift = std::countr_zero(Mask);
    C.Bits = std::min(32 - std::countl_zero(Mask) - C.Shift, 32);
    return C;
  }
};

// What the row decoders share: the layout, the palette for 8 bits or fewer, and the channels for
// 16 and 32 bits.
struct Reader
{
  DibLayout L;
  std::vector<QRgb> Table;
  Channel R, G, B;
};

bool ReadTable(std::span<const uint8_t> Header, Reader& Rd, int Usage)
{
  const DibLayout& L = Rd.L;
  const uint8_t* T = Header.data() + L.HeaderSize;
  if (L.Compression == BI_BITFIELDS || L.Compression == BI_ALPHABITFIELDS) {
    uint32_t Masks[3];
    // Headers of 52 bytes or more hold the masks at byte 40; after a 40-byte header they follow
    // it, where TableBytes counted them.
    if (L.HeaderSize >= 52) {
      for (int i = 0; i < 3; ++i)
        Masks[i] = U32(Header.data() + 40 + 4 * i);
    } else {
      for (int i = 0; i < 3; ++i)
        Masks[i] = U32(T + 4 * i);
    }
    Rd.R = Channel::From(Masks[0]);
    Rd.G = Channel::From(Masks[1]);
    Rd.B = Channel::From(Masks[2]);
  } else if (L.BitCount == 16) {
    Rd.R = Channel::From(0x7C00);
    Rd.G = Channel::From(0x03E0);
    Rd.B = Channel::From(0x001F);
  } else if (L.BitCount == 32) {
    Rd.R = Channel::From(0xFF0000);
    Rd.G = Channel::From(0x00FF00);
    Rd.B = Channel::From(0x0000FF);
  }
  // Deeper pixels use no palette; any table bytes were already skipped through BitsOffset.
  if (L.BitCount > 8)
    return true;
  const int Entries = 1 << L.BitCount;
  // The table has 2^BitCount entries so any index a row holds has a slot; entries not stored stay
  // black.
  Rd.Table.assign(size_t(Entries), qRgb(0, 0, 0));
  const int Stored = std::min(L.ColorCount, Entries);
  // Core headers store 3-byte entries, others 4, both blue, green, red.
  const bool Core = L.HeaderSize == 12;
  for (int i = 0; i < Stored; ++i) {
    if (Usage == DIB_PAL_COLORS) {
      // Indices into a palette we do not have: shades of grey keep the
      // picture readable.
      const int V = int(U16(T + 2 * i) & 0xFF);
      Rd.Table[size_t(i)] = qRgb(V, V, V);
    } else {
      const uint8_t* E = T + (Core ? 3 : 4) * i;
      Rd.Table[size_t(i)] = qRgb(E[2], E[1], E[0]);
    }
  }
  // When a cut-off header left no entries, a 1-bit bitmap falls back to black and white.
  if (L.ColorCount == 0 && L.BitCount == 1 && Stored == 0)
    Rd.Table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  return true;
}

QRgb TableColor(const Reader& Rd, uint32_t Index)
{
  // Indices past the table read as black.
  return Index < Rd.Table.size() ? Rd.Table[Index] : qRgb(0, 0, 0);
}

// Row y of the file into row Out of the image.
void DecodeRow(const Reader& Rd, const uint8_t* Src, QRgb* Out)
{
  const int W = Rd.L.Width;
  switch (Rd.L.BitCount) {
  case 1:
    // Packed pixels take the high bits first: at 4 bits, x = 5 is the low nibble of byte 2.
    for (int x = 0; x < W; ++x)
      Out[x] = TableColor(Rd, (Src[x >> 3] >> (7 - (x & 7))) & 1);
    break;
  case 4:
    for (int x = 0; x < W; ++x)
      Out[x] = TableColor(Rd, (Src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
    break;
  case 8:
    for (int x = 0; x < W; ++x)
      Out[x] = TableColor(Rd, Src[x]);
    break;
  case 16:
    for (int x = 0; x < W; ++x) {
      const uint32_t V = U16(Src + 2 * x);
      Out[x] = qRgb(Rd.R.Get(V), Rd.G.Get(V), Rd.B.Get(V));
    }
    break;
  case 24:
    for (int x = 0; x < W; ++x)
      Out[x] = qRgb(Src[3 * x + 2], Src[3 * x + 1], Src[3 * x]);
    break;
  case 32:
    for (int x = 0; x < W; ++x) {
      const uint32_t V = U32(Src + 4 * x);
      Out[x] = qRgb(Rd.R.Get(V), Rd.G.Get(V), Rd.B.Get(V));
    }
    break;
  }
}

// Run-length coded 4- or 8-bit pixels; stops quietly at the end of the
// data or the bitmap. Pixels never reached stay colour 0 of the table.
void DecodeRle(const Reader& Rd, std::span<const uint8_t> Bits, QImage& Img)
{
  const int W = Rd.L.Width;
  const int H = std::abs(Rd.L.Height);
  const bool Four = Rd.L.Compression == BI_RLE4;
  const bool TopDown = Rd.L.Height < 0;
  int x = 0, y = 0;
  size_t i = 0;
  // Pixels outside the bitmap are dropped but still advance x, so later runs keep their place.
  auto Put = [&](uint32_t Index) {
    if (x < W && y < H) {
      const int Row = TopDown ? y : H - 1 - y;
      reinterpret_cast<QRgb*>(Img.scanLine(Row))[x] = TableColor(Rd, Index);
    }
    ++x;
  };
  // Each step reads a pair: a nonzero count repeats Value; a zero count makes Value an escape
  // code.
  while (i + 1 < Bits.size() && y < H) {
    const uint8_t Count = Bits[i], Value = Bits[i + 1];
    i += 2;
    if (Count > 0) {
      for (int k = 0; k < Count && x < W; ++k)
        Put(Four ? ((k & 1) ? Value & 15 : Value >> 4) : Value);
      continue;
    }
    if (Value == 0) { // end of line
      x = 0;
      ++y;
    } else if (Value == 1) { // end of bitmap
      break;
    } else if (Value == 2) { // delta
      // A delta needs two more bytes; without them decoding ends.
      if (i + 1 >= Bits.size())
        break;
      x += Bits[i];
      y += Bits[i + 1];
      i += 2;
    } else { // absolute run of Value pixels, padded to a 16-bit boundary
      // RLE4 packs two pixels a byte: 5 pixels take 3 bytes, and the step below moves 4.
      const size_t Bytes = Four ? (size_t(Value) + 1) / 2 : Value;
      if (i + Bytes > Bits.size())
        break;
      for (int k = 0; k < Value; ++k)
        Put(Four ? ((k & 1) ? Bits[i + size_t(k / 2)] & 15 : Bits[i + size_t(k / 2)] >> 4)
                 : Bits[i + size_t(k)]);
      i += (Bytes + 1) & ~size_t(1);
    }
  }
}

} // namespace

bool ReadDibLayout(std::span<const uint8_t> Header, DibLayout& L, int Usage)
{
  // Reset first so a refusal leaves no fields of an earlier call.
  L = DibLayout();
  if (Header.size() < 12)
    return false;
  const uint8_t* P = Header.data();
  const uint32_t Size = U32(P);
  // A 12-byte core header has 16-bit width and height and no compression or colour count, which
  // stay 0.
  if (Size == 12) {
    L.HeaderSize = 12;
    L.Width = int(U16(P + 4));
    L.Height = int(int16_t(U16(P + 6)));
    L.BitCount = int(U16(P + 10));
  } else {
    if (Size < 40 || Size > Header.size())
      return false;
    L.HeaderSize = int(Size);
    L.Width = S32(P + 4);
    L.Height = S32(P + 8);
    L.BitCount = int(U16(P + 14));
    L.Compression = int(U32(P + 16));
    const uint32_t Used = U32(P + 32);
    // Above 4096 used colours a palette depth is refused; for deeper pixels the count only sizes
    // the optional table and is capped.
    if (L.BitCount <= 8 && Used > 4096)
      return false;
    L.ColorCount = int(std::min<uint32_t>(Used, 4096));
  }
  if (L.HeaderSize > int(Header.size()))
    return false;
  switch (L.BitCount) {
  case 1:
  case 4:
  case 8:
  case 16:
  case 24:
  case 32: break;
  default: return false;
  }
  switch (L.Compression) {
  case BI_RGB: break;
  case BI_RLE8:
    if (L.BitCount != 8)
      return false;
    break;
  case BI_RLE4:
    if (L.BitCount != 4)
      return false;
    break;
  case BI_BITFIELDS:
  case BI_ALPHABITFIELDS:
    if (L.BitCount != 16 && L.BitCount != 32)
      return false;
    break;
  default: return false; // embedded JPEG or PNG and unknown codings
  }
  // INT32_MIN is refused because its absolute value does not fit an int.
  if (L.Width <= 0 || L.Height == 0 || L.Height == INT32_MIN)
    return false;
  // Counted in 64 bits: 65536 by 65536 overflows an int but is caught against the cap here.
  const int64_t Pixels = int64_t(L.Width) * std::abs(int64_t(L.Height));
  if (Pixels > kMaxDibPixels)
    return false;
  // A palette depth with count 0 means the full table, 256 entries for 8 bits; core headers always
  // carry the full table.
  if (L.BitCount <= 8 && L.ColorCount == 0 && L.HeaderSize != 12)
    L.ColorCount = 1 << L.BitCount;
  if (L.HeaderSize == 12 && L.BitCount <= 8)
    L.ColorCount = 1 << L.BitCount;
  // Palette-index entries take 2 bytes, else 3 in core and 4 in other headers: 256 entries at 4
  // bytes make 1024 table bytes.
  const size_t Entry = Usage == DIB_PAL_COLORS ? 2 : (L.HeaderSize == 12 ? 3 : 4);
  L.TableBytes = size_t(L.ColorCount) * Entry;
  // Above 8 bits, only a 40-byte header counts the optional table; larger headers count none.
  if (L.BitCount > 8)
    L.TableBytes = L.HeaderSize == 40 ? size_t(L.ColorCount) * 4 : 0;
  // A 40-byte header with bit fields has its masks after it: three, or four with alpha.
  if ((L.Compression == BI_BITFIELDS || L.Compression == BI_ALPHABITFIELDS) && L.HeaderSize == 40)
    L.TableBytes += L.Compression == BI_ALPHABITFIELDS ? 16 : 12;
  L.BitsOffset = size_t(L.HeaderSize) + L.TableBytes;
  return true;
}

QImage DibToImage(std::span<const uint8_t> Header, std::span<const uint8_t> Bits, int Usage)
{
  Reader Rd;
  if (!ReadDibLayout(Header, Rd.L, Usage))
    return QImage();
  // The colour table may be cut short; what is missing reads as black.
  const size_t Have = Header.size() - size_t(Rd.L.HeaderSize);
  if (Rd.L.TableBytes > Have) {
    if (Rd.L.BitCount > 8)
      return QImage();
    // The table keeps as many whole entries as remain: 10 bytes at 4 bytes an entry keep 2
    // colours.
    const size_t Entry = Usage == DIB_PAL_COLORS ? 2 : (Rd.L.HeaderSize == 12 ? 3 : 4);
    Rd.L.ColorCount = int(Have / Entry);
    Rd.L.TableBytes = size_t(Rd.L.ColorCount) * Entry;
  }
  ReadTable(Header, Rd, Usage);
  const int W = Rd.L.Width;
  const int H = std::abs(Rd.L.Height);
  const bool Rle = Rd.L.Compression == BI_RLE4 || Rd.L.Compression == BI_RLE8;
  // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes, rounded up to 12.
  const size_t Stride = ((size_t(W) * size_t(Rd.L.BitCount) + 31) / 32) * 4;
  if (!Rle) {
    if (Stride * size_t(H) > Bits.size())
      return QImage();
  } else if (int64_t(W) * H > int64_t(Bits.size()) * 1024 + 65536) {
    // A run of at most 255 pixels per two bytes and skips of a few rows:
    // far more pixels than that can only be a forged size.
    return QImage();
  }
  QImage Img(W, H, QImage::Format_RGB32);
  // A failed allocation gives a null image, returned as a refusal.
  if (Img.isNull())
    return QImage();
  if (Rle) {
    // Skips and early ends leave pixels unwritten, so the image starts filled with colour 0.
    Img.fill(TableColor(Rd, 0));
    DecodeRle(Rd, Bits, Img);
    return Img;
  }
  for (int y = 0; y < H; ++y) {
    // Bottom-up files store the last image row first.
    const int Row = Rd.L.Height < 0 ? y : H - 1 - y;
    DecodeRow(Rd, Bits.data() + Stride * size_t(y), reinterpret_cast<QRgb*>(Img.scanLine(Row)));
  }
  return Img;
}

QImage ReadPackedDib(std::span<const uint8_t> Data, int Usage)
{
  DibLayout L;
  // The header and its table must fit inside Data; the rest, possibly empty, goes to DibToImage as
  // the bits.
  if (!ReadDibLayout(Data, L, Usage) || L.BitsOffset > Data.size())
    return QImage();
  return DibToImage(Data.first(L.BitsOffset), Data.subspan(L.BitsOffset), Usage);
}

} // namespace platform
