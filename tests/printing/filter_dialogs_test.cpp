// The filter and column-format dialogs, worked as a user works them: clicks
// into the grid, keys typed into its cells, buttons pressed.

#include "DialogDriver.h"
#include "core/LocalizerEnv.h"

#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/kEnterAsTab.h"
#include "printing/FilterFelder.h"
#include "printing/ui/CatchFilterDlg.h"
#include "printing/ui/ColFormatDlg.h"
#include "printing/ui/Filtergrid.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace printing_filter_dialogs_test_cases {

namespace {

const QLocale German(QLocale::German, QLocale::Germany);

class FilterDialogsTest : public ::testing::Test
{
protected:
  FilterDialogsTest() { QLocale::setDefault(German); }
  ~FilterDialogsTest() override { QLocale::setDefault(Saved); }

  static QList<TDataField> Fields()
  {
    return {{"Name", TFieldType::String, 0},
            {"Betrag", TFieldType::Float, 0},
            {"Datum", TFieldType::Date, 0},
            {"Bild", TFieldType::Other, 0}};
  }

  // Clicks a cell of the grid; returns the editor that opened.
  template <class E>
  static E* ClickCell(TFiltergrid& G, int Row, int Column)
  {
    const QRect R = G.visualRect(G.model()->index(Row, Column));
    QTest::mouseClick(G.viewport(), Qt::LeftButton, Qt::NoModifier, R.center());
    QApplication::processEvents();
    auto* Ed = qobject_cast<E*>(QApplication::focusWidget());
    if (!Ed) {
      // A click on the current cell opens its editor at once; on another one
      // the second click does.
      QTest::mouseClick(G.viewport(), Qt::LeftButton, Qt::NoModifier, R.center());
      QApplication::processEvents();
      Ed = qobject_cast<E*>(QApplication::focusWidget());
    }
    return Ed;
  }

  // Chooses an entry of a drop-down cell by typing its first letters.
  static void Choose(TFiltergrid& G, int Row, int Column, const QString& Text)
  {
    QComboBox* C = ClickCell<QComboBox>(G, Row, Column);
    ASSERT_NE(C, nullptr) << "no list in cell " << Row << "," << Column;
    const int i = C->findText(Text);
    ASSERT_GE(i, 0) << Text.toStdString();
    C->setCurrentIndex(i);
    emit C->activated(i);
    QApplication::processEvents();
  }

  QLocale Saved;
  TLocalizerEnv Env;
};

TEST_F(FilterDialogsTest, DateCellsTakeTodayAndMoveByADay)
{
  TCatchFilterDlg D;
  FillFilterFelder(D.FGrid->Felder(), Fields());
  ShowActive(D);
  Choose(*D.FGrid, 0, 0, "Datum");
  Choose(*D.FGrid, 0, 1, "genau am");
  QLineEdit* E = ClickCell<QLineEdit>(*D.FGrid, 0, 2);
  ASSERT_NE(E, nullptr);
  QTest::keyClick(E, Qt::Key_H);
  EXPECT_EQ(E->text(), "15.03.2024"); // the fake clock's day
  QTest::keyClicks(E, "+");
  EXPECT_EQ(E->text(), "16.03.2024");
  QTest::keyClicks(E, "--");
  EXPECT_EQ(E->text(), "14.03.2024");
  QTest::keyClicks(E, "x");
  EXPECT_EQ(E->text(), "14.03.2024");
  EXPECT_EQ(Env.Fakes.Messages->Beeps, 1);
  // Enter moves on like Tab and takes the value.
  QTest::keyClick(E, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(D.FGrid->isAncestorOf(QApplication::focusWidget()));
  EXPECT_TRUE(D.isVisible());
  EXPECT_EQ(D.FGrid->Rows.Value(0), "14.03.2024");
  EXPECT_EQ(D.GetWhere(), "[Datum] = #3/14/2024#");
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  D.FGrid->grab().save(PictureFile("filter_grid_date"));
}

// A date typed as the locale writes it, with its signs and blanks
// (Hungarian "2024. 04. 03."), or as ISO on every locale: "-" is typed
// until the date is whole, and steps back a day after that.
TEST_F(FilterDialogsTest, DateCellsTakeTheLocalesFormAndIso)
{
  const struct
  {
    const char* Locale;
    const char* Typed;
    const char* Shown;
  } Cases[] = {
    {"de_DE", "2024-04-03", "2024-04-03"},     {"en_US", "2024-04-03", "2024-04-03"},
    {"hu_HU", "2024.04.03.", "2024.04.03."},   {"hu_HU", "2024. 04. 03.", "2024. 04. 03."},
    {"nl_NL", "03-04-2024", "03-04-2024"},     {"de_DE", "03.04.2024-", "02.04.2024"},
    {"hu_HU", "2024-04-03-", "2024. 04. 02."},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(std::string(K.Locale) + " " + K.Typed);
    QLocale::setDefault(QLocale(QString::fromLatin1(K.Locale)));
    TCatchFilterDlg D;
    FillFilterFelder(D.FGrid->Felder(), Fields());
    ShowActive(D);
    Choose(*D.FGrid, 0, 0, "Datum");
    Choose(*D.FGrid, 0, 1, "genau am");
    QLineEdit* E = ClickCell<QLineEdit>(*D.FGrid, 0, 2);
    ASSERT_NE(E, nullptr);
    QTest::keyClicks(E, QString::fromUtf8(K.Typed));
    EXPECT_EQ(E->text(), QString::fromUtf8(K.Shown));
    QTest::keyClick(E, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(D.FGrid->Rows.Value(0), QString::fromUtf8(K.Shown));
    const bool Back = QByteArray(K.Typed).endsWith('-');
    EXPECT_EQ(D.GetWhere(), Back ? "[Datum] = #4/2/2024#" : "[Datum] = #4/3/2024#");
    EXPECT_TRUE(
      D.GetCriteriaText().contains(Back ? "Datum|genau am|2024-04-02|" : "Datum|genau am|2024-04-03|"))
      << D.GetCriteriaText().toStdString();
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join("\n").toStdString();
    EXPECT_EQ(Env.Fakes.Messages->Beeps, 0);
  }
}

TEST_F(FilterDialogsTest, LeavingABadNumberIsRefusedWithAMessage)
{
  TCatchFilterDlg D;
  FillFilterFelder(D.FGrid->Felder(), Fields());
  ShowActive(D);
  Choose(*D.FGrid, 1, 0, "Betrag");
  Choose(*D.FGrid, 1, 1, "ungefähr");
  QLineEdit* E = ClickCell<QLineEdit>(*D.FGrid, 1, 2);
  ASSERT_NE(E, nullptr);
  // A letter is said to be no number as it is typed.
  QTest::keyClicks(E, "1a");
  EXPECT_EQ(E->text(), "1");
  EXPECT_EQ(Env.Fakes.Messages->Beeps, 0);
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{"Bitte geben Sie eine Zahl ein"});
  Env.Fakes.Messages->Clear();
  QTest::keyClicks(E, ",2,3");
  EXPECT_EQ(E->text(), "1,2,3");
  QTest::keyClick(E, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, "Bitte geben Sie eine Zahl ein");
  EXPECT_EQ(D.FGrid->Rows.Value(1), "");
  // The cell is edited again with the refused text.
  auto* Again = qobject_cast<QLineEdit*>(D.FGrid->indexWidget(D.FGrid->model()->index(1, 2)));
  ASSERT_NE(Again, nullptr);
  EXPECT_EQ(Again->text(), "1,2,3");
  Again->setText("100");
  QTest::keyClick(Again, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(D.GetWhere(), "([Betrag]>=90 and [Betrag]<=110)");
}

// A number cell takes a point and a comma alike as its decimal sign, shown
// as the locale's once the cell is left: "30.5" typed in German filtered for
// 305. Digits of another script and a thousand grouped the user's way are
// told to be no number, where they were dropped (the filter kept every
// record) or read as 1 ("1,000" typed in English became "1.000").
TEST_F(FilterDialogsTest, NumberCellsTakeEitherDecimalSignAndSayWhatIsNoNumber)
{
  const QLocale English(QLocale::English, QLocale::UnitedStates);
  const QLocale Greek(QLocale::Greek, QLocale::Greece);
  const QLocale Polish(QLocale::Polish, QLocale::Poland);
  const QLocale French(QLocale::French, QLocale::France);
  const struct
  {
    const QLocale Locale;
    QString Typed;
    const char* Shown; // the cell's text as typed
    const char* Value; // the row's value once the cell is left, "" refused
    const char* Where; // "" none
    int Messages;      // "Bitte geben Sie eine Zahl ein"
  } Cases[] = {
    {German, "30.5", "30.5", "30,5", "[Betrag]=30.5", 0},
    {German, "30,5", "30,5", "30,5", "[Betrag]=30.5", 0},
    {English, "30,5", "30,5", "30.5", "[Betrag]=30.5", 0},
    {English, "30.5", "30.5", "30.5", "[Betrag]=30.5", 0},
    {French, "30.5", "30,5", "30,5", "[Betrag]=30.5", 0},
    {German, QString::fromUtf8("٣٠"), "", "", "", 2},
    // A thousand grouped the user's way, as typed, is refused as the cell
    // is left; grouped the other way it is a decimal sign.
    {German, "1.000", "1.000", "", "", 1},
    {Greek, "1.000", "1.000", "", "", 1},
    {English, "1,000", "1,000", "", "", 1},
    {German, "1,000", "1,000", "1,000", "[Betrag]=1", 0},
    {English, "1.000", "1.000", "1.000", "[Betrag]=1", 0},
    {German, "-12.500", "-12.500", "", "", 1},
    {German, "1.000,5", "1.000,5", "", "", 1},
    // The Polish group sign, a blank, is said as it is typed.
    {Polish, "1 000", "1000", "1000", "[Betrag]=1000", 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed.toStdString() + " " + C.Locale.name().toStdString());
    QLocale::setDefault(C.Locale);
    Env.Fakes.Messages->Clear();
    TCatchFilterDlg D;
    FillFilterFelder(D.FGrid->Felder(), Fields());
    ShowActive(D);
    Choose(*D.FGrid, 0, 0, "Betrag");
    Choose(*D.FGrid, 0, 1, "gleich");
    QLineEdit* E = ClickCell<QLineEdit>(*D.FGrid, 0, 2);
    ASSERT_NE(E, nullptr);
    // Each character as a keyboard of its script sends it.
    for (QChar Ch : C.Typed) {
      const int Key = Ch == u' '      ? int(Qt::Key_Space)
                      : Ch.toLatin1() ? int(QChar(Ch.toLatin1()).toUpper().unicode())
                                      : 0;
      QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, QString(Ch));
      QApplication::sendEvent(E, &Press);
    }
    EXPECT_EQ(E->text(), QString::fromUtf8(C.Shown));
    QTest::keyClick(E, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Env.Fakes.Messages->Shown.size(), C.Messages)
      << Env.Fakes.Messages->Texts().join('|').toStdString();
    for (const auto& M : Env.Fakes.Messages->Shown)
      EXPECT_EQ(M.Text, "Bitte geben Sie eine Zahl ein");
    EXPECT_EQ(D.FGrid->Rows.Value(0), QString::fromUtf8(C.Value));
    EXPECT_EQ(D.FGrid->item(0, 2)->text(), QString::fromUtf8(C.Value));
    EXPECT_EQ(D.GetWhere(), QLatin1String(C.Where));
    if (*C.Value == 0 && *C.Shown != 0) {
      // The cell is open again with what was typed, to be put right.
      auto* Again = qobject_cast<QLineEdit*>(D.FGrid->indexWidget(D.FGrid->model()->index(0, 2)));
      ASSERT_NE(Again, nullptr);
      EXPECT_EQ(Again->text(), QString::fromUtf8(C.Shown));
    }
  }
  // Pasted as it stands: the other script's digits are refused on Enter, a
  // thousand grouped the German way too.
  for (const auto& [Locale, Pasted] :
       {std::pair{German, QString::fromUtf8("٣٠")}, std::pair{German, QStringLiteral("1.000")},
        std::pair{English, QStringLiteral("1,000")}}) {
    SCOPED_TRACE(Pasted.toStdString());
    QLocale::setDefault(Locale);
    Env.Fakes.Messages->Clear();
    TCatchFilterDlg D;
    FillFilterFelder(D.FGrid->Felder(), Fields());
    ShowActive(D);
    Choose(*D.FGrid, 0, 0, "Betrag");
    Choose(*D.FGrid, 0, 1, "gleich");
    QLineEdit* E = ClickCell<QLineEdit>(*D.FGrid, 0, 2);
    ASSERT_NE(E, nullptr);
    E->insert(Pasted);
    QTest::keyClick(E, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{"Bitte geben Sie eine Zahl ein"});
    EXPECT_EQ(D.FGrid->Rows.Value(0), "");
    EXPECT_EQ(D.GetWhere(), "");
  }
}

// A number no source's number can be (309 digits past the largest double,
// more digits than any source brings, one nearer to 0 than a double holds,
// also where a double would round it to the largest or the smallest one)
// is refused in its cell with that reason, as the grouped thousand is with
// its own; OK with such a value being typed keeps the dialog open, where it
// closed without it. A column of elapsed times takes a value as its labels
// show it ("36:00"); another number column refuses the ":".
TEST_F(FilterDialogsTest, NumberCellsRefuseWhatNoSourceHoldsAndTakeTimesAsShown)
{
  TDataField Dauer{"Dauer", TFieldType::Float, 0};
  Dauer.ElapsedUnit = u'h';
  const QList<TDataField> Felder{{"Betrag", TFieldType::Float, 0}, Dauer};
  const QString Beyond = GetLangText(QStringLiteral("IDS_ZahlJenseits"));
  const struct
  {
    const char* Field;
    QString Typed;
    bool WithOK;       // left by OK instead of Enter
    const char* Value; // the row's value, "" refused
    QString Message;   // "" none
  } Cases[] = {
    {"Betrag", QStringLiteral("9") + QString(308, u'9'), false, "", Beyond},
    {"Betrag", QStringLiteral("9") + QString(308, u'9'), true, "", Beyond},
    {"Betrag", QStringLiteral("1") + QString(400, u'0'), false, "", Beyond},
    {"Betrag", QStringLiteral("0,") + QString(330, u'0') + u'1', false, "", Beyond},
    // Past the ends by a little, where a double rounds to them: 3E-324 (to
    // the smallest double), 1.7976931348623158E+308 (to the largest).
    {"Betrag", QStringLiteral("0,") + QString(323, u'0') + u'3', false, "", Beyond},
    {"Betrag", QStringLiteral("17976931348623158") + QString(292, u'0'), false, "", Beyond},
    {"Betrag", QStringLiteral("17976931348623157") + QString(292, u'0'), false, "17976931348623157",
     QString()},
    {"Betrag", QStringLiteral("0,") + QString(323, u'0') + QStringLiteral("49407"), false, "0,", QString()},
    {"Betrag", QStringLiteral("1") + QString(308, u'0'), false, "1", QString()},
    {"Betrag", QStringLiteral("1.000"), true, "", QStringLiteral("Bitte geben Sie eine Zahl ein")},
    {"Betrag", QStringLiteral("36:00"), false, "3600", QStringLiteral("Bitte geben Sie eine Zahl ein")},
    {"Dauer", QStringLiteral("36:00"), false, "36:00", QString()},
    {"Dauer", QStringLiteral("36:00,5"), true, "36:00,5", QString()},
    {"Dauer", QStringLiteral("36:75"), false, "",
     QStringLiteral("Bitte geben Sie eine Dauer ein, wie die Spalte sie zeigt (zum Beispiel 36:00)")},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed.left(20).toStdString());
    Env.Fakes.Messages->Clear();
    TCatchFilterDlg D;
    FillFilterFelder(D.FGrid->Felder(), Felder);
    ShowActive(D);
    Choose(*D.FGrid, 0, 0, C.Field);
    Choose(*D.FGrid, 0, 1, "gleich");
    QLineEdit* E = ClickCell<QLineEdit>(*D.FGrid, 0, 2);
    ASSERT_NE(E, nullptr);
    QTest::keyClicks(E, C.Typed);
    if (C.WithOK)
      QTest::mouseClick(D.BtnOK, Qt::LeftButton);
    else
      QTest::keyClick(E, Qt::Key_Return);
    QApplication::processEvents();
    QStringList Messages;
    for (const auto& M : Env.Fakes.Messages->Shown)
      if (!Messages.contains(M.Text))
        Messages << M.Text;
    EXPECT_EQ(Messages, C.Message.isEmpty() ? QStringList() : QStringList{C.Message});
    if (*C.Value == 0) {
      EXPECT_TRUE(D.FGrid->Rows.Value(0).isEmpty()) << D.FGrid->Rows.Value(0).left(20).toStdString();
    } else {
      EXPECT_TRUE(D.FGrid->Rows.Value(0).startsWith(QString::fromUtf8(C.Value)))
        << D.FGrid->Rows.Value(0).left(20).toStdString();
    }
    // OK closes only with a value the cell took.
    if (C.WithOK) {
      EXPECT_EQ(D.isVisible(), *C.Value == 0);
    }
  }
}

// A value that cannot be read stays in its cell only until the dialog is
// left without OK: Abbrechen, Escape, the window's close button and "Alle
// anzeigen" drop it unchecked. A click on Abbrechen checked the date first,
// and its message kept the dialog open at every try.
TEST_F(FilterDialogsTest, LeavingWithoutOKDropsAValueUnchecked)
{
  const QString Criteria = MakeCriteriaText(true, QStringLiteral("Name|beginnt mit|A") + QString(21, u'|'));
  const struct
  {
    const char* How;
    int Result;
  } Ways[] = {{"Abbrechen", 2}, {"Escape", 2}, {"close", 2}, {"Alle anzeigen", 8}};
  for (const auto& W : Ways) {
    SCOPED_TRACE(W.How);
    Env.Fakes.Messages->Clear();
    QString Kept = Criteria;
    QString Where = "alt";
    bool StillOpen = false;
    WhenModal<TCatchFilterDlg>([&](TCatchFilterDlg& D) {
      ShowActive(D);
      Choose(*D.FGrid, 1, 0, "Datum");
      Choose(*D.FGrid, 1, 1, "genau am");
      QLineEdit* E = ClickCell<QLineEdit>(*D.FGrid, 1, 2);
      if (E) {
        QTest::keyClicks(E, "31.02.2024");
        const QByteArray How = W.How;
        if (How == "Abbrechen")
          QTest::mouseClick(D.BtnAbbrechen, Qt::LeftButton);
        else if (How == "Alle anzeigen")
          QTest::mouseClick(D.BtnLeeren, Qt::LeftButton);
        else if (How == "close")
          D.close();
        else {
          // The first closes the cell, the second the dialog.
          QTest::keyClick(E, Qt::Key_Escape);
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QApplication::processEvents();
      } else
        ADD_FAILURE() << "no editor";
      // Left open, the test would wait for ever.
      StillOpen = D.isVisible();
      if (StillOpen)
        D.done(99);
    });
    EXPECT_EQ(ExecuteCatchFilterDlg(nullptr, Fields(), Kept, Where), W.Result);
    EXPECT_FALSE(StillOpen);
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
    EXPECT_EQ(Kept, Criteria);
    EXPECT_EQ(Where, "alt");
  }
}

// OK makes no criteria longer than a document's definition is read with:
// the dialog says so and stays open.
TEST_F(FilterDialogsTest, OKRefusesCriteriaLongerThanADocumentReads)
{
  TCatchFilterDlg D;
  FillFilterFelder(D.FGrid->Felder(), Fields());
  ShowActive(D);
  // Three long values pasted (a cell takes 32,767 characters).
  for (int Row = 0; Row < 3; ++Row) {
    Choose(*D.FGrid, Row, 0, "Name");
    Choose(*D.FGrid, Row, 1, "enthält");
    QLineEdit* E = ClickCell<QLineEdit>(*D.FGrid, Row, 2);
    ASSERT_NE(E, nullptr);
    E->insert(QString(30000, QChar(u'a' + Row)));
    QTest::keyClick(E, Qt::Key_Return);
    QApplication::processEvents();
  }
  const qsizetype Length = D.GetCriteriaText().size();
  ASSERT_GT(Length, MaxCriteriaLength);
  QTest::mouseClick(D.BtnOK, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(D.isVisible());
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text,
            CommandErrorText(FormatLangText(
              QStringLiteral("IDS_DQ_FILTERZULANG"),
              {QLocale().toString(qint64(Length)), QLocale().toString(qint64(MaxCriteriaLength))})));
  // Two of them fit.
  D.FGrid->SetCellText(2, 0, QString());
  QTest::mouseClick(D.BtnOK, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(D.isVisible());
  EXPECT_EQ(D.result(), TCatchFilterDlg::mrOK);
  EXPECT_LE(D.GetCriteriaText().size(), MaxCriteriaLength);
}

TEST_F(FilterDialogsTest, ResultsAndTextsOfTheDialog)
{
  // Only text, number and date fields are offered.
  {
    TCatchFilterDlg D;
    FillFilterFelder(D.FGrid->Felder(), Fields());
    EXPECT_EQ(D.FGrid->Felder().Count(), 4);
    EXPECT_EQ(D.FGrid->horizontalHeaderItem(2)->text(), "Kriterium");
    EXPECT_TRUE(D.rbAlleKriterien->isChecked());
    EXPECT_EQ(D.GetWhere(), "");
  }
  QString Criteria =
    MakeCriteriaText(false, QStringLiteral("Name|beginnt mit|A|Betrag|gleich|2,5") + QString(18, u'|'));
  QString Where = "alt";
  struct Case
  {
    const char* Button;
    int Result;
  };
  for (const Case& K : {Case{"BtnAbbrechen", 2}, Case{"BtnLeeren", 8}, Case{"BtnOK", 1}}) {
    SCOPED_TRACE(K.Button);
    const QString Before = Criteria;
    WhenModal<TCatchFilterDlg>([&](TCatchFilterDlg& D) {
      EXPECT_TRUE(D.rbBeliebigeKriterien->isChecked());
      EXPECT_EQ(D.FGrid->item(0, 2)->text(), "A");
      EXPECT_EQ(D.FGrid->item(1, 1)->text(), "gleich");
      D.rbAlleKriterien->setChecked(true);
      D.findChild<QPushButton*>(K.Button)->click();
      if (K.Result == 1)
        D.grab().save(PictureFile("filter_dialog"));
    });
    EXPECT_EQ(ExecuteCatchFilterDlg(nullptr, Fields(), Criteria, Where), K.Result);
    if (K.Result != 1) {
      EXPECT_EQ(Criteria, Before);
      EXPECT_EQ(Where, "alt");
      // The next round opens with "beliebige Kriterien" again.
    }
  }
  EXPECT_EQ(Where, "[Name] like \"A%\" AND [Betrag]=2.5");
  EXPECT_TRUE(Criteria.startsWith("1,"));
}

TEST_F(FilterDialogsTest, EnglishTextsOfTheDialog)
{
  Env.WriteLanguage(1, "[Default]\nIDS_Feld=Field\nIDS_Vergleich=Comparison\nIDS_Kriterium=Condition\n"
                       "IDS_BeginntMit=starts with\n[TCatchFilterDlg]\nBtnOK.Caption=OK\n"
                       "BtnLeeren.Caption=Show all\n");
  Localizer().SetLanguage(1);
  TCatchFilterDlg D;
  FillFilterFelder(D.FGrid->Felder(), Fields());
  D.SetCriteriaText(MakeCriteriaText(true, QStringLiteral("Name|starts with|A") + QString(21, u'|')));
  EXPECT_EQ(D.FGrid->horizontalHeaderItem(1)->text(), "Comparison");
  EXPECT_EQ(D.BtnLeeren->text(), "Show all");
  EXPECT_EQ(D.GetWhere(), "[Name] like \"A%\"");
  ShowActive(D);
  D.grab().save(PictureFile("filter_dialog_en"));
}

TEST_F(FilterDialogsTest, ColumnFormatsOfAKind)
{
  struct Case
  {
    int Kind;
    int Entries;
    int Format;
  };
  for (const Case& K : {Case{3, 6, 12}, Case{2, 9, 7}}) {
    SCOPED_TRACE(K.Kind);
    // Cancel keeps the format.
    int Format = K.Format;
    WhenModal<TColFormatDlg>([&](TColFormatDlg& D) {
      EXPECT_EQ(D.lb->count(), K.Entries);
      EXPECT_EQ(D.lb->item(0)->text(), "Standard");
      ASSERT_NE(D.lb->currentItem(), nullptr);
      EXPECT_EQ(D.lb->currentItem()->data(Qt::UserRole).toInt(), K.Format);
      D.lb->setCurrentRow(1);
      D.BtnAbbrechen->click();
    });
    EXPECT_FALSE(ExecuteColFormatDlg(K.Kind, Format));
    EXPECT_EQ(Format, K.Format);
    // A double click means OK.
    WhenModal<TColFormatDlg>([&](TColFormatDlg& D) {
      ShowActive(D);
      D.grab().save(PictureFile(QStringLiteral("colformat_%1").arg(K.Kind)));
      const QRect R = D.lb->visualItemRect(D.lb->item(2));
      QTest::mouseClick(D.lb->viewport(), Qt::LeftButton, Qt::NoModifier, R.center());
      QTest::mouseDClick(D.lb->viewport(), Qt::LeftButton, Qt::NoModifier, R.center());
    });
    EXPECT_TRUE(ExecuteColFormatDlg(K.Kind, Format));
    EXPECT_EQ(Format, K.Kind == 3 ? 10 : 2);
  }
  // No entry chosen: the standard format.
  int Format = 99;
  WhenModal<TColFormatDlg>([&](TColFormatDlg& D) {
    EXPECT_TRUE(D.lb->selectedItems().isEmpty());
    D.BtnOK->click();
  });
  EXPECT_TRUE(ExecuteColFormatDlg(2, Format));
  EXPECT_EQ(Format, 0);
}

} // namespace
} // namespace printing_filter_dialogs_test_cases
