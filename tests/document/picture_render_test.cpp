// Picture figures (a photo, a PNG with transparent parts over a filled
// rectangle, a metafile) upright, at 30 and at 90 degrees, drawn as the
// window draws them (bitmap), as a 300 dpi printer does and into a 600 dpi
// PDF read back with pdftoppm. The pictures are written beside the test
// for looking at.
#include "FakeDocumentContext.h"

#include "common/FakePrinter.h"
#include "common/FakeServices.h"
#include "core/ScaleCanvas.h"
#include "document/Bild32.h"
#include "document/Rechteck.h"
#include "platform/CanvasPrinter.h"
#include "platform/print/PrinterCanvas.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace document_picture_render_test_cases {

using namespace platform;

namespace {

class PageDevice : public PrinterDevice
{
public:
  explicit PageDevice(PrinterCanvas* C) : C(C) {}
  int GetDeviceCaps(int Index) override { return C->GetDeviceCaps(Index); }
  bool Printing() override { return true; }
  Canvas* GetCanvas() override { return C; }
  PrinterCanvas* C;
};

QString Save(const QTemporaryDir& Dir, const QString& Name, const QImage& Img, const char* Format)
{
  const QString path = Dir.filePath(Name);
  Img.save(path, Format);
  return path;
}

// A photo-like picture: a smooth blue-to-orange ground with a dark bar.
QImage Photo()
{
  QImage img(240, 160, QImage::Format_RGB32);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x)
      img.setPixel(x, y, x > 100 && x < 140 ? qRgb(30, 30, 30) : qRgb(40 + x * 200 / 240, 100, 230 - y));
  return img;
}

// A green disc on a clear ground.
QImage Disc()
{
  QImage img(100, 100, QImage::Format_ARGB32);
  img.fill(qRgba(0, 0, 0, 0));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 160, 0));
  p.drawEllipse(QRectF(10, 10, 80, 80));
  return img;
}

constexpr double Cell = 50, Size = 36;
const int Angles[3] = {0, 30, 90};

struct Scene
{
  std::vector<std::unique_ptr<TFigure>> Figures;
  // Centres of the pictures: [kind][angle index].
  double CX[3][3], CY[3][3];
};

Scene MakeScene(TDocumentContext* Ctx, const QStringList& Files)
{
  Scene s;
  for (int k = 0; k < 3; ++k)
    for (int a = 0; a < 3; ++a) {
      const double cx = 10 + Cell * (a + 0.5), cy = 10 + Cell * (k + 0.5);
      s.CX[k][a] = cx;
      s.CY[k][a] = cy;
      if (k == 1) {
        // The filled rectangle under the transparent picture.
        auto r = std::make_unique<TRechteck>(Ctx);
        r->SetCenterX(cx);
        r->SetCenterY(cy);
        r->SetWidth(Size);
        r->SetHeight(Size);
        r->SetFillColor(RGB(250, 220, 40));
        r->SetPenColor(RGB(250, 220, 40));
        r->SetAngle(Angles[a]);
        s.Figures.push_back(std::move(r));
      }
      auto f = std::make_unique<TBild32>(Ctx);
      f->SetCenterX(cx);
      f->SetCenterY(cy);
      f->SetWidth(Size);
      f->SetHeight(Size);
      EXPECT_TRUE(f->LoadFromFile(Files[k]));
      f->AdjustToPicture();
      f->SetAngle(Angles[a]);
      s.Figures.push_back(std::move(f));
    }
  return s;
}

// What a rendering at PxPerMM shows at the figures: the photo's bar and
// ground, the disc over the yellow rectangle, the metafile's ink.
void CheckScene(const QImage& Img, double PxPerMM, const Scene& S, const char* What)
{
  auto at = [&](double X, double Y) { return Img.pixel(int(std::lround(X * PxPerMM)), int(std::lround(Y * PxPerMM))); };
  auto near = [](QRgb A, QRgb B, int Tol) {
    return std::abs(qRed(A) - qRed(B)) <= Tol && std::abs(qGreen(A) - qGreen(B)) <= Tol &&
           std::abs(qBlue(A) - qBlue(B)) <= Tol;
  };
  for (int a = 0; a < 3; ++a) {
    SCOPED_TRACE(testing::Message() << What << " angle " << Angles[a]);
    const double rad = Angles[a] * M_PI / 180;
    // A point given in the unturned figure relative to its centre.
    auto turned = [&](int K, double DX, double DY) {
      return at(S.CX[K][a] + DX * std::cos(rad) - DY * std::sin(rad), S.CY[K][a] + DX * std::sin(rad) + DY * std::cos(rad));
    };
    // Photo 36 x 24 mm: the bar at the centre, the ground 12 mm to the left.
    EXPECT_TRUE(near(turned(0, 0, 0), qRgb(30, 30, 30), 20));
    EXPECT_TRUE(near(turned(0, -12, 0), qRgb(40 + 40 * 200 / 240, 100, 150), 25));
    // Disc: green inside; the transparent corner shows the rectangle.
    EXPECT_TRUE(near(turned(1, 0, 0), qRgb(0, 160, 0), 20));
    EXPECT_TRUE(near(turned(1, -16, -16), qRgb(250, 220, 40), 20));
    // Metafile: something drawn inside the box.
    int ink = 0;
    for (double dy = -8; dy <= 8; dy += 1)
      for (double dx = -8; dx <= 8; dx += 1)
        ink += !near(turned(2, dx, dy), qRgb(255, 255, 255), 10);
    EXPECT_GT(ink, 10);
  }
}

} // namespace

TEST(PictureRender, ScreenPrinterAndPdf)
{
  FakeServices fakes;
  QTemporaryDir dir;
  const QStringList files = {
    Save(dir, QStringLiteral("photo.jpg"), Photo(), "JPEG"), Save(dir, QStringLiteral("disc.png"), Disc(), "PNG"),
    QStringLiteral(QUIRA_TEST_DATA "/metafile/wmf/made/inkscape_bezier_curves.wmf")};
  const int pageW = int(20 + 3 * Cell), pageH = int(20 + 3 * Cell);

  // The window's off-screen bitmap at 4 px/mm.
  {
    FakePrinterList printer;
    FakeDocumentContext ctx(pageW * 4, pageH * 4, 4);
    TBmpScaleCanvas& c = ctx.Scaler;
    c.Bitmap->GetBrush().Color = clWhite;
    Scene s = MakeScene(&ctx, files);
    for (auto& f : s.Figures)
      f->Paint();
    const QImage img = c.Bitmap->Snapshot();
    img.save(QStringLiteral(QUIRA_TEST_OUT "/pictures_screen.png"));
    CheckScene(img, 4, s, "bitmap");
  }
  // A 300 dpi printer canvas: right angles stretched, 30 degrees sampled.
  {
    FakePrinterList printer;
    printer->DpiX = printer->DpiY = 300;
    FakeDocumentContext ctx;
    const double px = 300 / 25.4;
    QImage page(int(pageW * px), int(pageH * px), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      PainterCanvas dc(&page, DT_RASPRINTER, 300, 300);
      TScaleCanvas s(&dc);
      s.SetPixelsPerMMX(float(px));
      s.SetPixelsPerMMY(float(px));
      Scene scene = MakeScene(&ctx, files);
      for (auto& f : scene.Figures)
        f->PaintTo(s);
      CheckScene(page, px, scene, "300 dpi");
    }
    page.save(QStringLiteral(QUIRA_TEST_OUT "/pictures_300dpi.png"));
  }
  // A 600 dpi PDF page.
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  const QString pdf = QStringLiteral(QUIRA_TEST_OUT "/pictures_print.pdf");
  QFile::remove(pdf);
  FakeDocumentContext ctx;
  Scene scene = MakeScene(&ctx, files);
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QSizeF(pageW, pageH), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrinterCanvas page(&printer);
    SetApplicationPrinter(std::make_unique<PageDevice>(&page));
    TScaleCanvas s(&page);
    s.Reset(sdPrinter);
    for (auto& f : scene.Figures)
      f->PaintTo(s);
    SetApplicationPrinter(nullptr);
  }
  const QString base = QStringLiteral(QUIRA_TEST_OUT "/pictures_print");
  QProcess p;
  p.start(pdftoppm, {"-r", "150", "-png", "-singlefile", pdf, base});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QImage img = QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(img.isNull());
  CheckScene(img, 150 / 25.4, scene, "pdf");

  // Each raster picture is one image of the page, turned ones too (with
  // their mask), not a row at a time.
  const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
  if (pdfimages.isEmpty())
    return;
  QProcess list;
  list.start(pdfimages, {"-list", pdf});
  ASSERT_TRUE(list.waitForFinished(60000));
  int images = 0;
  for (const QByteArray& line : list.readAllStandardOutput().split('\n'))
    images += line.simplified().split(' ').value(2) == "image";
  EXPECT_EQ(images, 6);
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}
} // namespace document_picture_render_test_cases
