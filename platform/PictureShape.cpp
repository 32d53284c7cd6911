#include "platform/PictureShape.h"

#include <QIODevice>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Resolutions this far apart are no picture's: the file lies, and its
// pixels are taken as square.
constexpr double kMostPixelAspect = 16;
// Closer than this, pixels count as square (72 against 72.2 dpi).
constexpr double kSquareWithin = 0.005;

int RoundedSide(double Side) { return int(std::clamp(std::lround(Side), 1L, long(INT32_MAX))); }

// Segments, chunks and directory entries looked through, at most.
constexpr int kMostHeaderParts = 4096;

// Count bytes at Offset from Start; shorter or empty where the data ends.
QByteArray ResolutionBytesAt(QIODevice& Device, qint64 Start, qint64 Offset, qint64 Count)
{
  if (Offset < 0 || Count <= 0 || Offset >= Device.size() - Start || !Device.seek(Start + Offset))
    return QByteArray();
  return Device.read(Count);
}

// A JPEG's JFIF segment (the only resolution the image reader takes):
// density unit 1 (inch) or 2 (cm) and both densities above 0. The segments
// ahead of the pixels are stepped through by their lengths.
bool JpegNamesBoth(QIODevice& Device, qint64 Start)
{
  qint64 at = 2;
  for (int part = 0; part < kMostHeaderParts; ++part) {
    const QByteArray head = ResolutionBytesAt(Device, Start, at, 16);
    if (head.size() < 4 || uchar(head[0]) != 0xFF)
      return false;
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const uchar marker = p[1];
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) // the pixels, or the end
      return false;
    const int length = qFromBigEndian<quint16>(p + 2);
    if (marker == 0xE0 && length >= 16 && head.size() == 16 && std::memcmp(p + 4, "JFIF\0", 5) == 0) {
      const uchar unit = p[11];
      return (unit == 1 || unit == 2) && qFromBigEndian<quint16>(p + 12) > 0 &&
             qFromBigEndian<quint16>(p + 14) > 0;
    }
    at += 2 + length;
  }
  return false;
}

// A PNG's pHYs chunk ahead of its pixels: in dots per metre (unit 1), both
// above 0.
bool PngNamesBoth(QIODevice& Device, qint64 Start)
{
  qint64 at = 8;
  for (int part = 0; part < kMostHeaderParts; ++part) {
    const QByteArray head = ResolutionBytesAt(Device, Start, at, 17);
    if (head.size() < 8)
      return false;
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const quint32 length = qFromBigEndian<quint32>(p);
    const QByteArray kind = head.mid(4, 4);
    if (kind == "IDAT" || kind == "IEND")
      return false;
    if (kind == "pHYs")
      return length >= 9 && head.size() == 17 && p[16] == 1 && qFromBigEndian<quint32>(p + 8) > 0 &&
             qFromBigEndian<quint32>(p + 12) > 0;
    at += 12 + qint64(length);
  }
  return false;
}

// A BMP's (or a bare DIB's, FileHeader 0) two resolutions, both above 0; a
// header of the oldest kind (12 bytes) names none.
bool BmpNamesBoth(const QByteArray& Head, int FileHeader)
{
  if (Head.size() < FileHeader + 40)
    return false;
  const auto* h = reinterpret_cast<const uchar*>(Head.constData()) + FileHeader;
  return qFromLittleEndian<quint32>(h) >= 40 && qFromLittleEndian<qint32>(h + 24) > 0 &&
         qFromLittleEndian<qint32>(h + 28) > 0;
}

// A TIFF's first directory (the picture read): XResolution and YResolution
// both above 0, in a unit of length (ResolutionUnit absent, 2 or 3). Plain
// and big TIFF, either byte order.
bool TiffNamesBoth(QIODevice& Device, qint64 Start)
{
  const QByteArray head = ResolutionBytesAt(Device, Start, 0, 16);
  if (head.size() < 8)
    return false;
  const bool little = head.startsWith("II");
  if (!little && !head.startsWith("MM"))
    return false;
  const auto u16 = [&](const char* P) {
    return little ? qFromLittleEndian<quint16>(P) : qFromBigEndian<quint16>(P);
  };
  const auto u32 = [&](const char* P) {
    return little ? qFromLittleEndian<quint32>(P) : qFromBigEndian<quint32>(P);
  };
  const auto u64 = [&](const char* P) {
    return little ? qFromLittleEndian<quint64>(P) : qFromBigEndian<quint64>(P);
  };
  const int version = u16(head.constData() + 2);
  const bool big = version == 43;
  if (version != 42 && !(big && head.size() >= 16))
    return false;
  const quint64 directory = big ? u64(head.constData() + 8) : u32(head.constData() + 4);
  if (directory > quint64(Device.size()))
    return false;
  const QByteArray countBytes = ResolutionBytesAt(Device, Start, qint64(directory), big ? 8 : 2);
  if (countBytes.size() < (big ? 8 : 2))
    return false;
  const quint64 count = big ? u64(countBytes.constData()) : u16(countBytes.constData());
  if (count == 0 || count > quint64(kMostHeaderParts))
    return false;
  const int entrySize = big ? 20 : 12;
  const QByteArray entries =
    ResolutionBytesAt(Device, Start, qint64(directory) + (big ? 8 : 2), qint64(count) * entrySize);
  if (entries.size() < qint64(count) * entrySize)
    return false;
  bool x = false, y = false, unitOfLength = true;
  for (quint64 i = 0; i < count; ++i) {
    const char* e = entries.constData() + i * entrySize;
    const int tag = u16(e), type = u16(e + 2);
    if (tag == 296) {
      const int unit = type == 3 ? u16(e + (big ? 12 : 8)) : int(u32(e + (big ? 12 : 8)));
      unitOfLength = unit == 2 || unit == 3;
    } else if ((tag == 282 || tag == 283) && (type == 5 || type == 10)) {
      // A rational (signed or not): inline in a big TIFF, else at its
      // offset.
      const QByteArray value =
        big ? QByteArray(e + 12, 8) : ResolutionBytesAt(Device, Start, qint64(u32(e + 8)), 8);
      const auto part = [&](int At) {
        const quint32 v = u32(value.constData() + At);
        return type == 5 ? v > 0 : qint32(v) > 0;
      };
      const bool named = value.size() == 8 && part(0) && part(4);
      (tag == 282 ? x : y) = named;
    }
  }
  return x && y && unitOfLength;
}

} // namespace

std::optional<bool> NamesBothResolutions(QIODevice& Device, qint64 Start, const QByteArray& Format)
{
  const QByteArray kind = Format.toLower();
  if (Device.isSequential())
    return std::nullopt;
  const qint64 kept = Device.pos();
  std::optional<bool> named;
  if (kind == "jpeg" || kind == "jpg")
    named = JpegNamesBoth(Device, Start);
  else if (kind == "png")
    named = PngNamesBoth(Device, Start);
  else if (kind == "bmp" || kind == "dib")
    named = BmpNamesBoth(ResolutionBytesAt(Device, Start, 0, 64), kind == "dib" ? 0 : 14);
  else if (kind == "tif" || kind == "tiff")
    named = TiffNamesBoth(Device, Start);
  Device.seek(kept);
  return named;
}

bool TurnSwapsSides(PictureTurn Turn) { return Turn.testFlag(QImageIOHandler::TransformationRotate90); }

QSize TurnedSize(QSize Size, PictureTurn Turn) { return TurnSwapsSides(Turn) ? Size.transposed() : Size; }

double PixelAspect(const PictureResolution& Resolution)
{
  if (!Resolution.Named || Resolution.X <= 0 || Resolution.Y <= 0)
    return 1;
  const double aspect = double(Resolution.X) / Resolution.Y;
  if (aspect >= kMostPixelAspect || aspect <= 1 / kMostPixelAspect || std::fabs(aspect - 1) <= kSquareWithin)
    return 1;
  return aspect;
}

QImage ShowAsMeant(QImage Image, PictureTurn Turn, const PictureResolution& Resolution, int64_t MaxPixels)
{
  if (Image.isNull())
    return Image;
  const double aspect = PixelAspect(Resolution);
  if (aspect != 1) {
    const int w = Image.width(), h = Image.height();
    // Tall pixels make more rows, wide ones more columns.
    QSize square = aspect > 1 ? QSize(w, RoundedSide(h * aspect)) : QSize(RoundedSide(w / aspect), h);
    int dots = std::max(Resolution.X, Resolution.Y);
    if (int64_t(square.width()) * square.height() > MaxPixels) {
      square = aspect > 1 ? QSize(RoundedSide(w / aspect), h) : QSize(w, RoundedSide(h * aspect));
      dots = std::min(Resolution.X, Resolution.Y);
    }
    // Nearest pixel: a fax page keeps its one bit and its sharp edges.
    Image = Image.scaled(square, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (Image.isNull())
      return Image;
    Image.setDotsPerMeterX(dots);
    Image.setDotsPerMeterY(dots);
  }
  // As the orientation's definition applies it: mirrored, then turned a
  // quarter clockwise.
  const bool mirror = Turn.testFlag(QImageIOHandler::TransformationMirror);
  const bool flip = Turn.testFlag(QImageIOHandler::TransformationFlip);
  if (mirror || flip)
    Image = std::move(Image).mirrored(mirror, flip);
  if (TurnSwapsSides(Turn) && !Image.isNull())
    Image = Image.transformed(QTransform().rotate(90));
  return Image;
}

} // namespace platform
