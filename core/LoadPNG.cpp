#include "core/LoadPNG.h"

#include "core/Exception.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QFile>

using platform::Dib;

namespace {

Dib FromDevice(QIODevice& Device, QSize ScaledSize = QSize(), bool Upright = true)
{
  QImage img = platform::ReadPicture(Device, QByteArray(), ScaledSize, Upright);
  // Converted and whitened in the decoded image's own memory, which the
  // DIB then takes over: the picture is never held twice.
  img.convertTo(QImage::Format_ARGB32);
  if (img.isNull())
    return Dib();
  // The picture laid over white with alpha 0: pixels without any cover
  // are white.
  for (int y = 0; y < img.height(); ++y) {
    auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(p[x]) == 0)
        p[x] = 0x00FFFFFFu;
  }
  return Dib::FromImage(std::move(img), 32);
}

[[noreturn]] void CannotWrite(const QString& Reason) { throw Exception(Reason); }

} // namespace

Dib LoadPNGAsDIB(const QString& FileName)
{
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(FileName);
  return f ? FromDevice(*f) : Dib();
}

Dib LoadPNGAsDIBFromData(const QByteArray& Data, QSize ScaledSize, bool Upright)
{
  QBuffer b;
  b.setData(Data);
  if (!b.open(QIODevice::ReadOnly))
    return Dib();
  return FromDevice(b, ScaledSize, Upright);
}

void SaveDIBAsPNG(QIODevice& Device, const Dib& DIB, bool WithAlpha)
{
  if (DIB.BitCount() != 32)
    CannotWrite(QStringLiteral("SaveDIBAsPNG: DIB hat nicht 32bit"));
  const Dib out = WithAlpha ? DIB : Dib::FromImage(DIB.Image().convertToFormat(QImage::Format_RGB32), 24);
  if (!platform::ExportDIB(out, Device, "png"))
    CannotWrite(Device.errorString());
}

void SaveDIBAsPNG(const QString& FileName, const Dib& DIB, bool WithAlpha)
{
  platform::SaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly))
    CannotWrite(f.errorString());
  SaveDIBAsPNG(f, DIB, WithAlpha);
  if (!platform::CommitSaveFile(f))
    CannotWrite(f.errorString());
}

void FlattenAlphaDIB(Dib& DIB, TColor Color)
{
  if (DIB.BitCount() != 32)
    return;
  const uchar b = uchar(GetBValue(Color)), g = uchar(GetGValue(Color)), r = uchar(GetRValue(Color));
  for (int y = 0; y < DIB.Height(); ++y) {
    uchar* p = DIB.Row(y);
    for (int x = 0; x < DIB.Width(); ++x, p += 4)
      if (p[3] != 255) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
  }
}

void BlendAlphaDIB(Dib& DIB, TColor Color)
{
  if (DIB.BitCount() != 32)
    return;
  const uint ground[3] = {uint(GetBValue(Color)), uint(GetGValue(Color)), uint(GetRValue(Color))};
  for (int y = 0; y < DIB.Height(); ++y) {
    uchar* p = DIB.Row(y);
    for (int x = 0; x < DIB.Width(); ++x, p += 4) {
      const uint a = p[3];
      for (int k = 0; k < 3; ++k)
        p[k] = uchar((p[k] * a + ground[k] * (255 - a) + 127) / 255);
      p[3] = 255;
    }
  }
}
