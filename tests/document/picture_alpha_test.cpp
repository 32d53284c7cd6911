// A PNG with half-transparent shapes on a clear ground as a picture figure:
// on the window's bitmap, on a 300 dpi printer and in a PDF read back with
// pdftoppm, upright and at 90 degrees, every shape shows its colour laid
// over what is under the figure, and the clear ground shows that ground.
// The expected colours come from the PNG itself, read with QImage. A
// document holding the picture is saved and loaded and draws the same.
#include "DocFileWindow.h"

#include "common/FakePrinter.h"
#include "common/FakeServices.h"
#include "core/ScaleCanvas.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/EtikettFiler.h"
#include "platform/CanvasPrinter.h"
#include "platform/print/PrinterCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace document_picture_alpha_test_cases {

using namespace platform;

namespace {

const char* const kAlphaPng = QUIRA_TEST_DATA "/pictures/png_rgba_alpha.png";
// The figure: 160 x 100 pixels into 40 x 25 mm, centred at (30, 30) mm.
constexpr double kCX = 30, kCY = 30, kW = 40, kH = 25, kPageMM = 60;

class AlphaPageDevice : public PrinterDevice
{
public:
  explicit AlphaPageDevice(PrinterCanvas* C) : C(C) {}
  int GetDeviceCaps(int Index) override { return C->GetDeviceCaps(Index); }
  bool Printing() override { return true; }
  Canvas* GetCanvas() override { return C; }
  PrinterCanvas* C;
};

QImage AlphaOracle() { return QImage(QString::fromUtf8(kAlphaPng)).convertToFormat(QImage::Format_ARGB32); }

// The picture's pixel laid over Ground.
QRgb AlphaOver(QRgb P, QRgb Ground)
{
  const int a = qAlpha(P);
  auto mix = [a](int C, int G) { return (C * a + G * (255 - a) + 127) / 255; };
  return qRgb(mix(qRed(P), qRed(Ground)), mix(qGreen(P), qGreen(Ground)), mix(qBlue(P), qBlue(Ground)));
}

// Away from the shapes' edges: the pixel's neighbours within R are alike.
bool AlphaUniform(const QImage& Png, int X, int Y, int R)
{
  if (X < R || Y < R || X >= Png.width() - R || Y >= Png.height() - R)
    return false;
  for (int dy = -R; dy <= R; ++dy)
    for (int dx = -R; dx <= R; ++dx)
      if (Png.pixel(X + dx, Y + dy) != Png.pixel(X, Y))
        return false;
  return true;
}

std::unique_ptr<TBild32> AlphaFigure(TDocumentContext* Ctx, int Angle)
{
  auto f = std::make_unique<TBild32>(Ctx);
  f->SetCenterX(kCX);
  f->SetCenterY(kCY);
  f->SetWidth(kW);
  f->SetHeight(kH);
  EXPECT_TRUE(f->LoadFromFile(QString::fromUtf8(kAlphaPng)));
  f->SetAngle(Angle);
  return f;
}

// Compares the rendering at PxPerMM with the PNG over Ground at the centre
// of every picture pixel away from an edge; returns how many of them lie
// in a shape (alpha above 0).
int AlphaCheck(const QImage& Img, double PxPerMM, int Angle, QRgb Ground, int Tol, const char* What)
{
  const QImage png = AlphaOracle();
  const double rad = Angle * M_PI / 180;
  int shapes = 0, bad = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) {
      if (!AlphaUniform(png, x, y, 2))
        continue;
      const double dx = ((x + 0.5) / png.width() - 0.5) * kW, dy = ((y + 0.5) / png.height() - 0.5) * kH;
      const double mx = kCX + dx * std::cos(rad) - dy * std::sin(rad);
      const double my = kCY + dx * std::sin(rad) + dy * std::cos(rad);
      const QRgb got = Img.pixel(int(mx * PxPerMM), int(my * PxPerMM));
      const QRgb want = AlphaOver(png.pixel(x, y), Ground);
      const bool ok = std::abs(qRed(got) - qRed(want)) <= Tol &&
                      std::abs(qGreen(got) - qGreen(want)) <= Tol &&
                      std::abs(qBlue(got) - qBlue(want)) <= Tol;
      if (!ok && ++bad <= 5)
        ADD_FAILURE() << What << " angle " << Angle << " pixel " << x << "," << y << ": got " << std::hex
                      << got << " want " << want;
      shapes += qAlpha(png.pixel(x, y)) > 0;
    }
  EXPECT_EQ(bad, 0) << What << " angle " << Angle;
  return shapes;
}

QImage AlphaOnBitmap(TBild32& F, FakeDocumentContext& Ctx, QRgb Ground)
{
  TBmpScaleCanvas& c = Ctx.Scaler;
  c.Bitmap->GetBrush().Color = RGB(qRed(Ground), qGreen(Ground), qBlue(Ground));
  c.Bitmap->FillRect(TRect(0, 0, c.Bitmap->Width(), c.Bitmap->Height()));
  F.Paint();
  return c.Bitmap->Snapshot().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The test picture is what it claims: half-transparent shapes, a fully
// clear ground and no fully opaque shape, so no shape survives a rule that
// draws only fully opaque pixels.
TEST(PictureAlpha, PictureHasHalfTransparentShapes)
{
  const QImage png = AlphaOracle();
  ASSERT_EQ(png.size(), QSize(160, 100));
  int clear = 0, half = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) {
      const int a = qAlpha(png.pixel(x, y));
      clear += a == 0;
      half += a > 0 && a < 255;
    }
  EXPECT_GT(clear, 1000);
  EXPECT_GT(half, 1000);
}

TEST(PictureAlpha, WindowBitmapAndPrinter)
{
  FakeServices fakes;
  const QRgb ground = qRgb(40, 90, 200);
  for (int angle : {0, 90}) {
    {
      FakePrinterList printer;
      FakeDocumentContext ctx(int(kPageMM * 4), int(kPageMM * 4), 4);
      auto f = AlphaFigure(&ctx, angle);
      ASSERT_EQ(f->Picture->Transparent, 1);
      const QImage img = AlphaOnBitmap(*f, ctx, ground);
      img.save(QStringLiteral(QUIRA_TEST_OUT "/picture_alpha_screen_%1.png").arg(angle));
      EXPECT_GT(AlphaCheck(img, 4, angle, ground, 2, "bitmap"), 1000);
    }
    {
      FakePrinterList printer;
      printer->DpiX = printer->DpiY = 300;
      FakeDocumentContext ctx;
      const double px = 300 / 25.4;
      QImage page(int(kPageMM * px), int(kPageMM * px), QImage::Format_RGB32);
      page.fill(ground);
      {
        PainterCanvas dc(&page, DT_RASPRINTER, 300, 300);
        TScaleCanvas s(&dc);
        s.SetPixelsPerMMX(float(px));
        s.SetPixelsPerMMY(float(px));
        auto f = AlphaFigure(&ctx, angle);
        f->PaintTo(s);
      }
      page.save(QStringLiteral(QUIRA_TEST_OUT "/picture_alpha_300dpi_%1.png").arg(angle));
      EXPECT_GT(AlphaCheck(page, px, angle, ground, 3, "300 dpi"), 1000);
    }
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

// Paint on a 600 dpi PDF page of kPageMM mm, read back at 150 dpi.
QImage PrintedToPdfAndRead(const QString& Pdftoppm, const QString& Base,
                           const std::function<void(TScaleCanvas&)>& Paint)
{
  const QString pdf = Base + QStringLiteral(".pdf");
  QFile::remove(pdf);
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QSizeF(kPageMM, kPageMM), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrinterCanvas page(&printer);
    SetApplicationPrinter(std::make_unique<AlphaPageDevice>(&page));
    TScaleCanvas s(&page);
    s.Reset(sdPrinter);
    Paint(s);
    SetApplicationPrinter(nullptr);
  }
  QProcess p;
  p.start(Pdftoppm, {"-r", "150", "-png", "-singlefile", pdf, Base});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QImage(Base + ".png").convertToFormat(QImage::Format_RGB32);
}

TEST(PictureAlpha, PrintedToPdf)
{
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  FakeServices fakes;
  FakeDocumentContext ctx;
  for (int angle : {0, 90}) {
    const QImage img =
      PrintedToPdfAndRead(pdftoppm, QStringLiteral(QUIRA_TEST_OUT "/picture_alpha_print_%1").arg(angle),
                          [&](TScaleCanvas& S) { AlphaFigure(&ctx, angle)->PaintTo(S); });
    ASSERT_FALSE(img.isNull());
    // The page is white under the picture.
    EXPECT_GT(AlphaCheck(img, 150 / 25.4, angle, qRgb(255, 255, 255), 8, "pdf"), 1000);
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

// Saved in a document and loaded again, the picture keeps the PNG's own
// bytes and draws exactly as before.
TEST(PictureAlpha, DocumentRoundTrip)
{
  FakeServices fakes;
  ResetLocalizer();
  QTemporaryDir dir;
  const QRgb ground = qRgb(250, 220, 40);
  TestDocumentWindow w(int(kPageMM * 4), int(kPageMM * 4), 4);
  FakePrinterList printer;
  w.Design(0).AddLoadedFigure(AlphaFigure(&w.Ctx, 90));
  auto* first = dynamic_cast<TBild32*>(w.Design(0).GetFigure(0));
  ASSERT_TRUE(first);
  const QImage before = AlphaOnBitmap(*first, w.Ctx, ground);
  const QString path = dir.filePath(QStringLiteral("Alpha.lzq"));
  {
    TEtikettFiler filer(w);
    ASSERT_TRUE(filer.Save(path));
  }
  TestDocumentWindow back(int(kPageMM * 4), int(kPageMM * 4), 4);
  {
    TEtikettFiler filer(back);
    filer.Load(path);
  }
  ASSERT_EQ(back.Design(0).GetFigureCount(), 1);
  auto* loaded = dynamic_cast<TBild32*>(back.Design(0).GetFigure(0));
  ASSERT_TRUE(loaded);
  QFile png(QString::fromUtf8(kAlphaPng));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  EXPECT_EQ(loaded->Picture->FileBytes, png.readAll());
  EXPECT_EQ(loaded->Picture->Transparent, 1);
  EXPECT_EQ(loaded->Angle, 90);
  const QImage after = AlphaOnBitmap(*loaded, back.Ctx, ground);
  EXPECT_EQ(after, before);
  EXPECT_GT(AlphaCheck(after, 4, 90, ground, 2, "loaded"), 1000);
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

// A PNG transparent everywhere to the same degree counts as opaque: a red
// at half alpha prints as full red, in a PDF read back with pdftoppm.
TEST(PictureAlpha, EvenlyHalfTransparentPngPrintsOpaque)
{
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  FakeServices fakes;
  FakeDocumentContext ctx;
  QTemporaryDir dir;
  QImage half(40, 25, QImage::Format_ARGB32);
  half.fill(qRgba(255, 0, 0, 128));
  const QString png = dir.filePath(QStringLiteral("half.png"));
  ASSERT_TRUE(half.save(png, "PNG"));
  TBild32 f(&ctx);
  f.SetCenterX(kCX);
  f.SetCenterY(kCY);
  f.SetWidth(kW);
  f.SetHeight(kH);
  ASSERT_TRUE(f.LoadFromFile(png));
  EXPECT_EQ(f.Picture->Transparent, 0);
  const QImage img = PrintedToPdfAndRead(pdftoppm, dir.filePath(QStringLiteral("half")),
                                         [&](TScaleCanvas& S) { f.PaintTo(S); });
  const double px = 150 / 25.4;
  const QRgb mid = img.pixel(int(kCX * px), int(kCY * px));
  EXPECT_GE(qRed(mid), 250); // not the pink of red laid at half over white
  EXPECT_LE(qGreen(mid), 5);
  EXPECT_LE(qBlue(mid), 5);
  EXPECT_EQ(img.pixel(int((kCX + kW / 2 + 2) * px), int(kCY * px)), qRgb(255, 255, 255));
}
} // namespace document_picture_alpha_test_cases
