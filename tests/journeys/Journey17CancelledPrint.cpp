// Journey 17, label edition, a print cancelled and the keyboard after it,
// without a window manager, on real keys through the X server: Ctrl+P, the
// print wizard on the PDF printer gone through with Enter (the last page's
// "Drucken" too), a long run of sheets cancelled in the progress window; the
// keyboard is back on the main window at once, so Ctrl+S saves the new
// document into a folder of its own. Ctrl+P again: the PDF file dialog
// starts in that folder and proposes the document's name; the PDF written
// there holds the label.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "platform/CanvasPrinter.h"
#include "printing/ui/DlgDruckAbbrechen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace journeys_journey17_cancelled_print_cases {

using namespace journey;

namespace {

// The print wizard on the PDF printer, gone through with Enter; with Sheets
// the count is that many sheets.
void PrintWithEnter(QWidget* Wizard, const QString& Sheets = QString())
{
  ExpectOnScreen(Wizard, QStringLiteral("print wizard"));
  auto* printers = Find<QComboBox>(Wizard, QStringLiteral("cbDrucker"));
  ASSERT_NE(printers, nullptr);
  if (printers->currentText() != QStringLiteral("PDF Datei"))
    ChooseInCombo(printers, QStringLiteral("PDF Datei"));
  XKeys(QStringLiteral("Return"));
  if (!Sheets.isEmpty()) {
    ClickButton(Wizard, QStringLiteral("rbNrBoegen"));
    Retype(Find<QLineEdit>(Wizard, QStringLiteral("edNrBoegen")), Sheets);
  }
  XKeys(QStringLiteral("Return"));
  auto* print = Find<QPushButton>(Wizard, QStringLiteral("cmdDrucken"));
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(WaitFor([&] { return print->isVisible(); })) << "Enter did not lead to the last page";
  ExpectOnScreen(Wizard, QStringLiteral("print wizard, last page"));
  EXPECT_TRUE(print->isDefault());
  XKeys(QStringLiteral("Return"));
  EXPECT_TRUE(WaitFor([&] { return !Wizard->isVisible(); })) << "Enter did not press \"Drucken\"";
}

} // namespace

TEST(Journey17CancelledPrint, TheKeyboardIsBackAfterACancelledPrint)
{
  const QString cancelled = QDir(HomeFolder()).filePath(QStringLiteral("abgebrochen.pdf"));
  const QString folder = QDir(HomeFolder()).filePath(QStringLiteral("Ablage"));
  const QString document = QDir(folder).filePath(QStringLiteral("etiketten.lzq"));
  const QString pdf = QDir(folder).filePath(QStringLiteral("etiketten.pdf"));
  ASSERT_TRUE(QDir().mkpath(folder));
  QRect firstLabel;
  int perSheet = 0;

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(15, 12)));
    Settle();
    const TEtikett& sheet = c->Etikett();
    perSheet = sheet.AnzahlX * sheet.AnzahlY;
    const double px = 50 / 25.4;
    firstLabel =
      QRect(QPoint(int(sheet.RandLinks * px), int(sheet.RandOben * px)),
            QPoint(int((sheet.RandLinks + sheet.Breite) * px), int((sheet.RandOben + sheet.Hoehe) * px)));

    // A long run: the progress window's "Abbrechen" is clicked as soon as
    // it shows.
    QPointer<TDlgDruckAbbrechen> progress;
    bool named = false;
    bool clicked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      // Once the job has begun: the window shows before the file is named.
      if (clicked || !named || !platform::ApplicationPrinter().Printing())
        return;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TDlgDruckAbbrechen*>(w);
            p && p->isVisible() && !QApplication::activeModalWidget())
          progress = p;
      if (!progress)
        return;
      clicked = true;
      SaveScreen(QStringLiteral("progress"));
      XClick(progress->cmdAbbrechen);
      // The job goes on between its labels until the click has arrived.
      EXPECT_TRUE(WaitFor([&] { return !progress || !progress->cmdAbbrechen->isEnabled(); }))
        << "the click on \"Abbrechen\" did not arrive";
    });
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    // The drawing area has the keys (the arrows move the rectangle); it has
    // them again after each print.
    const QPointer<QWidget> drawing = QApplication::focusWidget();
    ASSERT_NE(drawing, nullptr);
    ASSERT_TRUE(c->isAncestorOf(drawing)) << "the keyboard is not in the document window";
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); },
           {[](QWidget* wizard) { PrintWithEnter(wizard, QStringLiteral("1000")); },
            [&](QWidget* save) {
              ExpectOnScreen(save, QStringLiteral("PDF file dialog"));
              Retype(Find<QLineEdit>(save, QStringLiteral("fileNameEdit")), cancelled);
              named = true;
              // At the job's first look at its events: a run of 1,000 sheets
              // of one rectangle each is over in a moment.
              watch.start(0);
              Key(Qt::Key_Return);
            }});
    ASSERT_TRUE(WaitFor([&] { return m->isEnabled() && !progress; }, 60000));
    watch.stop();
    EXPECT_TRUE(clicked) << "the progress window did not show";
    EXPECT_FALSE(QFile::exists(cancelled)) << "a cancelled print left its file";

    // Keys right away, no click: Ctrl+S asks for the new document's name.
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }))
      << "after the cancel the keyboard is on window " << XKeyboardWindow() << ", not on the main window";
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == drawing; }))
      << "after the cancel the drawing area lost the keys to "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                      : "no control");
    InTurn([] { XKeys(QStringLiteral("ctrl+s")); }, {[&](QWidget* save) {
             ExpectOnScreen(save, QStringLiteral("save dialog"));
             Retype(Find<QLineEdit>(save, QStringLiteral("fileNameEdit")), document);
             Key(Qt::Key_Return);
           }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(document); })) << "Ctrl+S saved nothing";

    // The PDF file dialog starts where the document went, with its name.
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); },
           {[](QWidget* wizard) { PrintWithEnter(wizard); },
            [&](QWidget* save) {
              ExpectOnScreen(save, QStringLiteral("PDF file dialog"));
              auto* files = qobject_cast<QFileDialog*>(save);
              ASSERT_NE(files, nullptr);
              EXPECT_EQ(QFileInfo(files->directory().absolutePath()).canonicalFilePath(),
                        QFileInfo(folder).canonicalFilePath());
              EXPECT_EQ(Find<QLineEdit>(save, QStringLiteral("fileNameEdit"))->text(),
                        QStringLiteral("etiketten.pdf"));
              SaveScreen(QStringLiteral("pdf_dialog_in_the_documents_folder"));
              Key(Qt::Key_Return);
            }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf) && m->isEnabled(); }, 20000));
    Settle();

    // After the print the arrow keys move the selected rectangle at once.
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == drawing; }))
      << "after the print the drawing area lost the keys to "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                      : "no control");
    TFigure* box = c->ActiveDesign()->GetFigure(0);
    const double left = box->GetLeft();
    XKeys(QStringLiteral("Right"));
    EXPECT_TRUE(WaitFor([&] { return box->GetLeft() > left; })) << "the arrow key did not move the rectangle";
  });
  ASSERT_TRUE(QFile::exists(pdf));
  ASSERT_GT(perSheet, 1);
  const QImage page = PdfPage(pdf, 50);
  EXPECT_GT(InkIn(page, firstLabel), 0.005) << "the rectangle on the first label";
}

} // namespace journeys_journey17_cancelled_print_cases
