#include "core/ZRTRotate90DIB.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/LoadPNG.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/PrinterSupport.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/Transform.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>

using platform::Dib;

namespace {

[[noreturn]] void CannotReadRotated() { throw Exception(GetLangText(QStringLiteral("IDS_CANNOTREADPICT"))); }

QByteArray ReadFileBytes(const QString& FileName)
{
  QByteArray b;
  if (platform::ReadRegularFile(FileName, TZRTRotate90DIB::kMaxFileBytes, b) != platform::ReadResult::Done)
    CannotReadRotated();
  return b;
}

void WriteString(QIODevice& Stream, const QByteArray& S)
{
  const int32_t n = qToLittleEndian(int32_t(S.size()));
  if (Stream.write(reinterpret_cast<const char*>(&n), 4) != 4 || Stream.write(S) != S.size())
    throw Exception(Stream.errorString());
}

QByteArray ReadString(QIODevice& Stream)
{
  int32_t n = 0;
  if (Stream.read(reinterpret_cast<char*>(&n), 4) != 4)
    CannotReadRotated();
  n = qFromLittleEndian(n);
  if (n <= 0)
    return QByteArray();
  if (n > TZRTRotate90DIB::kMaxExtensionLength || n > StreamBytesLeft(Stream))
    CannotReadRotated();
  QByteArray s = Stream.read(n);
  if (s.size() != n)
    CannotReadRotated();
  return s;
}

// Device resolution above 360 dpi is drawn in n x n blocks.
int ResolutionDivisor(TScaleCanvas& Canvas)
{
  const int d = Canvas.Canvas->GetDeviceCaps(platform::LOGPIXELSY);
  int n = 1;
  while (d / n > 360)
    ++n;
  return n;
}

// Lowers the canvas's zoom by the divisor and puts it back on every way out.
class ReducedZoom
{
public:
  ReducedZoom(TScaleCanvas& Canvas, int N) : FCanvas(Canvas), FZoom(Canvas.Zoom), FActive(N != 1)
  {
    if (FActive)
      FCanvas.SetZoom(FZoom / N);
  }
  ~ReducedZoom() { Restore(); }
  void Restore()
  {
    if (FActive)
      FCanvas.SetZoom(FZoom);
    FActive = false;
  }

private:
  TScaleCanvas& FCanvas;
  float FZoom;
  bool FActive;
};

TRect Intersect(const TRect& A, const TRect& B)
{
  return TRect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
               std::min(A.Bottom, B.Bottom));
}

// Largest reduced image drawn at once; bigger areas go in bands.
constexpr int64_t kBandPixels = int64_t(1) << 24;

} // namespace

TZRTRotate90DIB::TZRTRotate90DIB() = default;

TZRTRotate90DIB::~TZRTRotate90DIB() { Clear(); }

void TZRTRotate90DIB::Clear()
{
  DIB.Free();
  FileBytes.clear();
  HasFile = false;
  Extension.clear();
}

void TZRTRotate90DIB::RefreshInfo()
{
  if (!DIB.IsNull())
    Info = DIB.Header();
}

void TZRTRotate90DIB::Assign(const TZRTRotate90DIB& Source)
{
  if (&Source == this)
    return;
  Clear();
  if (Source.DIB.IsNull())
    return;
  DIB = platform::CopyHandle(Source.DIB);
  Transparent = Source.Transparent;
  RefreshInfo();
}

void TZRTRotate90DIB::Decode(const QByteArray& Bytes, const QByteArray& Ext)
{
  Dib dib = AnsiToUnicode(Ext).toLower() == QLatin1String(".png") ? LoadPNGAsDIBFromData(Bytes)
                                                                  : platform::ImportDIBFromData(Bytes);
  if (dib.IsNull())
    CannotReadRotated();
  DIB = dib;
  Extension = Ext;
  Transparent = 0;
  if (AnsiToUnicode(Ext).toLower() == QLatin1String(".png"))
    DetectTransparency();
  RefreshInfo();
  FileBytes = Bytes;
  HasFile = true;
}

void TZRTRotate90DIB::LoadFromFile(const QString& FileName)
{
  Clear();
  const QByteArray bytes = ReadFileBytes(FileName);
  Decode(bytes, UnicodeToAnsi(ExtractFileExt(FileName)));
}

void TZRTRotate90DIB::LoadFromStream(QIODevice& Stream)
{
  Clear();
  const QByteArray ext = ReadString(Stream);
  if (StreamBytesLeft(Stream) > kMaxFileBytes)
    CannotReadRotated();
  Decode(Stream.readAll(), ext);
}

void TZRTRotate90DIB::SaveToStream(QIODevice& Stream)
{
  if (DIB.IsNull())
    return;
  if (HasFile) {
    WriteString(Stream, Extension);
    if (Stream.write(FileBytes) != FileBytes.size())
      throw Exception(Stream.errorString());
    return;
  }
  // No file: the picture as PNG, which takes 32 bits.
  if (DIB.BitCount() != 32) {
    platform::ConvertDIB(DIB, 32);
    RefreshInfo();
  }
  WriteString(Stream, QByteArrayLiteral(".png"));
  SaveDIBAsPNG(Stream, DIB, Transparent != 0);
}

int TZRTRotate90DIB::GetWidth() const { return DIB.IsNull() ? 0 : Info.biWidth; }

int TZRTRotate90DIB::GetHeight() const { return DIB.IsNull() ? 0 : Info.biHeight; }

void TZRTRotate90DIB::SetDIB(Dib NewDIB)
{
  Clear();
  DIB = std::move(NewDIB);
  RefreshInfo();
  DetectTransparency();
}

void TZRTRotate90DIB::SetDIBAndFile(Dib NewDIB, const QString& FileName)
{
  const QByteArray bytes = ReadFileBytes(FileName);
  SetDIBAndData(std::move(NewDIB), bytes, UnicodeToAnsi(ExtractFileExt(FileName)));
  QFile::remove(FileName);
}

void TZRTRotate90DIB::SetDIBAndData(Dib NewDIB, const QByteArray& Bytes, const QByteArray& Ext)
{
  SetDIB(std::move(NewDIB));
  if (DIB.IsNull())
    return;
  FileBytes = Bytes;
  HasFile = true;
  Extension = Ext;
}

void TZRTRotate90DIB::DetectTransparency()
{
  RefreshInfo();
  Transparent = 0;
  if (DIB.IsNull())
    return;
  if (DIB.BitCount() < 32) {
    platform::ConvertDIB(DIB, 32);
    RefreshInfo();
  }
  const Dib& d = DIB;
  const uchar first = d.Row(0)[3];
  for (int r = 0; r < d.Height(); ++r) {
    const uchar* p = d.Row(r);
    for (int x = 0; x < d.Width(); ++x)
      if (p[4 * x + 3] != first) {
        Transparent = 1;
        return;
      }
  }
}

bool TZRTRotate90DIB::HitTest(TPoint P)
{
  if (DIB.IsNull())
    return true;
  if (P.X < 0 || P.Y < 0 || P.X >= DIB.Width() || P.Y >= DIB.Height())
    return false;
  if (Transparent != 1)
    return true;
  if (DIB.BitCount() != 32) {
    platform::ConvertDIB(DIB, 32);
    RefreshInfo();
  }
  const Dib& d = DIB;
  // Whatever shows is hit, a partly transparent pixel too.
  return d.Row(d.Height() - P.Y - 1)[4 * P.X + 3] != 0;
}

// Maps DIB pixels (column, row from the bottom) to device pixels of the
// canvas at its present scaling.
void TZRTRotate90DIB::BuildTransformation(TTransformation& T, TScaleCanvas& Canvas, int Angle, float CX,
                                          float CY, float Width, float Height) const
{
  const float w = float(DIB.Width()), h = float(DIB.Height());
  T.Reset();
  T.Translate((1 - w) / 2, (1 - h) / 2);
  T.Scale(1, -1);
  T.Scale(float(Canvas.MMToPixels(Width)) / w, float(Canvas.MMToPixels(Height)) / h);
  T.Rotate(0, 0, float(-Angle));
  T.Translate(float(Canvas.XToDevice(CX)), float(Canvas.YToDevice(CY)));
  T.Prepare();
}

// One pixel beyond the picture on every side; the right and bottom edges
// lie past the last corner (the sampling rounds a half down, which would
// otherwise lose the picture's last column or row).
TRect TZRTRotate90DIB::TransformedBounds(TTransformation& T) const
{
  const int w = DIB.Width(), h = DIB.Height();
  const TPoint corners[4] = {{-1, -1}, {-1, h}, {w, h}, {w, -1}};
  TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  for (const TPoint& c : corners) {
    int x, y;
    T.TransformFixed(c.X, c.Y, x, y);
    r.Left = std::min(r.Left, x);
    r.Top = std::min(r.Top, y);
    r.Right = std::max(r.Right, x);
    r.Bottom = std::max(r.Bottom, y);
  }
  r.Right += 1;
  r.Bottom += 1;
  return r;
}

void TZRTRotate90DIB::Draw(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width, float Height)
{
  if (DIB.IsNull() || Width == 0 || Height == 0)
    return;
  RefreshInfo();
  if (DIB.BitCount() < 32) {
    platform::ConvertDIB(DIB, 32);
    RefreshInfo();
  }
  if (auto* bmp = dynamic_cast<TBmpScaleCanvas*>(&Canvas))
    DrawOnBitmap(*bmp, Angle, CX, CY, Width, Height);
  else if (Transparent == 0)
    DrawOnDevice(Canvas, Angle, CX, CY, Width, Height);
  else
    DrawSampledOnDevice(Canvas, Angle, CX, CY, Width, Height, true);
}

void TZRTRotate90DIB::DrawOnBitmap(TBmpScaleCanvas& Canvas, int Angle, float CX, float CY, float Width,
                                   float Height)
{
  TTransformation T;
  BuildTransformation(T, Canvas, Angle, CX, CY, Width, Height);
  TRect r = Intersect(TransformedBounds(T), Canvas.ClipBox);
  r = Intersect(r, TRect(0, 0, Canvas.Bitmap->Width(), Canvas.Bitmap->Height()));
  if (r.IsEmpty())
    return;
  QRegion area(r.ToQRect());
  platform::Region clip;
  if (Canvas.Canvas->GetClipRgn(clip))
    area &= clip.ToQRegion();
  if (area.isEmpty())
    return;

  const Dib& d = DIB;
  const int w = d.Width(), h = d.Height();
  const uchar* row0 = d.Row(0);
  const qsizetype stride = -qsizetype(d.RowBytes());
  const bool blend = Transparent == 1;
  const std::array<int, 9>& I = T.FixedInverse;
  for (const QRect& q : area) {
    for (int y = q.top(); y <= q.bottom(); ++y) {
      uchar* line = Canvas.GetScanline(y);
      if (!line)
        continue;
      int64_t sx = int64_t(q.left()) * I[0] + int64_t(y) * I[3] + I[6] + 2047;
      int64_t sy = int64_t(q.left()) * I[1] + int64_t(y) * I[4] + I[7] + 2047;
      for (int x = q.left(); x <= q.right(); ++x, sx += I[0], sy += I[1]) {
        const int64_t px = sx >> 12, py = sy >> 12;
        if (px < 0 || px >= w || py < 0 || py >= h)
          continue;
        const uchar* s = row0 + py * stride + px * 4;
        // The bitmap is opaque whatever the picture's alpha says; a partly
        // transparent pixel is laid over what the bitmap shows.
        uchar* t = line + 4 * x;
        const uint a = blend ? s[3] : 255;
        if (a == 0)
          continue;
        for (int k = 0; k < 3; ++k)
          t[k] = uchar((s[k] * a + t[k] * (255 - a) + 127) / 255);
        t[3] = 255;
      }
    }
  }
}

void TZRTRotate90DIB::DrawOnDevice(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width,
                                   float Height)
{
  const int a = ((Angle % 360) + 360) % 360;
  if (a % 90 != 0) {
    DrawSampledOnDevice(Canvas, Angle, CX, CY, Width, Height, false);
    return;
  }
  const int n = ResolutionDivisor(Canvas);
  const bool grey = !IsColorPrinting();
  const int w = DIB.Width(), h = DIB.Height();
  // Drawn opaque: the pixels are read as 32-bit RGB in place (no copy),
  // reduced where the box has fewer pixels at no more than 360 dpi
  // (measured before turning), and only then turned.
  const QImage opaque(DIB.Image().constBits(), w, h, DIB.Image().bytesPerLine(), QImage::Format_RGB32);
  QImage work = opaque;
  {
    ReducedZoom zoom(Canvas, n);
    const int pw = std::abs(Canvas.MMToPixels(Width)), ph = std::abs(Canvas.MMToPixels(Height));
    if (pw < w || ph < h)
      work = opaque.scaled(std::max(1, std::min(pw, w)), std::max(1, std::min(ph, h)), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
  }
  Dib copy = Dib::FromImage(work, 24);
  if (a != 0)
    copy = platform::RotateDIB(copy, Round(Angle * -10.0L), clFuchsia);
  if (grey)
    copy = platform::GrayDIB(copy);
  if (copy.IsNull())
    return;
  const bool across = a == 90 || a == 270;
  const float hw = (across ? Height : Width) / 2, hh = (across ? Width : Height) / 2;
  const TRect dest(Canvas.XToDevice(CX - hw), Canvas.YToDevice(CY - hh), Canvas.XToDevice(CX + hw),
                   Canvas.YToDevice(CY + hh));
  platform::StretchDIBBlt(*Canvas.Canvas, dest.Left, dest.Top, dest.Width(), dest.Height(), copy, 0, 0,
                          copy.Width(), copy.Height(), platform::SRCCOPY);
}

// Samples the turned picture at the reduced resolution into one image of
// the covered area (pixels outside the picture stay clear; with WithAlpha
// each keeps its alpha, so the device lays it over what is there) and draws it enlarged by the divisor, so
// every sample becomes an n x n block of the device and a printed page gets
// one picture.
void TZRTRotate90DIB::DrawSampledOnDevice(TScaleCanvas& Canvas, int Angle, float CX, float CY, float Width,
                                          float Height, bool WithAlpha)
{
  const int n = ResolutionDivisor(Canvas);
  const bool grey = !IsColorPrinting();
  ReducedZoom zoom(Canvas, n);
  TTransformation T;
  BuildTransformation(T, Canvas, Angle, CX, CY, Width, Height);
  TRect r = TransformedBounds(T);

  const int ox = Canvas.ScrollX + Canvas.PhysOffsetX, oy = Canvas.ScrollY + Canvas.PhysOffsetY;
  auto toReduced = [&](int X, int Y) { return TPoint(Div(ox + X, n) - ox, Div(oy + Y, n) - oy); };
  auto toDevice = [&](int X, int Y) { return TPoint(n * (ox + X) - ox, n * (oy + Y) - oy); };
  // The canvas's own page (in its logical units) and its clip, not another
  // device's page.
  TRect page;
  Canvas.Canvas->GetClipBox(page);
  if (page.IsEmpty())
    return;
  const TPoint p0 = toReduced(page.Left, page.Top), p1 = toReduced(page.Right - 1, page.Bottom - 1);
  r = Intersect(r, TRect(p0.X, p0.Y, p1.X + 1, p1.Y + 1));
  if (r.IsEmpty())
    return;

  const Dib& d = DIB;
  const int w = d.Width(), h = d.Height();
  const uchar* row0 = d.Row(0);
  const qsizetype stride = -qsizetype(d.RowBytes());
  const std::array<int, 9>& I = T.FixedInverse;
  const int bandRows = int(std::clamp<int64_t>(kBandPixels / r.Width(), 1, r.Height()));
  for (int top = r.Top; top < r.Bottom; top += bandRows) {
    const int rows = std::min(bandRows, r.Bottom - top);
    QImage band(r.Width(), rows, QImage::Format_ARGB32);
    if (band.isNull())
      return;
    band.fill(0);
    bool any = false;
    for (int y = top; y < top + rows; ++y) {
      auto* out = reinterpret_cast<uint32_t*>(band.scanLine(y - top));
      int64_t sx = int64_t(r.Left) * I[0] + int64_t(y) * I[3] + I[6] + 2047;
      int64_t sy = int64_t(r.Left) * I[1] + int64_t(y) * I[4] + I[7] + 2047;
      for (int x = r.Left; x < r.Right; ++x, sx += I[0], sy += I[1]) {
        const int64_t px = sx >> 12, py = sy >> 12;
        if (px < 0 || px >= w || py < 0 || py >= h)
          continue;
        const uchar* s = row0 + py * stride + px * 4;
        const uint32_t a = WithAlpha ? s[3] : 255;
        if (a == 0)
          continue;
        uint32_t b = s[0], g = s[1], rd = s[2];
        if (grey)
          b = g = rd = (b + g + rd) / 3;
        out[x - r.Left] = a << 24 | rd << 16 | g << 8 | b;
        any = true;
      }
    }
    if (!any)
      continue;
    const TPoint dev = toDevice(r.Left, top);
    Canvas.Canvas->StretchDraw(TRect(dev.X, dev.Y, dev.X + r.Width() * n, dev.Y + rows * n), band);
  }
}

bool SaveDIBToFile(const Dib& DIB, const QString& FileName)
{
  const QByteArray format = ExtractFileExt(FileName).mid(1).toLower().toLatin1();
  if (!platform::CanExportFormat(format))
    return false;
  return platform::ExportDIB(DIB, FileName, format);
}
