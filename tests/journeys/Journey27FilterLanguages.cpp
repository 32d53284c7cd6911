// Journey 27, label edition on a Russian system (code page 1251): the
// Language menu switched to Russian, a text file of seven Russian addresses
// attached through the Database menu and filtered in the filter dialog
// ("любые критерии": Город равно ёлкино, Город равно МОСКВА, five records);
// a rich text takes the name and the town; the document saved. Then File >
// Close, Language > German, the document opened again from the recent files:
// the same five records are attached, "Daten filtern" shows the conditions
// in German ("gleich"), and the serial print to a PDF file carries those
// five names and no other (pdftotext).
#include "Journey.h"

#include "core/CodePage.h"
#include "core/Localizer.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

namespace journeys_journey27_filter_languages_cases {

using namespace journey;

namespace {

// Name, town.
const char* const Addresses[][2] = {
  {"Иванов", "Москва"},   {"Петров", "ёлкино"}, {"Сидоров", "Ёлкино"}, {"Смирнов", "Тверь"},
  {"Кузнецов", "МОСКВА"}, {"Попов", "Казань"},  {"Волков", "москва"},
};
const char* const Kept[] = {"Иванов", "Петров", "Сидоров", "Кузнецов", "Волков"};
const char* const Left[] = {"Смирнов", "Попов"};

} // namespace

TEST(Journey27FilterLanguages, AFilterSavedInRussianChoosesTheSameRecordsInGerman)
{
  const QString csv = QDir(HomeFolder()).filePath(QStringLiteral("adresa.csv"));
  const QString doc = QDir(HomeFolder()).filePath(QStringLiteral("otbor.lzq"));
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("otbor.pdf"));
  {
    QByteArray data = "\xEF\xBB\xBFName;Stadt\r\n";
    for (const auto& a : Addresses)
      data += QByteArray(a[0]) + ';' + a[1] + "\r\n";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  // A Russian system: documents keep their letters in its code page.
  qputenv("LC_CTYPE", "ru_RU.UTF-8");

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    ASSERT_EQ(DocumentCodePage(), 1251);
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheRussisch")});
    ASSERT_EQ(Localizer().LanguageIndex(), 15);
    WaitForDatabaseMenu(m);

    // The file attached; before OK its records are filtered: any of two
    // conditions, one town in two letter cases.
    AttachTextFile(csv, 7, [](QTableView* grid) {
      QWidget* choice = grid->window();
      WithModal(
        [&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
        [](QWidget* dlg) {
          ExpectOnScreen(dlg, QStringLiteral("filter dialog"));
          ClickButton(dlg, QStringLiteral("rbBeliebigeKriterien"));
          auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
          ASSERT_NE(filter, nullptr);
          FilterRow(filter, 0, QStringLiteral("Stadt"), QStringLiteral("равно"), QStringLiteral("ёлкино"));
          FilterRow(filter, 1, QStringLiteral("Stadt"), QStringLiteral("равно"), QStringLiteral("МОСКВА"));
          OpenFilterCell(filter, 2, 0);
          ExpectOnScreen(dlg, QStringLiteral("filter dialog with two conditions"));
          SaveScreen(QStringLiteral("filter_ru"));
          ClickButton(dlg, QStringLiteral("BtnOK"));
        });
      EXPECT_TRUE(WaitFor([&] { return grid->model()->rowCount() == 5; }))
        << "the filter keeps " << grid->model()->rowCount() << " records";
    });
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 5);

    // Name and town, one a line.
    QWidget* area = c->MMWin->viewport();
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 2, 2), At(c, 68, 17)); },
              [](QWidget* dlg) {
                InsertField(dlg, QStringLiteral("Name"));
                Key(Qt::Key_Return);
                InsertField(dlg, QStringLiteral("Stadt"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);

    // Saved in Russian, closed; German chosen; opened again.
    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                EnterFileName(dlg, doc);
              });
    ASSERT_TRUE(QFile::exists(doc));
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    Settle();
    ASSERT_EQ(m->ChildCount(), 0);
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheDeutsch")});
    ASSERT_EQ(Localizer().LanguageIndex(), 0);
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuLD1")});
    Settle();
    TChild* back = ActiveDocument();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->Connector(), nullptr);
    ASSERT_NE(back->Connector()->DataSet(), nullptr) << "no records attached";
    EXPECT_EQ(back->Connector()->DataSet()->RecordCount(), 5);

    // "Daten filtern": the two conditions, in German.
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenFiltern")});
      },
      {[](QWidget* choice) {
        ExpectOnScreen(choice, QStringLiteral("data choice"));
        auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
        ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 5; }))
          << "the data choice shows " << grid->model()->rowCount() << " records";
        WithModal([&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
                  [](QWidget* dlg) {
                    ExpectOnScreen(dlg, QStringLiteral("filter dialog in German"));
                    SaveScreen(QStringLiteral("filter_de"));
                    auto* filter = Find<QTableWidget>(dlg, QStringLiteral("FGrid"));
                    ASSERT_NE(filter, nullptr);
                    EXPECT_TRUE(Find<QRadioButton>(dlg, QStringLiteral("rbBeliebigeKriterien"))->isChecked());
                    for (int r = 0; r < 2; ++r) {
                      EXPECT_EQ(filter->item(r, 0)->text(), QStringLiteral("Stadt"));
                      EXPECT_EQ(filter->item(r, 1)->text(), QStringLiteral("gleich"));
                    }
                    EXPECT_EQ(filter->item(0, 2)->text(), QStringLiteral("ёлкино"));
                    EXPECT_EQ(filter->item(1, 2)->text(), QStringLiteral("МОСКВА"));
                    ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
                  });
        ClickButton(choice, QStringLiteral("BtnAbbrechen"));
      }});
    Settle();

    // Printed in German to a PDF file.
    PrintSerialToPdf(m, pdf);
  });

  // The saved document holds the Russian word, in the system's code page.
  QFile saved(doc);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("Stadt|\xF0\xE0\xE2\xED\xEE|")) << "not saved in Russian";
  const QString text = PdfText(pdf);
  for (const char* name : Kept)
    EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << " not in:\n" << text.toStdString();
  for (const char* name : Left)
    EXPECT_FALSE(text.contains(QString::fromUtf8(name))) << name << " printed:\n" << text.toStdString();
}

} // namespace journeys_journey27_filter_languages_cases
