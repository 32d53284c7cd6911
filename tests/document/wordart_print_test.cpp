// WordArt figures printed to a PDF page at 600 dpi and read back with
// pdftoppm: each one leaves its letters in its fill within its box, upright
// and turned, and nothing outside the boxes.
#include "FakeDocumentContext.h"

#include "common/FakeServices.h"
#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/Wordart.h"
#include "platform/CanvasPrinter.h"
#include "platform/print/PrinterCanvas.h"
#include "richtext/PixelWordart.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace document_wordart_print_test_cases {

using namespace platform;

namespace {

// Stands in as the application printer while painting, so code that asks the application printer
// for device caps or its canvas gets the PDF page; Printing() reports true the whole time.
class PageDevice : public PrinterDevice
{
public:
  explicit PageDevice(PrinterCanvas* C) : C(C) {}
  int GetDeviceCaps(int Index) override { return C->GetDeviceCaps(Index); }
  bool Printing() override { return true; }
  Canvas* GetCanvas() override { return C; }
  PrinterCanvas* C;
};

// One figure to print: position and size in millimetres, since the pixel check converts pixels to
// millimetres before comparing with them; Angle is in degrees.
struct Sample
{
  const char* Effect;
  QStringList Lines;
  double CX, CY, W, H, Angle;
  bool Vertical;
};

} // namespace

TEST(WordartPrint, LettersOnAPdfPage)
{
  // Without pdftoppm the PDF cannot be turned into pixels, so the test skips instead of failing.
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  FakeServices fakes;
  FakeDocumentContext ctx;
  // Six samples, matching the size of inside[] below; a seventh sample needs that array enlarged.
  const Sample samples[] = {
    {"TWAScherung", {"Sommerfest"}, 50, 30, 80, 25, 0, false},
    {"TWASinusDoppeltOben", {"Sommerfest am See", "Musik & Tanz!"}, 140, 30, 90, 30, 0, false},
    {"TWAKreisRingOben", {"Rund um den Ring"}, 50, 100, 60, 60, 0, false},
    {"TWADachOben", {"Dach"}, 140, 100, 70, 40, 30, false},
    {"TWAVergroessern", {"Hoch"}, 50, 180, 25, 60, 0, true},
    {"TWAUeberlappendUnten", {"Welle", "und Linie"}, 140, 180, 80, 40, -15, false},
  };
  std::vector<std::unique_ptr<TWordart>> figures;
  for (const Sample& s : samples) {
    auto f = std::make_unique<TWordart>(&ctx);
    f->SetCenterX(s.CX);
    f->SetCenterY(s.CY);
    f->SetWidth(s.W);
    f->SetHeight(s.H);
    f->SetAngle(s.Angle);
    f->Renderer().SetLines(s.Lines);
    f->Renderer().SetVertical(s.Vertical);
    f->Renderer().SetEffect(QString::fromLatin1(s.Effect));
    f->SetAlignment(1, 0);
    // The red font is what the red() check looks for; the navy pen (red 0) never passes it, so
    // frames do not count as letters.
    f->SetFontColor(RGB(200, 20, 40));
    f->PenWidth = 0.1f;
    f->PenColor = RGB(0, 0, 120);
    figures.push_back(std::move(f));
  }
  const QString pdf = QStringLiteral(QUIRA_TEST_OUT "/wordart_print.pdf");
  // A stale PDF from an earlier run is removed so a failed print cannot pass on old output.
  QFile::remove(pdf);
  {
    // The block closes the canvas and printer before pdftoppm reads the file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrinterCanvas page(&printer);
    // Set only for the painting; reset to nullptr before the block ends so no printer is left
    // pointing at the destroyed page.
    SetApplicationPrinter(std::make_unique<PageDevice>(&page));
    TScaleCanvas s(&page);
    s.Reset(sdPrinter);
    for (auto& f : figures)
      f->PaintTo(s);
    SetApplicationPrinter(nullptr);
  }
  // The renderer went back to the window's geometry after printing.
  EXPECT_EQ(figures[0]->Renderer().CenterX(), ctx.GetScaler().XToDevice(50));

  const QString base = QStringLiteral(QUIRA_TEST_OUT "/wordart_print");
  QProcess p;
  // -r 100 renders at 100 dpi, and -singlefile writes base + ".png" with no page-number suffix,
  // which is the name loaded below.
  p.start(pdftoppm, {"-r", "100", "-png", "-singlefile", pdf, base});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QImage img(base + ".png");
  ASSERT_FALSE(img.isNull());
  img = img.convertToFormat(QImage::Format_RGB32);
  // Pixels per millimetre at 100 dpi, about 3.94; dividing a pixel coordinate by it gives
  // millimetres on the page.
  const double px = 100 / 25.4;
  // Loose thresholds allow for antialiased edges; the font colour 200/20/40 passes, while white,
  // the navy pen and grey do not.
  auto red = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 110; };
  // Red inside each figure's turned box (a millimetre of slack), none far
  // outside all boxes.
  int inside[6] = {}, outside = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (!red(img.pixelColor(x, y)))
        continue;
      const double mx = x / px, my = y / px;
      bool in = false;
      for (size_t k = 0; k < figures.size(); ++k) {
        const TWordart& f = *figures[k];
        // Rotates the point back by the figure's angle into the box's own axes; e.g. the 30°
        // sample at (140,100), point (160,100): dx=20, dy=0, u=17.3, v=−10, within 36 and 21, so
        // inside.
        const double a = -f.Angle * M_PI / 180, dx = mx - f.CenterX, dy = my - f.CenterY;
        const double u = dx * std::cos(a) - dy * std::sin(a), v = dx * std::sin(a) + dy * std::cos(a);
        // One millimetre of slack on each half-size; a pixel in two overlapping boxes counts for
        // both.
        if (std::abs(u) <= f.Width / 2 + 1 && std::abs(v) <= f.Height / 2 + 1) {
          ++inside[k];
          in = true;
        }
      }
      // A red pixel in no box is counted once, however many boxes were tested.
      outside += !in;
    }
  for (size_t k = 0; k < figures.size(); ++k)
    EXPECT_GT(inside[k], 400) << samples[k].Effect;
  EXPECT_EQ(outside, 0);
  // No message may have been shown to the user while printing.
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}
} // namespace document_wordart_print_test_cases
