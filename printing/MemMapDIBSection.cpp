#include "printing/MemMapDIBSection.h"

#include "core/Debug.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/PrinterSupport.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>

TMemMapDIBSection::TMemMapDIBSection()
{
  FFile.setFileTemplate(TempFolder() + QStringLiteral("kvdibXXXXXX.tmp"));
  if (!FFile.open())
    throw Exception(FormatLangText(QStringLiteral("IDS_DIBFILEERROR"),
                                   {CannotWriteReason(TempFolder() + QStringLiteral("kvdib.tmp"))}));
  // The file's blocks are taken now: a mapping of a file that merely
  // claims its size ends the program (SIGBUS) at the first page its full
  // disk cannot hold.
  const int Taken = FFile.resize(MapSize) ? posix_fallocate(FFile.handle(), 0, MapSize) : EFBIG;
  if (Taken != 0 || !(FBits = FFile.map(0, MapSize))) {
    // Removed first: the reason then sees the room the file took.
    const QString Name = FFile.fileName();
    FFile.remove();
    throw Exception(FormatLangText(QStringLiteral("IDS_DIBFILEERROR"), {CannotWriteReason(Name, MapSize)}));
  }
  FImage = QImage(FBits, Width, Height, RowBytes, QImage::Format_BGR888);
  if (FImage.isNull())
    throw Exception(GetLangText(QStringLiteral("IDS_DIBERROR")));
  const int Dpi = platform::Screen().PixelsPerInchY();
  FCanvas = std::make_unique<platform::PainterCanvas>(&FImage, platform::DT_RASDISPLAY, Dpi, Dpi);
  if (!FCanvas->Painter())
    throw Exception(GetLangText(QStringLiteral("IDS_DIBERROR")));
}

TMemMapDIBSection::~TMemMapDIBSection()
{
  FCanvas.reset();
  FImage = QImage();
  if (FBits)
    FFile.unmap(FBits);
  FFile.remove();
}

void TMemMapDIBSection::Clear()
{
  FCanvas->SelectClipRgn(nullptr);
  std::memset(FBits, 0xFF, MapSize);
}

bool TMemMapDIBSection::DrawTo(platform::Canvas& Target, const TRect& Dest, const TRect& Src)
{
  if (&Target == platform::ApplicationPrinter().GetCanvas())
    return StretchDIBToPrinter(Target, Dest, Src, FImage, !IsColorPrinting()) != 0;
  const QRect S = Src.ToQRect().intersected(FImage.rect());
  if (S.isEmpty() || Dest.IsEmpty())
    return false;
  Target.StretchDraw(Dest, FImage.copy(S));
  return true;
}

namespace {

std::unique_ptr<TMemMapDIBSection>& Instance()
{
  static std::unique_ptr<TMemMapDIBSection> D;
  return D;
}

} // namespace

TMemMapDIBSection& GetMemMapDIB()
{
  auto& D = Instance();
  if (!D)
    D = std::make_unique<TMemMapDIBSection>();
  return *D;
}

void FreeMemMapDIB() { Instance().reset(); }

int StretchDIBToPrinter(platform::Canvas& Printer, TRect Dest, TRect Src, const QImage& Dib, bool Grey)
{
  const int PageW = Printer.GetDeviceCaps(platform::HORZRES);
  const int PageH = Printer.GetDeviceCaps(platform::VERTRES);
  if (Dest.Left > PageW || Dest.Right < 0 || Dest.Top > PageH || Dest.Bottom < 0)
    return 0;
  // A side cut off the page takes the same share off the source.
  const int SW = Src.Width(), SH = Src.Height();
  const int DW = Dest.Width(), DH = Dest.Height();
  if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0)
    return 0;
  if (Dest.Left < 0) {
    Src.Left = Src.Right - MulDiv(SW, Dest.Right, DW);
    Dest.Left = 0;
  }
  if (Dest.Top < 0) {
    Src.Top = Src.Bottom - MulDiv(SH, Dest.Bottom, DH);
    Dest.Top = 0;
  }
  if (Dest.Right > PageW) {
    Src.Right = Src.Left + MulDiv(Src.Width(), PageW - Dest.Left, Dest.Width());
    Dest.Right = PageW;
  }
  if (Dest.Bottom > PageH) {
    Src.Bottom = Src.Top + MulDiv(Src.Height(), PageH - Dest.Top, Dest.Height());
    Dest.Bottom = PageH;
  }
  if (Grey && Dib.format() == QImage::Format_BGR888)
    return StretchGrayscale(Printer, Dest, Src, Dib);
  return StretchColor(Printer, Dest, Src, Dib);
}

namespace {

// Src within the bitmap: its width and height are cut to what it holds.
QRect Within(const TRect& Src, const QImage& Dib)
{
  const int W = std::min(Src.Width(), Dib.width());
  const int H = std::min(Src.Height(), Dib.height());
  return QRect(Src.Left, Src.Top, W, H).intersected(Dib.rect());
}

} // namespace

QImage GreyOf(const QImage& Dib, const TRect& Src)
{
  const QRect R = Within(Src, Dib);
  if (R.isEmpty())
    return QImage();
  const QImage In = Dib.format() == QImage::Format_BGR888 ? Dib : Dib.convertToFormat(QImage::Format_BGR888);
  QImage Out(R.width(), R.height(), QImage::Format_Grayscale8);
  for (int y = 0; y < R.height(); ++y) {
    const uchar* S = In.constScanLine(R.top() + y) + 3 * R.left();
    uchar* D = Out.scanLine(y);
    for (int x = 0; x < R.width(); ++x, S += 3) {
      // The pixel's bytes are blue, green, red.
      D[x] = uchar(Round(0.3L * S[2] + 0.59L * S[1] + 0.11L * S[0]));
    }
  }
  return Out;
}

int StretchGrayscale(platform::Canvas& Printer, const TRect& Dest, const TRect& Src, const QImage& Dib)
{
  const QImage G = GreyOf(Dib, Src);
  if (G.isNull())
    return 0;
  Printer.StretchDraw(Dest, G);
  return G.height();
}

int StretchColor(platform::Canvas& Printer, const TRect& Dest, const TRect& Src, const QImage& Dib)
{
  const QRect R = Within(Src, Dib);
  if (R.isEmpty())
    return 0;
  Printer.StretchDraw(Dest, R == Dib.rect() ? Dib : Dib.copy(R));
  return R.height();
}

int StretchDIBBanded(platform::Canvas& Printer, const TRect& Dest, const TRect& Src, const QImage& Dib,
                     bool Grey)
{
  const QRect R = Within(Src, Dib);
  const int DH = Dest.Height();
  if (R.isEmpty() || Dest.Width() == 0 || DH == 0)
    return 0;
  const int H = R.height();
  for (int Top = 0; Top < H; Top += BandRows) {
    const int Rows = std::min(BandRows, H - Top);
    const QRect Strip(R.left(), R.top() + Top, R.width(), Rows);
    const QImage Band =
      Grey ? GreyOf(Dib, TRect::FromQRect(Strip)) : Dib.copy(Strip).convertToFormat(QImage::Format_BGR888);
    // Each strip's share of the destination, so that rounding leaves no
    // seam between strips.
    const TRect To(Dest.Left, Dest.Top + MulDiv(Top, DH, H), Dest.Right,
                   Dest.Top + MulDiv(Top + Rows, DH, H));
    // A strip without a picture (no memory for it) or without room on the
    // page is not drawn; the trace says so and the page goes on.
    if (Band.isNull() || To.Height() == 0) {
      GetDebug().Log(Grey ? QStringLiteral("StretchGrayscale: Fehler bei StretchDIBits")
                          : QStringLiteral("StretchColor: Fehler bei StretchDIBits"));
      continue;
    }
    Printer.StretchDraw(To, Band);
  }
  return H;
}
