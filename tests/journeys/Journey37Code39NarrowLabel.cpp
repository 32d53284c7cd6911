// Journey 37, label edition, a Code 39 on labels 38 mm wide (article 58401,
// 5 x 13 labels of 38 x 21.2 mm) with a print queue of a CUPS server of the
// journey's own (root only). Drawn 30 mm wide with the barcode tool as "A1",
// it prints through the wizard on five labels of a 203-dpi label printer
// without a question about its width: its narrow bars are 3 dots and its
// wide ones 7, so with its check character and quiet zones it takes 33.4
// mm of the label, and it reads on every label of the page the queue
// rasterised. Printed to PDF it reads on the five labels there too.
#include "../printing/PrivateCups.h"
#include "Journey.h"

#include "document/Barcode.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "specials/VXBarcode.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

namespace journeys_journey35_code39_narrow_label_cases {

using namespace journey;

namespace {

// Article 58401: 5 x 13 labels of 38 x 21.2 mm, 10 mm from the left and
// 10.375 mm from the top, no gaps.
QRectF NarrowLabelRect(int Position)
{
  const int row = (Position - 1) / 5, col = (Position - 1) % 5;
  return QRectF(10 + col * 38, 10.375 + row * 21.2, 38, 21.2);
}

QRect DotsOf(const QRectF& MM, int Dpi)
{
  const double k = Dpi / 25.4;
  return QRectF(MM.left() * k, MM.top() * k, MM.width() * k, MM.height() * k).toRect();
}

// Through the wizard's pages to "Drucken" on Printer, Count labels.
void PrintLabelsOn(QWidget* Wizard, const QString& Printer, int Count)
{
  ExpectOnScreen(Wizard, QStringLiteral("print wizard"));
  ChooseInCombo(Find<QComboBox>(Wizard, QStringLiteral("cbDrucker")), Printer);
  ClickButton(Wizard, QStringLiteral("cmdWeiter"));
  Retype(Find(Wizard, QStringLiteral("edNrLabel")), QString::number(Count));
  ClickButton(Wizard, QStringLiteral("cmdWeiter"));
  ClickButton(Wizard, QStringLiteral("cmdDrucken"));
}

// The distinct widths of the bars and spaces that row Row of Image crosses.
QList<int> BarWidths(const QImage& Image, int Row)
{
  const auto dark = [&](int X) { return qGray(Image.pixel(X, Row)) < 128; };
  int first = -1, last = -1;
  for (int x = 0; x < Image.width(); ++x)
    if (dark(x)) {
      first = first < 0 ? x : first;
      last = x;
    }
  QList<int> widths;
  for (int x = first, run = 1; first >= 0 && x <= last; ++x, ++run)
    if (x == last || dark(x) != dark(x + 1)) {
      widths << run;
      run = 0;
    }
  std::sort(widths.begin(), widths.end());
  widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
  return widths;
}

} // namespace

TEST(Journey37Code39NarrowLabel, ACode39A1FitsA38mmLabelAt203Dpi)
{
  PrivateCups Cups(false);
  if (!Cups.Skip.isEmpty())
    GTEST_SKIP() << Cups.Skip.toStdString();
  const QString queue = QStringLiteral("quira-schmal");
  const QString raster = Cups.Path(QStringLiteral("out/label.raster"));
  ASSERT_EQ(Cups.AddFileQueue(queue, DataFile(QStringLiteral("ppd/label-203dpi.ppd")), raster), QString());
  qputenv("CUPS_SERVER", QFile::encodeName(Cups.Socket()));
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("code39.pdf"));

  const std::vector<WindowHandler> start{
    [](QWidget* dlg) { ChooseArticleInNew(dlg, QStringLiteral("58401")); }};
  RunEdition(Edition::Label, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    WithModal([&] { DrawWith(m, c, "cmdBarcode", QRectF(QPointF(4, 3), QPointF(34, 18))); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("barcode dialog"));
                ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbTyp")), QStringLiteral("Code 39"));
                // The type's change emptied the text.
                auto* text = Find<QLineEdit>(dlg, QStringLiteral("edText"));
                EXPECT_EQ(text->text(), QString());
                Click(text);
                Type(QStringLiteral("a1"));
                EXPECT_EQ(text->text(), QStringLiteral("A1"));
                ExpectOnScreen(dlg, QStringLiteral("barcode dialog with Code 39 A1"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    auto* barcode = dynamic_cast<TBarcode*>(c->ActiveDesign()->GetFigure(0));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->Barcode().BarcodeType(), btCode39);
    EXPECT_EQ(barcode->Barcode().Text(), QStringLiteral("A1"));

    // On the label printer: no question about the barcode's width (one
    // would be a window no step expects), the job goes to the queue.
    WithModal([] { Key(Qt::Key_P, Qt::ControlModifier); },
              [&](QWidget* dlg) { PrintLabelsOn(dlg, queue, 5); });
    ASSERT_TRUE(WaitFor(
      [&] {
        return QFileInfo(raster).size() > 0 && Cups.Tool("lpstat", {"-o", queue}).trimmed().isEmpty();
      },
      60000))
      << Cups.ErrorLog().toStdString();
    int dpi = 0;
    const QImage page = QueueRasterPage(raster, dpi);
    ASSERT_FALSE(page.isNull()) << Cups.ErrorLog().toStdString();
    EXPECT_EQ(dpi, 203);
    page.save(QStringLiteral(QUIRA_JOURNEY_OUT "/journey35_code39_203dpi.png"));
    for (int position = 1; position <= 5; ++position) {
      const QImage label = page.copy(DotsOf(NarrowLabelRect(position), dpi));
      EXPECT_EQ(ReadBarcodes(label), QStringList{QStringLiteral("CODE-39:A1B")}) << "label " << position;
      // Across the bars, 8 mm below the label's top edge.
      EXPECT_EQ(BarWidths(label, qRound(8 * dpi / 25.4)), (QList<int>{3, 7})) << "label " << position;
    }
    const QImage sixth = page.copy(DotsOf(NarrowLabelRect(6), dpi));
    EXPECT_TRUE(ReadBarcodes(sixth).isEmpty()) << "a sixth label printed";

    // To PDF: the same five labels, at the PDF printer's resolution.
    InTurn([] { Key(Qt::Key_P, Qt::ControlModifier); },
           {[&](QWidget* dlg) { PrintLabelsOn(dlg, QStringLiteral("PDF Datei"), 5); },
            [&](QWidget* name) {
              ExpectOnScreen(name, QStringLiteral("PDF file dialog"));
              EnterFileName(name, pdf);
            }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf) && m->isEnabled(); }, 30000));
    Settle();
  });
  qunsetenv("CUPS_SERVER");

  ASSERT_TRUE(QFile::exists(pdf));
  const QImage fine = PdfPage(pdf, 300);
  for (int position = 1; position <= 5; ++position)
    EXPECT_EQ(ReadBarcodes(fine.copy(DotsOf(NarrowLabelRect(position), 300))),
              QStringList{QStringLiteral("CODE-39:A1B")})
      << "label " << position;
}

} // namespace journeys_journey35_code39_narrow_label_cases
