// Journey 40, label edition on a German system: a text file whose
// schema.ini types "menge" as numbers and "datum" as texts is attached
// through the Database menu and filtered with "menge größer 8" (numbers),
// "datum gleich 2024-04-03" (texts) and "preis enthält 2,6" (the texts the
// labels show of prices); a rich text takes the name; the document saved
// and closed. schema.ini then types "menge" as texts and "datum" as days:
// the document opened again from the recent files attaches the same two
// records without a word, "Daten filtern" shows the three conditions (in
// German, then in English after the Language menu) with "ungefähr" still
// offered for "menge" and "gleich" for "datum", and the serial print to a
// PDF file carries the two names and no other (pdftotext). A second run of
// the program on an English system (LANG=en_US) opens the document from its
// command line: the price's condition shows "2.6", and the print carries
// the same two names.
#include "Journey.h"

#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"
#include "printing/ui/Filtergrid.h"

#include "core/Localizer.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

namespace journeys_journey40_filter_kinds_after_retype_cases {

using namespace journey;

namespace {

const char* const WerteKept[] = {"Abel", "Cordes"};
const char* const WerteLeft[] = {"Becker", "Dietz", "Ebert", "Fuchs"};

QString WerteFile() { return QDir(HomeFolder()).filePath(QStringLiteral("werte.csv")); }
QString WerteDocument() { return QDir(HomeFolder()).filePath(QStringLiteral("werte.lzq")); }

// The file with decimal commas, and its schema.ini: "menge" of numbers and
// "datum" of texts, or "menge" of texts and "datum" of days.
void WriteWerte(bool Retyped)
{
  QFile csv(WerteFile());
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write("id;name;menge;datum;preis\r\n"
            "1;Abel;42;2024-04-03;2,68\r\n"
            "2;Becker;7;2024-03-04;12,5\r\n"
            "3;Cordes;100;2024-04-03;2,6\r\n"
            "4;Dietz;8,5;2023-12-31;26\r\n"
            "5;Ebert;50;2024-04-03;7,5\r\n"
            "6;Fuchs;3;2024-04-03;2,65\r\n");
  QFile ini(QDir(HomeFolder()).filePath(QStringLiteral("schema.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(
    QByteArray("[werte.csv]\r\nColNameHeader=true\r\nCharacterSet=ANSI\r\nDecimalSymbol=,\r\n"
               "Format=Delimited(;)\r\nTextdelimiter=\r\nCol1=id Integer\r\nCol2=name Text\r\n") +
    (Retyped ? "Col3=menge Text\r\nCol4=datum Date\r\n" : "Col3=menge Double\r\nCol4=datum Text\r\n") +
    "Col5=preis Double\r\n");
}

// "Daten filtern": the data choice shows the two records, its filter
// dialog the three conditions in the words of the language chosen and the
// price with the system's decimal sign; "menge" still offers "ungefähr" of
// its numbers, "datum" "gleich" of its texts.
void ExpectWerteConditions(TMaster* M, const QStringList& Words, const QString& Price, const QString& Name)
{
  ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == M->winId(); }));
  InTurn(
    [] {
      ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenFiltern")});
    },
    {[&](QWidget* choice) {
      ExpectOnScreen(choice, QStringLiteral("data choice"));
      auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
      ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 2; }))
        << "the data choice shows " << grid->model()->rowCount() << " records";
      WithModal(
        [&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
        [&](QWidget* dlg) {
          ExpectOnScreen(dlg, QStringLiteral("filter dialog"));
          auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
          ASSERT_NE(filter, nullptr);
          EXPECT_TRUE(Find<QRadioButton>(dlg, QStringLiteral("rbAlleKriterien"))->isChecked());
          const QStringList Values{QStringLiteral("8"), QStringLiteral("2024-04-03"), Price};
          const QStringList Fields{QStringLiteral("menge"), QStringLiteral("datum"), QStringLiteral("preis")};
          for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(filter->item(r, 0)->text(), Fields[r]);
            EXPECT_EQ(filter->item(r, 1)->text(), Words[r]);
            EXPECT_EQ(filter->item(r, 2)->text(), Values[r]);
          }
          auto* menge = qobject_cast<QComboBox*>(OpenFilterCell(filter, 0, 1));
          ASSERT_NE(menge, nullptr);
          EXPECT_GE(menge->findText(Words[3]), 0) << "no " << Words[3].toStdString();
          auto* datum = qobject_cast<QComboBox*>(OpenFilterCell(filter, 1, 1));
          ASSERT_NE(datum, nullptr);
          EXPECT_GE(datum->findText(Words[1]), 0) << "no " << Words[1].toStdString();
          SaveScreen(QStringLiteral("filter_") + Name);
          ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
        });
      ClickButton(choice, QStringLiteral("BtnAbbrechen"));
    }});
  Settle();
}

void ExpectWertePrinted(const QString& Pdf)
{
  const QString text = PdfText(Pdf);
  for (const char* name : WerteKept)
    EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << " not in:\n" << text.toStdString();
  for (const char* name : WerteLeft)
    EXPECT_FALSE(text.contains(QString::fromUtf8(name))) << name << " printed:\n" << text.toStdString();
}

} // namespace

TEST(Journey40FilterKindsAfterRetype, AStoredFilterChoosesWhatItsLabelsShowAfterSchemaIniRetypedItsColumns)
{
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("werte.pdf"));
  WriteWerte(false);

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    AttachTextFile(WerteFile(), 6, [](QTableView* grid) {
      QWidget* choice = grid->window();
      WithModal(
        [&] { ClickButton(choice, QStringLiteral("BtnFilter")); },
        [](QWidget* dlg) {
          auto* filter = Find<TFiltergrid>(dlg, QStringLiteral("FGrid"));
          ASSERT_NE(filter, nullptr);
          FilterRow(filter, 0, QStringLiteral("menge"), QStringLiteral("größer"), QStringLiteral("8"));
          FilterRow(filter, 1, QStringLiteral("datum"), QStringLiteral("gleich"),
                    QStringLiteral("2024-04-03"));
          FilterRow(filter, 2, QStringLiteral("preis"), QStringLiteral("enthält"), QStringLiteral("2,6"));
          OpenFilterCell(filter, 3, 0);
          ClickButton(dlg, QStringLiteral("BtnOK"));
        });
      EXPECT_TRUE(WaitFor([&] { return grid->model()->rowCount() == 2; }))
        << "the filter keeps " << grid->model()->rowCount() << " records";
    });
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 2);

    QWidget* area = c->MMWin->viewport();
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 2, 2), At(c, 68, 17)); },
              [](QWidget* dlg) {
                InsertField(dlg, QStringLiteral("name"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) { EnterFileName(dlg, WerteDocument()); });
    ASSERT_TRUE(QFile::exists(WerteDocument()));
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    Settle();
    ASSERT_EQ(m->ChildCount(), 0);

    // schema.ini types the numbers as texts and the texts as days: the
    // document opens with the same records, without a word.
    WriteWerte(true);
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuLD1")});
    Settle();
    TChild* back = ActiveDocument();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->Connector(), nullptr);
    ASSERT_NE(back->Connector()->DataSet(), nullptr) << "no records attached";
    const TDataSet& set = *back->Connector()->DataSet();
    EXPECT_EQ(set.Fields[2].DataType, TFieldType::String);
    EXPECT_EQ(set.Fields[3].DataType, TFieldType::Date);
    EXPECT_EQ(set.RecordCount(), 2);

    ExpectWerteConditions(m,
                          {QStringLiteral("größer"), QStringLiteral("gleich"), QStringLiteral("enthält"),
                           QStringLiteral("ungefähr")},
                          QStringLiteral("2,6"), QStringLiteral("de"));
    PrintSerialToPdf(m, pdf);

    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheEnglisch")});
    ASSERT_EQ(Localizer().LanguageIndex(), 1);
    ExpectWerteConditions(m,
                          {QStringLiteral("greater than"), QStringLiteral("equal"),
                           QStringLiteral("includes"), QStringLiteral("approximately")},
                          QStringLiteral("2,6"), QStringLiteral("en"));
  });
  ExpectWertePrinted(pdf);

  // The second run is a program of its own, on an English system (this
  // test program again, on the same display and with the same home).
  QProcess second;
  second.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
  second.setProcessEnvironment(env);
  second.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=Journey40FilterKindsAfterRetype.DISABLED_OnAnEnglishSystem")});
  ASSERT_TRUE(second.waitForStarted());
  ASSERT_TRUE(second.waitForFinished(120000));
  const QString log = QString::fromLocal8Bit(second.readAll());
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << log.toStdString();
}

// Run by the test above: the document saved on a German system, opened on
// an English one, prints the same labels; its price compares "2.6" as the
// labels there show the prices.
TEST(Journey40FilterKindsAfterRetype, DISABLED_OnAnEnglishSystem)
{
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("werte-en.pdf"));
  RunEdition(Edition::Label, {WerteDocument()}, [&] {
    WaitFor([] { return MainWindow() && MainWindow()->ActiveChild(); }, 15000);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr) << "no records attached";
    EXPECT_EQ(c->Connector()->DataSet()->RecordCount(), 2);
    TMaster* m = MainWindow();
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    Click(c->MMWin->viewport(), QPoint(3, 3));
    const bool english = Localizer().LanguageIndex() == 1;
    ExpectWerteConditions(m,
                          english ? QStringList{QStringLiteral("greater than"), QStringLiteral("equal"),
                                                QStringLiteral("includes"), QStringLiteral("approximately")}
                                  : QStringList{QStringLiteral("größer"), QStringLiteral("gleich"),
                                                QStringLiteral("enthält"), QStringLiteral("ungefähr")},
                          QStringLiteral("2.6"), QStringLiteral("en_system"));
    PrintSerialToPdf(m, pdf);
  });
  ExpectWertePrinted(pdf);
}

} // namespace journeys_journey40_filter_kinds_after_retype_cases
