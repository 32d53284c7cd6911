#pragma once

#include "platform/CanvasTypes.h"
#include "platform/PictureShape.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <span>

class QIODevice;

// Raster pictures as the drawing code holds them: device-independent
// bitmaps of 1, 8, 24 or 32 bits per pixel with their 40-byte header, rows
// counted from the bottom. 32 bits are blue, green, red, alpha in memory;
// 24 bits blue, green, red; 1 bit the leftmost pixel in a byte's top bit;
// every row is padded to 4 bytes. The operations
// below take and return values: a returned DIB is new, its holder owns it,
// and no operation keeps state, so they run on any thread.
namespace platform {

class Canvas;

struct BITMAPINFOHEADER
{
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0; // positive: rows bottom-up
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Largest picture made or read (pixels); a larger one is refused.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 26;

class Dib
{
public:
  // No picture.
  Dib() = default;
  // Image at Bits (1, 8, 24 or 32); Bits 0 keeps an alpha channel (32
  // bits), a colour table (8 bits) or else takes 24 bits. An image handed
  // over (moved) that nothing else shares is converted in its own memory:
  // a decoded picture is not held twice on its way into a DIB.
  static Dib FromImage(QImage Image, int Bits = 0);

  bool IsNull() const { return FImage.isNull(); }
  explicit operator bool() const { return !FImage.isNull(); }
  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  int BitCount() const;
  int RowBytes() const { return int(FImage.bytesPerLine()); }
  // Row N counted from the bottom: row 0 is the picture's last line.
  uchar* Row(int N) { return FImage.scanLine(FImage.height() - 1 - N); }
  const uchar* Row(int N) const { return FImage.constScanLine(FImage.height() - 1 - N); }
  BITMAPINFOHEADER Header() const;
  // The picture top-down, as Qt draws it.
  const QImage& Image() const { return FImage; }
  // Header, colour table and rows bottom-up in one block.
  QByteArray ToPackedDib() const;
  // A packed DIB of any depth as 24 bits; null when it cannot be read.
  static Dib FromPackedDib(std::span<const uint8_t> Data);
  void Free() { FImage = QImage(); }

private:
  explicit Dib(QImage Image) : FImage(std::move(Image)) {}
  QImage FImage;
};

void DIBInfo(const Dib& DIB, BITMAPINFOHEADER& Header);
// Zero-filled; 8 bits get a grey colour table. Null for an empty or too
// large size or another depth.
Dib CreateDIB(int Width, int Height, int Bits, int Flags = 0);
Dib CopyHandle(const Dib& DIB);
// To 8, 24 or 32 bits in place; false for another depth or no picture.
bool ConvertDIB(Dib& DIB, int Bits, int Flags = 0);
void DIBFree(Dib& DIB);
// A 24-bit DIB of a bitmap; null for a null bitmap.
Dib DIBFromBitmap(const QImage& Bitmap);
// An opaque bitmap of the DIB (Bits 24 or 32 both give 32-bit pixels).
QImage BitmapFromDIB(const Dib& DIB, int Bits = 24);
// Turned counter-clockwise by Tenths of a degree; the corners that the
// picture leaves are FillColor. Right angles move pixels exactly.
Dib RotateDIB(const Dib& DIB, int Tenths, TColor FillColor);
// Grey tones ((blue + green + red) / 3), same depth and alpha.
Dib GrayDIB(const Dib& DIB);
// Stretched to the size with smoothing.
Dib StretchDIB(const Dib& DIB, int Width, int Height, int Flags = 0);
// Reduced to the size by averaging the pixels each target pixel covers.
Dib ScaleToGray(const Dib& DIB, int Width, int Height, int = 0, int = 0);
// Source rectangle (x from the left, y from the top of the picture) into
// the destination rectangle of the canvas, opaque, combined by Rop.
void StretchDIBBlt(Canvas& DC, int X, int Y, int W, int H, const Dib& DIB, int SrcX, int SrcY, int SrcW,
                   int SrcH, uint32_t Rop);
void DIBBlt(Canvas& DC, int X, int Y, int W, int H, const Dib& DIB, int SrcX, int SrcY, uint32_t Rop);

// Picture files. The format is found from the data, never from a name.
// A picture is shown as its file says (PictureShape.h): turned as its
// orientation says and with square pixels; Upright false leaves it as its
// pixels lie in the file (still with square pixels), for a picture placed
// before orientation was read.
// Pictures with transparent parts are laid on white; the result has Bits
// (8, 24 or 32), or with Bits 0 the picture's own depth: 1 bit for two
// colours, 8 for a colour table or grey tones, else 24. Null when the data
// is no picture Qt or our PCX reader reads.
Dib ImportDIB(const QString& FileName, int Bits = 24);
Dib ImportDIB(QIODevice& Device, int Bits = 24, bool Upright = true);
Dib ImportDIBFromData(const QByteArray& Data, int Bits = 24, bool Upright = true);
// The size, as shown turned (Upright), and own depth (as ImportDIB with
// Bits 0 gives it) of the picture in Data, from its header alone; false
// when the header names no picture we read. A header that does not tell
// the depth gives 24 bits. The shape of its pixels is known only once it
// is read.
bool ReadPictureHeader(const QByteArray& Data, QSize& Size, int& Bits, bool Upright = true);
// The turn the picture in Data names (none for a format without one).
PictureTurn ReadPictureTurn(const QByteArray& Data);
// The bytes a DIB of the size and depth takes: header, colour table, rows.
qint64 DibBytes(int64_t Width, int64_t Height, int Bits);
// The picture as Qt (or, for PCX, our own reader) reads it, in its own
// format, shown as its file says; null on failure. Size checks as for
// ImportDIB. A valid ScaledSize (as shown) is the size it is read at, and
// a picture of pixels that are not square is then made square from there.
QImage ReadPicture(QIODevice& Device, const QByteArray& Format = QByteArray(), QSize ScaledSize = QSize(),
                   bool Upright = true);
// Writes the DIB in Format ("png", "jpg", "bmp", "tif" ...) through a
// temporary file that replaces FileName when everything was written.
// Quality -1 is the writer's default. False when the format cannot be
// written or the file not saved.
bool ExportDIB(const Dib& DIB, const QString& FileName, const QByteArray& Format, int Quality = -1);
bool ExportDIB(const Dib& DIB, QIODevice& Device, const QByteArray& Format, int Quality = -1);
// Whether Qt writes the format.
bool CanExportFormat(const QByteArray& Format);

} // namespace platform
