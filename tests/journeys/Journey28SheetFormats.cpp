// Journey 28, label edition on a German system: a public workbook whose UPC
// and ZIP columns are formatted with literal dashes (poi_46250.xls) is
// attached through the Database menu; the data choice shows the codes as
// the spreadsheet does ("0-42272-00558-1", "42272-00558"), not as plain
// numbers without their leading zero. After the Language menu switched to
// English the workbook is attached again and shows them alike.
#include "Journey.h"

#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace journeys_journey28_sheet_formats_cases {

using namespace journey;

namespace {

// Database > open, "MS Excel file", the workbook; its first sheet in the
// data choice, whose grid Look looks at.
void AttachWorkbook(const QString& File, const std::function<void(QTableView*)>& Look)
{
  InTurn(
    [] {
      ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
    },
    {[&](QWidget* chooser) {
       ExpectOnScreen(chooser, QStringLiteral("source chooser"));
       WithModal([&] { ClickButton(chooser, QStringLiteral("BtnMSExcel")); },
                 [&](QWidget* files) { EnterFileName(files, File); });
     },
     [&](QWidget* choice) {
       ExpectOnScreen(choice, QStringLiteral("data choice"));
       auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
       ASSERT_NE(grid, nullptr);
       // The sheets in the list's order; the first is shown, the one with
       // the codes is clicked.
       auto* tables = Find<QListWidget>(choice, QStringLiteral("liTabellen"));
       ASSERT_NE(tables, nullptr);
       const QList<QListWidgetItem*> items =
         tables->findItems(QStringLiteral("Item Info$"), Qt::MatchExactly);
       ASSERT_EQ(items.size(), 1);
       XClick(tables->viewport(), tables->visualItemRect(items[0]).center());
       ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 175; }))
         << "the grid shows the 175 records";
       Look(grid);
       XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
       EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
     },
     [](QWidget* note) {
       ExpectOnScreen(note, QStringLiteral("fields note"));
       XKeys(QStringLiteral("Return"));
       EXPECT_TRUE(WaitFor([&] { return !note->isVisible(); })) << "Enter did not close the note";
     }});
}

void ExpectCodes(QTableView* Grid)
{
  const QAbstractItemModel* model = Grid->model();
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("UPC"));
  EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("12 UPC"));
  EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("42272-00558"));
  EXPECT_EQ(model->index(0, 4).data().toString(), QStringLiteral("0-42272-00558-1"));
  EXPECT_EQ(model->index(1, 4).data().toString(), QStringLiteral("0-42272-00589-5"));
}

} // namespace

TEST(Journey28SheetFormats, CodesWithDashesShowAsTheSpreadsheetShowsThem)
{
  const QString file = QDir(HomeFolder()).filePath(QStringLiteral("poi_46250.xls"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("sheetformats/poi_46250.xls")), file));

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    AttachWorkbook(file, [](QTableView* grid) {
      ExpectCodes(grid);
      grid->scrollTo(grid->model()->index(0, 4));
      Settle(20);
      SaveScreen(QStringLiteral("data_choice_german"));
    });
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);

    ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankSchliessen")});
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheEnglisch")});
    AttachWorkbook(file, [](QTableView* grid) {
      ExpectCodes(grid);
      grid->scrollTo(grid->model()->index(0, 4));
      Settle(20);
      SaveScreen(QStringLiteral("data_choice_english"));
    });
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheDeutsch")});
  });
}

} // namespace journeys_journey28_sheet_formats_cases
