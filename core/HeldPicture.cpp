#include "core/HeldPicture.h"

#include "core/CodePage.h"
#include "core/FileUtils.h"
#include "core/LoadPNG.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

using platform::Dib;

namespace {

// Whether a PNG file's header and the chunks before its pixels give it an
// alpha channel (a colour type with alpha, or a transparent colour).
bool PngHasAlpha(const QByteArray& Bytes)
{
  if (Bytes.size() < 33)
    return false;
  const uchar type = uchar(Bytes[25]);
  if (type == 4 || type == 6)
    return true;
  qsizetype at = 8;
  while (at + 8 <= Bytes.size()) {
    const quint32 length = qFromBigEndian<quint32>(Bytes.constData() + at);
    const QByteArray kind = Bytes.mid(at + 4, 4);
    if (kind == "tRNS")
      return true;
    if (kind == "IDAT" || kind == "IEND" || length > quint32(Bytes.size()))
      return false;
    at += 12 + qsizetype(length);
  }
  return false;
}

// A picture read with a scaled size, laid on white and held at 24 bits.
Dib OpaqueScaled(const QByteArray& Bytes, QSize ScaledSize, bool Upright)
{
  QBuffer b;
  b.setData(Bytes);
  if (!b.open(QIODevice::ReadOnly))
    return Dib();
  QImage img = platform::ReadPicture(b, QByteArray(), ScaledSize, Upright);
  if (img.hasAlphaChannel()) {
    QImage ground(img.size(), QImage::Format_RGB32);
    ground.fill(Qt::white);
    QPainter p(&ground);
    p.drawImage(0, 0, img);
    p.end();
    img = ground;
  }
  return Dib::FromImage(img, 24);
}

} // namespace

bool AlphaVaries(const Dib& D)
{
  if (D.IsNull() || D.BitCount() != 32)
    return false;
  const uchar first = D.Row(0)[3];
  for (int r = 0; r < D.Height(); ++r) {
    const uchar* p = D.Row(r);
    for (int x = 0; x < D.Width(); ++x)
      if (p[4 * x + 3] != first)
        return true;
  }
  return false;
}

bool AlphaVaries(const QImage& Image)
{
  if (Image.isNull() || !Image.hasAlphaChannel())
    return false;
  const QImage argb =
    Image.format() == QImage::Format_ARGB32 || Image.format() == QImage::Format_ARGB32_Premultiplied
      ? Image
      : Image.convertToFormat(QImage::Format_ARGB32);
  const uint first = qAlpha(reinterpret_cast<const QRgb*>(argb.constScanLine(0))[0]);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (uint(qAlpha(p[x])) != first)
        return true;
  }
  return false;
}

bool KeepsAlpha(const QByteArray& Bytes, const QByteArray& Ext)
{
  if (AnsiToUnicode(Ext).toLower() != QLatin1String(".png"))
    return false;
  return !Bytes.startsWith("\x89PNG\r\n\x1a\n") || PngHasAlpha(Bytes);
}

bool NamedAsPng(const QString& FileName)
{
  return ExtractFileExt(FileName).toLower() == QLatin1String(".png");
}

qint64 HeldBytesAhead(const QByteArray& Bytes, bool Alpha, bool Upright)
{
  QSize size;
  int bits = 0;
  if (platform::ReadPictureHeader(Bytes, size, bits, Upright))
    return platform::DibBytes(size.width(), size.height(), Alpha ? 32 : bits);
  QBuffer b;
  b.setData(Bytes);
  if (!b.open(QIODevice::ReadOnly))
    return 0;
  QImageReader r(&b);
  if (!r.canRead() || r.supportsOption(QImageIOHandler::Size))
    return 0;
  return platform::DibBytes(1, platform::kMaxPicturePixels, 32);
}

bool ReadsScaled(const QByteArray& Bytes)
{
  QBuffer b;
  b.setData(Bytes);
  if (!b.open(QIODevice::ReadOnly))
    return false;
  QImageReader r(&b);
  return r.supportsOption(QImageIOHandler::ScaledSize);
}

Dib DecodeHeld(const QByteArray& Bytes, bool Alpha, QSize ScaledSize, uint8_t& Transparent, bool Upright)
{
  Transparent = 0;
  if (!Alpha)
    return ScaledSize.isValid() ? OpaqueScaled(Bytes, ScaledSize, Upright)
                                : platform::ImportDIBFromData(Bytes, 0, Upright);
  Dib d = LoadPNGAsDIBFromData(Bytes, ScaledSize, Upright);
  if (AlphaVaries(d)) {
    Transparent = 1;
  } else if (!d.IsNull()) {
    // Opaque: the colours as they are, at 24 bits in the same memory.
    QImage opaque = d.Image();
    d.Free();
    d = Dib::FromImage(std::move(opaque), 24);
  }
  return d;
}

QImage OnWhiteAsLabel(QImage Picture, bool ReadAsPng)
{
  if (Picture.isNull() || !Picture.hasAlphaChannel())
    return Picture;
  if (ReadAsPng && !AlphaVaries(Picture)) {
    // Its own colours, as the label draws it; a pixel without any cover is
    // white, as it is read.
    Picture.convertTo(QImage::Format_ARGB32);
    if (Picture.isNull())
      return Picture;
    for (int y = 0; y < Picture.height(); ++y) {
      auto* p = reinterpret_cast<QRgb*>(Picture.scanLine(y));
      for (int x = 0; x < Picture.width(); ++x)
        p[x] = qAlpha(p[x]) == 0 ? 0xFFFFFFFFu : p[x] | 0xFF000000u;
    }
    Picture.reinterpretAsFormat(QImage::Format_RGB32);
    return Picture;
  }
  QImage onWhite(Picture.size(), QImage::Format_RGB32);
  if (onWhite.isNull())
    return onWhite;
  onWhite.fill(Qt::white);
  QPainter p(&onWhite);
  p.drawImage(0, 0, Picture);
  p.end();
  return onWhite;
}
