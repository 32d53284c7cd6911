#include "platform/Dib.h"

#include "platform/Canvas.h"
#include "platform/PackedDib.h"
#include "platform/PcxReader.h"
#include "platform/PictureShape.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform {

namespace {

bool SizeAllowed(int64_t W, int64_t H) { return W > 0 && H > 0 && W * H <= kMaxPicturePixels; }

// The largest PCX file read: the largest picture at 24 bits, every byte
// coded as a run of one (two bytes), and a little more.
constexpr qint64 kMaxPcxFileBytes = kMaxPicturePixels * 3 * 2 + (1 << 20);

QVector<QRgb> GreyTable()
{
  QVector<QRgb> t(256);
  for (int i = 0; i < 256; ++i)
    t[i] = qRgb(i, i, i);
  return t;
}

// A copy at 32 bits for Qt's painting and scaling (alpha kept for 32-bit
// pictures, opaque otherwise).
QImage WorkImage(const Dib& D)
{
  return D.Image().convertToFormat(D.BitCount() == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Back to the depth of the source; 8-bit pictures come back with 24 bits.
Dib SameDepth(const QImage& Image, const Dib& Source)
{
  return Dib::FromImage(Image, Source.BitCount() == 32 ? 32 : 24);
}

// Laid on white (premultiplied, each channel gains what its alpha leaves
// of white), opaque 32-bit pixels after; in the image's own memory when
// nothing else shares it.
QImage Flatten(QImage Image)
{
  if (!Image.hasAlphaChannel())
    return Image;
  Image.convertTo(QImage::Format_ARGB32_Premultiplied);
  if (Image.isNull())
    return Image;
  for (int y = 0; y < Image.height(); ++y) {
    auto* p = reinterpret_cast<QRgb*>(Image.scanLine(y));
    for (int x = 0; x < Image.width(); ++x) {
      const uint cover = 255 - qAlpha(p[x]);
      p[x] = qRgb(qRed(p[x]) + cover, qGreen(p[x]) + cover, qBlue(p[x]) + cover);
    }
  }
  Image.reinterpretAsFormat(QImage::Format_RGB32);
  return Image;
}

// Moves the pixels of Src (Bpp bytes each) into Out turned counter-clockwise
// on the page by Tenths (900, 1800 or 2700).
template <int Bpp>
void TurnRightAngle(const QImage& Src, QImage& Out, int Tenths)
{
  const int w = Src.width(), h = Src.height();
  uchar* const base = Out.bits();
  const qsizetype bpl = Out.bytesPerLine();
  for (int y = 0; y < h; ++y) {
    const uchar* s = Src.constScanLine(y);
    for (int x = 0; x < w; ++x, s += Bpp) {
      int dx, dy;
      switch (Tenths) {
      case 900: dx = y, dy = w - 1 - x; break;
      case 1800: dx = w - 1 - x, dy = h - 1 - y; break;
      default: dx = h - 1 - y, dy = x; break;
      }
      uchar* d = base + dy * bpl + dx * Bpp;
      for (int k = 0; k < Bpp; ++k)
        d[k] = s[k];
    }
  }
}

} // namespace

Dib Dib::FromImage(QImage Image, int Bits)
{
  if (Image.isNull() || !SizeAllowed(Image.width(), Image.height()))
    return Dib();
  if (Bits == 0)
    Bits = Image.hasAlphaChannel() ? 32 : Image.format() == QImage::Format_Indexed8 ? 8 : 24;
  // convertTo works in the image's own memory when nothing shares it.
  switch (Bits) {
  case 32: Image.convertTo(QImage::Format_ARGB32); return Dib(std::move(Image));
  case 24: Image.convertTo(QImage::Format_BGR888); return Dib(std::move(Image));
  case 8:
    if (Image.format() == QImage::Format_Indexed8)
      return Dib(Image);
    if (Image.format() == QImage::Format_Grayscale8 || Image.format() == QImage::Format_Grayscale16) {
      // The grey bytes are the indexes of a grey table: taken over as they
      // are (Qt's own conversion to 8 bits goes through 32 bits a pixel).
      QImage grey = std::move(Image);
      grey.convertTo(QImage::Format_Grayscale8);
      if (grey.isNull() || !grey.reinterpretAsFormat(QImage::Format_Indexed8))
        return Dib();
      grey.setColorTable(GreyTable());
      return Dib(grey);
    }
    return Dib(Image.convertToFormat(QImage::Format_Indexed8));
  case 1: return Dib(Image.convertToFormat(QImage::Format_Mono));
  default: return Dib();
  }
}

int Dib::BitCount() const
{
  switch (FImage.format()) {
  case QImage::Format_ARGB32: return 32;
  case QImage::Format_BGR888: return 24;
  case QImage::Format_Indexed8: return 8;
  case QImage::Format_Mono: return 1;
  default: return 0;
  }
}

BITMAPINFOHEADER Dib::Header() const
{
  BITMAPINFOHEADER h;
  if (IsNull())
    return h;
  h.biWidth = Width();
  h.biHeight = Height();
  h.biBitCount = uint16_t(BitCount());
  h.biSizeImage = uint32_t(RowBytes()) * uint32_t(Height());
  h.biXPelsPerMeter = FImage.dotsPerMeterX();
  h.biYPelsPerMeter = FImage.dotsPerMeterY();
  if (BitCount() <= 8)
    h.biClrUsed = uint32_t(FImage.colorCount());
  return h;
}

QByteArray Dib::ToPackedDib() const
{
  if (IsNull())
    return QByteArray();
  const BITMAPINFOHEADER h = Header();
  QByteArray out;
  out.reserve(40 + int(h.biClrUsed) * 4 + int(h.biSizeImage));
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.append(char((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](uint16_t v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
  };
  put32(h.biSize);
  put32(uint32_t(h.biWidth));
  put32(uint32_t(h.biHeight));
  put16(h.biPlanes);
  put16(h.biBitCount);
  put32(h.biCompression);
  put32(h.biSizeImage);
  put32(uint32_t(h.biXPelsPerMeter));
  put32(uint32_t(h.biYPelsPerMeter));
  put32(h.biClrUsed);
  put32(h.biClrImportant);
  if (BitCount() <= 8)
    for (QRgb c : FImage.colorTable()) {
      out.append(char(qBlue(c)));
      out.append(char(qGreen(c)));
      out.append(char(qRed(c)));
      out.append(char(0));
    }
  for (int r = 0; r < Height(); ++r)
    out.append(reinterpret_cast<const char*>(Row(r)), RowBytes());
  return out;
}

Dib Dib::FromPackedDib(std::span<const uint8_t> Data) { return FromImage(ReadPackedDib(Data), 24); }

void DIBInfo(const Dib& DIB, BITMAPINFOHEADER& Header) { Header = DIB.Header(); }

Dib CreateDIB(int Width, int Height, int Bits, int)
{
  if (!SizeAllowed(Width, Height))
    return Dib();
  QImage img;
  switch (Bits) {
  case 32: img = QImage(Width, Height, QImage::Format_ARGB32); break;
  case 24: img = QImage(Width, Height, QImage::Format_BGR888); break;
  case 8:
    img = QImage(Width, Height, QImage::Format_Indexed8);
    if (!img.isNull())
      img.setColorTable(GreyTable());
    break;
  default: return Dib();
  }
  if (img.isNull())
    return Dib();
  img.fill(0);
  return Dib::FromImage(img, Bits);
}

Dib CopyHandle(const Dib& DIB)
{
  return DIB.IsNull() ? Dib() : Dib::FromImage(DIB.Image().copy(), DIB.BitCount());
}

bool ConvertDIB(Dib& DIB, int Bits, int)
{
  if (DIB.IsNull() || (Bits != 8 && Bits != 24 && Bits != 32))
    return false;
  if (DIB.BitCount() == Bits)
    return true;
  Dib d = Dib::FromImage(DIB.Image(), Bits);
  if (d.IsNull())
    return false;
  DIB = d;
  return true;
}

void DIBFree(Dib& DIB) { DIB.Free(); }

Dib DIBFromBitmap(const QImage& Bitmap) { return Dib::FromImage(Bitmap, 24); }

QImage BitmapFromDIB(const Dib& DIB, int)
{
  if (DIB.IsNull())
    return QImage();
  return DIB.Image().convertToFormat(QImage::Format_RGB32);
}

Dib RotateDIB(const Dib& DIB, int Tenths, TColor FillColor)
{
  if (DIB.IsNull())
    return Dib();
  if (DIB.BitCount() == 1) // pixels move a byte at a time
    return RotateDIB(Dib::FromImage(DIB.Image(), 8), Tenths, FillColor);
  int t = Tenths % 3600;
  if (t < 0)
    t += 3600;
  const int w = DIB.Width(), h = DIB.Height();
  if (t == 0)
    return CopyHandle(DIB);
  if (t % 900 == 0) {
    // Right angles move whole pixels; nothing is resampled.
    const bool swap = t == 900 || t == 2700;
    QImage out(swap ? h : w, swap ? w : h, DIB.Image().format());
    if (out.isNull())
      return Dib();
    if (DIB.BitCount() == 8)
      out.setColorTable(DIB.Image().colorTable());
    out.setDotsPerMeterX(swap ? DIB.Image().dotsPerMeterY() : DIB.Image().dotsPerMeterX());
    out.setDotsPerMeterY(swap ? DIB.Image().dotsPerMeterX() : DIB.Image().dotsPerMeterY());
    switch (DIB.BitCount()) {
    case 32: TurnRightAngle<4>(DIB.Image(), out, t); break;
    case 24: TurnRightAngle<3>(DIB.Image(), out, t); break;
    default: TurnRightAngle<1>(DIB.Image(), out, t); break;
    }
    return Dib::FromImage(out, DIB.BitCount());
  }
  const double a = t / 10.0;
  const double rad = a * std::numbers::pi / 180;
  const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
  const int nw = std::max(1, int(std::ceil(w * c + h * s - 1e-6)));
  const int nh = std::max(1, int(std::ceil(w * s + h * c - 1e-6)));
  if (!SizeAllowed(nw, nh))
    return Dib();
  const QImage src = WorkImage(DIB);
  QImage out(nw, nh, src.format());
  if (out.isNull())
    return Dib();
  out.fill(QColor(GetRValue(FillColor), GetGValue(FillColor), GetBValue(FillColor)));
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.translate(nw / 2.0, nh / 2.0);
  p.rotate(-a);
  p.drawImage(QPointF(-w / 2.0, -h / 2.0), src);
  p.end();
  return SameDepth(out, DIB);
}

Dib GrayDIB(const Dib& DIB)
{
  if (DIB.IsNull())
    return Dib();
  QImage img = DIB.Image().copy();
  if (img.isNull())
    return Dib();
  if (DIB.BitCount() <= 8) {
    QVector<QRgb> table = img.colorTable();
    for (QRgb& c : table) {
      const int g = (qRed(c) + qGreen(c) + qBlue(c)) / 3;
      c = qRgba(g, g, g, qAlpha(c));
    }
    img.setColorTable(table);
    return Dib::FromImage(img, DIB.BitCount());
  }
  const int bpp = DIB.BitCount() / 8;
  for (int y = 0; y < img.height(); ++y) {
    uchar* p = img.scanLine(y);
    for (int x = 0; x < img.width(); ++x, p += bpp) {
      const uchar g = uchar((p[0] + p[1] + p[2]) / 3);
      p[0] = p[1] = p[2] = g;
    }
  }
  return Dib::FromImage(img, DIB.BitCount());
}

Dib StretchDIB(const Dib& DIB, int Width, int Height, int)
{
  if (DIB.IsNull() || !SizeAllowed(Width, Height))
    return Dib();
  if (Width == DIB.Width() && Height == DIB.Height())
    return CopyHandle(DIB);
  const QImage scaled = WorkImage(DIB).scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return SameDepth(scaled, DIB);
}

// Qt's smooth scaling averages every source pixel a target pixel covers
// when it reduces.
Dib ScaleToGray(const Dib& DIB, int Width, int Height, int, int) { return StretchDIB(DIB, Width, Height); }

void StretchDIBBlt(Canvas& DC, int X, int Y, int W, int H, const Dib& DIB, int SrcX, int SrcY, int SrcW,
                   int SrcH, uint32_t Rop)
{
  if (DIB.IsNull() || W == 0 || H == 0 || SrcW <= 0 || SrcH <= 0)
    return;
  DC.StretchBlt(TRect(X, Y, X + W, Y + H), DIB.Image(), QRect(SrcX, SrcY, SrcW, SrcH), Rop);
}

void DIBBlt(Canvas& DC, int X, int Y, int W, int H, const Dib& DIB, int SrcX, int SrcY, uint32_t Rop)
{
  StretchDIBBlt(DC, X, Y, W, H, DIB, SrcX, SrcY, W, H, Rop);
}

namespace {

// A PNG cut short (its end chunk lost, or more): the bytes of its whole
// chunks with an end chunk after them, so that the image reader shows it when
// its image data is all there and refuses it when not. Empty for anything
// that is no PNG, for a PNG that reaches its end chunk, and for devices that
// cannot seek back. A chunk whose header claims more than the file holds is
// cut off too: the PNG library allocates and clears a chunk as long as its
// header says before it reads it, so a damaged length would take gigabytes
// and seconds before the short read failed the picture anyway.
QByteArray MendedCutPng(QIODevice& Device)
{
  static const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);
  if (Device.isSequential() || Device.peek(8) != Signature)
    return {};
  const qint64 start = Device.pos();
  const qint64 size = Device.size() - start;
  qint64 at = 8;
  bool ended = false;
  while (at + 8 <= size) {
    uchar head[8];
    if (!Device.seek(start + at) || Device.read(reinterpret_cast<char*>(head), 8) != 8)
      break;
    const qint64 length = qFromBigEndian<quint32>(head);
    if (std::memcmp(head + 4, "IEND", 4) == 0) {
      // Its missing checksum is the image reader's to forgive.
      ended = true;
      break;
    }
    if (length > size - at - 12)
      break;
    at += 12 + length;
  }
  QByteArray mended;
  if (!ended && Device.seek(start)) {
    mended = Device.read(at);
    mended.append(QByteArray::fromHex("0000000049454e44ae426082"));
  }
  Device.seek(start);
  return mended;
}

// Enough of a picture's start for its header (a JPEG's frame header may
// come after long metadata).
constexpr qint64 kPictureHeadBytes = 256 * 1024;

uint32_t PicLe32(const QByteArray& B, qsizetype At)
{
  return At + 4 <= B.size() ? qFromLittleEndian<quint32>(B.constData() + At) : 0;
}

uint32_t PicBe32(const QByteArray& B, qsizetype At)
{
  return At + 4 <= B.size() ? qFromBigEndian<quint32>(B.constData() + At) : 0;
}

// Whether a BMP of this header can hold its pixels in Bytes: uncompressed
// lines must all be there (the last one may lack its padding); run-length
// coded ones are held to the packed-DIB reader's bound. A file starts with
// its 14-byte file header (FileHeader 14); a bare DIB with its info header
// (FileHeader 0).
bool BmpFits(const QByteArray& Head, qint64 Bytes, QSize Size, int FileHeader)
{
  const uint32_t HeaderSize = PicLe32(Head, FileHeader);
  if (HeaderSize < 12 || Head.size() < FileHeader + 16)
    return true; // the image reader refuses it
  const int Bits = qFromLittleEndian<quint16>(Head.constData() + FileHeader + (HeaderSize == 12 ? 10 : 14));
  const uint32_t Compression = HeaderSize == 12 ? 0 : PicLe32(Head, FileHeader + 16);
  const qint64 W = Size.width(), H = Size.height();
  const qint64 Left = Bytes - FileHeader - qint64(HeaderSize);
  if (Compression == 0 || Compression == 3 || Compression == 6) {
    const qint64 Stride = (W * Bits + 31) / 32 * 4;
    return Stride * (H - 1) + (W * Bits + 7) / 8 <= Left;
  }
  return W * H <= Left * 1024 + 65536;
}

// Whether a JPEG of this header can hold its pixels in Bytes: every 8 x 8
// block of a component takes at least one bit in a Huffman-coded scan, and
// a component sampled less than the others covers more pixels a block.
// Arithmetic coding learns that blank blocks are likely and then codes
// thousands of them in a bit (a white 8000 x 8000 page takes 142 bytes):
// no count of bytes bounds it, so only the pixel cap and the document's
// budget hold it, as they hold fax-coded TIFF.
// -1 when Head ends before the frame header.
int JpegFits(const QByteArray& Head, qint64 Bytes)
{
  qsizetype At = 2;
  while (At + 4 <= Head.size()) {
    if (uchar(Head[At]) != 0xFF)
      return -1; // no marker where one belongs: the decoder refuses it
    const uchar Marker = uchar(Head[At + 1]);
    if (Marker == 0xFF) {
      ++At; // fill byte
      continue;
    }
    const int Length = qFromBigEndian<quint16>(Head.constData() + At + 2);
    const bool Frame = Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC;
    if (!Frame) {
      if (Marker == 0xDA || Marker == 0xD9)
        return -1;
      At += 2 + Length;
      continue;
    }
    if (Marker >= 0xC9)
      return 1; // arithmetic coding
    const qsizetype F = At + 4;
    if (F + 6 > Head.size())
      return -1;
    const qint64 H = qFromBigEndian<quint16>(Head.constData() + F + 1);
    const qint64 W = qFromBigEndian<quint16>(Head.constData() + F + 3);
    const int N = uchar(Head[F + 5]);
    if (N < 1 || F + 6 + 3 * N > Head.size())
      return -1;
    int HMax = 1, VMax = 1;
    for (int i = 0; i < N; ++i) {
      const uchar S = uchar(Head[F + 6 + 3 * i + 1]);
      HMax = std::max(HMax, S >> 4);
      VMax = std::max(VMax, S & 15);
    }
    qint64 FewestBlocks = -1;
    for (int i = 0; i < N; ++i) {
      const uchar S = uchar(Head[F + 6 + 3 * i + 1]);
      const qint64 Hi = std::max(1, S >> 4), Vi = std::max(1, S & 15);
      // The component's samples, in blocks of 8 x 8.
      const qint64 Blocks = ((W * Hi + HMax - 1) / HMax + 7) / 8 * (((H * Vi + VMax - 1) / VMax + 7) / 8);
      if (FewestBlocks < 0 || Blocks < FewestBlocks)
        FewestBlocks = Blocks;
    }
    return FewestBlocks <= Bytes * 8 ? 1 : 0;
  }
  return -1;
}

// Whether a PNG of this header can hold its pixels in Bytes: its lines (a
// filter byte and the packed samples each) come out of at most 1032 times
// as many deflated bytes.
bool PngFits(const QByteArray& Head, qint64 Bytes)
{
  if (Head.size() < 26 || Head.mid(12, 4) != "IHDR")
    return true;
  const qint64 W = PicBe32(Head, 16), H = PicBe32(Head, 20);
  const int Depth = uchar(Head[24]);
  static const int Channels[] = {1, 0, 3, 1, 2, 0, 4};
  const int Type = uchar(Head[25]);
  const int Samples = Type < 7 ? Channels[Type] : 0;
  if (Samples == 0)
    return true;
  return H * (1 + (W * Depth * Samples + 7) / 8) <= Bytes * 1032;
}

// Whether Bytes of a picture file of Format can hold a picture of Size: a
// header may claim far more pixels than its data can give, and the image
// reader would allocate the whole picture before it found the data short.
// Each kind is held to the most pixels its coding gets out of a byte; kinds
// without a rule of their own to a generous 2^17 pixels a byte.
// Head is the file's start (up to kPictureHeadBytes), Bytes its size.
bool HeaderFitsData(const QByteArray& Head, qint64 Bytes, const QByteArray& Format, QSize Size)
{
  const qint64 Pixels = qint64(Size.width()) * Size.height();
  const QByteArray Kind = Format.toLower();
  if (Kind == "bmp" || Kind == "dib")
    return BmpFits(Head, Bytes, Size, Kind == "dib" ? 0 : 14);
  if (Kind == "jpeg" || Kind == "jpg") {
    const int Fits = JpegFits(Head, Bytes);
    if (Fits >= 0)
      return Fits == 1;
  }
  if (Kind == "png")
    return PngFits(Head, Bytes);
  if (Kind == "gif") // one 12-bit code gives at most 4096 pixels
    return Pixels <= Bytes * 2731 + 65536;
  // Fax-coded TIFF lines and WebP's codes of no bits hold any number of
  // blank pixels in a few bytes, and a drawing any size: only the pixel cap
  // and the document's budget of decoded pictures hold them.
  if (Kind == "tif" || Kind == "tiff" || Kind == "webp" || Kind == "svg" || Kind == "svgz")
    return true;
  return Pixels <= (Bytes << 17);
}

} // namespace

namespace {

// The resolution the reader gave a picture of this file, named only where
// the file names both sides (NamesBothResolutions). Start: where the file
// begins in Device.
PictureResolution ReadResolution(const QImage& Image, QIODevice& Device, qint64 Start,
                                 const QByteArray& Format)
{
  PictureResolution r{Image.dotsPerMeterX(), Image.dotsPerMeterY(), true};
  if (const std::optional<bool> both = NamesBothResolutions(Device, Start, Format))
    r.Named = *both;
  return r;
}

} // namespace

QImage ReadPicture(QIODevice& Device, const QByteArray& Format, QSize ScaledSize, bool Upright)
{
  QImage img;
  PictureTurn turn = QImageIOHandler::TransformationNone;
  PictureResolution resolution;
  if ((Format.isEmpty() || Format.toLower() == "pcx") && LooksLikePcx(Device.peek(4))) {
    // Qt reads no PCX: our own reader, over the whole file.
    if (Device.size() - Device.pos() > kMaxPcxFileBytes)
      return QImage();
    const QByteArray data = Device.readAll();
    img = ReadPcx(data, kMaxPicturePixels);
    if (img.isNull())
      return img;
    if (ScaledSize.isValid()) {
      if (!SizeAllowed(ScaledSize.width(), ScaledSize.height()))
        return QImage();
      img = img.scaled(ScaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    resolution = PcxResolution(data);
    if (resolution.Named) {
      img.setDotsPerMeterX(resolution.X);
      img.setDotsPerMeterY(resolution.Y);
    }
  } else {
    QBuffer mended;
    mended.setData(MendedCutPng(Device));
    if (!mended.data().isEmpty() && !mended.open(QIODevice::ReadOnly))
      return QImage();
    QIODevice& Read = mended.isOpen() ? static_cast<QIODevice&>(mended) : Device;
    // Taken before the reader moves on in the data.
    const bool Seekable = !Read.isSequential();
    const qint64 Start = Read.pos();
    const qint64 Bytes = Seekable ? Read.size() - Start : 0;
    const QByteArray Head = Seekable ? Read.peek(kPictureHeadBytes) : QByteArray();
    QImageReader r(&Read, Format);
    // The largest picture we accept at 32 bits, and a little more.
    r.setAllocationLimit(int((kMaxPicturePixels * 4) >> 20) + 16);
    // Turned here, once, whatever a format's reader would do by itself.
    r.setAutoTransform(false);
    const QSize s = r.size();
    if (s.isValid() && !SizeAllowed(s.width(), s.height()))
      return QImage();
    if (s.isValid() && Seekable && !HeaderFitsData(Head, Bytes, r.format(), s))
      return QImage();
    if (Upright)
      turn = r.transformation();
    if (ScaledSize.isValid()) {
      if (!SizeAllowed(ScaledSize.width(), ScaledSize.height()))
        return QImage();
      // The reader scales the pixels as they lie in the file.
      r.setScaledSize(TurnedSize(ScaledSize, turn));
    }
    const QByteArray format = r.format();
    if (!r.read(&img) || img.isNull() || !SizeAllowed(img.width(), img.height()))
      return QImage();
    resolution = ReadResolution(img, Read, Start, format);
  }
  // Every format alike: square pixels, then turned.
  img = ShowAsMeant(std::move(img), turn, resolution, kMaxPicturePixels);
  if (img.isNull() || !SizeAllowed(img.width(), img.height()))
    return QImage();
  return img;
}

namespace {

// The depth a picture read in Format keeps as a DIB of its own depth.
int OwnDepth(QImage::Format Format)
{
  switch (Format) {
  case QImage::Format_Mono:
  case QImage::Format_MonoLSB: return 1;
  case QImage::Format_Indexed8:
  case QImage::Format_Grayscale8:
  case QImage::Format_Grayscale16: return 8;
  default: return 24;
  }
}

} // namespace

namespace {

// Rows of a drawing rendered at once: a band of 32-bit pixels this large.
constexpr qint64 kDrawingBandBytes = qint64(16) << 20;

// A drawing (SVG) as a 24-bit picture on white, rendered a band of rows at a
// time straight into it: a page-sized drawing of a few bytes never takes
// its size at 32 bits beside the picture. Null with Drawing false when the
// data is no drawing; null with Drawing true when it cannot be rendered.
Dib ReadDrawingIn24Bits(QIODevice& Device, bool& Drawing)
{
  Drawing = false;
  if (Device.isSequential())
    return Dib();
  const qint64 start = Device.pos();
  QSize size;
  {
    QImageReader r(&Device);
    const QByteArray format = r.format();
    if (format != "svg" && format != "svgz") {
      // Read as any other picture, from where it starts.
      Device.seek(start);
      return Dib();
    }
    Drawing = true;
    size = r.size();
  }
  if (!size.isValid() || !SizeAllowed(size.width(), size.height()))
    return Dib();
  QImage out(size, QImage::Format_BGR888);
  if (out.isNull())
    return Dib();
  const int rows = int(std::clamp<qint64>(kDrawingBandBytes / (qint64(size.width()) * 4), 1, size.height()));
  for (int top = 0; top < size.height(); top += rows) {
    if (!Device.seek(start))
      return Dib();
    QImageReader r(&Device);
    const QRect part(0, top, size.width(), std::min(rows, size.height() - top));
    r.setClipRect(part);
    const QImage band = Flatten(r.read());
    // A band short of its rows would leave them unset.
    if (band.isNull() || band.size() != part.size())
      return Dib();
    for (int y = 0; y < band.height(); ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(band.constScanLine(y));
      uchar* d = out.scanLine(top + y);
      for (int x = 0; x < band.width(); ++x, d += 3) {
        d[0] = uchar(qBlue(s[x]));
        d[1] = uchar(qGreen(s[x]));
        d[2] = uchar(qRed(s[x]));
      }
    }
  }
  return Dib::FromImage(std::move(out), 24);
}

} // namespace

Dib ImportDIB(QIODevice& Device, int Bits, bool Upright)
{
  if (Bits == 0 || Bits == 24) {
    bool drawing = false;
    Dib d = ReadDrawingIn24Bits(Device, drawing);
    if (drawing)
      return d;
  }
  QImage img = Flatten(ReadPicture(Device, QByteArray(), QSize(), Upright));
  if (img.isNull())
    return Dib();
  const int bits = Bits == 0 ? OwnDepth(img.format()) : Bits;
  return Dib::FromImage(std::move(img), bits);
}

Dib ImportDIB(const QString& FileName, int Bits)
{
  const std::unique_ptr<QIODevice> f = OpenRegularFile(FileName);
  return f ? ImportDIB(*f, Bits) : Dib();
}

Dib ImportDIBFromData(const QByteArray& Data, int Bits, bool Upright)
{
  QBuffer b;
  b.setData(Data);
  if (!b.open(QIODevice::ReadOnly))
    return Dib();
  return ImportDIB(b, Bits, Upright);
}

PictureTurn ReadPictureTurn(const QByteArray& Data)
{
  if (LooksLikePcx(Data.left(4)))
    return QImageIOHandler::TransformationNone;
  QBuffer b;
  b.setData(Data);
  if (!b.open(QIODevice::ReadOnly))
    return QImageIOHandler::TransformationNone;
  return QImageReader(&b).transformation();
}

bool ReadPictureHeader(const QByteArray& Data, QSize& Size, int& Bits, bool Upright)
{
  if (LooksLikePcx(Data.left(4))) {
    if (Data.size() < 68)
      return false;
    const auto* H = reinterpret_cast<const uchar*>(Data.constData());
    const int W = qFromLittleEndian<quint16>(H + 8) - qFromLittleEndian<quint16>(H + 4) + 1;
    const int Ht = qFromLittleEndian<quint16>(H + 10) - qFromLittleEndian<quint16>(H + 6) + 1;
    if (W <= 0 || Ht <= 0)
      return false;
    Size = QSize(W, Ht);
    Bits = H[65] == 3 ? 24 : 8; // three planes of 8 bits, else indexed
    return true;
  }
  QBuffer b;
  b.setData(Data);
  if (!b.open(QIODevice::ReadOnly))
    return false;
  QImageReader r(&b);
  Size = r.size();
  if (!Size.isValid())
    return false;
  if (Upright)
    Size = TurnedSize(Size, r.transformation());
  const QImage::Format f = r.imageFormat();
  Bits = f == QImage::Format_Invalid ? 24 : OwnDepth(f);
  return true;
}

qint64 DibBytes(int64_t Width, int64_t Height, int Bits)
{
  if (Width <= 0 || Height <= 0)
    return 0;
  const qint64 Stride = (Width * Bits + 31) / 32 * 4;
  return 40 + (Bits <= 8 ? qint64(4) << Bits : 0) + Stride * Height;
}

bool CanExportFormat(const QByteArray& Format)
{
  return !Format.isEmpty() && QImageWriter::supportedImageFormats().contains(Format.toLower());
}

bool ExportDIB(const Dib& DIB, QIODevice& Device, const QByteArray& Format, int Quality)
{
  if (DIB.IsNull() || !CanExportFormat(Format))
    return false;
  QImageWriter w(&Device, Format.toLower());
  if (Quality >= 0)
    w.setQuality(Quality);
  return w.write(DIB.Image());
}

bool ExportDIB(const Dib& DIB, const QString& FileName, const QByteArray& Format, int Quality)
{
  if (DIB.IsNull() || !CanExportFormat(Format))
    return false;
  SaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  if (!ExportDIB(DIB, f, Format, Quality)) {
    f.cancelWriting();
    return false;
  }
  return CommitSaveFile(f);
}

} // namespace platform
