#include "core/LoadPNG.h"

#include "core/Exception.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

using platform::Dib;

namespace {

Dib FromDevice(QIODevice& Device, QSize ScaledSize = QSize())
{
  const QImage img = platform::ReadPicture(Device, QByteArray(), ScaledSize);
  if (img.isNull())
    return Dib();
  Dib dib = Dib::FromImage(img, 32);
  if (dib.IsNull())
    return dib;
  // The picture laid over white with alpha 0: pixels without any cover
  // are white.
  for (int r = 0; r < dib.Height(); ++r) {
    uchar* p = dib.Row(r);
    for (int x = 0; x < dib.Width(); ++x, p += 4)
      if (p[3] == 0)
        p[0] = p[1] = p[2] = 255;
  }
  return dib;
}

[[noreturn]] void CannotWrite(const QString& Reason) { throw Exception(Reason); }

} // namespace

Dib LoadPNGAsDIB(const QString& FileName)
{
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(FileName);
  return f ? FromDevice(*f) : Dib();
}

Dib LoadPNGAsDIBFromData(const QByteArray& Data, QSize ScaledSize)
{
  QBuffer b;
  b.setData(Data);
  if (!b.open(QIODevice::ReadOnly))
    return Dib();
  return FromDevice(b, ScaledSize);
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
  QSaveFile f(FileName);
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
