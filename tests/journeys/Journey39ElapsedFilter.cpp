// Journey 39, label edition on a German system: a workbook of orders whose
// durations are formatted "[h]:mm" (1.5 days show 36:00, a negative one
// "########") is attached through the Database menu. In the filter dialog
// "Dauer gleich 36:00" is typed as the column shows it and keeps that
// order; a number of 309 digits past the largest double is refused in its
// cell with the reason, also when OK is clicked with it still there, which
// keeps the dialog open; 48 (hours) keeps the order of 48:00. After the
// Language menu chose English, "Filter data" shows the value, a minute of
// 75 is refused with the English reason, and 12:00 keeps the order of half
// a day.
#include "Journey.h"

#include "../printing/XlsBookWriter.h"

#include "core/Localizer.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace journeys_journey39_elapsed_filter_cases {

using namespace journey;

namespace {

// Orders 1 to 4 of 36, 48 and 12 hours and of a negative duration.
QByteArray DurationBook()
{
  using namespace xlsbook;
  Book B;
  B.Formats = {{164, QStringLiteral("[h]:mm")}};
  B.XfFormats = {0, 164};
  QByteArray c = Label(0, 0, 0, QStringLiteral("Auftrag")) + Label(0, 1, 0, QStringLiteral("Dauer"));
  const double Days[] = {1.5, 2, 0.5, -0.25};
  for (int r = 0; r < 4; ++r)
    c += Number(r + 1, 0, 0, r + 1) + Number(r + 1, 1, 1, Days[r]);
  B.Sheets << Sheet{QStringLiteral("Auftraege"), c};
  return B.File();
}

// The value cell of the first row open again with a refused Text.
QLineEdit* RefusedValue(TFiltergrid* Grid, const QString& Text)
{
  const QModelIndex index = Grid->model()->index(0, 2);
  QLineEdit* editor = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    editor = qobject_cast<QLineEdit*>(Grid->indexWidget(index));
    return editor && editor->isVisible() && editor->text() == Text;
  }))
    << "the refused value is not in its cell again";
  return editor;
}

// The orders (first column) the data choice's grid shows.
QStringList Orders(QTableView* Grid)
{
  QStringList Out;
  for (int r = 0; r < Grid->model()->rowCount(); ++r)
    Out << Grid->model()->index(r, 0).data().toString();
  return Out;
}

} // namespace

TEST(Journey39ElapsedFilter, DurationsAreFilteredAsTheyShowAndNumbersNoSourceHoldsAreRefused)
{
  const QString file = QDir(HomeFolder()).filePath(QStringLiteral("auftraege.xls"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(DurationBook());
  }
  const QString beyond = QStringLiteral("9") + QString(308, u'9');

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
         ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 4; }))
           << "the grid shows the 4 orders";
         const QAbstractItemModel* model = grid->model();
         EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("36:00"));
         EXPECT_EQ(model->index(3, 1).data().toString(), QStringLiteral("########"));
         WithModal(
           [&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
           [&](QWidget* dlg) {
             ExpectOnScreen(dlg, QStringLiteral("filter dialog"));
             auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
             ASSERT_NE(filter, nullptr);
             ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 0, 0)), QStringLiteral("Dauer"));
             ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 0, 1)), QStringLiteral("gleich"));
             auto* value = qobject_cast<QLineEdit*>(OpenFilterCell(filter, 0, 2));
             ASSERT_NE(value, nullptr);
             // Typed as the column shows it: the ":" is taken.
             Type(QStringLiteral("36:00"));
             EXPECT_EQ(value->text(), QStringLiteral("36:00"));
             SaveScreen(QStringLiteral("filter_elapsed_de"));
             ClickButton(dlg, QStringLiteral("BtnOK"));
           });
         EXPECT_TRUE(WaitFor([&] { return Orders(grid) == QStringList{"1"}; }))
           << "36:00 keeps " << Orders(grid).join(u',').toStdString();
         WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                   [&](QWidget* dlg) {
                     auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
                     ASSERT_NE(filter, nullptr);
                     EXPECT_EQ(filter->item(0, 2)->text(), QStringLiteral("36:00"));
                     Retype(OpenFilterCell(filter, 0, 2), beyond);
                     const QString reason = GetLangText(QStringLiteral("IDS_ZahlJenseits"));
                     WithMessage([] { Key(Qt::Key_Return); },
                                 [&](const QString& Text) {
                                   EXPECT_EQ(Text, reason);
                                   SaveScreen(QStringLiteral("filter_beyond_de"));
                                 });
                     ASSERT_NE(RefusedValue(filter, beyond), nullptr);
                     // OK with it still in its cell: the reason again, and
                     // the dialog stays open.
                     WithMessage([&] { ClickButton(dlg, QStringLiteral("BtnOK")); },
                                 [&](const QString& Text) { EXPECT_EQ(Text, reason); });
                     QLineEdit* again = RefusedValue(filter, beyond);
                     ASSERT_NE(again, nullptr);
                     EXPECT_TRUE(dlg->isVisible()) << "OK closed the dialog without the value";
                     Retype(again, QStringLiteral("48"));
                     ClickButton(dlg, QStringLiteral("BtnOK"));
                   });
         EXPECT_TRUE(WaitFor([&] { return Orders(grid) == QStringList{"2"}; }))
           << "48 keeps " << Orders(grid).join(u',').toStdString();
         XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
         EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
       },
       CloseFieldsNote});
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 1);

    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheEnglisch")});
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenFiltern")});
      },
      {[](QWidget* choice) {
        ExpectOnScreen(choice, QStringLiteral("data choice in English"));
        auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
        ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 1; }));
        WithModal(
          [&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
          [](QWidget* dlg) {
            ExpectOnScreen(dlg, QStringLiteral("filter dialog in English"));
            auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
            ASSERT_NE(filter, nullptr);
            EXPECT_EQ(filter->item(0, 1)->text(), QStringLiteral("equal"));
            EXPECT_EQ(filter->item(0, 2)->text(), QStringLiteral("48"));
            Retype(OpenFilterCell(filter, 0, 2), QStringLiteral("36:75"));
            WithMessage(
              [] { Key(Qt::Key_Return); },
              [](const QString& Text) {
                EXPECT_EQ(
                  Text, QStringLiteral("Please enter a duration as the column shows it (for example 36:00)"));
                SaveScreen(QStringLiteral("filter_elapsed_en"));
              });
            QLineEdit* again = RefusedValue(filter, QStringLiteral("36:75"));
            ASSERT_NE(again, nullptr);
            Retype(again, QStringLiteral("12:00"));
            ClickButton(dlg, QStringLiteral("BtnOK"));
          });
        EXPECT_TRUE(WaitFor([&] { return Orders(grid) == QStringList{"3"}; }))
          << "12:00 keeps " << Orders(grid).join(u',').toStdString();
        XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
        EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
      }});
    Settle();
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    EXPECT_EQ(c->Connector()->DataSet()->RecordCount(), 1);
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheDeutsch")});
  });
}

} // namespace journeys_journey39_elapsed_filter_cases
