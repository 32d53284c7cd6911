// Journey 18, label edition, with print queues of a CUPS server of the
// journey's own (root only): an EAN-13 of the smallest module on all 14
// labels of article 58409, printed through the wizard on a 203-dpi label
// printer's queue, reads on every label of the page the queue rasterised.
// A second queue, stopped, asks before the job goes ("Nein" sends nothing);
// deleted while the wizard shows it, the job says that the printer is gone,
// and neither the wizard nor the printer setup lists it any more: the next
// print starts on the PDF printer.
#include "../printing/PrivateCups.h"
#include "Journey.h"

#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>

namespace journeys_journey18_printer_queues_cases {

using namespace journey;

namespace {

// Article 58409: 2 x 7 labels of 70 x 38 mm, 18 mm from the left and
// 14.175 mm from the top, 34 mm between the columns.
QRectF LabelRect(int Position)
{
  const int row = (Position - 1) / 2, col = (Position - 1) % 2;
  return QRectF(18 + col * (70 + 34), 14.175 + row * 38, 70, 38);
}

// Through the wizard's pages to "Drucken" on Printer, 14 labels.
void PrintOn(QWidget* Wizard, const QString& Printer, const std::function<void()>& BeforePrint = {})
{
  ExpectOnScreen(Wizard, QStringLiteral("print wizard"));
  ChooseInCombo(Find<QComboBox>(Wizard, QStringLiteral("cbDrucker")), Printer);
  ClickButton(Wizard, QStringLiteral("cmdWeiter"));
  Retype(Find(Wizard, QStringLiteral("edNrLabel")), QStringLiteral("14"));
  ClickButton(Wizard, QStringLiteral("cmdWeiter"));
  if (BeforePrint)
    BeforePrint();
  ClickButton(Wizard, QStringLiteral("cmdDrucken"));
}

QStringList Listed(QComboBox* Box)
{
  QStringList L;
  for (int i = 0; i < Box->count(); ++i)
    L << Box->itemText(i);
  return L;
}

} // namespace

TEST(Journey18PrinterQueues, LabelPrinterStoppedAndDeletedQueues)
{
  PrivateCups Cups(false);
  if (!Cups.Skip.isEmpty())
    GTEST_SKIP() << Cups.Skip.toStdString();
  const QString label = QStringLiteral("quira-etiketten"), second = QStringLiteral("quira-zweiter");
  const QString raster = Cups.Path(QStringLiteral("out/label.raster"));
  const QString ppd = DataFile(QStringLiteral("ppd/label-203dpi.ppd"));
  ASSERT_EQ(Cups.AddFileQueue(label, ppd, raster), QString());
  ASSERT_EQ(Cups.AddFileQueue(second, ppd, Cups.Path(QStringLiteral("out/second.raster"))), QString());
  // The program's printers are read when first needed, from this server.
  qputenv("CUPS_SERVER", QFile::encodeName(Cups.Socket()));

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    // The smallest module the dots allow: 31.5 mm for the 113 modules.
    WithModal([&] { DrawWith(m, c, "cmdBarcode", QRectF(QPointF(19.25, 9), QPointF(50.75, 29))); },
              [](QWidget* dlg) {
                ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbTyp")), QStringLiteral("EAN 13"));
                Retype(Find(dlg, QStringLiteral("edText")), QStringLiteral("400638133393"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();

    // On the label printer: no file dialog, the job goes to the queue.
    WithModal([] { Key(Qt::Key_P, Qt::ControlModifier); }, [&](QWidget* dlg) { PrintOn(dlg, label); });
    ASSERT_TRUE(WaitFor(
      [&] {
        return QFileInfo(raster).size() > 0 && Cups.Tool("lpstat", {"-o", label}).trimmed().isEmpty();
      },
      60000))
      << Cups.ErrorLog().toStdString();
    int dpi = 0;
    const QImage page = QueueRasterPage(raster, dpi);
    ASSERT_FALSE(page.isNull()) << Cups.ErrorLog().toStdString();
    EXPECT_EQ(dpi, 203);
    page.save(QStringLiteral(QUIRA_JOURNEY_OUT "/journey15_label_203dpi.png"));
    const double k = dpi / 25.4;
    for (int position = 1; position <= 14; ++position) {
      const QRectF r = LabelRect(position);
      const QRect cut = QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k).toRect();
      EXPECT_EQ(ReadBarcodes(page.copy(cut)), QStringList{QStringLiteral("EAN-13:4006381333931")})
        << "label " << position;
    }

    // A stopped queue asks first; "Nein" sends nothing.
    Cups.Tool("cupsdisable", {second});
    InTurn([] { Key(Qt::Key_P, Qt::ControlModifier); },
           {[&](QWidget* dlg) { PrintOn(dlg, second); },
            [&](QWidget* box) {
              auto* message = qobject_cast<QMessageBox*>(box);
              ASSERT_NE(message, nullptr) << "no question about the stopped printer";
              ExpectOnScreen(message, QStringLiteral("stopped printer question"));
              SaveScreen(QStringLiteral("journey15_stopped"));
              EXPECT_EQ(
                message->text(),
                QStringLiteral("Der Drucker quira-zweiter ist angehalten: Der Druckauftrag wartet, bis "
                               "der Drucker wieder gestartet wird. Trotzdem drucken?"));
              ClickButtonCaptioned(message, QStringLiteral("Nein"));
            }});
    Settle();
    EXPECT_TRUE(Cups.Tool("lpstat", {"-o", second}).trimmed().isEmpty());

    // Deleted while the wizard shows it: the job says that it is gone.
    InTurn(
      [] { Key(Qt::Key_P, Qt::ControlModifier); },
      {[&](QWidget* dlg) { PrintOn(dlg, second, [&] {
                             EXPECT_EQ(Cups.Admin({"-x", second}), QString());
                           }); },
       [&](QWidget* box) {
         auto* message = qobject_cast<QMessageBox*>(box);
         ASSERT_NE(message, nullptr) << "no message about the printer";
         ExpectOnScreen(message, QStringLiteral("printer gone message"));
         SaveScreen(QStringLiteral("journey15_gone"));
         EXPECT_EQ(message->text(),
                   QStringLiteral("Der Druckauftrag wurde abgebrochen: Den Drucker quira-zweiter gibt es "
                                  "nicht mehr. Bitte wählen Sie einen anderen Drucker."));
         Key(Qt::Key_Return);
       }});
    Settle();

    // Neither the wizard nor the printer setup lists it any more.
    WithModal([] { Key(Qt::Key_P, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                const QStringList shown = Listed(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")));
                EXPECT_TRUE(shown.contains(label)) << shown.join(", ").toStdString();
                EXPECT_FALSE(shown.contains(second)) << shown.join(", ").toStdString();
                // The job starts on a printer that is there.
                EXPECT_EQ(Find<QComboBox>(dlg, QStringLiteral("cbDrucker"))->currentText(),
                          QStringLiteral("PDF Datei"));
                ClickButton(dlg, QStringLiteral("cmdAbbruch"));
              });
    WithModal(
      [] {
        ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuDruckereinrichtung")});
      },
      [&](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("printer setup"));
        auto* list = Find<QListWidget>(dlg, QStringLiteral("lbDrucker"));
        ASSERT_NE(list, nullptr);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
          shown << list->item(i)->text();
        EXPECT_TRUE(shown.contains(label)) << shown.join(", ").toStdString();
        EXPECT_FALSE(shown.contains(second)) << shown.join(", ").toStdString();
        ClickButton(dlg, QStringLiteral("cmdAbbrechen"));
      });
  });
  qunsetenv("CUPS_SERVER");
}

} // namespace journeys_journey18_printer_queues_cases
