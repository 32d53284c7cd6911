/*
 * Tests a dialog that edits the user's own card data in eleven edits, and the hidden second page
 * of TVKDesignWizzard, which fills card layouts with those data. The dialog reads MeineDaten.ini
 * from the user data folder when that file exists. Otherwise it reads the current language's
 * section of the placeholder file Layouts/Namen.ini, taking the English section when the language
 * has none. OK writes every key, and Cancel writes nothing. When the wizard is built, it stores
 * the background and layout folders in the settings if they are unset, lists their files and fills
 * each layout's placeholders from the same data. SetUp writes the placeholder file before every
 * test, with a German section lacking WWW and an English one lacking PlzOrt.
 */
#include "editions/card_extras/ui/QUIRAMeineDaten.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/RegIniFile.h"
#include "editions/card_extras/MeineDaten.h"
#include "editions/card_extras/ui/VKDesignWizzard.h"
#include "editor/EditorEnv.h"
#include "newdoc/WizzardGroup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace editions_quira_meine_daten_test_cases {

// Creates the parent folders first, so a file can be written into a folder that does not yet
// exist; the bytes are written as given, with no text encoding.
void WriteMeineDatenText(const QString& Path, const QByteArray& Latin1)
{
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Latin1);
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadMeineDatenBytes(const QString& Path)
{
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MeineDatenTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Language 0 is set first because tests here switch to other languages, and the language picks
    // the placeholder section.
    Localizer().SetLanguage(0);
    // The placeholder file of the layouts, in the default folder.
    WriteMeineDatenText(Env.Settings.Bin() + "Layouts/Namen.ini",
                        "[deu]\r\nFirma=Beispiel GmbH\r\nName=Erika Muster\r\nPlzOrt=12345 Musterstadt\r\n"
                        "[eng]\r\nFirma=Example Ltd\r\nName=Jane Sample\r\nWWW=www.example.org\r\n");
  }
  // The own data file, which OK writes and later showings read.
  QString Own() const { return GetUserDataFolder() + "MeineDaten.ini"; }
  // The texts of the edits in the order Edits() returns them, which the next test ties to the
  // field table.
  QStringList Shown(TQUIRAMeineDaten& D) const
  {
    QStringList out;
    for (QLineEdit* e : D.Edits())
      out << e->text();
    return out;
  }

  TEditorEnv Env;
};

// Position i of the field table, element i of Edits() and the child found by that edit's name must
// all agree, so writing by key and reading by edit meet.
TEST_F(MeineDatenTest, EditsAndKeysInTableOrder)
{
  TQUIRAMeineDaten D;
  EXPECT_EQ(D.windowTitle(), "Meine Daten");
  const char* const keys[] = {"Firma", "Name", "Zusatz", "Strasse", "PlzOrt", "Land",
                              "Tel",   "Fax",  "Handy",  "EMail",   "WWW"};
  const char* const edits[] = {"edFirma",   "edName", "edZusatz", "edStrasse", "edPLZOrt",  "edLand",
                               "edTelefon", "edFax",  "edMobil",  "edEMail",   "edHomepage"};
  const auto e = D.Edits();
  for (int i = 0; i < MeineDatenFieldCount; ++i) {
    EXPECT_STREQ(MeineDatenFields[i].Key, keys[i]);
    EXPECT_EQ(e[size_t(i)]->objectName(), edits[i]);
    EXPECT_EQ(D.findChild<QLineEdit*>(edits[i]), e[size_t(i)]);
  }
}

// The German placeholders fill Firma, Name and PlzOrt; the other eight edits stay empty because
// the German section has no such keys.
TEST_F(MeineDatenTest, WithoutOwnFileTheCurrentLanguagesPlaceholders)
{
  TQUIRAMeineDaten D;
  D.show();
  EXPECT_EQ(Shown(D), QStringList({"Beispiel GmbH", "Erika Muster", "", "", "12345 Musterstadt", "", "", "",
                                   "", "", ""}));
  // Read only: nothing was written.
  EXPECT_FALSE(QFile::exists(Own()));
  // Getting the passed default back is read as the Layouts setting still being unset, so showing
  // the dialog wrote no settings either.
  EXPECT_EQ(GetRegIniFile().ReadString("VKWizzard", "Layouts", "\x01"), "\x01");
}

// Language 2 has no section, so the English values are used, and PlzOrt stays empty because only
// the German section has it.
TEST_F(MeineDatenTest, ALanguageWithoutSectionTakesEnglish)
{
  Localizer().SetLanguage(2);
  TQUIRAMeineDaten D;
  D.FormShow();
  EXPECT_EQ(D.edFirma->text(), "Example Ltd");
  EXPECT_EQ(D.edName->text(), "Jane Sample");
  EXPECT_EQ(D.edHomepage->text(), "www.example.org");
  EXPECT_EQ(D.edPLZOrt->text(), "");
}

// The company name holds letters outside Latin-1, so reading it back checks that the own file
// keeps them.
TEST_F(MeineDatenTest, OkWritesAllElevenKeysAndTheNextShowingReadsThem)
{
  {
    TQUIRAMeineDaten D;
    D.show();
    D.edFirma->setText("Łódź Druck");
    D.edZusatz->clear();
    D.edEMail->setText("info@example.net");
    QTest::mouseClick(D.BtnOK, Qt::LeftButton);
    EXPECT_EQ(D.result(), QDialog::Accepted);
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  }
  // All eleven keys are written in table order: the emptied Zusatz is written as an empty value,
  // and the untouched Name keeps its placeholder value.
  TMyMemIniFile ini;
  ini.LoadFromFile(Own());
  QStringList keys;
  ini.ReadSection("MeineDaten", keys);
  EXPECT_EQ(keys, QStringList({"Firma", "Name", "Zusatz", "Strasse", "PlzOrt", "Land", "Tel", "Fax", "Handy",
                               "EMail", "WWW"}));
  EXPECT_EQ(ini.ReadString("MeineDaten", "Firma", ""), "Łódź Druck");
  EXPECT_EQ(ini.ReadString("MeineDaten", "Zusatz", "\x01"), "");
  EXPECT_EQ(ini.ReadString("MeineDaten", "Name", ""), "Erika Muster");
  // The next showing reads the own file, whatever the language.
  Localizer().SetLanguage(1);
  // With English set, this dialog must show the own data, not the English placeholders.
  TQUIRAMeineDaten Next;
  Next.show();
  EXPECT_EQ(Next.edFirma->text(), "Łódź Druck");
  EXPECT_EQ(Next.edEMail->text(), "info@example.net");
  EXPECT_EQ(Next.edName->text(), "Erika Muster");
  // Cancel leaves the file alone.
  const QByteArray before = ReadMeineDatenBytes(Own());
  // The file is compared byte for byte, so any rewrite would show, even one with equal values.
  Next.edFirma->setText("Anders");
  QTest::mouseClick(Next.BtnAbbrechen, Qt::LeftButton);
  EXPECT_EQ(ReadMeineDatenBytes(Own()), before);
}

// OK on a folder that cannot be written must keep the dialog open and show exactly one message
// naming the file. It must also leave the old file unchanged, its other section included, and
// leave no further file in the folder.
TEST_F(MeineDatenTest, AFailedWriteShowsWhyAndKeepsTheOldFile)
{
  const QByteArray old = "[MeineDaten]\r\nFirma=Alt\r\n[Andere]\r\nX=1\r\n";
  WriteMeineDatenText(Own(), old);
  TQUIRAMeineDaten D;
  D.show();
  ASSERT_EQ(D.edFirma->text(), "Alt");
  D.edFirma->setText(QString("Neu ").repeated(200));
  const QString folder = GetUserDataFolder();
  // Permissions do not stop root: there an immutable old file makes the
  // replacement fail the same way, where the file system offers it.
  const bool root = geteuid() == 0;
  // Running as root, chattr +i on the old file is used instead of folder permissions; if chattr
  // fails, the test is skipped.
  if (root && QProcess::execute("chattr", {"+i", Own()}) != 0)
    GTEST_SKIP() << "running as root without chattr: a read-only folder cannot be made";
  if (!root)
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QTest::mouseClick(D.BtnOK, Qt::LeftButton);
  // The immutable flag or the permissions are undone before any assertion can end the test, so the
  // folder can still be cleaned up.
  if (root)
    QProcess::execute("chattr", {"-i", Own()});
  else
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_NE(D.result(), QDialog::Accepted);
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(Env.Fakes.Messages->Shown[0].Text.contains(Own()))
    << Env.Fakes.Messages->Shown[0].Text.toStdString();
  EXPECT_EQ(ReadMeineDatenBytes(Own()), old);
  // Only MeineDaten.ini is left, so the failed write leaves no temporary file behind.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"MeineDaten.ini"}));
}

// The chooser's second page, prepared though never shown.
class CardHiddenPageTest : public MeineDatenTest
{
protected:
  // A document maker that does nothing, since these tests never confirm the chooser.
  TVKDesignWizzard::TMakeDocument None = [](const TEtikett&) {};
};

// Of four portrait pictures, only the three JPEGs are listed, sorted by name regardless of case:
// A.jpg, b.jpg, C.JPG. c.png is left out and the first row is selected.
TEST_F(CardHiddenPageTest, FirstStartWritesTheFoldersAndListsTheBackgrounds)
{
  for (const char* name : {"b.jpg", "A.jpg", "c.png", "C.JPG"})
    WriteMeineDatenText(Env.Settings.Bin() + "Backgrnd/portrait/" + name, "x");
  WriteMeineDatenText(Env.Settings.Bin() + "Backgrnd/landscape/quer.jpg", "x");
  ASSERT_EQ(GetRegIniFile().ReadString("VKWizzard", "Backgrnd", "\x01"), "\x01");
  TVKDesignWizzard D(nullptr, None);
  // Building the chooser stored both folders under the program folder and picked their portrait
  // subfolders.
  EXPECT_EQ(GetRegIniFile().ReadString("VKWizzard", "Backgrnd", ""), ProgramFolder() + "Backgrnd");
  EXPECT_EQ(GetRegIniFile().ReadString("VKWizzard", "Layouts", ""), ProgramFolder() + "Layouts");
  QStringList names;
  for (int i = 0; i < D.lbBackground->count(); ++i)
    names << D.lbBackground->item(i)->text();
  EXPECT_EQ(names, QStringList({"A.jpg", "b.jpg", "C.JPG"}));
  EXPECT_EQ(D.lbBackground->currentRow(), 0);
  EXPECT_EQ(D.BackgroundDir, ProgramFolder() + "Backgrnd/portrait/");
  EXPECT_EQ(D.LayoutDir, ProgramFolder() + "Layouts/portrait/");
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
}

// Folders that do not exist give empty lists, no current layout row and no message, and the stored
// settings are not replaced.
TEST_F(CardHiddenPageTest, MissingFoldersGiveEmptyListsQuietly)
{
  GetRegIniFile().WriteString("VKWizzard", "Backgrnd", Env.Settings.Root() + "/nirgends");
  GetRegIniFile().WriteString("VKWizzard", "Layouts", Env.Settings.Root() + "/auch/nicht");
  TVKDesignWizzard D(nullptr, None);
  EXPECT_EQ(D.lbBackground->count(), 0);
  EXPECT_EQ(D.lbLayout->count(), 0);
  EXPECT_EQ(D.lbLayout->currentRow(), -1);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  // The values stay as they were.
  EXPECT_EQ(GetRegIniFile().ReadString("VKWizzard", "Layouts", ""), Env.Settings.Root() + "/auch/nicht");
}

// A layout with one text figure whose lines use {firma} in lower case, {Name}, and {Unbekannt},
// which no data supplies.
const QByteArray CardTestLayout =
  "[Template]\r\nWidth=86\r\nHeight=54\r\nFigCount=1\r\n[Fig0]\r\nClassName=TRTFText\r\n"
  "TextCount=2\r\nText0={firma}\r\nText1={Name} {Unbekannt}\r\n";

// The lines of the first element of layout Index. An empty list comes back when there is no such
// layout, it has no elements, or the first element is not a TWizzardText.
QStringList LayoutLines(const TVKDesignWizzard& D, int Index)
{
  const TWizzardGroup* g = D.Layout(Index);
  if (!g || g->Elements.empty())
    return {};
  const auto* t = dynamic_cast<const TWizzardText*>(g->Elements.front().get());
  return t ? t->Lines : QStringList();
}

// Layouts are sorted like backgrounds. The placeholders fill {firma} despite its case and {Name},
// while {Unbekannt} is kept as written.
TEST_F(CardHiddenPageTest, LayoutsTakeTheOwnDataElseThePlaceholderFile)
{
  for (const char* name : {"portrait/b.ini", "portrait/A.ini", "landscape/quer.ini"})
    WriteMeineDatenText(Env.Settings.Bin() + "Layouts/" + name, CardTestLayout);
  {
    TVKDesignWizzard D(nullptr, None);
    ASSERT_EQ(D.lbLayout->count(), 2);
    EXPECT_EQ(D.lbLayout->item(0)->text(), "A.ini");
    EXPECT_EQ(D.lbLayout->item(1)->text(), "b.ini");
    EXPECT_EQ(D.lbLayout->currentRow(), 0);
    EXPECT_EQ(D.Layout(0)->Name, "A.ini");
    EXPECT_EQ(LayoutLines(D, 0), QStringList({"Beispiel GmbH", "Erika Muster {Unbekannt}"}));
  }
  // Own data replace the sample texts; names they lack stay as typed.
  WriteMeineDatenText(Own(), "[MeineDaten]\r\nFirma=Eigene Firma\r\n");
  // The own file holds only Firma, so {Name} stays as typed instead of being taken from the
  // placeholder file.
  TVKDesignWizzard D(nullptr, None);
  EXPECT_EQ(LayoutLines(D, 1), QStringList({"Eigene Firma", "{Name} {Unbekannt}"}));
}

TEST_F(CardHiddenPageTest, NewOwnDataRefillTheLayoutsAndKeepTheSelection)
{
  for (const char* name : {"portrait/b.ini", "portrait/A.ini"})
    WriteMeineDatenText(Env.Settings.Bin() + "Layouts/" + name, CardTestLayout);
  TVKDesignWizzard D(nullptr, None);
  // Row 1 is selected before the dialog opens, to check that refilling keeps the selection.
  D.lbLayout->setCurrentRow(1);
  // Queued so it runs inside the modal loop the button starts; it edits the visible dialog and
  // presses OK, which ends that loop.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<TQUIRAMeineDaten*>(w); m && m->isVisible()) {
        EXPECT_EQ(m->edFirma->text(), "Beispiel GmbH");
        m->edFirma->setText("Neu & Co");
        QTest::mouseClick(m->BtnOK, Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "no dialog shown";
  });
  // Returns once the dialog has closed. Both layouts then carry the new company name, so every
  // layout is refilled, not only the selected one.
  D.BtnMeineDaten->click();
  EXPECT_EQ(D.lbLayout->currentRow(), 1);
  EXPECT_EQ(LayoutLines(D, 1), QStringList({"Neu & Co", "Erika Muster {Unbekannt}"}));
  EXPECT_EQ(LayoutLines(D, 0).value(0), "Neu & Co");
}

} // namespace editions_quira_meine_daten_test_cases
