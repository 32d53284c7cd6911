// Journey 41, label edition on a German system: a workbook of items is
// attached through the Database menu. Its amounts are formatted "0.00" but
// for one under "[h]" (1.5 days show 36); its deadlines are dates, two of
// them past 31.12.9999 (shown "########") and one a NaN that a program put
// into the cell (shown "#ZAHL!"). In the filter dialog "Betrag gleich 2,25"
// keeps the item of 2,25, and "größer 5" the amounts of 10 and more and the
// 36, each compared at the unit its own label shows; the deadlines are
// still dates, so "genau oder nach dem 01.01.2000" is offered and keeps
// what the labels show as such a day, not "########" nor "#ZAHL!".
// "Daten filtern" then shows both conditions again.
#include "Journey.h"

#include "../printing/XlsBookWriter.h"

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
#include <QPushButton>
#include <QTableView>

#include <limits>

namespace journeys_journey41_cell_units_cases {

using namespace journey;

namespace {

// Items 1 to 6: amounts (the sixth under "[h]") and deadlines.
QByteArray ItemBook()
{
  using namespace xlsbook;
  Book B;
  B.Formats = {
    {164, QStringLiteral("0.00")}, {165, QStringLiteral("[h]")}, {166, QStringLiteral("dd.mm.yyyy")}};
  B.XfFormats = {0, 164, 165, 166};
  QByteArray c = Label(0, 0, 0, QStringLiteral("Posten")) + Label(0, 1, 0, QStringLiteral("Betrag")) +
                 Label(0, 2, 0, QStringLiteral("Frist"));
  const double Amounts[] = {1.5, 2.25, 3, 10, 12.5, 1.5};
  const double Days[] = {45385, 2958466, 2958465, 3000000, std::numeric_limits<double>::quiet_NaN(), 36526};
  for (int r = 0; r < 6; ++r)
    c += Number(r + 1, 0, 0, r + 1) + Number(r + 1, 1, r == 5 ? 2 : 1, Amounts[r]) +
         Number(r + 1, 2, 3, Days[r]);
  B.Sheets << Sheet{QStringLiteral("Posten"), c};
  return B.File();
}

// The items (first column) the data choice's grid shows.
QStringList Items(QTableView* Grid)
{
  QStringList Out;
  for (int r = 0; r < Grid->model()->rowCount(); ++r)
    Out << Grid->model()->index(r, 0).data().toString();
  return Out;
}

} // namespace

TEST(Journey41CellUnits, EachCellIsFilteredByWhatItsOwnLabelShows)
{
  const QString file = QDir(HomeFolder()).filePath(QStringLiteral("posten.xls"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ItemBook());
  }

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
      },
      {FileSourceStep(QStringLiteral("BtnMSExcel"), file),
       [&](QWidget* choice) {
         ExpectOnScreen(choice, QStringLiteral("data choice"));
         auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
         ASSERT_NE(grid, nullptr);
         ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 6; }))
           << "the grid shows the 6 items";
         const QAbstractItemModel* model = grid->model();
         EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("2,25"));
         EXPECT_EQ(model->index(5, 1).data().toString(), QStringLiteral("36"));
         EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("########"));
         EXPECT_EQ(model->index(4, 2).data().toString(), QStringLiteral("#ZAHL!"));
         EXPECT_EQ(model->index(5, 2).data().toString(), QStringLiteral("01.01.2000"));
         WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                   [&](QWidget* dlg) {
                     ExpectOnScreen(dlg, QStringLiteral("filter dialog"));
                     auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
                     ASSERT_NE(filter, nullptr);
                     FilterRow(filter, 0, QStringLiteral("Betrag"), QStringLiteral("gleich"),
                               QStringLiteral("2,25"));
                     ClickButton(dlg, QStringLiteral("BtnOK"));
                   });
         EXPECT_TRUE(WaitFor([&] { return Items(grid) == QStringList{"2"}; }))
           << "gleich 2,25 keeps " << Items(grid).join(u',').toStdString();
         WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                   [&](QWidget* dlg) {
                     auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
                     ASSERT_NE(filter, nullptr);
                     ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 0, 1)),
                                   QStringLiteral("größer"));
                     Retype(OpenFilterCell(filter, 0, 2), QStringLiteral("5"));
                     // A date comparison: the deadlines are still dates.
                     FilterRow(filter, 1, QStringLiteral("Frist"), QStringLiteral("genau oder nach dem"),
                               QStringLiteral("01.01.2000"));
                     SaveScreen(QStringLiteral("filter_cell_units"));
                     ClickButton(dlg, QStringLiteral("BtnOK"));
                   });
         EXPECT_TRUE(WaitFor([&] { return Items(grid) == QStringList{"6"}; }))
           << "größer 5 and the deadline keep " << Items(grid).join(u',').toStdString();
         XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
         EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
       },
       CloseFieldsNote});
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    EXPECT_EQ(c->Connector()->DataSet()->RecordCount(), 1);

    // Again: the conditions as they were given; the amounts alone keep
    // the 10, the 12,5 and the 36.
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenFiltern")});
      },
      {[](QWidget* choice) {
        auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 1; }));
        WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                  [](QWidget* dlg) {
                    auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
                    ASSERT_NE(filter, nullptr);
                    EXPECT_EQ(filter->item(0, 1)->text(), QStringLiteral("größer"));
                    EXPECT_EQ(filter->item(0, 2)->text(), QStringLiteral("5"));
                    EXPECT_EQ(filter->item(1, 0)->text(), QStringLiteral("Frist"));
                    EXPECT_EQ(filter->item(1, 2)->text(), QStringLiteral("01.01.2000"));
                    ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 1, 0)), QString());
                    ClickButton(dlg, QStringLiteral("BtnOK"));
                  });
        EXPECT_TRUE(WaitFor([&] {
          return Items(grid) == QStringList({"4", "5", "6"});
        }))
          << "größer 5 keeps " << Items(grid).join(u',').toStdString();
        XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
        EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
      }});
    Settle();
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    EXPECT_EQ(c->Connector()->DataSet()->RecordCount(), 3);
  });
}

} // namespace journeys_journey41_cell_units_cases
