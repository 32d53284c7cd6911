/*
 * Reads and writes an image list kept as one block: a 28-byte header, then a 32-bit colour BMP
 * and, when the mask flag is set, a 1-bit mask BMP, each a strip of icons four to a row.
 * ImgListReadBmp checks a BMP's headers and sizes against the bytes left before reading it.
 * ImgListPixel then decodes single pixels from the rows as stored. Write builds both strips from
 * the entries and hands them to ImgListWriteBmp. Read rebuilds the entries from the strips and
 * replaces the list only when every pixel decodes.
 */
#include "specials/VXImageList.h"

#include "core/Exception.h"
#include "core/StreamHelp.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t ImgListMagic = 0x4C49; // "IL"
constexpr uint16_t ImgListVersion = 0x101;
constexpr uint16_t ImgListFlagMask = 0x0001;
constexpr uint16_t ImgListFlagColor32 = 0x0020;
constexpr uint32_t ImgListNoColor = 0xFFFFFFFF;
constexpr int ImgListHeaderBytes = 28;
constexpr int ImgListFileHeaderBytes = 14;
constexpr int ImgListMinInfoBytes = 40;
constexpr int ImgListMaxInfoBytes = 124;

QString ImgListError(const QString& What) { return QStringLiteral("Image list: %1").arg(What); }

// Rows of the strip, never fewer than one: 5 icons give (5 + 3) / 4 = 2 rows; 0 icons give 1.
int ImgListRows(int Count)
{
  return std::max(1, (Count + TVXImageList::IconsPerRow - 1) / TVXImageList::IconsPerRow);
}

// BMP rows are padded to whole 32-bit words: 10 pixels at 1 bit give ((10 + 31) / 32) * 4 = 4
// bytes; 64 pixels at 32 bits give 256.
qint64 ImgListStride(qint64 Width, int Bits) { return ((Width * Bits + 31) / 32) * 4; }

// One BMP file as read from the block: only its headers are looked at here.
struct ImgListBmp
{
  int Width = 0;
  int Height = 0; // negative: rows top-down
  int Bits = 0;
  uint32_t Compression = 0;
  std::vector<QRgb> Palette;
  QByteArray Pixels; // the rows as stored
};

uint16_t ImgListU16(const uchar* P) { return qFromLittleEndian<uint16_t>(P); }
uint32_t ImgListU32(const uchar* P) { return qFromLittleEndian<uint32_t>(P); }
int32_t ImgListI32(const uchar* P) { return qFromLittleEndian<int32_t>(P); }

// Reads one BMP file from Stream; its whole length must lie in the bytes
// left. Raises Exception when it cannot be measured or runs past the data.
ImgListBmp ImgListReadBmp(QIODevice& Stream)
{
  // The 14-byte file header plus the 4-byte size at the start of the info header, which tells how
  // much more to read.
  const QByteArray head = StreamReadBytes(Stream, ImgListFileHeaderBytes + 4);
  const auto* h = reinterpret_cast<const uchar*>(head.constData());
  if (h[0] != 'B' || h[1] != 'M')
    throw Exception(ImgListError(QStringLiteral("no bitmap")));
  // BMP file header field at offset 10: the distance from the file's start to the pixel rows.
  const uint32_t offBits = ImgListU32(h + 10);
  const uint32_t infoSize = ImgListU32(h + 14);
  if (infoSize < uint32_t(ImgListMinInfoBytes) || infoSize > uint32_t(ImgListMaxInfoBytes))
    throw Exception(ImgListError(QStringLiteral("bitmap header of %1 bytes").arg(infoSize)));
  const QByteArray infoRest = StreamReadBytes(Stream, qint64(infoSize) - 4);
  QByteArray info = head.mid(ImgListFileHeaderBytes) + infoRest;
  const auto* b = reinterpret_cast<const uchar*>(info.constData());
  ImgListBmp bmp;
  bmp.Width = ImgListI32(b + 4);
  bmp.Height = ImgListI32(b + 8);
  bmp.Bits = ImgListU16(b + 14);
  bmp.Compression = ImgListU32(b + 16);
  const uint32_t sizeImage = ImgListU32(b + 20);
  uint32_t colorsUsed = ImgListU32(b + 32);
  // The largest strip a valid list can need: 4 * 256 = 1024 pixels wide and rows(4096) * 256 =
  // 1024 * 256 = 262144 high; larger sizes are refused before any pixel bytes are read.
  const qint64 maxWidth = qint64(TVXImageList::IconsPerRow) * TVXImageList::MaxIconSize;
  const qint64 maxHeight = qint64(ImgListRows(TVXImageList::MaxIcons)) * TVXImageList::MaxIconSize;
  const qint64 absHeight = bmp.Height < 0 ? -qint64(bmp.Height) : qint64(bmp.Height);
  if (bmp.Width <= 0 || bmp.Width > maxWidth || absHeight == 0 || absHeight > maxHeight)
    throw Exception(ImgListError(QStringLiteral("bitmap of %1 x %2").arg(bmp.Width).arg(bmp.Height)));
  if (bmp.Bits != 1 && bmp.Bits != 4 && bmp.Bits != 8 && bmp.Bits != 16 && bmp.Bits != 24 && bmp.Bits != 32)
    throw Exception(ImgListError(QStringLiteral("bitmap of %1 bits").arg(bmp.Bits)));
  // Bit masks follow a 40-byte header when the compression says so.
  qint64 extra = 0;
  if (bmp.Compression == 3 && infoSize == uint32_t(ImgListMinInfoBytes))
    extra = 12;
  // Up to 8 bits, a count of 0 means a full palette (1 << 4 = 16 colours at 4 bits); above 8 bits
  // any palette is ignored, so no palette is read.
  if (bmp.Bits <= 8 && colorsUsed == 0)
    colorsUsed = 1u << bmp.Bits;
  if (bmp.Bits > 8)
    colorsUsed = 0;
  if (colorsUsed > 256)
    throw Exception(ImgListError(QStringLiteral("palette of %1 colours").arg(colorsUsed)));
  const qint64 paletteBytes = qint64(colorsUsed) * 4;
  // Everything that must come before the pixels; offBits below this would put pixel data over the
  // palette.
  const qint64 headerBytes = ImgListFileHeaderBytes + qint64(infoSize) + extra + paletteBytes;
  if (qint64(offBits) < headerBytes)
    throw Exception(ImgListError(QStringLiteral("pixels inside the bitmap header")));
  // Only uncompressed and bit-field rows are measured from width and height; for other
  // compressions the header's own image size is taken.
  qint64 pixelBytes;
  if (bmp.Compression == 0 || bmp.Compression == 3)
    pixelBytes = ImgListStride(bmp.Width, bmp.Bits) * absHeight;
  else
    pixelBytes = sizeImage;
  // Bytes from the end of the info header to the end of the pixels: optional masks, palette, any
  // gap and the pixel rows.
  const qint64 rest = qint64(offBits) - ImgListFileHeaderBytes - qint64(infoSize) + pixelBytes;
  if (rest > StreamBytesLeft(Stream))
    throw Exception(ImgListError(QStringLiteral("bitmap runs past the data")));
  const QByteArray tail = StreamReadBytes(Stream, rest);
  const auto* t = reinterpret_cast<const uchar*>(tail.constData());
  // Palette entries are stored blue, green, red, unused, after the 12 mask bytes when extra is
  // set.
  for (uint32_t i = 0; i < colorsUsed; ++i)
    bmp.Palette.push_back(qRgb(t[extra + 4 * i + 2], t[extra + 4 * i + 1], t[extra + 4 * i]));
  bmp.Pixels = tail.mid(qint64(offBits) - ImgListFileHeaderBytes - qint64(infoSize));
  return bmp;
}

// The stored pixel (x, y) of an uncompressed BMP, y counted from the top:
// palette colour or BGR(A) with its alpha byte, or nullopt when the format
// is not one decoded here.
bool ImgListPixel(const ImgListBmp& Bmp, int X, int Y, QRgb& Out)
{
  const qint64 stride = ImgListStride(Bmp.Width, Bmp.Bits);
  const int absH = Bmp.Height < 0 ? -Bmp.Height : Bmp.Height;
  // A positive height stores rows bottom-up, so y = 0 is the last stored row.
  const int row = Bmp.Height < 0 ? Y : absH - 1 - Y;
  const auto* p = reinterpret_cast<const uchar*>(Bmp.Pixels.constData()) + stride * row;
  switch (Bmp.Bits) {
  case 32:
    p += 4 * X;
    Out = qRgba(p[2], p[1], p[0], p[3]);
    return true;
  case 24:
    p += 3 * X;
    // 24-bit pixels carry no alpha, so they come back with alpha 0.
    Out = qRgba(p[2], p[1], p[0], 0);
    return true;
  case 8:
  case 4:
  case 1: {
    // Pixels are packed from the high bit down: at 4 bits, X = 3 gives bitPos 12, byte 1, shift 8
    // - 4 - 4 = 0, the low nibble.
    const int bitPos = X * Bmp.Bits;
    const int byte = p[bitPos / 8];
    const int shift = 8 - Bmp.Bits - bitPos % 8;
    const size_t index = size_t((byte >> shift) & ((1 << Bmp.Bits) - 1));
    if (index >= Bmp.Palette.size())
      return false;
    // Palette colours are returned with alpha 0; only the RGB part carries meaning.
    Out = Bmp.Palette[index] & 0x00FFFFFF;
    return true;
  }
  // 16-bit and other depths are not decoded; the caller treats false as an undecodable block.
  default: return false;
  }
}

// Writes an uncompressed BMP with a 40-byte info header and a positive (bottom-up) height; only
// the 1-bit strip gets a two-entry palette.
void ImgListWriteBmp(QIODevice& Stream, int Width, int Height, int Bits, const QByteArray& Pixels)
{
  const int paletteBytes = Bits == 1 ? 8 : 0;
  const uint32_t offBits = uint32_t(ImgListFileHeaderBytes + ImgListMinInfoBytes + paletteBytes);
  QByteArray h(int(offBits), '\0');
  auto* p = reinterpret_cast<uchar*>(h.data());
  p[0] = 'B';
  p[1] = 'M';
  qToLittleEndian<uint32_t>(offBits + uint32_t(Pixels.size()), p + 2);
  qToLittleEndian<uint32_t>(offBits, p + 10);
  uchar* b = p + ImgListFileHeaderBytes;
  qToLittleEndian<uint32_t>(ImgListMinInfoBytes, b);
  qToLittleEndian<int32_t>(Width, b + 4);
  qToLittleEndian<int32_t>(Height, b + 8);
  qToLittleEndian<uint16_t>(1, b + 12);
  qToLittleEndian<uint16_t>(uint16_t(Bits), b + 14);
  qToLittleEndian<uint32_t>(uint32_t(Pixels.size()), b + 20);
  if (Bits == 1) {
    qToLittleEndian<uint32_t>(2, b + 32);
    // Black (drawn), then white (transparent).
    std::memset(b + ImgListMinInfoBytes + 4, 0xFF, 3);
  }
  StreamWriteRaw(Stream, h.constData(), h.size());
  StreamWriteRaw(Stream, Pixels.constData(), Pixels.size());
}

} // namespace

// Clamped to 1..256, so 0 becomes 1 and 300 becomes 256; the entries are dropped because every
// entry must have the list's size.
void TVXImageList::SetSize(int Width, int Height)
{
  FWidth = std::clamp(Width, 1, MaxIconSize);
  FHeight = std::clamp(Height, 1, MaxIconSize);
  FEntries.clear();
}

int TVXImageList::Add(const QImage& Picture)
{
  // A picture that cannot be converted yields a null image and is replaced by a fully transparent
  // icon, whose mask is then all 255.
  QImage img = Picture.convertToFormat(QImage::Format_ARGB32);
  if (img.isNull()) {
    img = QImage(FWidth, FHeight, QImage::Format_ARGB32);
    img.fill(0);
  }
  // Scaling may return another format, so the result is converted back to Format_ARGB32 as Entry
  // requires.
  if (img.width() != FWidth || img.height() != FHeight)
    img = img.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
  Entry e;
  e.Color = img;
  e.Mask = QImage(FWidth, FHeight, QImage::Format_Grayscale8);
  for (int y = 0; y < FHeight; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    uchar* m = e.Mask.scanLine(y);
    for (int x = 0; x < FWidth; ++x)
      m[x] = qAlpha(src[x]) == 0 ? 255 : 0;
  }
  return AddEntry(e);
}

// The size of E is not checked here; Write treats pixels outside a smaller entry as black and
// transparent. Throws once 4096 entries are held.
int TVXImageList::AddEntry(const Entry& E)
{
  if (Count() >= MaxIcons)
    throw Exception(ImgListError(QStringLiteral("more than %1 icons").arg(MaxIcons)));
  FEntries.push_back(E);
  return Count() - 1;
}

void TVXImageList::Write(QIODevice& Stream) const
{
  const int n = Count();
  const int rows = ImgListRows(n);
  QByteArray head(ImgListHeaderBytes, '\0');
  auto* p = reinterpret_cast<uchar*>(head.data());
  qToLittleEndian<uint16_t>(ImgListMagic, p);
  qToLittleEndian<uint16_t>(ImgListVersion, p + 2);
  qToLittleEndian<uint16_t>(uint16_t(n), p + 4);
  // The icon count rounded up to whole rows, e.g. 5 icons give 8; the uint16_t casts hold because
  // the count is at most 4096 and the sizes at most 256.
  qToLittleEndian<uint16_t>(uint16_t(rows * IconsPerRow), p + 6);
  qToLittleEndian<uint16_t>(IconsPerRow, p + 8);
  qToLittleEndian<uint16_t>(uint16_t(FWidth), p + 10);
  qToLittleEndian<uint16_t>(uint16_t(FHeight), p + 12);
  qToLittleEndian<uint32_t>(ImgListNoColor, p + 14);
  qToLittleEndian<uint16_t>(ImgListFlagMask | ImgListFlagColor32, p + 18);
  for (int i = 0; i < 4; ++i)
    qToLittleEndian<int16_t>(-1, p + 20 + 2 * i);
  StreamWriteRaw(Stream, head.constData(), head.size());

  const int w = FWidth * IconsPerRow;
  const int h = FHeight * rows;
  const qint64 cStride = ImgListStride(w, 32);
  const qint64 mStride = ImgListStride(w, 1);
  QByteArray color(int(cStride * h), '\0');
  // The mask is transparent where no icon is; row padding stays 0.
  QByteArray mask(int(mStride * h), '\0');
  // Every mask bit of the strip starts set (transparent), so empty slots in the last row stay
  // transparent; only the row padding past w stays 0.
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x)
      mask[int(mStride * row + x / 8)] = char(uchar(mask[int(mStride * row + x / 8)]) | (0x80 >> (x % 8)));
  for (int i = 0; i < n; ++i) {
    const Entry& e = FEntries[size_t(i)];
    const int x0 = (i % IconsPerRow) * FWidth;
    const int y0 = (i / IconsPerRow) * FHeight;
    for (int y = 0; y < FHeight; ++y) {
      // y0 + y counts from the top of the strip, while the positive height written below stores
      // rows from the bottom.
      const int row = h - 1 - (y0 + y); // bottom-up
      auto* c = reinterpret_cast<uchar*>(color.data()) + cStride * row;
      auto* m = reinterpret_cast<uchar*>(mask.data()) + mStride * row;
      for (int x = 0; x < FWidth; ++x) {
        const QRgb px = y < e.Color.height() && x < e.Color.width() ? e.Color.pixel(x, y) : 0;
        uchar* q = c + 4 * (x0 + x);
        q[0] = uchar(qBlue(px));
        q[1] = uchar(qGreen(px));
        q[2] = uchar(qRed(px));
        q[3] = uchar(qAlpha(px));
        const bool transparent =
          y < e.Mask.height() && x < e.Mask.width() ? e.Mask.constScanLine(y)[x] != 0 : true;
        const int bit = x0 + x;
        // A cleared bit marks a drawn pixel; bit 1 points to the white palette entry, which Read
        // maps back to transparent.
        if (!transparent)
          m[bit / 8] &= uchar(~(0x80 >> (bit % 8)));
      }
    }
  }
  ImgListWriteBmp(Stream, w, h, 32, color);
  ImgListWriteBmp(Stream, w, h, 1, mask);
}

bool TVXImageList::Read(QIODevice& Stream)
{
  // Cleared first so that a throw or a false result leaves the list empty.
  FEntries.clear();
  const QByteArray head = StreamReadBytes(Stream, ImgListHeaderBytes);
  const auto* p = reinterpret_cast<const uchar*>(head.constData());
  if (ImgListU16(p) != ImgListMagic)
    throw Exception(ImgListError(QStringLiteral("no image list")));
  const int count = ImgListU16(p + 4);
  const int cx = ImgListU16(p + 10);
  const int cy = ImgListU16(p + 12);
  const uint16_t flags = ImgListU16(p + 18);
  // Count and icon size are checked before the BMPs are read, so the strips can be matched against
  // them.
  if (count > MaxIcons)
    throw Exception(ImgListError(QStringLiteral("%1 icons").arg(count)));
  if (cx < 1 || cx > MaxIconSize || cy < 1 || cy > MaxIconSize)
    throw Exception(ImgListError(QStringLiteral("icons of %1 x %2").arg(cx).arg(cy)));
  // Both BMPs are read before the version and sizes are judged, so even a refused block leaves the
  // stream at its end.
  const ImgListBmp color = ImgListReadBmp(Stream);
  ImgListBmp mask;
  const bool hasMask = flags & ImgListFlagMask;
  if (hasMask)
    mask = ImgListReadBmp(Stream);

  // From here on the block has been read to its end; what does not decode
  // leaves the list empty.
  const int rows = ImgListRows(count);
  auto fits = [&](const ImgListBmp& B) {
    const int absH = B.Height < 0 ? -B.Height : B.Height;
    // The strip must be exactly four icons wide and tall enough for all rows: 16-pixel icons and 5
    // entries need width 64 and height at least 32. Only uncompressed rows pass.
    return B.Width == cx * IconsPerRow && absH >= cy * rows && (B.Compression == 0);
  };
  if (ImgListU16(p + 2) != ImgListVersion || !fits(color) || (hasMask && (!fits(mask) || mask.Bits != 1)))
    return false;
  // 16-bit colour is refused here, as ImgListPixel does not decode it.
  if (color.Bits == 16)
    return false;
  std::vector<Entry> entries;
  entries.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    Entry e;
    e.Color = QImage(cx, cy, QImage::Format_ARGB32);
    e.Mask = QImage(cx, cy, QImage::Format_Grayscale8);
    const int x0 = (i % IconsPerRow) * cx;
    const int y0 = (i / IconsPerRow) * cy;
    for (int y = 0; y < cy; ++y) {
      auto* c = reinterpret_cast<QRgb*>(e.Color.scanLine(y));
      uchar* m = e.Mask.scanLine(y);
      for (int x = 0; x < cx; ++x) {
        QRgb px;
        if (!ImgListPixel(color, x0 + x, y0 + y, px))
          return false;
        c[x] = px;
        QRgb mv = 0;
        if (hasMask && !ImgListPixel(mask, x0 + x, y0 + y, mv))
          return false;
        // Without a mask every pixel is drawn; with one, any non-black mask colour makes the pixel
        // transparent.
        m[x] = hasMask && (mv & 0x00FFFFFF) != 0 ? 255 : 0;
      }
    }
    entries.push_back(std::move(e));
  }
  // The size and entries are replaced only after all pixels decoded; an early return keeps the old
  // size with the list emptied.
  FWidth = cx;
  FHeight = cy;
  FEntries = std::move(entries);
  return true;
}
