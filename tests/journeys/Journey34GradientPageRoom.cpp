// Journey 34, label edition, a label of many radial gradients printed to
// PDF on real keys through the X server. With a page's room of 64 MiB,
// Ctrl+P and the print wizard gone through with Enter end in a message that
// says why, in German, closed with Enter: no PDF file is written. Ctrl+A and Delete
// take the boxes away, a new one is drawn with a gradient, and the same
// print, again on Enter, writes the PDF with the gradient on its label.
// Then a label of many ellipses, whose outlines count against the page's
// room as every figure's drawing does: its print on Enter ends with the
// reason too, naming how many of the label's ellipses passed the room, and
// with the page's own room one ellipse prints.
#include "Journey.h"

#include "core/FillData.h"
#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasRecording.h"
#include "platform/PrintedPage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace journeys_journey34_gradient_page_room_cases {

using namespace journey;

namespace {

// The print wizard on the PDF printer, gone through with Enter.
void PrintWithEnter(QWidget* Wizard)
{
  ExpectOnScreen(Wizard, QStringLiteral("print wizard"));
  auto* printers = Find<QComboBox>(Wizard, QStringLiteral("cbDrucker"));
  ASSERT_NE(printers, nullptr);
  if (printers->currentText() != QStringLiteral("PDF Datei"))
    ChooseInCombo(printers, QStringLiteral("PDF Datei"));
  auto* print = Find<QPushButton>(Wizard, QStringLiteral("cmdDrucken"));
  ASSERT_NE(print, nullptr);
  for (int i = 0; i < 4 && !print->isVisible(); ++i) {
    XKeys(QStringLiteral("Return"));
    WaitFor([&] { return print->isVisible(); }, 1000);
  }
  ASSERT_TRUE(print->isVisible()) << "Enter did not lead to the last page";
  XKeys(QStringLiteral("Return"));
  EXPECT_TRUE(WaitFor([&] { return !Wizard->isVisible(); })) << "Enter did not press \"Drucken\"";
}

// A radial gradient of red and blue in turn, a few hundred bands.
void MakeRadial(TFillData& F)
{
  F.SetFillKind(fkGradient);
  F.SetTyp(gtRadial);
  for (int Stop = 1; Stop < 20; ++Stop)
    F.Palette().AddEntry(Stop * 5, Stop % 2 ? 0x0000FF : 0xFF0000);
  F.Palette().SetColorCount(1024);
}

} // namespace

TEST(Journey34GradientPageRoom, APageOfTooManyGradientShapesIsRefusedWithTheReason)
{
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("verlaeufe.pdf"));
  const QString ellipses = QDir(HomeFolder()).filePath(QStringLiteral("ellipsen.pdf"));
  struct Back
  {
    ~Back() { platform::SetPrintedPageRoom(0); }
  } back;

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(40, 30)));
    Settle();
    TEinzelEtikett* design = c->ActiveDesign();
    ASSERT_EQ(design->GetFigureCount(), 1);
    TFillData radial;
    MakeRadial(radial);
    ASSERT_TRUE(design->GetFigure(0)->SetFillData(radial));
    // What one such box takes of a printed page at 600 dpi.
    platform::RecordingCanvas probe(platform::DT_RASPRINTER, 600, 600, 2000, 2000);
    platform::BeginPrintedPage();
    TFillData one;
    MakeRadial(one);
    one.FillPolygon(probe, std::vector<TPoint>{{0, 0}, {874, 0}, {874, 638}, {0, 638}});
    const qint64 perBox = platform::PrintedPageReserved();
    ASSERT_GT(perBox, 20000);
    // Copies of it up to about 200 MiB on one label at 600 dpi: past a
    // room of 64 MiB at any resolution the job may take.
    const qint64 boxes = (qint64(200) << 20) / perBox + 1;
    for (qint64 i = 1; i < boxes; ++i)
      design->AddFigure(design->GetFigure(0)->Clone(), false);
    c->MMWin->viewport()->update();
    Settle();
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));

    platform::SetPrintedPageRoom(qint64(64) << 20);
    QString said;
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); },
           {[](QWidget* wizard) { PrintWithEnter(wizard); },
            [&](QWidget* save) {
              ExpectOnScreen(save, QStringLiteral("PDF file dialog"));
              EnterFileName(save, pdf);
            },
            [&](QWidget* message) {
              QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(message);
              ASSERT_NE(box, nullptr);
              said = box->text();
              ExpectOnScreen(message, QStringLiteral("the page's room message"));
              SaveScreen(QStringLiteral("the_pages_room_message"));
              XKeys(QStringLiteral("Return"));
              EXPECT_TRUE(WaitFor([&] { return !box || !box->isVisible(); }))
                << "Enter did not close the message";
            }});
    EXPECT_TRUE(
      said.startsWith(QStringLiteral("Der Druckauftrag wurde abgebrochen: Die Seite braucht zum "
                                     "Drucken mehr Arbeitsspeicher, als ihr zusteht (67,1\u00a0MB)")))
      << said.toStdString();
    ASSERT_TRUE(WaitFor([&] { return m->isEnabled(); }, 60000));
    EXPECT_FALSE(QFile::exists(pdf)) << "a refused print left its file";

    // The boxes go, a new one gets the gradient, and with the page's own
    // room the print on Enter writes the PDF.
    platform::SetPrintedPageRoom(0);
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    XKeys(QStringLiteral("ctrl+a"));
    Settle();
    XKeys(QStringLiteral("Delete"));
    ASSERT_TRUE(WaitFor([&] { return design->GetFigureCount() == 0; })) << "Ctrl+A and Delete left figures";
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(40, 30)));
    Settle();
    ASSERT_EQ(design->GetFigureCount(), 1);
    ASSERT_TRUE(design->GetFigure(0)->SetFillData(radial));
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, {[](QWidget* wizard) { PrintWithEnter(wizard); },
                                                     [&](QWidget* save) { EnterFileName(save, pdf); }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf) && m->isEnabled(); }, 60000));
    Settle();
    const TEtikett& sheet = c->Etikett();
    const double px = 50 / 25.4;
    const QRect firstBox(QPoint(int((sheet.RandLinks + 8) * px), int((sheet.RandOben + 8) * px)),
                         QPoint(int((sheet.RandLinks + 35) * px), int((sheet.RandOben + 25) * px)));
    EXPECT_GT(InkIn(PdfPage(pdf, 50), firstBox), 0.5) << "the gradient on the first label";

    // A label of many ellipses, whose outlines count against the page's
    // room as every figure's drawing does, ends its print with the reason
    // too (a room of 8 MiB).
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    XKeys(QStringLiteral("ctrl+a"));
    Settle();
    XKeys(QStringLiteral("Delete"));
    ASSERT_TRUE(WaitFor([&] { return design->GetFigureCount() == 0; })) << "Ctrl+A and Delete left figures";
    DrawWith(m, c, "cmdKreis", QRectF(QPointF(3, 3), QPointF(40, 30)));
    Settle();
    ASSERT_EQ(design->GetFigureCount(), 1);
    // A print's outline of such an ellipse, filled and drawn, takes some
    // hundreds of bytes of a page: 20,000 of them pass a room of 8 MiB.
    for (int i = 1; i < 20000; ++i)
      design->AddFigure(design->GetFigure(0)->Clone(), false);
    c->MMWin->viewport()->update();
    Settle();
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));

    platform::SetPrintedPageRoom(qint64(8) << 20);
    QString saidOfEllipses;
    InTurn(
      [] { XKeys(QStringLiteral("ctrl+p")); },
      {[](QWidget* wizard) { PrintWithEnter(wizard); }, [&](QWidget* save) { EnterFileName(save, ellipses); },
       [&](QWidget* message) {
         QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(message);
         ASSERT_NE(box, nullptr);
         saidOfEllipses = box->text();
         ExpectOnScreen(message, QStringLiteral("the page's room message"));
         XKeys(QStringLiteral("Return"));
         EXPECT_TRUE(WaitFor([&] { return !box || !box->isVisible(); })) << "Enter did not close the message";
       }});
    EXPECT_TRUE(saidOfEllipses.startsWith(
      QStringLiteral("Der Druckauftrag wurde abgebrochen: Die Seite braucht zum Drucken mehr "
                     "Arbeitsspeicher, als ihr zusteht (8,4\u00a0MB). Schon die ersten ")))
      << saidOfEllipses.toStdString();
    EXPECT_TRUE(saidOfEllipses.endsWith(QStringLiteral(
      " der 20.000 Elemente eines Etiketts brauchen mehr. Alles, was auf einer Seite gedruckt "
      "wird, bleibt bis zu ihrem Ende im Speicher. Es wurde nichts gedruckt. Verteilen Sie die "
      "Elemente auf mehrere Etiketten.")))
      << saidOfEllipses.toStdString();
    ASSERT_TRUE(WaitFor([&] { return m->isEnabled(); }, 60000));
    EXPECT_FALSE(QFile::exists(ellipses)) << "a refused print left its file";

    // The ellipses go, a new one is drawn, and the print writes the PDF.
    platform::SetPrintedPageRoom(0);
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    XKeys(QStringLiteral("ctrl+a"));
    Settle();
    XKeys(QStringLiteral("Delete"));
    ASSERT_TRUE(WaitFor([&] { return design->GetFigureCount() == 0; }, 30000))
      << "Ctrl+A and Delete left figures";
    DrawWith(m, c, "cmdKreis", QRectF(QPointF(3, 3), QPointF(40, 30)));
    Settle();
    ASSERT_EQ(design->GetFigureCount(), 1);
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, {[](QWidget* wizard) { PrintWithEnter(wizard); },
                                                     [&](QWidget* save) { EnterFileName(save, ellipses); }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(ellipses) && m->isEnabled(); }, 60000));
    Settle();
    // The ellipse's outline crosses the middle of its top edge.
    const QRect top(QPoint(int((sheet.RandLinks + 18) * px), int((sheet.RandOben + 2) * px)),
                    QPoint(int((sheet.RandLinks + 25) * px), int((sheet.RandOben + 5) * px)));
    EXPECT_GT(InkIn(PdfPage(ellipses, 50), top), 0.02) << "the ellipse on the first label";
  });
}

} // namespace journeys_journey34_gradient_page_room_cases
