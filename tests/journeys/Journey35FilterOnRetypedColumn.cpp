// Journey 35, label edition on a German system: a workbook whose postcodes
// and prices are texts (written by python3-xlwt) is attached through the
// Database menu and filtered with comparisons of texts ("beliebige
// Kriterien": PLZ größer 8, Preis enthält Anfrage); a rich text takes the
// name; the document saved and closed. The workbook is then saved with
// the postcodes and prices as numbers (a few prices stay "auf Anfrage"),
// so that both columns are columns of numbers; the document opened again
// from the recent files attaches the same records without a word. "Daten
// filtern" shows the two conditions, and the price column offers "enthält"
// beside its number comparisons; the serial print to a PDF file carries
// the chosen names and no other (pdftotext). After the Language menu
// switched to English the dialog shows them in English.
#include "Journey.h"

#include "core/Localizer.h"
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
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

namespace journeys_journey35_filter_on_retyped_column_cases {

using namespace journey;

namespace {

// Name, postcode, price; the postcodes show five digits either way.
const char* const KundenRows[][3] = {
  {"Abel", "80331", "12.90"},  {"Becker", "01067", "auf Anfrage"}, {"Cordes", "10115", "7.50"},
  {"Dietz", "90402", "19.99"}, {"Ebert", "20095", "auf Anfrage"},  {"Fuchs", "04109", "3.00"},
  {"Graf", "50667", "45.00"},  {"Hahn", "88045", "99.50"},         {"Ilg", "30159", "8.25"},
};
const char* const KundenKept[] = {"Abel", "Becker", "Dietz", "Ebert", "Hahn"};
const char* const KundenLeft[] = {"Cordes", "Fuchs", "Graf", "Ilg"};

// The workbook: the postcodes and prices as texts, or as numbers (the
// postcodes under "00000", the prices under "0.00").
void WriteKunden(const QString& File, bool Numbers)
{
  QString Rows;
  for (const auto& R : KundenRows)
    Rows += QStringLiteral("('%1','%2','%3'),").arg(QString::fromUtf8(R[0]), R[1], R[2]);
  const QString Script = QStringLiteral(R"(
import sys, xlwt
numbers = sys.argv[2] == '1'
wb = xlwt.Workbook()
ws = wb.add_sheet('Kunden')
plz = xlwt.easyxf(num_format_str='00000')
money = xlwt.easyxf(num_format_str='0.00')
for c, h in enumerate(['Name', 'PLZ', 'Preis']):
    ws.write(0, c, h)
for r, (name, code, price) in enumerate([%1]):
    ws.write(r + 1, 0, name)
    if numbers:
        ws.write(r + 1, 1, int(code), plz)
        if price[0].isdigit():
            ws.write(r + 1, 2, float(price), money)
        else:
            ws.write(r + 1, 2, price)
    else:
        ws.write(r + 1, 1, code)
        ws.write(r + 1, 2, price.replace('.', ','))
wb.save(sys.argv[1])
)")
                           .arg(Rows);
  int Exit = -1;
  RunTool(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral("-c"), Script, File, Numbers ? QStringLiteral("1") : QStringLiteral("0")}, &Exit);
  ASSERT_EQ(Exit, 0) << "the workbook was not written";
}

// The filter dialog of "Daten filtern" shows the two conditions in the
// words of the language chosen; the price's comparison list holds its
// number comparisons and the texts' "enthält" alike.
void ExpectStoredConditions(TMaster* M, const QString& Greater, const QString& Includes, const QString& Equal,
                            const QString& Language)
{
  ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == M->winId(); }));
  InTurn(
    [] {
      ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenFiltern")});
    },
    {[&](QWidget* choice) {
      ExpectOnScreen(choice, QStringLiteral("data choice"));
      auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
      ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 5; }))
        << "the data choice shows " << grid->model()->rowCount() << " records";
      WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                [&](QWidget* dlg) {
                  ExpectOnScreen(dlg, QStringLiteral("filter dialog"));
                  auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
                  ASSERT_NE(filter, nullptr);
                  EXPECT_TRUE(Find<QRadioButton>(dlg, QStringLiteral("rbBeliebigeKriterien"))->isChecked());
                  EXPECT_EQ(filter->item(0, 0)->text(), QStringLiteral("PLZ"));
                  EXPECT_EQ(filter->item(0, 1)->text(), Greater);
                  EXPECT_EQ(filter->item(0, 2)->text(), QStringLiteral("8"));
                  EXPECT_EQ(filter->item(1, 0)->text(), QStringLiteral("Preis"));
                  EXPECT_EQ(filter->item(1, 1)->text(), Includes);
                  EXPECT_EQ(filter->item(1, 2)->text(), QStringLiteral("Anfrage"));
                  auto* comparisons = qobject_cast<QComboBox*>(OpenFilterCell(filter, 1, 1));
                  ASSERT_NE(comparisons, nullptr);
                  EXPECT_GE(comparisons->findText(Includes), 0);
                  EXPECT_GE(comparisons->findText(Equal), 0);
                  SaveScreen(QStringLiteral("filter_") + Language);
                  ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
                });
      ClickButton(choice, QStringLiteral("BtnAbbrechen"));
    }});
  Settle();
}

} // namespace

TEST(Journey35FilterOnRetypedColumn, AStoredTextFilterChoosesTheSameRecordsOnColumnsNowOfNumbers)
{
  const QString book = QDir(HomeFolder()).filePath(QStringLiteral("kunden.xls"));
  const QString doc = QDir(HomeFolder()).filePath(QStringLiteral("kunden.lzq"));
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("kunden.pdf"));
  WriteKunden(book, false);

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
      },
      {FileSourceStep(QStringLiteral("BtnMSExcel"), book),
       [&](QWidget* choice) {
         ExpectOnScreen(choice, QStringLiteral("data choice"));
         auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
         ASSERT_NE(grid, nullptr);
         ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 9; }))
           << "the grid shows " << (grid->model() ? grid->model()->rowCount() : -1) << " records";
         // Texts: the comparisons of texts, the old way.
         WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                   [](QWidget* dlg) {
                     ClickButton(dlg, QStringLiteral("rbBeliebigeKriterien"));
                     auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
                     ASSERT_NE(filter, nullptr);
                     FilterRow(filter, 0, QStringLiteral("PLZ"), QStringLiteral("größer"),
                               QStringLiteral("8"));
                     FilterRow(filter, 1, QStringLiteral("Preis"), QStringLiteral("enthält"),
                               QStringLiteral("Anfrage"));
                     OpenFilterCell(filter, 2, 0);
                     ClickButton(dlg, QStringLiteral("BtnOK"));
                   });
         EXPECT_TRUE(WaitFor([&] { return grid->model()->rowCount() == 5; }))
           << "the filter keeps " << grid->model()->rowCount() << " records";
         XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
         EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
       },
       CloseFieldsNote});
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 5);

    QWidget* area = c->MMWin->viewport();
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 2, 2), At(c, 68, 17)); },
              [](QWidget* dlg) {
                InsertField(dlg, QStringLiteral("Name"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); }, [&](QWidget* dlg) { EnterFileName(dlg, doc); });
    ASSERT_TRUE(QFile::exists(doc));
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    Settle();
    ASSERT_EQ(m->ChildCount(), 0);

    // The workbook saved again with numbers: the columns are now of
    // numbers. The document opens with the same records, without a word.
    WriteKunden(book, true);
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuLD1")});
    Settle();
    TChild* back = ActiveDocument();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->Connector(), nullptr);
    ASSERT_NE(back->Connector()->DataSet(), nullptr) << "no records attached";
    const TDataSet& set = *back->Connector()->DataSet();
    EXPECT_TRUE(IsNumberField(set.Fields[1].DataType));
    EXPECT_TRUE(IsNumberField(set.Fields[2].DataType));
    EXPECT_EQ(set.RecordCount(), 5);

    ExpectStoredConditions(m, QStringLiteral("größer"), QStringLiteral("enthält"), QStringLiteral("gleich"),
                           QStringLiteral("de"));

    PrintSerialToPdf(m, pdf);

    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheEnglisch")});
    ASSERT_EQ(Localizer().LanguageIndex(), 1);
    ExpectStoredConditions(m, QStringLiteral("greater than"), QStringLiteral("includes"),
                           QStringLiteral("equal"), QStringLiteral("en"));
  });

  const QString text = PdfText(pdf);
  for (const char* name : KundenKept)
    EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << " not in:\n" << text.toStdString();
  for (const char* name : KundenLeft)
    EXPECT_FALSE(text.contains(QString::fromUtf8(name))) << name << " printed:\n" << text.toStdString();
}

} // namespace journeys_journey35_filter_on_retyped_column_cases
