// Journey 28, label edition on a German system: a public workbook whose UPC
// and ZIP columns are formatted with literal dashes (poi_46250.xls) is
// attached through the Database menu; the data choice shows the codes as
// the spreadsheet does ("0-42272-00558-1", "42272-00558"), not as plain
// numbers without their leading zero. After the Language menu switched to
// English the workbook is attached again and shows them alike. Times with
// milliseconds show the second the sheet shows (15:58:30, not 15:58:29), a
// blank zero under a date format shows blank, fractions as Excel shows
// them ("-1  1/33", "-0    "), in German and in English.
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

// Database > open, "MS Excel file", the workbook; its sheet Table of
// Records records in the data choice, whose grid Look looks at.
void AttachWorkbook(const QString& File, const QString& Table, int Records,
                    const std::function<void(QTableView*)>& Look)
{
  InTurn(
    [] {
      ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
    },
    {FileSourceStep(QStringLiteral("BtnMSExcel"), File),
     [&](QWidget* choice) {
       ExpectOnScreen(choice, QStringLiteral("data choice"));
       auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
       ASSERT_NE(grid, nullptr);
       // The sheets in the list's order; the first is shown, the one with
       // the codes is clicked.
       auto* tables = Find<QListWidget>(choice, QStringLiteral("liTabellen"));
       ASSERT_NE(tables, nullptr);
       const QList<QListWidgetItem*> items = tables->findItems(Table, Qt::MatchExactly);
       ASSERT_EQ(items.size(), 1);
       XClick(tables->viewport(), tables->visualItemRect(items[0]).center());
       ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == Records; }))
         << "the grid shows the " << Records << " records";
       Look(grid);
       XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
       EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
     },
     CloseFieldsNote});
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

// The times' and the fractions' workbooks attached one after the other,
// their grids looked at and saved as Language.
void ExpectTimesAndFractions(const QString& Times, const QString& Fractions, const QString& Language)
{
  // Y9 of the sheet: record 7 of its 25th field; record 4 the zeros.
  AttachWorkbook(Times, QStringLiteral("Stimmen$"), 495, [&](QTableView* grid) {
    const QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->index(7, 24).data().toString(), QStringLiteral("15:58:30"));
    EXPECT_EQ(model->index(4, 22).data().toString().trimmed(), QString());
    grid->scrollTo(model->index(7, 24));
    Settle(20);
    SaveScreen(QStringLiteral("times_") + Language);
  });
  ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankSchliessen")});
  // The fractions' columns "1Digit" to "100th" from the fourth field on.
  AttachWorkbook(Fractions, QStringLiteral("Sheet1$"), 354, [&](QTableView* grid) {
    const QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("1Digit"));
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("2Digit"));
    QStringList oneDigit, twoDigits;
    for (int r = 0; r < model->rowCount(); ++r) {
      oneDigit << model->index(r, 3).data().toString();
      twoDigits << model->index(r, 4).data().toString();
    }
    EXPECT_TRUE(twoDigits.contains(QStringLiteral("-1  1/33"))) << "-1.03 in \"# ?\?/?\?\"";
    EXPECT_FALSE(twoDigits.contains(QStringLiteral("-1  2/67")));
    EXPECT_TRUE(oneDigit.contains(QStringLiteral("-0    "))) << "-0.04 in \"# ?/?\"";
    EXPECT_FALSE(oneDigit.contains(QStringLiteral("-    "))) << "a bare minus";
    grid->scrollTo(model->index(0, 3));
    Settle(20);
    SaveScreen(QStringLiteral("fractions_") + Language);
  });
  ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankSchliessen")});
}

} // namespace

TEST(Journey28SheetFormats, CodesTimesAndFractionsShowAsTheSpreadsheetShowsThem)
{
  const QDir home(HomeFolder());
  const QString file = home.filePath(QStringLiteral("poi_46250.xls"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("sheetformats/poi_46250.xls")), file));
  const QString times = home.filePath(QStringLiteral("poi_bp10_times.xls"));
  const QString fractions = home.filePath(QStringLiteral("poi_54686_fraction_formats.xls"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("sheetformats/poi_bp10_times.xls")), times));
  ASSERT_TRUE(
    QFile::copy(DataFile(QStringLiteral("sheetformats/poi_54686_fraction_formats.xls")), fractions));

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    AttachWorkbook(file, QStringLiteral("Item Info$"), 175, [](QTableView* grid) {
      ExpectCodes(grid);
      grid->scrollTo(grid->model()->index(0, 4));
      Settle(20);
      SaveScreen(QStringLiteral("data_choice_german"));
    });
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);

    ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankSchliessen")});
    ExpectTimesAndFractions(times, fractions, QStringLiteral("german"));
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheEnglisch")});
    AttachWorkbook(file, QStringLiteral("Item Info$"), 175, [](QTableView* grid) {
      ExpectCodes(grid);
      grid->scrollTo(grid->model()->index(0, 4));
      Settle(20);
      SaveScreen(QStringLiteral("data_choice_english"));
    });
    ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankSchliessen")});
    ExpectTimesAndFractions(times, fractions, QStringLiteral("english"));
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheDeutsch")});
  });
}

} // namespace journeys_journey28_sheet_formats_cases
