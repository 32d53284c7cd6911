#include "core/PictureLoad.h"

#include "core/DibSampling.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/HeldPicture.h"
#include "core/LoadPNG.h"
#include "core/Localizer.h"
#include "core/MathUtils.h"
#include "core/Numerics.h"
#include "core/Resample.h"
#include "core/VXEMF.h"
#include "core/VXMetaFile.h"
#include "core/VXWMF.h"
#include "platform/CanvasPainter.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

using platform::Dib;

namespace {

constexpr int kScreenDpi = 96;

QString LowerExtension(const QString& FileName) { return ExtractFileExt(FileName).toLower(); }

[[noreturn]] void CannotRead() { throw Exception(GetLangText(QStringLiteral("IDS_CANNOTREADPICT"))); }

int32_t Le32(const uint8_t* P)
{
  return int32_t(uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24);
}

} // namespace

void MetafileScreenSize(const TVXMetaFile& Metafile, int& Width, int& Height)
{
  Width = Height = 0;
  if (const auto* wmf = dynamic_cast<const TVXWMF*>(Metafile.GetPlayer())) {
    // The placeable header's box in units of its "inch" word.
    const int inch = wmf->Header[14] | wmf->Header[15] << 8;
    Width = inch > 0 ? MulDiv(wmf->GetWidth(), kScreenDpi, inch) : wmf->GetWidth();
    Height = inch > 0 ? MulDiv(wmf->GetHeight(), kScreenDpi, inch) : wmf->GetHeight();
  } else if (const auto* emf = dynamic_cast<const TVXEMF*>(Metafile.GetPlayer())) {
    // The frame in hundredths of a millimetre.
    const int64_t w = int64_t(Le32(&emf->Header[32])) - Le32(&emf->Header[24]);
    const int64_t h = int64_t(Le32(&emf->Header[36])) - Le32(&emf->Header[28]);
    Width = int(std::clamp<int64_t>(std::llabs(w) * kScreenDpi / 2540, 0, 1 << 20));
    Height = int(std::clamp<int64_t>(std::llabs(h) * kScreenDpi / 2540, 0, 1 << 20));
  }
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
}

Dib LoadPictureDIB(const QString& FileName)
{
  if (LowerExtension(FileName) == QLatin1String(".png")) {
    Dib dib = LoadPNGAsDIB(FileName);
    if (!dib.IsNull())
      FlattenAlphaDIB(dib, clWhite);
    return dib;
  }
  return platform::ImportDIB(FileName, 0);
}

void ShrinkDIBToBox(Dib& DIB, int MaxW, int MaxH)
{
  if (DIB.IsNull() || (DIB.Width() <= MaxW && DIB.Height() <= MaxH))
    return;
  int w = DIB.Width(), h = DIB.Height();
  FitSizeIntoBox(w, h, MaxW, MaxH);
  // A thin picture keeps at least one pixel across.
  w = std::clamp(w, 1, DIB.Width());
  h = std::clamp(h, 1, DIB.Height());
  if (DIB.BitCount() < 24) {
    // Not expanded to 24 bits first: a fax page would take 24 times its
    // own memory.
    DIB = Dib::FromImage(ReduceDibPart(TDibPixels(DIB), w, h, QRect(0, 0, w, h)), 24);
    return;
  }
  DIB = ResampleDIB(DIB, w, h, TriangleWeight, 1.0f);
}

QImage ReadPictureForBox(QIODevice& Device, int MaxW, int MaxH, bool KeepAspect, bool Upright)
{
  if (MaxW <= 0 || MaxH <= 0)
    return QImage();
  const qint64 start = Device.pos();
  QByteArray format;
  QSize full; // as shown: turned as the file says
  {
    QImageReader r(&Device);
    format = r.format();
    full = r.size();
    if (Upright)
      full = platform::TurnedSize(full, r.transformation());
  }
  if (!Device.seek(start))
    return QImage();
  // The size shown: fitted into the box, or each side on its own.
  const auto shown = [&](QSize Size) {
    int w = std::min(Size.width(), MaxW), h = std::min(Size.height(), MaxH);
    if (KeepAspect && (Size.width() > MaxW || Size.height() > MaxH)) {
      w = Size.width();
      h = Size.height();
      FitSizeIntoBox(w, h, MaxW, MaxH);
    }
    return QSize(std::clamp(w, 1, Size.width()), std::clamp(h, 1, Size.height()));
  };
  QImage img;
  if (format == "jpeg" && full.isValid() && !full.isEmpty()) {
    const QSize target = shown(full);
    const QSize decode = JPEGThumbDecodeSize(full, target.width(), target.height());
    img = platform::ReadPicture(Device, format, decode == full ? QSize() : decode, Upright);
  } else if ((format == "svg" || format == "svgz") && full.isValid() && !full.isEmpty()) {
    // A drawing is drawn at the size shown.
    img = platform::ReadPicture(Device, format, shown(full), Upright);
  } else {
    img = platform::ReadPicture(Device, QByteArray(), QSize(), Upright);
  }
  if (img.isNull() || (img.width() <= MaxW && img.height() <= MaxH))
    return img;
  const QSize target = shown(img.size());
  return ReduceImage(img, target.width(), target.height());
}

QImage LoadPictureForBox(const QString& FileName, int MaxW, int MaxH)
{
  const std::unique_ptr<QIODevice> file = platform::OpenRegularFile(FileName);
  return file ? ReadPictureForBox(*file, MaxW, MaxH) : QImage();
}

Dib LoadMetafileThumbDIB(const QString& FileName, int MaxW, int MaxH)
{
  TVXMetaFile mf;
  mf.LoadFromFile(FileName);
  int w, h;
  MetafileScreenSize(mf, w, h);
  if (w == 0)
    w = MaxW;
  if (h == 0)
    h = MaxH;
  FitSizeIntoBox(w, h, MaxW, MaxH);
  w = std::max(w, 1);
  h = std::max(h, 1);
  QImage bmp(w, h, QImage::Format_RGB32);
  if (bmp.isNull())
    CannotRead();
  bmp.fill(Qt::white);
  {
    platform::PainterCanvas canvas(&bmp, platform::DT_RASDISPLAY, kScreenDpi, kScreenDpi);
    // The box (0, 0, w - 1, h - 1) with its right and bottom edges inside.
    mf.Draw(canvas, w / 2, h / 2, w, h, 0);
  }
  Dib dib = platform::DIBFromBitmap(bmp);
  ShrinkDIBToBox(dib, MaxW, MaxH);
  return dib;
}

QSize JPEGThumbDecodeSize(QSize Full, int MaxW, int MaxH)
{
  if (MaxW <= 0 || MaxH <= 0)
    return Full;
  const float ratio = std::min(float(Full.height()) / float(MaxH), float(Full.width()) / float(MaxW));
  const int d = ratio > 8 ? 8 : ratio > 4 ? 4 : ratio > 2 ? 2 : 1;
  return QSize((Full.width() + d - 1) / d, (Full.height() + d - 1) / d);
}

Dib LoadJPEGThumbDIB(const QString& FileName, int MaxW, int MaxH)
{
  const std::unique_ptr<QIODevice> file = platform::OpenRegularFile(FileName);
  if (!file)
    CannotRead();
  QIODevice& f = *file;
  QSize full; // as shown
  {
    QImageReader r(&f, "jpeg");
    full = platform::TurnedSize(r.size(), r.transformation());
  }
  if (!full.isValid() || full.isEmpty() || MaxW <= 0 || MaxH <= 0)
    CannotRead();
  const QSize decode = JPEGThumbDecodeSize(full, MaxW, MaxH);
  const QSize scaled = decode == full ? QSize() : decode;
  f.seek(0);
  Dib dib = platform::DIBFromBitmap(platform::ReadPicture(f, "jpeg", scaled));
  if (dib.IsNull())
    CannotRead();
  ShrinkDIBToBox(dib, MaxW, MaxH);
  return dib;
}

Dib LoadPictureThumbDIB(const QString& FileName, int MaxW, int MaxH)
{
  try {
    const QString ext = LowerExtension(FileName);
    if (ext == QLatin1String(".wmf") || ext == QLatin1String(".emf"))
      return LoadMetafileThumbDIB(FileName, MaxW, MaxH);
    // Decoded for the box, whatever the file claims, and shown on white
    // paper as the label shows it.
    QImage img = OnWhiteAsLabel(LoadPictureForBox(FileName, MaxW, MaxH), NamedAsPng(FileName));
    if (img.isNull())
      return Dib();
    return Dib::FromImage(std::move(img), 24);
  } catch (...) {
    return Dib();
  }
}

void SaveBitmapAsJPEG(const QImage& Bitmap, const QString& FileName)
{
  const Dib dib = platform::DIBFromBitmap(Bitmap);
  if (dib.IsNull() || !platform::ExportDIB(dib, FileName, "jpg"))
    throw Exception(QStringLiteral("Kann jpg nicht speichern"));
}
