// Journey 31, label edition on a German system: a text file of five orders
// attached through the Database menu and filtered in the filter dialog by a
// date typed as "2024-04-03" (Datum genau am) and an amount typed as
// "1.000" (a thousand grouped the German way: refused with "Bitte geben Sie
// eine Zahl ein", retyped as 1000): one record; the document saved and
// closed. Then an American locale and English chosen, the document opened
// again from the recent files: the same record is attached (not that of 4
// March), and "Filter data" shows the date as an American writes it,
// "4/3/2024". There "1,000" typed is refused the same way, and with it still
// in its cell Cancel closes the dialog without another word.
#include "Journey.h"

#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"
#include "printing/ui/Filtergrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace journeys_journey31_filter_dates_cases {

using namespace journey;

namespace {

// Name, order date, amount: 3 April and 4 March both there.
const char* const Orders[][3] = {
  {"Abel", "2024-04-03", "1000"}, {"Becker", "2024-03-04", "1000"}, {"Meier", "2024-05-03", "1"},
  {"Zorn", "2024-03-05", "250"},  {"Oehler", "2024-04-02", "5"},
};

// The value cell (Row, 2) opened again with a refused Text after its
// message.
QLineEdit* OpenAgainWith(TFiltergrid* Grid, int Row, const QString& Text)
{
  const QModelIndex index = Grid->model()->index(Row, 2);
  QLineEdit* editor = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    editor = qobject_cast<QLineEdit*>(Grid->indexWidget(index));
    return editor && editor->isVisible() && editor->text() == Text;
  }))
    << "the refused value is not in its cell again";
  return editor;
}

} // namespace

TEST(Journey31FilterDates, ADateTypedInIsoChoosesTheSameDayOnAnAmericanSystem)
{
  const QString csv = QDir(HomeFolder()).filePath(QStringLiteral("auftraege.csv"));
  const QString doc = QDir(HomeFolder()).filePath(QStringLiteral("auftraege.lzq"));
  {
    QByteArray data = "Name;Datum;Betrag\r\n";
    for (const auto& o : Orders)
      data += QByteArray(o[0]) + ';' + o[1] + ';' + o[2] + "\r\n";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    AttachTextFile(csv, 5, [](QTableView* grid) {
      QWidget* choice = grid->window();
      WithModal(
        [&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
        [](QWidget* dlg) {
          ExpectOnScreen(dlg, QStringLiteral("filter dialog"));
          auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
          ASSERT_NE(filter, nullptr);
          ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 0, 0)), QStringLiteral("Datum"));
          ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 0, 1)), QStringLiteral("genau am"));
          auto* value = qobject_cast<QLineEdit*>(OpenFilterCell(filter, 0, 2));
          ASSERT_NE(value, nullptr);
          Type(QStringLiteral("2024-04-03"));
          EXPECT_EQ(value->text(), QStringLiteral("2024-04-03"));
          // A thousand grouped the German way is no number here.
          ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 1, 0)), QStringLiteral("Betrag"));
          ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(filter, 1, 1)), QStringLiteral("gleich"));
          auto* amount = qobject_cast<QLineEdit*>(OpenFilterCell(filter, 1, 2));
          ASSERT_NE(amount, nullptr);
          Type(QStringLiteral("1.000"));
          EXPECT_EQ(amount->text(), QStringLiteral("1.000"));
          WithMessage([] { Key(Qt::Key_Return); },
                      [](const QString& Text) {
                        EXPECT_EQ(Text, QStringLiteral("Bitte geben Sie eine Zahl ein"));
                        SaveScreen(QStringLiteral("filter_grouped_de"));
                      });
          amount = OpenAgainWith(filter, 1, QStringLiteral("1.000"));
          ASSERT_NE(amount, nullptr);
          Retype(amount, QStringLiteral("1000"));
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
                    EXPECT_EQ(filter->item(1, 2)->text(), QStringLiteral("1000"));
                    // A thousand grouped the American way is no number either.
                    auto* grid = qobject_cast<TFiltergrid*>(filter);
                    ASSERT_NE(grid, nullptr);
                    Retype(OpenFilterCell(grid, 1, 2), QStringLiteral("1,000"));
                    WithMessage(
                      [] { Key(Qt::Key_Return); },
                      [](const QString& Text) { EXPECT_EQ(Text, QStringLiteral("Please enter a number")); });
                    ASSERT_NE(OpenAgainWith(grid, 1, QStringLiteral("1,000")), nullptr);
                    SaveScreen(QStringLiteral("filter_grouped_en"));
                    // Cancel with the refused value in its cell: no message
                    // (one would be closed here, and the case fail).
                    QTimer guard;
                    QObject::connect(&guard, &QTimer::timeout, [] {
                      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        ADD_FAILURE() << "Cancel said: " << box->text().toStdString();
                        box->reject();
                      }
                    });
                    guard.start(100);
                    ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
                    EXPECT_TRUE(WaitFor([&] { return !dlg->isVisible(); }))
                      << "Cancel did not close the filter";
                  });
        ClickButton(choice, QStringLiteral("BtnAbbrechen"));
      }});
    Settle();
  });

  // The document names the day in a form every system reads alike.
  EXPECT_TRUE(FileBytes(doc).contains("Datum|genau am|2024-04-03|")) << "the date not stored as its day";
}

} // namespace journeys_journey31_filter_dates_cases
