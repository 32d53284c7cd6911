#include "DataSourceSupport.h"
#include "common/FakeServices.h"
#include "common/NotAFile.h"

#include "DialogDriver.h"
#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "printing/FilterFelder.h"
#include "printing/SourceConnection.h"
#include "printing/ui/CatchFilterDlg.h"
#include "printing/ui/ChooseDataDlg.h"
#include "printing/ui/ColFormatDlg.h"
#include "printing/ui/DataLinkDlg.h"
#include "printing/ui/DataSetModel.h"
#include "printing/ui/OpenDBVorAuswahl.h"
#include "printing/ui/TextFileOpenDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyleOptionHeader>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>
#include <tuple>

namespace printing_data_source_dialogs_test_cases {

namespace {

class DataSourceDialogs : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    Localizer().SetLanguage(0);
  }
  void TearDown() override
  {
    Localizer().SetLanguage(0);
    QLocale::setDefault(Saved);
  }
  QString Path(const QString& Name) const { return Dir.filePath(Name); }

  // Kept under the build folder for a look.
  static void Grab(QWidget& W, const QString& Name)
  {
    W.show();
    QApplication::processEvents();
    W.grab().save(QStringLiteral(QUIRA_TEST_OUT "/") + Name + QStringLiteral(".png"));
  }

  // The lines of one section of a "schema.ini".
  QStringList Section(const QString& Name)
  {
    TMyMemIniFile ini;
    ini.LoadFromFile(Path(QStringLiteral("schema.ini")));
    QStringList lines;
    ini.ReadSectionValues(Name, lines);
    return lines;
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QLocale Saved;
};

// The chooser with the file dialogs answered by the test.
class ScriptedChooser : public TOpenDBVorAuswahl
{
public:
  bool Answer = true;
  QString File;
  int Index = 0;
  QStringList Titles;
  QStringList Filters;

protected:
  bool AskFile(const QString& Title, const QString& Filter, QString& F, int& I) override
  {
    Titles << Title;
    Filters << QtFilters(Filter);
    F = File;
    I = Index;
    return Answer;
  }
  bool AskTextFile(QString& F) override
  {
    F = File;
    return Answer;
  }
  bool AskLink(QString& L) override
  {
    L = QStringLiteral("Driver=QSQLITE;Database=/d/a.sqlite;");
    return Answer;
  }
};

struct ChooserCase
{
  int Button;
  int FilterIndex;
  const char* File;
  int Kind;
  const char* Connection;
};

TEST_F(DataSourceDialogs, ChooserYieldsKindAndConnectionByButtonAndFilter)
{
  const ChooserCase Cases[] = {
    {0, 0, "/d/adr.mdb", dskAccess, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/adr.mdb;"},
    {1, 1, "/d/kunden.dbf", dskDBase4,
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/;Extended Properties=dBASE IV;"},
    {1, 2, "/d/kunden.dbf", dskDBase3,
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/;Extended Properties=dBASE III;"},
    {2, 4, "/d/a.xls", dskExcel3,
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.xls;Extended Properties=Excel 3.0;"},
    {3, 0, "/d/a.b.csv", dskText,
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/;Extended Properties=\"text\";"},
    {5, 0, "", dskOther, "Driver=QSQLITE;Database=/d/a.sqlite;"},
  };
  for (const ChooserCase& K : Cases) {
    SCOPED_TRACE(K.Button);
    ScriptedChooser D;
    D.File = QString::fromUtf8(K.File);
    D.Index = K.FilterIndex;
    D.ButtonClick(K.Button);
    EXPECT_EQ(D.result(), QDialog::Accepted);
    EXPECT_EQ(D.SourceKind, K.Kind);
    EXPECT_EQ(D.FileName, QString::fromUtf8(K.File));
    EXPECT_EQ(D.ConnectionString, QString::fromUtf8(K.Connection));
  }
  // A cancelled file dialog keeps the chooser open.
  ScriptedChooser D;
  D.Answer = false;
  D.show();
  D.ButtonClick(1);
  EXPECT_TRUE(D.isVisible());
  EXPECT_EQ(D.Titles, QStringList{QStringLiteral("dBASE")});
  EXPECT_EQ(D.Filters, QStringList({"dBASE 5 (*.dbf)", "dBASE IV (*.dbf)", "dBASE III (*.dbf)"}));
  // Access files of both kinds: .accdb as Access 2007 and later write them.
  D.Titles.clear();
  D.Filters.clear();
  D.ButtonClick(0);
  EXPECT_EQ(D.Filters, QStringList{QStringLiteral("Microsoft Access (*.mdb *.accdb)")});
  EXPECT_EQ(TOpenDBVorAuswahl::QtFilters(QStringLiteral("Andere Textdateien |*.txt;*.csv;*.tab;*.asc")),
            QStringList{QStringLiteral("Andere Textdateien (*.txt *.csv *.tab *.asc)")});
  Grab(D, QStringLiteral("OpenDBVorAuswahl_de"));
  Localizer().SetLanguage(1);
  Grab(D, QStringLiteral("OpenDBVorAuswahl_en"));
  EXPECT_EQ(D.windowTitle(), QStringLiteral("Open Datasource"));
  EXPECT_EQ(D.Label2->text(), QStringLiteral("MS Access database file"));
}

// The buttons' numbers typed on the keyboard, without Alt, from the key
// pad too, press them; other keys and a number with Ctrl press none.
TEST_F(DataSourceDialogs, ChooserButtonsAnswerTheirNumbers)
{
  const struct
  {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Kind; // -1: nothing pressed
  } Cases[] = {
    {Qt::Key_1, Qt::NoModifier, dskAccess},    {Qt::Key_2, Qt::NoModifier, dskDBase5},
    {Qt::Key_3, Qt::NoModifier, dskExcel2000}, {Qt::Key_4, Qt::NoModifier, dskText},
    {Qt::Key_5, Qt::NoModifier, dskOther},     {Qt::Key_2, Qt::KeypadModifier, dskDBase5},
    {Qt::Key_6, Qt::NoModifier, -1},           {Qt::Key_2, Qt::ControlModifier, -1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Key);
    SCOPED_TRACE(int(C.Modifiers));
    ScriptedChooser D;
    D.File = QStringLiteral("/d/adressen.dat");
    D.SourceKind = -1;
    D.show();
    QApplication::setActiveWindow(&D);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&D));
    // Where the keyboard is when the window opens: on a button.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->window(), &D);
    QTest::keyClick(focus, C.Key, C.Modifiers);
    EXPECT_EQ(D.SourceKind, C.Kind);
    EXPECT_EQ(D.isVisible(), C.Kind < 0);
  }
}

// Every kind of the kind table is offered by a button of the chooser (and
// the filter entry of its file dialog).
TEST_F(DataSourceDialogs, ChooserOffersEveryKind)
{
  TOpenDBVorAuswahl D;
  QSet<int> offered;
  for (const QPushButton* b : D.findChildren<QPushButton*>()) {
    if (!b->property("Tag").isValid())
      continue;
    for (int index = 0; index < 8; ++index)
      offered.insert(TOpenDBVorAuswahl::KindOf(b->property("Tag").toInt(), index));
  }
  for (int kind = 0; kind < DataSourceKindCount; ++kind)
    EXPECT_TRUE(offered.contains(kind)) << kind;
}

struct SchemaWriteCase
{
  const char* Name;
  QByteArray Content;
  const char* Delimiter; // combo text; "space" for the space entry
  int Quote;             // index: 0 '"', 1 "'", 2 none
  bool Header;
  const char* Decimal;
  QStringList Expected;
};

// The chooser's file dialogs start where the user's files are: in the
// folder of the source chosen last, else in the documents folder; never
// where the program happens to run.
TEST_F(DataSourceDialogs, FileDialogsStartWhereTheUsersFilesAre)
{
  const EnvScope Home("HOME", Dir.path());
  const EnvScope Config("XDG_CONFIG_HOME", Path(QStringLiteral("config")));
  ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("Documents")));
  ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("quellen")));
  ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("weg")));
  // The folder each real file dialog starts in, by the chooser's button.
  const auto StartOf = [](int Button) {
    TOpenDBVorAuswahl Chooser;
    QString Folder;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d)
        return;
      Folder = QDir(d->directory()).absolutePath();
      d->reject();
    });
    Chooser.ButtonClick(Button);
    return Folder;
  };
  const auto Choose = [](const QString& File) {
    ScriptedChooser S;
    S.File = File;
    S.ButtonClick(3);
    EXPECT_EQ(S.result(), QDialog::Accepted);
  };
  // A source whose folder is gone since: the documents folder.
  Choose(Path(QStringLiteral("weg/alt.csv")));
  ASSERT_TRUE(QDir(Path(QStringLiteral("weg"))).removeRecursively());
  const QString Documents = QDir(Path(QStringLiteral("Documents"))).absolutePath();
  for (int Button : {0, 3})
    EXPECT_EQ(StartOf(Button), Documents) << Button;
  // Then the folder of the last source.
  Choose(Path(QStringLiteral("quellen/kunden.csv")));
  for (int Button : {0, 1, 2, 3})
    EXPECT_EQ(StartOf(Button), QDir(Path(QStringLiteral("quellen"))).absolutePath()) << Button;
}

// What of a file dialog's lists is cut: the places, and of the columns of
// the file list a heading narrower than its column needs, or past the name
// an entry of the rows shown (as the list's own delegate measures them).
QStringList CutColumns(QFileDialog& D)
{
  QStringList cut;
  if (auto* places = D.findChild<QListView*>(QStringLiteral("sidebar"));
      !places || places->sizeHintForColumn(0) > places->viewport()->width())
    cut << QStringLiteral("places");
  auto* tree = D.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!tree)
    return {QStringLiteral("no list")};
  QHeaderView* h = tree->header();
  for (int i = 0; i < h->count(); ++i) {
    if (h->isSectionHidden(i))
      continue;
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.text = h->model()->headerData(i, Qt::Horizontal).toString();
    opt.section = i;
    if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
      opt.sortIndicator = QStyleOptionHeader::SortDown;
    if (h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width() >
          h->sectionSize(i) ||
        (i > 0 && static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(i) > tree->columnWidth(i)))
      cut << opt.text;
  }
  return cut;
}

// The data-source chooser's file dialogs and the link dialog's show the
// columns of their list whole in German: the sizes, the types (of a folder
// too) and the dates, with their headings; and the places beside it, a
// home folder with a long name too.
TEST_F(DataSourceDialogs, FileDialogsShowTheirColumnsWhole)
{
  const QString Home = Path(QStringLiteral("Persönliche Ablage der Etikettenabteilung"));
  ASSERT_TRUE(QDir().mkpath(Home));
  const EnvScope HomeScope("HOME", Home);
  const QString Folder = Path(QStringLiteral("Quellen"));
  ASSERT_TRUE(QDir().mkpath(Folder + QStringLiteral("/Archiv")));
  for (const char* Name : {"Kunden.mdb", "Kunden.dbf", "Kunden.xls", "Kunden.csv", "Kunden.sqlite"}) {
    QFile F(Folder + u'/' + QLatin1String(Name));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QByteArray(975, 'x'));
  }
  // The dialogs start in the folder of the last source.
  ScriptedChooser Last;
  Last.File = Folder + QStringLiteral("/Kunden.csv");
  Last.ButtonClick(3);
  ASSERT_EQ(TOpenDBVorAuswahl::StartFolder(), Folder);

  // Looks at the next file dialog once it lists the folder and one file;
  // a dialog that did not open is named. Each starts with Qt's own widths,
  // as on a first run: Qt keeps a file dialog's widths for the next one.
  const auto Inspect = [](QStringList& Cut) {
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
    Cut = QStringList{QStringLiteral("no dialog")};
    QTimer::singleShot(0, [&Cut] {
      Cut.clear();
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d) {
        Cut << QStringLiteral("no dialog");
        return;
      }
      auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
      if (tree && tree->isVisible() &&
          QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 2; }))
        QCoreApplication::processEvents();
      else
        Cut << QStringLiteral("no detail list of the folder");
      Cut << CutColumns(*d);
      d->reject();
    });
  };
  for (int Button : {0, 1, 2, 3}) {
    TOpenDBVorAuswahl Chooser;
    QStringList Cut;
    Inspect(Cut);
    Chooser.ButtonClick(Button);
    EXPECT_EQ(Cut, QStringList()) << "button " << Button;
  }
  TDataLinkDlg Link;
  Link.cbTreiber->setCurrentIndex(0);
  QStringList Cut;
  Inspect(Cut);
  Link.BtnDatei->click();
  EXPECT_EQ(Cut, QStringList()) << "link dialog";
}

TEST_F(DataSourceDialogs, TextDialogWritesTheSectionInItsOrder)
{
  const QStringList SemicolonSection = {"ColNameHeader=true", "CharacterSet=ANSI", "DecimalSymbol=,",
                                        "Format=Delimited(;)", "Textdelimiter="};
  const SchemaWriteCase Cases[] = {
    {"a.csv", "x;y\r\n1;2\r\n", ";", 2, true, ",", SemicolonSection},
    {"b.csv",
     QStringLiteral("Ort|Name\r\nKöln|Müller\r\n").toUtf8(),
     "|",
     0,
     false,
     ".",
     {"ColNameHeader=false", "CharacterSet=65001", "DecimalSymbol=.", "Format=Delimited(|)",
      "Textdelimiter=\""}},
    {"c.txt",
     "\xEF\xBB\xBFx\ty\r\n1\t2\r\n",
     "{Tab}",
     1,
     true,
     ",",
     {"ColNameHeader=true", "CharacterSet=65001", "DecimalSymbol=,", "Format=TabDelimited",
      "Textdelimiter='"}},
    {"d.txt",
     "K\xF6ln x\r\n1 2\r\n",
     "space",
     2,
     true,
     ",",
     {"ColNameHeader=true", "CharacterSet=ANSI", "DecimalSymbol=,", "Format=Delimited()", "Textdelimiter="}},
    // The file's beginning tells, not the whole file: a first UTF-8 letter
    // past 16 MiB the reader finds as it reads (below).
    {"e.csv",
     QByteArray("Abel\r\n").repeated(3 << 20) + QStringLiteral("Jürgen\r\n").toUtf8(),
     ";",
     2,
     false,
     ",",
     {"ColNameHeader=false", "CharacterSet=ANSI", "DecimalSymbol=,", "Format=Delimited(;)", "Textdelimiter="}},
    // UTF-16 without its mark, by its zero bytes.
    {"g.txt",
     QByteArray("x\0\t\0y\0\r\0\n\0\x0D\x01\t\0\x32\0\r\0\n\0", 20),
     "{Tab}",
     2,
     true,
     ",",
     {"ColNameHeader=true", "CharacterSet=1200", "DecimalSymbol=,", "Format=TabDelimited", "Textdelimiter="}},
    // Excel's "Unicode text": UTF-16, little-endian, with its mark.
    {"f.txt",
     QByteArray("\xFF\xFEx\0\t\0y\0\r\0\n\0\x0D\x01\t\0\x32\0\r\0\n\0", 22),
     "{Tab}",
     2,
     true,
     ",",
     {"ColNameHeader=true", "CharacterSet=1200", "DecimalSymbol=,", "Format=TabDelimited", "Textdelimiter="}},
  };
  // Another file's section and a line of the file's own that the dialog
  // does not write stay.
  WriteFile(Path(QStringLiteral("schema.ini")), "[andere.csv]\r\nFormat=TabDelimited\r\n\r\n"
                                                "[a.csv]\r\nCol1=x Text\r\nFormat=CSVDelimited\r\n");
  for (const SchemaWriteCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    const QString File = Path(QString::fromLatin1(K.Name));
    WriteFile(File, K.Content);
    TTextFileOpenDlg D;
    D.setDirectory(Dir.path());
    D.selectFile(File);
    D.cbFeldtrenner->setCurrentText(QByteArray(K.Delimiter) == "space" ? TTextFileOpenDlg::SpaceEntry()
                                                                       : QString::fromUtf8(K.Delimiter));
    D.cbTexttrenner->setCurrentIndex(K.Quote);
    D.cbErsteZeile->setChecked(K.Header);
    D.cbDezimal->setCurrentText(QString::fromLatin1(K.Decimal));
    D.accept();
    EXPECT_EQ(D.result(), QDialog::Accepted);
    EXPECT_EQ(D.FileName(), File);
    QStringList expected = K.Expected;
    if (QByteArray(K.Name) == "a.csv")
      expected << QStringLiteral("Col1=x Text");
    EXPECT_EQ(Section(QString::fromLatin1(K.Name)), expected);
    // The reader takes what was written.
    auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
    TDataSet Data;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, Data, nullptr);
    EXPECT_GE(Data.RecordCount(), 1);
  }
  EXPECT_EQ(Section(QStringLiteral("andere.csv")), QStringList{QStringLiteral("Format=TabDelimited")});
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 8) << "no temporary file left";
  for (const auto& [Name, Field, Last] : {std::tuple{"e.csv", 0, "Jürgen"}, std::tuple{"g.txt", 0, "č"}}) {
    auto C = OpenSourceConnection(dskText, Path(QLatin1String(Name)), QString(), nullptr);
    TDataSet Data;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, Data, nullptr);
    EXPECT_EQ(ColumnTexts(Data, Field).constLast(), QString::fromUtf8(Last)) << Name;
  }
  TDataSet B;
  {
    auto C = OpenSourceConnection(dskText, Path(QStringLiteral("b.csv")), QString(), nullptr);
    C->Run(TQuerySpec{QStringLiteral("b#csv"), QString(), 0}, B, nullptr);
  }
  EXPECT_EQ(ColumnTexts(B, 1), QStringList({"Name", "Müller"})) << "UTF-8 read as UTF-8, first line data";
}

// The header value ticks the box as the reader takes it, "True" and
// "TRUE" as "true"; confirmed unchanged, the user's section stays as it is,
// byte for byte, and the reader takes the first line for the names.
TEST_F(DataSourceDialogs, TextDialogShowsTheStoredSection)
{
  const struct
  {
    const char* Value;
    bool Ticked;
  } Headers[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"False", false}, {"ja", false}};
  const QString File = Path(QStringLiteral("s.txt"));
  WriteFile(File, "Name Ort\r\nAbel Ulm\r\n");
  for (const auto& K : Headers) {
    SCOPED_TRACE(K.Value);
    const QByteArray Ini = QByteArray("[s.txt]\r\nColNameHeader=") + K.Value +
                           "\r\nFormat=delimited()\r\nTextdelimiter=\r\nDecimalSymbol=.\r\n";
    WriteFile(Path(QStringLiteral("schema.ini")), Ini);
    TTextFileOpenDlg D;
    D.setDirectory(Dir.path());
    D.cbErsteZeile->setChecked(!K.Ticked);
    D.ReadSchema(File);
    EXPECT_EQ(D.cbErsteZeile->isChecked(), K.Ticked);
    D.selectFile(File);
    D.accept();
    EXPECT_EQ(D.result(), QDialog::Accepted);
    EXPECT_EQ(ReadFile(Path(QStringLiteral("schema.ini"))), Ini) << "left as it was";
    auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
    TDataSet Data;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, Data, nullptr);
    EXPECT_EQ(Data.Fields.value(0).Name, K.Ticked ? QStringLiteral("Name") : QStringLiteral("F1"));
    EXPECT_EQ(Data.RecordCount(), K.Ticked ? 1 : 2);
  }
  // A change is written.
  {
    TTextFileOpenDlg D;
    D.setDirectory(Dir.path());
    D.selectFile(File);
    D.ReadSchema(File);
    D.cbErsteZeile->setChecked(true);
    D.accept();
    EXPECT_EQ(Section(QStringLiteral("s.txt")),
              QStringList({"ColNameHeader=true", "CharacterSet=ANSI", "DecimalSymbol=.", "Format=Delimited()",
                           "Textdelimiter="}));
  }
  TTextFileOpenDlg D;
  D.ReadSchema(File);
  EXPECT_EQ(D.cbFeldtrenner->currentText(), TTextFileOpenDlg::SpaceEntry());
  EXPECT_EQ(D.cbTexttrenner->currentText(), TTextFileOpenDlg::NoneEntry());
  EXPECT_EQ(D.cbDezimal->currentText(), QStringLiteral("."));
  EXPECT_EQ(D.Choice(Path(QStringLiteral("s.txt"))).Format, QStringLiteral("Delimited()"));
  const std::pair<const char*, const char*> Formats[] = {
    {"TabDelimited", "{Tab}"}, {"Delimited(;)", ";"}, {"Delimited(,)", ","}, {"Delimited(|)", "|"}};
  for (auto [Format, Entry] : Formats) {
    EXPECT_EQ(TTextFileOpenDlg::EntryOfFormat(QString::fromLatin1(Format)), QString::fromLatin1(Entry));
    EXPECT_EQ(TTextFileOpenDlg::FormatOfEntry(QString::fromLatin1(Entry)), QString::fromLatin1(Format));
  }
  D.resize(700, 520);
  Grab(D, QStringLiteral("TextFileOpenDlg_de"));
  Localizer().SetLanguage(1);
  Grab(D, QStringLiteral("TextFileOpenDlg_en"));
  EXPECT_EQ(D.laFeldtrenner->text(), QStringLiteral("Field delimiter:"));
}

// The first file the user picks in the open dialog shows its section: a
// dialog that starts in the folder of the only text file there is, and the
// user clicks it.
TEST_F(DataSourceDialogs, TextDialogShowsTheSectionOfTheFirstFileChosen)
{
  const QString File = Path(QStringLiteral("kunden.csv"));
  WriteFile(File, "Name\tOrt\r\nAbel\tUlm\r\n");
  const QByteArray Ini = "[kunden.csv]\r\nColNameHeader=False\r\nFormat=TabDelimited\r\nTextdelimiter=\"\r\n"
                         "DecimalSymbol=.\r\n";
  WriteFile(Path(QStringLiteral("schema.ini")), Ini);
  TTextFileOpenDlg D;
  D.setDirectory(Dir.path());
  D.show();
  auto* View = D.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(View, nullptr);
  QModelIndex Index;
  for (int Tries = 0; Tries < 200 && !Index.isValid(); ++Tries) {
    QApplication::processEvents();
    for (int r = 0; r < View->model()->rowCount(View->rootIndex()); ++r) {
      const QModelIndex I = View->model()->index(r, 0, View->rootIndex());
      if (I.data().toString() == QStringLiteral("kunden.csv"))
        Index = I;
    }
    if (!Index.isValid())
      QTest::qWait(10);
  }
  ASSERT_TRUE(Index.isValid());
  QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(Index).center());
  EXPECT_FALSE(D.cbErsteZeile->isChecked());
  EXPECT_EQ(D.cbFeldtrenner->currentText(), TTextFileOpenDlg::TabEntry());
  EXPECT_EQ(D.cbTexttrenner->currentText(), QStringLiteral("\""));
  EXPECT_EQ(D.cbDezimal->currentText(), QStringLiteral("."));
  D.accept();
  EXPECT_EQ(D.FileName(), File);
  EXPECT_EQ(ReadFile(Path(QStringLiteral("schema.ini"))), Ini) << "left as it was";
}

// A file name typed into the field, never picked in the list, is confirmed
// with what its section says while the user changed nothing: the section is
// left as it was, and a change made before typing the name is written.
TEST_F(DataSourceDialogs, TextDialogTakesTheSectionOfAFileNameTyped)
{
  const QString File = Path(QStringLiteral("kunden.csv"));
  WriteFile(File, "Name\tOrt\r\nAbel\tUlm\r\n");
  const QByteArray Ini = "[kunden.csv]\r\nColNameHeader=False\r\nFormat=TabDelimited\r\nTextdelimiter=\"\r\n"
                         "DecimalSymbol=.\r\n";
  for (const bool Changed : {false, true}) {
    SCOPED_TRACE(Changed ? "changed" : "unchanged");
    WriteFile(Path(QStringLiteral("schema.ini")), Ini);
    TTextFileOpenDlg D;
    D.setDirectory(Dir.path());
    D.show();
    QApplication::processEvents();
    if (Changed)
      D.cbDezimal->setCurrentText(QStringLiteral(","));
    auto* Name = D.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(Name, nullptr);
    Name->setFocus();
    QTest::keyClicks(Name, QStringLiteral("kunden.csv"));
    D.accept();
    EXPECT_EQ(D.FileName(), File);
    if (!Changed) {
      EXPECT_EQ(ReadFile(Path(QStringLiteral("schema.ini"))), Ini) << "left as it was";
      EXPECT_FALSE(D.cbErsteZeile->isChecked());
    } else {
      EXPECT_TRUE(Section(QStringLiteral("kunden.csv")).contains(QStringLiteral("DecimalSymbol=,")));
    }
  }
}

// A first line "sep=;" names the delimiter the dialog shows, over what the
// section says, in any character set; confirming writes it.
TEST_F(DataSourceDialogs, TextDialogShowsTheDelimiterOfASeparatorLine)
{
  const struct
  {
    const char* Name;
    QByteArray Content;
    const char* Section;
    QString Entry;
    const char* Format;
  } Cases[] = {
    {"a.csv", "sep=;\r\nx;y\r\n", nullptr, QStringLiteral(";"), "Delimited(;)"},
    {"b.csv", "sep=|\nx|y\n", "Format=Delimited(;)", QStringLiteral("|"), "Delimited(|)"},
    {"c.csv", "\xEF\xBB\xBFSEP=,\nx,y\n", "Format=TabDelimited", QStringLiteral(","), "Delimited(,)"},
    {"d.txt", QByteArray("\xFF\xFEs\0e\0p\0=\0\t\0\r\0\n\0", 16), nullptr, TTextFileOpenDlg::TabEntry(),
     "TabDelimited"},
    {"e.txt", QByteArray("\0s\0e\0p\0=\0 \0\n", 12), "CharacterSet=1201\r\nFormat=Delimited(;)",
     TTextFileOpenDlg::SpaceEntry(), "Delimited()"},
    // A line that only starts so is a line of the table.
    {"f.csv", "sep=;;x\n", "Format=Delimited(|)", QStringLiteral("|"), "Delimited(|)"},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Name);
    const QString File = Path(QString::fromLatin1(K.Name));
    WriteFile(File, K.Content);
    WriteFile(Path(QStringLiteral("schema.ini")),
              K.Section ? QByteArray("[") + K.Name + "]\r\n" + K.Section + "\r\n" : QByteArray());
    TTextFileOpenDlg D;
    D.ReadSchema(File);
    EXPECT_EQ(D.cbFeldtrenner->currentText(), K.Entry);
    EXPECT_EQ(D.Choice(File).Format, QLatin1String(K.Format));
  }
}

struct NamedCharacterSetCase
{
  const char* Named; // the section's "CharacterSet"
  int CodePage;      // of the file's bytes
  const char* Kept;  // what the dialog writes back
};

// On a German system (code page 1252) a file of another code page that its
// section names is confirmed in the dialog: the name stays and the letters
// read right, the column names as well. A name the reader does not know is
// replaced by what the file's bytes tell.
TEST_F(DataSourceDialogs, TextDialogKeepsTheCharacterSetTheSectionNames)
{
  const EnvScope All("LC_ALL", QString()), Type("LC_CTYPE", QString()), Lang("LANG", "de_DE.UTF-8");
  ASSERT_EQ(SystemCodePage(), 1252);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const NamedCharacterSetCase Cases[] = {{"1250", 1250, "1250"},       {"OEM", 850, "OEM"},
                                         {"UTF-8", 65001, "UTF-8"},    {"Klingonisch", 65001, "65001"},
                                         {"Unicode", 1200, "Unicode"}, {"1201", 1201, "1201"}};
  const QString Polish = QStringLiteral("Ulica;Miejscowość\r\nŚwiętokrzyska;Łódź\r\n");
  const QString German = QStringLiteral("Straße;Ortsname\r\nMühlweg;Köln\r\n");
  for (const NamedCharacterSetCase& K : Cases) {
    SCOPED_TRACE(K.Named);
    const QString Text = K.CodePage == 850 ? German : Polish;
    const QString File = Path(QStringLiteral("orte.csv"));
    QByteArray Bytes;
    if (K.CodePage == 65001)
      Bytes = Text.toUtf8();
    else if (K.CodePage == 1200 || K.CodePage == 1201)
      for (const QChar C : Text) {
        const char Low = char(C.unicode() & 0xFF), High = char(C.unicode() >> 8);
        Bytes.append(K.CodePage == 1200 ? Low : High).append(K.CodePage == 1200 ? High : Low);
      }
    else
      Bytes = UnicodeToAnsi(Text, K.CodePage);
    WriteFile(File, Bytes);
    WriteFile(Path(QStringLiteral("schema.ini")),
              QByteArray("[orte.csv]\r\nColNameHeader=true\r\nCharacterSet=") + K.Named +
                "\r\nFormat=Delimited(;)\r\n");
    TTextFileOpenDlg D;
    D.setDirectory(Dir.path());
    D.selectFile(File);
    D.accept();
    ASSERT_EQ(D.result(), QDialog::Accepted);
    EXPECT_EQ(Section(QStringLiteral("orte.csv")),
              QStringList({"ColNameHeader=true", QStringLiteral("CharacterSet=") + QLatin1String(K.Kept),
                           "DecimalSymbol=,", "Format=Delimited(;)", "Textdelimiter="}));
    auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
    TDataSet Data;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, Data, nullptr);
    const QStringList Lines = Text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(Data.FieldCount(), 2);
    EXPECT_EQ(Data.Fields[0].Name + u';' + Data.Fields[1].Name, Lines[0]);
    EXPECT_EQ(QStringList({ColumnTexts(Data, 0).value(0), ColumnTexts(Data, 1).value(0)}).join(u';'),
              Lines[1]);
    EXPECT_GE(Data.FindField(Lines[0].section(u';', 1)), 0) << "the column is found by its name";
  }
}

// A name typed in that is a pipe or a device is named so, and the dialog
// stays open without writing anything; a folder is opened as before.
TEST_F(DataSourceDialogs, TextDialogNamesATypedPipeOrDevice)
{
  const QString pipe = Path(QStringLiteral("liste.csv"));
  const QString zero = Path(QStringLiteral("null.csv"));
  ASSERT_TRUE(not_a_file::MakeNotAFile(not_a_file::TNotAFile::Pipe, pipe));
  ASSERT_TRUE(not_a_file::MakeNotAFile(not_a_file::TNotAFile::ZeroLink, zero));
  const QString notAFile =
    " ist keine Datei, sondern ein Ordner, ein Gerät oder eine Pipe, und wird nicht gelesen.";
  for (const QString& name : {pipe, zero}) {
    SCOPED_TRACE(name.toStdString());
    Fakes.Messages->Clear();
    TTextFileOpenDlg D;
    D.setDirectory(Dir.path());
    D.show();
    auto* edit = D.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QFileInfo(name).fileName());
    D.accept();
    EXPECT_EQ(Fakes.Messages->Texts(), QStringList{name + notAFile});
    EXPECT_TRUE(D.isVisible());
    EXPECT_NE(D.result(), QDialog::Accepted);
    EXPECT_TRUE(D.FileName().isEmpty());
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("schema.ini"))));
  }
}

// The dialog reads the "schema.ini" as the connection does, and no more of
// it than the connection: a file of the most that is read (one-letter lines
// before the section of the file) shows the section and is left as it was
// on Return; one byte more is named as too large, on Return in the dialog
// (which stays open and leaves the file as it was) and by the connection
// alike.
TEST_F(DataSourceDialogs, TextDialogReadsTheSettingsFileAsTheConnectionDoes)
{
  const QString File = Path(QStringLiteral("kunden.csv"));
  WriteFile(File, "Name|Ort\r\nAbel|Ulm\r\n");
  const QByteArray Section = "[kunden.csv]\r\nColNameHeader=True\r\nFormat=Delimited(|)\r\n"
                             "Textdelimiter=\"\r\nDecimalSymbol=.\r\nCharacterSet=ANSI\r\n";
  const QString Ini = Path(QStringLiteral("schema.ini"));
  const QString TooLarge =
    datasource::SchemaIniFailure(Ini, QStringLiteral("Die Datei ist größer als 1 MB."));
  for (const qint64 Size : {datasource::MaxSchemaIniBytes, datasource::MaxSchemaIniBytes + 1}) {
    SCOPED_TRACE(Size);
    QByteArray Text = "[andere.csv]\r\n";
    const qint64 Fill = Size - Text.size() - Section.size();
    Text += QByteArray("x\r\n").repeated(int(Fill / 3 - 1)) + ';' + QByteArray(int(Fill % 3), ';') + "\r\n";
    Text += Section;
    ASSERT_EQ(Text.size(), Size);
    WriteFile(Ini, Text);
    const bool Fits = Size <= datasource::MaxSchemaIniBytes;

    QString Refused;
    try {
      auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
      TDataSet Data;
      C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, Data, nullptr);
      EXPECT_EQ(Data.Fields.value(1).Name, QStringLiteral("Ort"));
      EXPECT_EQ(Data.RecordCount(), 1);
    } catch (const Exception& E) {
      Refused = E.Message();
    }
    EXPECT_EQ(Refused, Fits ? QString() : TooLarge);

    Fakes.Messages->Clear();
    TTextFileOpenDlg D;
    D.setDirectory(Dir.path());
    D.show();
    auto* Edit = D.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(Edit, nullptr);
    Edit->setText(QStringLiteral("kunden.csv"));
    QTest::keyClick(Edit, Qt::Key_Return);
    EXPECT_EQ(ReadFile(Ini), Text) << "left as it was";
    if (Fits) {
      EXPECT_TRUE(Fakes.Messages->Texts().isEmpty()) << Fakes.Messages->Texts().join(u'\n').toStdString();
      EXPECT_EQ(D.result(), QDialog::Accepted);
      EXPECT_EQ(D.cbFeldtrenner->currentText(), QStringLiteral("|"));
      EXPECT_EQ(D.FileName(), File);
    } else {
      ASSERT_EQ(Fakes.Messages->Texts().size(), 1);
      EXPECT_TRUE(Fakes.Messages->Texts()[0].endsWith(u'\n' + TooLarge))
        << Fakes.Messages->Texts()[0].toStdString();
      EXPECT_TRUE(D.isVisible());
      EXPECT_NE(D.result(), QDialog::Accepted);
    }
  }
}

// The dialog opens on the entry that lists .csv files among the other text
// files; the entries themselves stay as they were.
TEST_F(DataSourceDialogs, TextDialogOpensOnAnEntryThatShowsCsvFiles)
{
  TTextFileOpenDlg D;
  EXPECT_EQ(D.nameFilters(),
            QStringList({"Text (*.txt)", "CSV (*.csv)", "Andere Textdateien (*.txt *.csv *.tab *.asc)"}));
  EXPECT_TRUE(D.selectedNameFilter().contains(QStringLiteral("*.csv")))
    << D.selectedNameFilter().toStdString();
  EXPECT_TRUE(D.selectedNameFilter().contains(QStringLiteral("*.txt")));
}

class ChooseDataDialog : public DataSourceDialogs
{
protected:
  void SetUp() override
  {
    DataSourceDialogs::SetUp();
    // The amounts as a system without regional settings shows them.
    QLocale::setDefault(QLocale::c());
    Csv = Path(QStringLiteral("kunden.csv"));
    WriteFile(Csv, QStringLiteral("Name,Ort,Betrag\nMeier,Köln,12.5\nAbel,Bonn,3\nZorn,,7.25\n").toUtf8());
    WriteFile(Path(QStringLiteral("schema.ini")), "[kunden.csv]\nCharacterSet=65001\nDecimalSymbol=.\n");
  }
  // What the catcher hands the dialog: the open source and the records.
  void Request(std::unique_ptr<TSourceConnection> S)
  {
    Source = std::move(S);
    R.Source = Source.get();
    R.DataSet = &Data;
  }
  QString Csv;
  std::unique_ptr<TSourceConnection> Source;
  TDataSet Data;
  TChooseDataRequest R;
};

TEST_F(ChooseDataDialog, HeadingClickedThriceSortsUpDownUp)
{
  Request(OpenSourceConnection(dskText, Csv, QString(), nullptr));
  R.SingleTable = true;
  R.Table = QStringLiteral("kunden#csv");
  R.ColFormats = {0, 0, 3};
  TChooseDataDlg D(R);
  D.show();
  QApplication::processEvents();
  ASSERT_TRUE(D.IsOpen());
  EXPECT_EQ(D.liTabellen->count(), 1);
  EXPECT_EQ(Data.Fields[2].Tag, 3);
  EXPECT_EQ(D.Model->data(D.Model->index(0, 2)).toString(), QStringLiteral("12.50"));
  const int Expected[] = {1, -1, 1};
  const QStringList Orders[] = {
    {"Abel", "Meier", "Zorn"}, {"Zorn", "Meier", "Abel"}, {"Abel", "Meier", "Zorn"}};
  for (int i = 0; i < 3; ++i) {
    D.grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(R.SortColumn, Expected[i]) << i;
    EXPECT_EQ(ColumnTexts(Data, 0), Orders[i]) << i;
    EXPECT_EQ(D.grid->horizontalHeader()->sortIndicatorOrder(),
              i == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    EXPECT_EQ(Data.Fields[2].Tag, 3) << "formats stay";
  }
  D.grid->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(R.SortColumn, 2);
  EXPECT_EQ(ColumnTexts(Data, 1), QStringList({"<null>", "Bonn", "Köln"}));
  D.BtnOKClick();
  EXPECT_EQ(D.result(), QDialog::Accepted);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// "Filter data" on a document sorted by "Ort": the dialog sorts by that
// column wherever it now stands; where the source no longer has it, the
// user is told and the records show unsorted until a heading is clicked.
TEST_F(ChooseDataDialog, TheStoredSortFollowsItsColumnByName)
{
  const struct
  {
    const char* File;
    int Sort;
    QStringList Names;
    bool Told;
  } Cases[] = {
    {"Ort,Name,Betrag\nKöln,Meier,12.5\nBonn,Abel,3\n,Zorn,7.25\n", 1, {"Zorn", "Abel", "Meier"}, false},
    {"Name,Stadt,Betrag\nMeier,Köln,12.5\nAbel,Bonn,3\nZorn,,7.25\n", 0, {"Meier", "Abel", "Zorn"}, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    WriteFile(Csv, QByteArray(C.File));
    Fakes.Messages->Shown.clear();
    Request(OpenSourceConnection(dskText, Csv, QString(), nullptr));
    R.SingleTable = true;
    R.Table = QStringLiteral("kunden#csv");
    R.SortColumn = 2; // Ort, ascending, where it stood
    R.SortName = QStringLiteral("Ort");
    TChooseDataDlg D(R);
    D.show();
    QApplication::processEvents();
    ASSERT_TRUE(D.IsOpen());
    EXPECT_EQ(R.SortColumn, C.Sort);
    EXPECT_EQ(ColumnTexts(Data, C.Sort == 0 ? 0 : 1), C.Names);
    ASSERT_EQ(Fakes.Messages->Shown.size(), C.Told ? 1 : 0);
    if (C.Told) {
      EXPECT_EQ(Fakes.Messages->Shown[0].Text, FormatLangText(QStringLiteral("IDS_DQ_SORTFELD"), {"Ort"}));
    }
  }
}

TEST_F(ChooseDataDialog, TablesAreShownAsTheyAreChosen)
{
  Request(OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_test.mdb"), QString(),
                               nullptr));
  TChooseDataDlg D(R);
  D.show();
  QApplication::processEvents();
  EXPECT_EQ(D.liTabellen->count(), 4);
  EXPECT_FALSE(D.IsOpen()) << "no table is read before one is chosen";
  EXPECT_EQ(D.laInfotext->text(), QStringLiteral("Bitte wählen Sie zuerst eine Tabelle aus."));
  Grab(D, QStringLiteral("ChooseDataDlg_nothing_chosen_de"));
  D.liTabellen->setCurrentRow(0);
  D.TableClicked();
  EXPECT_TRUE(D.IsOpen());
  EXPECT_EQ(R.Table, QStringLiteral("Table1"));
  EXPECT_TRUE(D.laInfotext->text().isEmpty());
  Grab(D, QStringLiteral("ChooseDataDlg_de"));
  D.liTabellen->setCurrentRow(2); // Table3 has no records
  D.TableClicked();
  EXPECT_EQ(R.Table, QStringLiteral("Table3"));
  EXPECT_EQ(Data.RecordCount(), 0);
  Grab(D, QStringLiteral("ChooseDataDlg_norecord_de"));
  Localizer().SetLanguage(1);
  D.liTabellen->setCurrentRow(0);
  D.TableClicked();
  Grab(D, QStringLiteral("ChooseDataDlg_en"));
  EXPECT_EQ(D.windowTitle(), QStringLiteral("Select data"));
  EXPECT_EQ(D.BtnAlleAnzeigen->text(), QStringLiteral("Show all"));
  EXPECT_EQ(D.mnuSpalteFormatieren->text(), QStringLiteral("Format column..."));
  D.BtnOKClick();
  EXPECT_EQ(D.result(), QDialog::Accepted);
  EXPECT_EQ(R.Table, QStringLiteral("Table1"));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// A source opens on its stored table, or on its only one (a text file);
// else no table is read before the user picks one: a database file of two
// tables and an Access database show their lists and no records, read no
// table, and say that one is to be chosen; the filter button says the same
// either way.
TEST_F(ChooseDataDialog, NoTableIsReadBeforeTheUserPicksOne)
{
  const QString File = Path(QStringLiteral("zwei.sqlite"));
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("twotables"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery Q(Db);
    ASSERT_TRUE(Q.exec(QStringLiteral("CREATE TABLE orte (ort VARCHAR(20))")));
    ASSERT_TRUE(Q.exec(QStringLiteral("INSERT INTO orte VALUES ('Köln')")));
    ASSERT_TRUE(Q.exec(QStringLiteral("CREATE TABLE Kunden (name VARCHAR(20))")));
    ASSERT_TRUE(Q.exec(QStringLiteral("INSERT INTO Kunden VALUES ('Meier'), ('Abel')")));
    Q.clear();
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("twotables"));
  TSqlLink Link;
  Link.Driver = QStringLiteral("QSQLITE");
  Link.Database = File;
  // The source as the dialog uses it, its reads counted.
  class TCounted : public TSourceConnection
  {
  public:
    explicit TCounted(std::unique_ptr<TSourceConnection> S) : FS(std::move(S)) {}
    QStringList Tables() override { return FS->Tables(); }
    QList<TDataField> TableFields(const QString& T) override
    {
      ++Reads;
      return FS->TableFields(T);
    }
    void Run(const TQuerySpec& Q, TDataSet& Out, TReadProgress* P) override
    {
      ++Reads;
      FS->Run(Q, Out, P);
    }
    QString SelectText(const QString& T) const override { return FS->SelectText(T); }
    QString OrderText(const QString& C, bool D) const override { return FS->OrderText(C, D); }
    int Reads = 0;

  private:
    std::unique_ptr<TSourceConnection> FS;
  };
  const struct
  {
    const char* Name;
    std::function<std::unique_ptr<TSourceConnection>()> Open;
    bool Single;
    const char* Stored;
    const char* Shown;
    int Records;
  } Cases[] = {
    {"text file", [&] { return OpenSourceConnection(dskText, Csv, QString(), nullptr); }, true, "kunden#csv",
     "kunden#csv", 3},
    {"database file", [&] { return OpenSourceConnection(dskOther, QString(), Link.ToString(), nullptr); },
     false, "", "", 0},
    {"database file, stored table",
     [&] { return OpenSourceConnection(dskOther, QString(), Link.ToString(), nullptr); }, false, "orte",
     "orte", 1},
    {"Access database",
     [] {
       return OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_test.mdb"),
                                   QString(), nullptr);
     },
     false, "", "", 0},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Name);
    TDataSet Records;
    TChooseDataRequest Q;
    TCounted S(K.Open());
    Q.Source = &S;
    Q.DataSet = &Records;
    Q.SingleTable = K.Single;
    Q.Table = QString::fromUtf8(K.Stored);
    TChooseDataDlg D(Q);
    ShowActive(D);
    if (!*K.Shown) {
      EXPECT_EQ(S.Reads, 0);
      EXPECT_TRUE(D.liTabellen->selectedItems().isEmpty());
      EXPECT_FALSE(D.IsOpen());
      EXPECT_EQ(Records.FieldCount(), 0);
      EXPECT_EQ(D.Model->rowCount(), 0);
      EXPECT_EQ(D.laInfotext->text(), QStringLiteral("Bitte wählen Sie zuerst eine Tabelle aus."));
      if (!K.Single && QString::fromUtf8(K.Name) == QStringLiteral("database file"))
        Grab(D, QStringLiteral("ChooseDataDlg_no_table_de"));
      D.BtnOKClick();
      EXPECT_NE(D.result(), QDialog::Accepted);
      continue;
    }
    ASSERT_NE(D.liTabellen->currentItem(), nullptr);
    EXPECT_EQ(D.liTabellen->currentItem()->text(), QString::fromUtf8(K.Shown));
    EXPECT_TRUE(D.liTabellen->currentItem()->isSelected());
    EXPECT_TRUE(D.IsOpen());
    EXPECT_EQ(Q.Table, QString::fromUtf8(K.Shown));
    EXPECT_EQ(D.Model->rowCount(), K.Records);
    EXPECT_EQ(D.BtnFilter->text(), QStringLiteral("Filter"));
    D.BtnOKClick();
    EXPECT_EQ(D.result(), QDialog::Accepted);
  }
  // OK without a table asked for one, as an error.
  ASSERT_EQ(Fakes.Messages->Shown.size(), 2);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, QStringLiteral("Bitte wählen Sie zuerst eine Tabelle aus."));
}

// A table that cannot be read is told and never shown as chosen: the one
// table of a FoxPro file whose memo file is a link to /dev/zero opens no
// window at all; in a database file whose first table fails when chosen, the
// user is told, no table is chosen (OK asks for one) and another can be.
TEST_F(ChooseDataDialog, ATableThatCannotBeReadIsNotShownAsChosen)
{
  // FoxPro 2, one record whose memo is in block 1 of the .fpt.
  HandBytes H;
  H.Byte(0xF5).Byte(124).Byte(1).Byte(1).Int(1);
  H.Byte(32 + 2 * 32 + 1).Byte(0).Byte(1 + 10 + 10).Byte(0);
  H.B.resize(32, '\0');
  for (const auto& [Name, Type] : {std::pair{"NAME", 'C'}, std::pair{"NOTIZ", 'M'}}) {
    QByteArray N(Name);
    N.resize(11, '\0');
    H.Raw(N).Byte(uint8_t(Type)).Int(0).Byte(10).Byte(0);
    H.B.append(QByteArray(14, '\0'));
  }
  H.Byte(0x0D).Raw(" Ida       0000000001").Byte(0x1A);
  WriteFile(Path(QStringLiteral("adr.dbf")), H.B);
  ASSERT_TRUE(not_a_file::MakeNotAFile(not_a_file::TNotAFile::ZeroLink, Path(QStringLiteral("adr.fpt"))));
  Request(OpenSourceConnection(dskDBase5, Path(QStringLiteral("adr.dbf")), QString(), nullptr));
  R.SingleTable = true;
  R.Table = QStringLiteral("adr");
  {
    TChooseDataDlg D(R);
    bool Opened = false;
    QTimer::singleShot(0, &D, [&] {
      Opened = D.isVisible();
      D.reject();
    });
    EXPECT_EQ(D.exec(), QDialog::Rejected);
    EXPECT_FALSE(Opened);
    EXPECT_FALSE(D.IsOpen());
  }
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(Fakes.Messages->Shown[0].Text.contains(NotAFileMessage(Path(QStringLiteral("adr.fpt")))))
    << Fakes.Messages->Shown[0].Text.toStdString();
  EXPECT_EQ(Fakes.Messages->Shown[0].Type, platform::MsgType::Error);
  Fakes.Messages->Shown.clear();

  // The first table's computed value is beyond what a value may be.
  const QString File = Path(QStringLiteral("teils.sqlite"));
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("partly"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery Q(Db);
    ASSERT_TRUE(Q.exec(QStringLiteral("CREATE TABLE a_kaputt (n INTEGER, t TEXT AS (hex(zeroblob(n))))")));
    ASSERT_TRUE(Q.exec(QStringLiteral("INSERT INTO a_kaputt (n) VALUES (9000000)")));
    ASSERT_TRUE(Q.exec(QStringLiteral("CREATE TABLE b_gut (name VARCHAR(20))")));
    ASSERT_TRUE(Q.exec(QStringLiteral("INSERT INTO b_gut VALUES ('Meier')")));
    Q.clear();
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("partly"));
  TSqlLink Link;
  Link.Driver = QStringLiteral("QSQLITE");
  Link.Database = File;
  Request(OpenSourceConnection(dskOther, QString(), Link.ToString(), nullptr));
  R.SingleTable = false;
  R.Table.clear();
  TChooseDataDlg D(R);
  ShowActive(D);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << "no table is read before one is chosen";
  QTest::mouseClick(D.liTabellen->viewport(), Qt::LeftButton, Qt::NoModifier,
                    D.liTabellen->visualItemRect(D.liTabellen->item(0)).center());
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(
    Fakes.Messages->Shown[0].Text.contains(FormatLangText(QStringLiteral("IDS_DQ_WERTZULANG"), {1, 16})))
    << Fakes.Messages->Shown[0].Text.toStdString();
  EXPECT_EQ(D.liTabellen->count(), 2);
  EXPECT_TRUE(D.liTabellen->selectedItems().isEmpty());
  EXPECT_FALSE(D.IsOpen());
  EXPECT_EQ(D.Model->rowCount(), 0);
  Grab(D, QStringLiteral("ChooseDataDlg_empty_de"));
  Fakes.Messages->Shown.clear();
  D.BtnOKClick();
  EXPECT_NE(D.result(), QDialog::Accepted);
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, QStringLiteral("Bitte wählen Sie zuerst eine Tabelle aus."));
  EXPECT_EQ(Fakes.Messages->Shown[0].Type, platform::MsgType::Error);
  EXPECT_TRUE(D.isVisible());
  QTest::mouseClick(D.liTabellen->viewport(), Qt::LeftButton, Qt::NoModifier,
                    D.liTabellen->visualItemRect(D.liTabellen->item(1)).center());
  EXPECT_TRUE(D.IsOpen());
  EXPECT_EQ(R.Table, QStringLiteral("b_gut"));
  EXPECT_EQ(ColumnTexts(Data, 0), QStringList({"Meier"}));
  D.BtnOKClick();
  EXPECT_EQ(D.result(), QDialog::Accepted);
}

// Every source of one table shows its records at once, not only text and
// dBase files: here an SQLite file reached through "andere Datenquelle".
TEST_F(ChooseDataDialog, TheOnlyTableOfADatabaseIsShownAtOnce)
{
  const QString File = Path(QStringLiteral("adressen.sqlite"));
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("onetable"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery Q(Db);
    ASSERT_TRUE(Q.exec(QStringLiteral("CREATE TABLE adressen (name VARCHAR(20), ort VARCHAR(20))")));
    ASSERT_TRUE(Q.exec(QStringLiteral("INSERT INTO adressen VALUES ('Meier', 'Köln'), ('Abel', 'Bonn')")));
    Q.clear();
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("onetable"));
  TSqlLink Link;
  Link.Driver = QStringLiteral("QSQLITE");
  Link.Database = File;
  Request(OpenSourceConnection(dskOther, QString(), Link.ToString(), nullptr));
  TChooseDataDlg D(R);
  D.show();
  QApplication::processEvents();
  ASSERT_EQ(D.liTabellen->count(), 1);
  ASSERT_NE(D.liTabellen->currentItem(), nullptr);
  EXPECT_EQ(D.liTabellen->currentItem()->text(), QStringLiteral("adressen"));
  EXPECT_TRUE(D.liTabellen->currentItem()->isSelected());
  EXPECT_TRUE(D.IsOpen());
  EXPECT_EQ(R.Table, QStringLiteral("adressen"));
  ASSERT_EQ(D.Model->rowCount(), 2);
  EXPECT_EQ(ColumnTexts(Data, 0), QStringList({"Meier", "Abel"}));
  Grab(D, QStringLiteral("ChooseDataDlg_onetable_de"));
  D.BtnOKClick();
  EXPECT_EQ(D.result(), QDialog::Accepted);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// The table list follows the keys: the arrow keys show the table they
// move to, so OK takes the table highlighted; a click shows a table too,
// and a click on the table shown shows it anew, without its filter.
TEST_F(ChooseDataDialog, TheTableMovedToWithTheKeysIsShownAndTaken)
{
  Request(OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_test.mdb"), QString(),
                               nullptr));
  TChooseDataDlg D(R);
  ShowActive(D);
  ASSERT_EQ(D.liTabellen->count(), 4);
  const auto ClickTable = [&](int Row) {
    QTest::mouseClick(D.liTabellen->viewport(), Qt::LeftButton, Qt::NoModifier,
                      D.liTabellen->visualItemRect(D.liTabellen->item(Row)).center());
  };
  ClickTable(0);
  EXPECT_EQ(R.Table, QStringLiteral("Table1"));
  EXPECT_EQ(Data.Fields.value(0).Name, QStringLiteral("A"));
  QTest::keyClick(D.liTabellen, Qt::Key_Down);
  EXPECT_EQ(R.Table, QStringLiteral("Table2"));
  EXPECT_EQ(Data.Fields.value(0).Name, QStringLiteral("column1"));
  EXPECT_EQ(D.Model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("column1"));
  QTest::keyClick(D.liTabellen, Qt::Key_Down);
  EXPECT_EQ(R.Table, QStringLiteral("Table3"));
  EXPECT_EQ(Data.Fields.value(0).Name, QStringLiteral("a"));
  QTest::keyClick(D.liTabellen, Qt::Key_Up);
  EXPECT_EQ(R.Table, QStringLiteral("Table2"));
  R.Criteria = QStringLiteral("stored");
  ClickTable(1);
  EXPECT_EQ(R.Table, QStringLiteral("Table2"));
  EXPECT_TRUE(R.Criteria.isEmpty());
  QTest::mouseClick(D.BtnOK, Qt::LeftButton);
  EXPECT_EQ(D.result(), QDialog::Accepted);
  EXPECT_EQ(R.Table, QStringLiteral("Table2"));
  EXPECT_EQ(Data.Fields.value(0).Name, QStringLiteral("column1"));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// "Filter (aktiv)" stands while a condition filters the records: not after
// OK in the filter dialog with no row filled, nor after "Alle anzeigen".
TEST_F(ChooseDataDialog, TheFilterButtonSaysActiveOnlyWhileACondition)
{
  RegisterFilterModel();
  const TChooseDataHooks Hooks = ChooseDataHooks();
  ChooseDataHooks().Filter = &ExecuteCatchFilterDlg;
  struct Restore
  {
    TChooseDataHooks H;
    ~Restore()
    {
      ChooseDataHooks() = H;
      SetRecordFilterFactory(nullptr);
    }
  } restore{Hooks};
  Request(OpenSourceConnection(dskText, Csv, QString(), nullptr));
  R.SingleTable = true;
  R.Table = QStringLiteral("kunden#csv");
  R.Criteria = MakeCriteriaText(true, QStringLiteral("Name|beginnt mit|A") + QString(21, u'|'));
  R.Where = QStringLiteral("[Name] like \"A%\"");
  TChooseDataDlg D(R);
  ShowActive(D);
  EXPECT_EQ(D.BtnFilter->text(), QStringLiteral("Filter (aktiv)"));
  EXPECT_EQ(ColumnTexts(Data, 0), QStringList({"Abel"}));
  const auto Filter = [&](const char* Button, const QString& Criteria) {
    WhenModal<TCatchFilterDlg>([=](TCatchFilterDlg& F) {
      F.SetCriteriaText(Criteria);
      QTest::mouseClick(F.findChild<QPushButton*>(QLatin1String(Button)), Qt::LeftButton);
    });
    QTest::mouseClick(D.BtnFilter, Qt::LeftButton);
  };
  Filter("BtnOK", MakeCriteriaText(true, QString(23, u'|')));
  EXPECT_EQ(D.BtnFilter->text(), QStringLiteral("Filter"));
  EXPECT_TRUE(R.Where.isEmpty());
  EXPECT_EQ(Data.RecordCount(), 3);
  Filter("BtnOK", MakeCriteriaText(true, QStringLiteral("Ort|gleich|köln") + QString(21, u'|')));
  EXPECT_EQ(D.BtnFilter->text(), QStringLiteral("Filter (aktiv)"));
  EXPECT_EQ(ColumnTexts(Data, 0), QStringList({"Meier"}));
  Filter("BtnLeeren", QString());
  EXPECT_EQ(D.BtnFilter->text(), QStringLiteral("Filter"));
  EXPECT_EQ(Data.RecordCount(), 3);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// A column's format chosen while a filter is on, through the grid's menu
// and the format dialog: the records are those whose numbers the filter
// keeps as the new format prints them (12.5 under "1000" prints 13 and is
// "gleich 13"); back to "Standard", none is.
TEST_F(ChooseDataDialog, AFormatChosenUnderAFilterShowsTheRecordsItPrints)
{
  RegisterFilterModel();
  const TChooseDataHooks Hooks = ChooseDataHooks();
  ChooseDataHooks().ColFormat = [](QWidget* Owner, int Kind, int& Format) {
    return ExecuteColFormatDlg(Kind, Format, Owner);
  };
  struct Restore
  {
    TChooseDataHooks H;
    ~Restore()
    {
      ChooseDataHooks() = H;
      SetRecordFilterFactory(nullptr);
    }
  } restore{Hooks};
  Request(OpenSourceConnection(dskText, Csv, QString(), nullptr));
  R.SingleTable = true;
  R.Table = QStringLiteral("kunden#csv");
  R.Criteria = MakeCriteriaText(true, QStringLiteral("Betrag|gleich|13") + QString(21, u'|'));
  R.Where = QStringLiteral("[Betrag]=13");
  TChooseDataDlg D(R);
  ShowActive(D);
  EXPECT_EQ(Data.RecordCount(), 0);
  const auto Format = [&](const QString& Name) {
    // The right mouse button on the column, "Spalte formatieren...", the
    // format clicked in the list, OK.
    const QPoint At(D.grid->columnViewportPosition(2) + 5, 5);
    QContextMenuEvent Menu(QContextMenuEvent::Mouse, At, D.grid->viewport()->mapToGlobal(At));
    QApplication::sendEvent(D.grid->viewport(), &Menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return D.pmFormatierung->isVisible(); }));
    WhenModal<TColFormatDlg>([Name](TColFormatDlg& F) {
      const QList<QListWidgetItem*> Items = F.lb->findItems(Name, Qt::MatchExactly);
      ASSERT_EQ(Items.size(), 1);
      QTest::mouseClick(F.lb->viewport(), Qt::LeftButton, {}, F.lb->visualItemRect(Items[0]).center());
      QTest::mouseClick(F.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(D.pmFormatierung, Qt::LeftButton, {},
                      D.pmFormatierung->actionGeometry(D.mnuSpalteFormatieren).center());
  };
  Format(QStringLiteral("1000"));
  EXPECT_EQ(Data.Fields[2].Tag, 1);
  EXPECT_EQ(ColumnTexts(Data, 0), QStringList({"Meier"}));
  EXPECT_EQ(D.Model->data(D.Model->index(0, 2)).toString(), QStringLiteral("13"));
  Grab(D, QStringLiteral("ChooseDataDlg_format_filter_de"));
  Localizer().SetLanguage(1);
  Grab(D, QStringLiteral("ChooseDataDlg_format_filter_en"));
  Localizer().SetLanguage(0);
  Format(QStringLiteral("Standard"));
  EXPECT_EQ(Data.Fields[2].Tag, 0);
  EXPECT_EQ(Data.RecordCount(), 0);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// A filter the source cannot take (its field is gone) leaves none of the
// earlier records in the dialog: the grid is empty, the user is told why,
// and OK names that again rather than asking for a table. The filter can
// be changed or left off ("Alle anzeigen"), and then the table is taken.
TEST_F(ChooseDataDialog, AFilterThatFailsShowsNoRecordsAndSaysWhy)
{
  RegisterFilterModel();
  const TChooseDataHooks Hooks = ChooseDataHooks();
  QString Next;
  ChooseDataHooks().Filter = [&Next](QWidget*, const QList<TDataField>& Fields, QString& Criteria,
                                     QString& Where) {
    EXPECT_EQ(Fields.size(), 3) << "the table's fields are offered";
    Criteria = Next;
    Where = QStringLiteral("[?]");
    return 1;
  };
  struct Restore
  {
    TChooseDataHooks H;
    ~Restore()
    {
      ChooseDataHooks() = H;
      SetRecordFilterFactory(nullptr);
    }
  } restore{Hooks};
  Request(OpenSourceConnection(dskText, Csv, QString(), nullptr));
  R.SingleTable = true;
  R.Table = QStringLiteral("kunden#csv");
  R.Criteria = MakeCriteriaText(true, QStringLiteral("Name|beginnt mit|A") + QString(21, u'|'));
  TChooseDataDlg D(R);
  ShowActive(D);
  ASSERT_EQ(ColumnTexts(Data, 0), QStringList({"Abel"}));
  Next = MakeCriteriaText(true, QStringLiteral("Fehlt|gleich|1") + QString(21, u'|'));
  QTest::mouseClick(D.BtnFilter, Qt::LeftButton);
  EXPECT_EQ(Data.RecordCount(), 0) << "no records of the filter before";
  EXPECT_EQ(D.Model->rowCount(), 0);
  EXPECT_FALSE(D.IsOpen());
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(Fakes.Messages->Shown[0].Text.contains(QStringLiteral("Fehlt")));
  QTest::mouseClick(D.BtnOK, Qt::LeftButton);
  EXPECT_NE(D.result(), QDialog::Accepted);
  ASSERT_EQ(Fakes.Messages->Shown.size(), 2);
  EXPECT_TRUE(Fakes.Messages->Shown[1].Text.contains(QStringLiteral("Fehlt")));
  Grab(D, QStringLiteral("ChooseDataDlg_filter_failed_de"));
  Localizer().SetLanguage(1);
  Grab(D, QStringLiteral("ChooseDataDlg_filter_failed_en"));
  Localizer().SetLanguage(0);
  // Another filter is taken.
  Next = MakeCriteriaText(true, QStringLiteral("Name|beginnt mit|Z") + QString(21, u'|'));
  QTest::mouseClick(D.BtnFilter, Qt::LeftButton);
  EXPECT_TRUE(D.IsOpen());
  EXPECT_EQ(ColumnTexts(Data, 0), QStringList({"Zorn"}));
  // Failing again, the filter is left off.
  Next = MakeCriteriaText(true, QStringLiteral("Fehlt|gleich|1") + QString(21, u'|'));
  QTest::mouseClick(D.BtnFilter, Qt::LeftButton);
  EXPECT_EQ(Data.RecordCount(), 0);
  QTest::mouseClick(D.BtnAlleAnzeigen, Qt::LeftButton);
  EXPECT_TRUE(D.IsOpen());
  EXPECT_EQ(Data.RecordCount(), 3);
  EXPECT_TRUE(R.Criteria.isEmpty());
  QTest::mouseClick(D.BtnOK, Qt::LeftButton);
  EXPECT_EQ(D.result(), QDialog::Accepted);
  EXPECT_EQ(Fakes.Messages->Shown.size(), 3);
}

TEST_F(DataSourceDialogs, LinkDialogBuildsTheLinkWithoutPassword)
{
  TDataLinkDlg D;
  D.cbTreiber->setCurrentIndex(1);
  D.edServer->setText(QStringLiteral("db.intern"));
  D.sePort->setValue(5433);
  D.edDatenbank->setText(QStringLiteral("adressen"));
  D.edBenutzer->setText(QStringLiteral("etikett"));
  EXPECT_EQ(D.Link().ToString(),
            QStringLiteral("Driver=QPSQL;Host=db.intern;Port=5433;Database=adressen;User=etikett;"));
  Grab(D, QStringLiteral("DataLinkDlg_de"));
  D.cbTreiber->setCurrentIndex(0);
  EXPECT_FALSE(D.edServer->isEnabled());
  EXPECT_EQ(D.Link().ToString(), QStringLiteral("Driver=QSQLITE;Database=adressen;"));
  D.edDatenbank->clear();
  D.BtnOKClick();
  EXPECT_NE(D.result(), QDialog::Accepted) << "no OK without a database";
  Localizer().SetLanguage(1);
  D.cbTreiber->setCurrentIndex(1);
  Grab(D, QStringLiteral("DataLinkDlg_en"));
  EXPECT_EQ(D.windowTitle(), QStringLiteral("Data link"));
  EXPECT_EQ(D.laTreiber->text(), QStringLiteral("&Driver:"));
  EXPECT_EQ(D.cbTreiber->itemText(1), QStringLiteral("PostgreSQL server"));
  EXPECT_EQ(D.cbTreiber->currentIndex(), 1);
}

// Every English text of the data-source dialogs names one of the dialog's
// components (or the dialog itself), and each dialog has its texts.
TEST_F(DataSourceDialogs, EnglishTextsNameExistingComponents)
{
  TMyMemIniFile English;
  QFile F(QStringLiteral(":/lang/101.ini"));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  English.LoadFromStream(F);
  auto Source = OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_test.mdb"),
                                     QString(), nullptr);
  TDataSet Data;
  TChooseDataRequest R;
  R.Source = Source.get();
  R.DataSet = &Data;
  TOpenDBVorAuswahl Chooser;
  TChooseDataDlg Choose(R);
  TDataLinkDlg Link;
  const std::pair<const char*, QWidget*> Forms[] = {
    {"TOpenDBVorAuswahl", &Chooser}, {"TChooseDataDlg", &Choose}, {"TDataLinkDlg", &Link}};
  for (const auto& [Section, Form] : Forms) {
    QStringList Keys;
    English.ReadSection(QString::fromLatin1(Section), Keys);
    EXPECT_GE(Keys.size(), 6) << Section;
    for (const QString& Key : Keys) {
      const QString Name = Key.section(u'.', 0, 0);
      EXPECT_TRUE(Name == Form->objectName() || Form->findChild<QObject*>(Name))
        << Section << " " << Key.toStdString();
    }
  }
}

// The grid reads the snapshot: any row of a large one costs the same.
TEST_F(DataSourceDialogs, GridModelReadsAnyRowOfALargeSnapshot)
{
  TDataSet Data;
  Data.Fields = {{QStringLiteral("Nr"), TFieldType::Integer, 0},
                 {QStringLiteral("Name"), TFieldType::String, 0}};
  for (int i = 0; i < 100000; ++i) {
    std::vector<QVariant> row{qint64(i), QStringLiteral("Name %1").arg(i)};
    Data.AppendRow(row);
  }
  TDataSetModel M;
  M.SetDataSet(&Data);
  EXPECT_EQ(M.rowCount(), 100000);
  EXPECT_EQ(M.data(M.index(99999, 1)).toString(), QStringLiteral("Name 99999"));
  EXPECT_EQ(M.data(M.index(54321, 0)).toString(), QStringLiteral("54321"));
  EXPECT_EQ(M.data(M.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
  EXPECT_EQ(M.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
  // A value of megabytes (a memo, a text file's long line) shows what a
  // cell can show, not the whole value laid out at each paint.
  const QString Long(10 << 20, u'x');
  Data.Fields[1].Name = Long;
  std::vector<QVariant> row{qint64(1), Long};
  Data.AppendRow(row);
  M.SetDataSet(&Data);
  EXPECT_EQ(M.data(M.index(100000, 1)).toString(), QString(1000, u'x') + QChar(0x2026));
  EXPECT_EQ(M.headerData(1, Qt::Horizontal).toString(), QString(1000, u'x') + QChar(0x2026));
}

} // namespace
} // namespace printing_data_source_dialogs_test_cases
