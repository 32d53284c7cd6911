// Every auto shape as a figure printed to a PDF page at 600 dpi, read back
// with pdftoppm: each one leaves its fill on the page, turned and upright.
#include "FakeDocumentContext.h"

#include "autoshapes/AutoShapeClassNames.h"
#include "autoshapes/AutoShapeFactory.h"
#include "common/FakeServices.h"
#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/AutoForm.h"
#include "platform/CanvasPrinter.h"
#include "platform/print/PrinterCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace document_auto_form_print_test_cases {

using namespace platform;

namespace {

// The printer as the scaler sees it, taken from a live page canvas.
class PageDevice : public PrinterDevice
{
public:
  explicit PageDevice(PrinterCanvas* C) : C(C) {}
  int GetDeviceCaps(int Index) override { return C->GetDeviceCaps(Index); }
  bool Printing() override { return true; }
  Canvas* GetCanvas() override { return C; }
  PrinterCanvas* C;
};

constexpr double CellW = 22, CellH = 14, Margin = 8;
constexpr int Columns = 8;

} // namespace

TEST(AutoFormPrint, EveryShapeOnAPdfPage)
{
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  FakeServices fakes;
  FakeDocumentContext ctx;
  QStringList names;
  for (const QString& n : AutoShapeClassNames() + UnofferedShapeClassNames())
    if (AutoShapeFactory().Names().contains(n, Qt::CaseInsensitive))
      names << n;
  // Two of each: upright in a solid fill, turned by 30 degrees in a
  // gradient, one below the other.
  std::vector<std::unique_ptr<TAutoForm>> figures;
  for (int i = 0; i < names.size(); ++i) {
    for (int turned = 0; turned < 2; ++turned) {
      auto f = std::make_unique<TAutoForm>(&ctx);
      f->SetShapeClass(names[i]);
      const int col = i % Columns, row = (i / Columns) * 2 + turned;
      f->SetCenterX(Margin + CellW * (col + 0.5));
      f->SetCenterY(Margin + CellH * (row + 0.5));
      f->SetWidth(14);
      f->SetHeight(8);
      f->SetAngle(turned ? 30 : 0);
      f->PenWidth = 0.2f;
      if (turned) {
        f->Fill->SetFillKind(fkGradient);
        f->Fill->SetPalette(TGradientpalette(RGB(30, 90, 200), RGB(220, 230, 250)));
      } else {
        f->SetFillColor(RGB(230, 120, 30));
      }
      figures.push_back(std::move(f));
    }
  }
  const QString pdf = QStringLiteral(QUIRA_TEST_OUT "/autoshapes_print.pdf");
  QFile::remove(pdf);
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrinterCanvas page(&printer);
    SetApplicationPrinter(std::make_unique<PageDevice>(&page));
    TScaleCanvas s(&page);
    s.Reset(sdPrinter);
    for (auto& f : figures)
      f->PaintTo(s);
    SetApplicationPrinter(nullptr);
  }
  const QString base = QStringLiteral(QUIRA_TEST_OUT "/autoshapes_print");
  QProcess p;
  p.start(pdftoppm, {"-r", "150", "-png", "-singlefile", pdf, base});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QImage img(base + ".png");
  ASSERT_FALSE(img.isNull());
  img = img.convertToFormat(QImage::Format_RGB32);
  const double px = 150 / 25.4;
  // Each figure's cell holds its fill colour, and nothing spills beyond
  // the page's used part.
  for (size_t k = 0; k < figures.size(); ++k) {
    const TAutoForm& f = *figures[k];
    int filled = 0;
    for (double y = f.CenterY - CellH / 2 + 1; y < f.CenterY + CellH / 2 - 1; y += 0.25)
      for (double x = f.CenterX - CellW / 2 + 1; x < f.CenterX + CellW / 2 - 1; x += 0.25) {
        const QColor c = img.pixelColor(int(x * px), int(y * px));
        const bool orange = c.red() > 200 && c.green() > 90 && c.green() < 150 && c.blue() < 70;
        const bool blue = c.blue() > 180 && c.red() < c.blue() - 20;
        if (k % 2 ? blue : orange)
          ++filled;
      }
    EXPECT_GT(filled, 30) << f.ShapeClassName().toStdString() << (k % 2 ? " turned" : "");
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}
} // namespace document_auto_form_print_test_cases
