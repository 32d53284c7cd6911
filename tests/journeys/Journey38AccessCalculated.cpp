// Journey 38, label edition on a German system: an Access 2010 database
// whose table computes a name, amounts and a date in calculated columns
// (tests/data/mdb/V2010_calculated.accdb, written from the format's
// description) is attached through the Database menu. The columns whose
// results the program cannot read are named as the table opens; the data
// choice shows the stored results ("Wayne, Bruce", 83333,33) and its filter
// keeps the records whose calculated monthly salary is not empty; a rich
// text takes the calculated fields and the records print to a PDF with the
// results Access stored, the filtered record not at all.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"
#include "printing/ui/Filtergrid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace journeys_journey35_access_calculated_cases {

using namespace journey;

namespace {

// The column of the grid headed Name; -1 when there is none.
int GridColumn(const QTableView* Grid, const QString& Name)
{
  const QAbstractItemModel* model = Grid->model();
  for (int c = 0; c < model->columnCount(); ++c)
    if (model->headerData(c, Qt::Horizontal).toString() == Name)
      return c;
  return -1;
}

} // namespace

TEST(Journey38AccessCalculated, CalculatedColumnsShowFilterAndPrintTheirStoredResults)
{
  const QString file = QDir(HomeFolder()).filePath(QStringLiteral("personal.accdb"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("mdb/V2010_calculated.accdb")), file));
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("personal.pdf"));

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
      },
      {FileSourceStep(QStringLiteral("BtnMSAccess"), file),
       // The table opens: its columns without a result the program reads
       // are named.
       [&](QWidget* box) {
         auto* message = qobject_cast<QMessageBox*>(box);
         ASSERT_NE(message, nullptr) << "no message about the columns left out";
         ExpectOnScreen(message, QStringLiteral("columns left out"));
         EXPECT_EQ(message->text(),
                   QStringLiteral("Diese Spalten der Datei %1 kann das Programm nicht lesen; sie "
                                  "fehlen in den Daten und auf den Etiketten: OhneTyp "
                                  "(berechnetes Feld), Bild (berechnetes Feld)")
                     .arg(QDir::toNativeSeparators(file)));
         SaveScreen(QStringLiteral("columns_left_out"));
         ClickButtonCaptioned(message, QStringLiteral("OK"));
       },
       [&](QWidget* choice) {
         ExpectOnScreen(choice, QStringLiteral("data choice"));
         auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
         ASSERT_NE(grid, nullptr);
         ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 3; }))
           << "the grid shows the 3 records";
         const int name = GridColumn(grid, QStringLiteral("NameKomplett")),
                   month = GridColumn(grid, QStringLiteral("Monatsgehalt")),
                   week = GridColumn(grid, QStringLiteral("Wochengehalt"));
         ASSERT_TRUE(name >= 0 && month >= 0 && week >= 0);
         const QAbstractItemModel* model = grid->model();
         EXPECT_EQ(model->index(0, name).data().toString(), QStringLiteral("Wayne, Bruce"));
         EXPECT_EQ(model->index(1, name).data().toString(), QStringLiteral("Смирнова, Ζωή"));
         EXPECT_EQ(model->index(0, month).data().toString(), QStringLiteral("83333,33"));
         EXPECT_EQ(model->index(0, week).data().toString(), QStringLiteral("19230,7692307692"));
         EXPECT_EQ(model->index(2, month).data().toString(), QString());
         grid->scrollTo(model->index(0, month));
         Settle(20);
         SaveScreen(QStringLiteral("data_choice"));
         // The records whose calculated monthly salary is not empty.
         WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                   [](QWidget* dlg) {
                     ExpectOnScreen(dlg, QStringLiteral("filter dialog"));
                     auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
                     ASSERT_NE(filter, nullptr);
                     ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 0, 0)),
                                   QStringLiteral("Monatsgehalt"));
                     ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 0, 1)),
                                   QStringLiteral("ist nicht leer"));
                     SaveScreen(QStringLiteral("filter"));
                     ClickButton(dlg, QStringLiteral("BtnOK"));
                   });
         EXPECT_TRUE(WaitFor([&] { return grid->model()->rowCount() == 2; }))
           << "the filter keeps " << grid->model()->rowCount() << " records";
         XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
         EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
       },
       CloseFieldsNote});
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 2);

    // A rich text of the calculated name and amounts, one a line.
    QWidget* area = c->MMWin->viewport();
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 2, 2), At(c, 68, 20)); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("rich-text dialog"));
                ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbSize")), QStringLiteral("8"));
                InsertField(dlg, QStringLiteral("NameKomplett"));
                Key(Qt::Key_Return);
                InsertField(dlg, QStringLiteral("Monatsgehalt"));
                Key(Qt::Key_Return);
                InsertField(dlg, QStringLiteral("Wochengehalt"));
                SaveScreen(QStringLiteral("text_with_fields"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);

    PrintSerialToPdf(m, pdf);
  });

  // The labels print the results Access stored; the record without a
  // monthly salary is left out by the filter.
  const QString text = PdfText(pdf);
  for (const char* Shown : {"Wayne, Bruce", "83333,33", "19230,7692307692", "Смирнова, Ζωή", "-102,88",
                            "-1234567890123456789012,34"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(Shown))) << Shown << " not in:\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Doe"))) << text.toStdString();
}

} // namespace journeys_journey35_access_calculated_cases
