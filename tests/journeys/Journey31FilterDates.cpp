// Journey 31, label edition on a German system: a text file of five orders
// attached through the Database menu and filtered in the filter dialog by a
// date typed as "2024-04-03" (Datum genau am): one record; the document
// saved and closed. Then an American locale and English chosen, the
// document opened again from the recent files: the same record is attached
// (not that of 4 March), and "Filter data" shows the date as an American
// writes it, "4/3/2024".
#include "Journey.h"

#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"
#include "printing/ui/Filtergrid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTableWidget>

namespace journeys_journey31_filter_dates_cases {

using namespace journey;

namespace {

// Name, order date: 3 April and 4 March both there.
const char* const Orders[][2] = {
  {"Abel", "2024-04-03"}, {"Becker", "2024-03-04"}, {"Meier", "2024-05-03"},
  {"Zorn", "2024-03-05"}, {"Oehler", "2024-04-02"},
};

// Opens the filter grid's cell (Row, Column) with a click: its editor.
QWidget* OpenCell(TFiltergrid* Grid, int Row, int Column)
{
  const QModelIndex index = Grid->model()->index(Row, Column);
  Click(Grid->viewport(), Grid->visualRect(index).center());
  QWidget* editor = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (editor = Grid->indexWidget(index)) != nullptr && editor->isVisible(); }))
    << "cell " << Row << "/" << Column << " did not open";
  return editor;
}

} // namespace

TEST(Journey31FilterDates, ADateTypedInIsoChoosesTheSameDayOnAnAmericanSystem)
{
  const QString csv = QDir(HomeFolder()).filePath(QStringLiteral("auftraege.csv"));
  const QString doc = QDir(HomeFolder()).filePath(QStringLiteral("auftraege.lzq"));
  {
    QByteArray data = "Name;Datum\r\n";
    for (const auto& o : Orders)
      data += QByteArray(o[0]) + ';' + o[1] + "\r\n";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    AttachTextFile(csv, 5, [](QTableView* grid) {
      QWidget* choice = grid->window();
      WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                [](QWidget* dlg) {
                  ExpectOnScreen(dlg, QStringLiteral("filter dialog"));
                  auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
                  ASSERT_NE(filter, nullptr);
                  ChooseInCombo(qobject_cast<QComboBox*>(OpenCell(filter, 0, 0)), QStringLiteral("Datum"));
                  ChooseInCombo(qobject_cast<QComboBox*>(OpenCell(filter, 0, 1)), QStringLiteral("genau am"));
                  auto* value = qobject_cast<QLineEdit*>(OpenCell(filter, 0, 2));
                  ASSERT_NE(value, nullptr);
                  Type(QStringLiteral("2024-04-03"));
                  EXPECT_EQ(value->text(), QStringLiteral("2024-04-03"));
                  SaveScreen(QStringLiteral("filter_iso_de"));
                  ClickButton(dlg, QStringLiteral("BtnOK"));
                });
      EXPECT_TRUE(WaitFor([&] { return grid->model()->rowCount() == 1; }))
        << "the filter keeps " << grid->model()->rowCount() << " records";
    });
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(c->Connector()->DataSet()->Cell(0, 0).toString(), QStringLiteral("Abel"));

    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                EnterFileName(dlg, doc);
              });
    ASSERT_TRUE(QFile::exists(doc));
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    Settle();
    ASSERT_EQ(m->ChildCount(), 0);

    // An American system, where 04/03 is 3 April's own writing.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheEnglisch")});
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuLD1")});
    Settle();
    TChild* back = ActiveDocument();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->Connector(), nullptr);
    ASSERT_NE(back->Connector()->DataSet(), nullptr) << "no records attached";
    ASSERT_EQ(back->Connector()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(back->Connector()->DataSet()->Cell(0, 0).toString(), QStringLiteral("Abel"));

    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenFiltern")});
      },
      {[](QWidget* choice) {
        ExpectOnScreen(choice, QStringLiteral("data choice"));
        auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
        ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 1; }))
          << "the data choice shows " << grid->model()->rowCount() << " records";
        WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                  [](QWidget* dlg) {
                    ExpectOnScreen(dlg, QStringLiteral("filter dialog in English"));
                    SaveScreen(QStringLiteral("filter_iso_en"));
                    auto* filter = Find<QTableWidget>(dlg, QStringLiteral("FGrid"));
                    ASSERT_NE(filter, nullptr);
                    EXPECT_EQ(filter->item(0, 0)->text(), QStringLiteral("Datum"));
                    EXPECT_EQ(filter->item(0, 1)->text(), QStringLiteral("exact on"));
                    EXPECT_EQ(filter->item(0, 2)->text(), QStringLiteral("4/3/2024"));
                    ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
                  });
        ClickButton(choice, QStringLiteral("BtnAbbrechen"));
      }});
    Settle();
  });

  // The document names the day in a form every system reads alike.
  EXPECT_TRUE(FileBytes(doc).contains("Datum|genau am|2024-04-03|")) << "the date not stored as its day";
}

} // namespace journeys_journey31_filter_dates_cases
