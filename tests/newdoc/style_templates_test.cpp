// Style templates: file naming and counting, the catalogue, safe deletes
// and saves, the manager dialog.
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/RegIniFile.h"
#include "core/SettingsEnv.h"
#include "core/ui/DlgInputQuery.h"
#include "newdoc/StyleTemplates.h"
#include "newdoc/ui/DlgVorlagenVerwalten.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace newdoc_style_templates_test_cases {

namespace {

class StyleTest : public ::testing::Test
{
protected:
  StyleTest()
  {
    // The setting is written before ResetStyleDir so that the first lookup in every test resolves
    // to Root/styles. As the first test shows, the catalogue location is kept once found, so it is
    // also reset in the destructor.
    GetRegIniFile().WriteString("StyleDir", "StyleDir", Env.Root() + "/styles");
    ResetStyleDir();
  }
  ~StyleTest() override
  {
    ResetStyleDir();
    // A throwing or killing hook installed by one test must not reach the saves of later tests.
    SetStyleCatalogueWriteHook(nullptr);
  }
  TSettingsEnv Env;
  FakeServices Services;

  // Ends in a slash to match the single trailing separator that GetStyleDir adds.
  QString Dir() const { return Env.Root() + "/styles/"; }
  static QByteArray ReadAll(const QString& Name)
  {
    QFile f(Name);
    // A file that cannot be opened reads as an empty array instead of failing the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void Write(const QString& Name, const QByteArray& Bytes)
  {
    // Parent folders are made first, so fixtures can place files in styles/sub, or write the
    // catalogue before the library has made the styles folder.
    QDir().mkpath(QFileInfo(Name).absolutePath());
    QFile f(Name);
    // An ASSERT inside a void helper only leaves the helper; the calling test goes on running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
  }
  static QString Catalogue(const QString& Section, const QString& Key)
  {
    TMyMemIniFile ini;
    ini.LoadFromFile(GetStyleCatalogueName());
    return ini.ReadString(Section, Key, "<none>");
  }
  // The lambda captures Bytes by value, so it outlives the argument. It writes at whatever path
  // SaveStyleTemplate chose.
  static std::function<void(const QString&)> Doc(const QByteArray& Bytes)
  {
    return [Bytes](const QString& Path) { Write(Path, Bytes); };
  }
};

// Must be called before the click that opens the dialog. The zero timer fires inside the dialog's
// own modal event loop, where activeModalWidget is that dialog, and the cast fails the test if it
// is not a D.
template <typename D>
void WhenShown(std::function<void(D&)> Script)
{
  QTimer::singleShot(0, [Script] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    Script(*d);
  });
}

} // namespace

TEST_F(StyleTest, FolderIsReadAtEveryUseWithOneSeparatorAndTheCatalogueStays)
{
  EXPECT_EQ(GetStyleDir(), Dir());
  EXPECT_EQ(GetStyleCatalogueName(), Dir() + "styles.ini");
  // A changed setting takes effect at once for the files; the catalogue
  // stays where it was first found.
  GetRegIniFile().WriteString("StyleDir", "StyleDir", Env.Root() + "/elsewhere");
  EXPECT_EQ(GetStyleDir(), Env.Root() + "/elsewhere/");
  EXPECT_EQ(GetStyleCatalogueName(), Dir() + "styles.ini");
  // The template goes to the new folder, but its entry goes to the catalogue first found under
  // styles, and none is made in the new folder.
  const QString path = SaveStyleTemplate("Anderswo", Doc("doc"));
  EXPECT_EQ(path, Env.Root() + "/elsewhere/STIL1.sty");
  EXPECT_EQ(ReadAll(path), QByteArray("doc"));
  EXPECT_EQ(Catalogue("Styles", "STIL1.sty"), "Anderswo");
  EXPECT_FALSE(QFile::exists(Env.Root() + "/elsewhere/styles.ini"));
  // An empty setting falls back to the Styles subfolder of the user data folder.
  GetRegIniFile().WriteString("StyleDir", "StyleDir", "");
  EXPECT_EQ(GetStyleDir(), GetUserDataFolder() + "Styles/");
}

TEST_F(StyleTest, FirstTemplateIsStil1)
{
  EXPECT_EQ(NewStyleFileName(), Dir() + "STIL1.sty");
  EXPECT_FALSE(QFile::exists(GetStyleCatalogueName())); // asking writes nothing
  EXPECT_EQ(SaveStyleTemplate("Sommer", Doc("doc1")), Dir() + "STIL1.sty");
  EXPECT_EQ(ReadAll(Dir() + "STIL1.sty"), "doc1");
  // Max in [Allgemein] holds the highest number handed out so far, here 1.
  EXPECT_EQ(Catalogue("Allgemein", "Max"), "1");
  EXPECT_EQ(Catalogue("Styles", "STIL1.sty"), "Sommer");
}

TEST_F(StyleTest, CounterOnlyGrows)
{
  // Max says 7 even though only numbers 3 and 7 are listed.
  Write(GetStyleCatalogueName(),
        "[Allgemein]\r\nMax=7\r\n[Styles]\r\nSTIL3.sty=Drei\r\nSTIL7.sty=Sieben\r\n");
  Write(Dir() + "STIL7.sty", "7");
  // The next name is Max + 1 = 8.
  EXPECT_EQ(NewStyleFileName(), Dir() + "STIL8.sty");
  DeleteStyleEntry("STIL7.sty");
  EXPECT_FALSE(QFile::exists(Dir() + "STIL7.sty"));
  EXPECT_EQ(Catalogue("Styles", "STIL7.sty"), "<none>");
  // Deleting the highest entry leaves Max at 7, so its number is not given out again. The next
  // save takes STIL8 and raises Max to 8.
  EXPECT_EQ(Catalogue("Allgemein", "Max"), "7");
  EXPECT_EQ(SaveStyleTemplate("Acht", Doc("8")), Dir() + "STIL8.sty");
  EXPECT_EQ(Catalogue("Allgemein", "Max"), "8");
  const QList<TStyleEntry> e = ReadStyleEntries();
  ASSERT_EQ(e.size(), 2);
  EXPECT_EQ(e[0].FileName, "STIL3.sty");
  EXPECT_EQ(e[1].FileName, "STIL8.sty");
  EXPECT_EQ(e[1].Description, "Acht");
  // A lost catalogue does not make a new template overwrite an old file.
  QFile::remove(GetStyleCatalogueName());
  // With no catalogue the counter starts again at 1, but the save below steps past the existing
  // STIL1 and STIL2 files to STIL3 and records Max=3.
  EXPECT_EQ(NewStyleFileName(), Dir() + "STIL1.sty");
  Write(Dir() + "STIL1.sty", "old");
  Write(Dir() + "STIL2.sty", "old");
  EXPECT_EQ(SaveStyleTemplate("Neu", Doc("new")), Dir() + "STIL3.sty");
  EXPECT_EQ(ReadAll(Dir() + "STIL1.sty"), "old");
  EXPECT_EQ(Catalogue("Allgemein", "Max"), "3");
}

TEST_F(StyleTest, DeleteStaysInsideTheFolder)
{
  const QString outside = Env.Root() + "/x";
  Write(outside, "sentinel");
  Write(Env.Root() + "/styles/sub/y.sty", "sentinel");
  Write(Dir() + "ok.sty", "ok");
  QFile::link(outside, Dir() + "link.sty");
  // The keys cover relative escapes, an absolute path, a subfolder written with either separator,
  // "..", and a link inside the folder that points at the outside file.
  const QStringList keys{"../x", "../../x", outside, "sub/y.sty", "sub\\y.sty", "..", "link.sty"};
  QByteArray cat = "[Allgemein]\r\nMax=1\r\n[Styles]\r\n";
  for (const QString& k : keys)
    cat += k.toUtf8() + "=bad\r\n";
  cat += "ok.sty=gut\r\n";
  Write(GetStyleCatalogueName(), cat);
  for (const QString& k : keys) {
    DeleteStyleEntry(k);
    EXPECT_EQ(Catalogue("Styles", k), "<none>") << k.toStdString(); // the entry goes
  }
  // None of the bad keys removed a file: the sentinels outside and in the subfolder survive. The
  // link itself is neither followed nor deleted.
  EXPECT_EQ(ReadAll(outside), "sentinel");
  EXPECT_EQ(ReadAll(Env.Root() + "/styles/sub/y.sty"), "sentinel");
  EXPECT_TRUE(QFileInfo(Dir() + "link.sty").isSymLink());
  // A plain name inside the folder does delete the file.
  DeleteStyleEntry("ok.sty");
  EXPECT_FALSE(QFile::exists(Dir() + "ok.sty"));
  EXPECT_TRUE(ReadStyleEntries().isEmpty());
  DeleteStyleEntry("gone.sty"); // a missing file is no error
}

TEST_F(StyleTest, FailedSaveRecordsNothing)
{
  Write(GetStyleCatalogueName(), "[Allgemein]\r\nMax=2\r\n[Styles]\r\nSTIL2.sty=Zwei\r\n");
  const QByteArray before = ReadAll(GetStyleCatalogueName());
  // Max=2, so the save would have used STIL3. When the writer throws, the catalogue stays
  // byte-for-byte the same and no STIL3 exists.
  EXPECT_THROW(SaveStyleTemplate("Kaputt", [](const QString&) { throw Exception("Platte voll"); }),
               Exception);
  EXPECT_EQ(ReadAll(GetStyleCatalogueName()), before);
  EXPECT_FALSE(QFile::exists(Dir() + "STIL3.sty"));
  // The template was written, the catalogue could not be: the template goes
  // again, no file without an entry stays behind.
  SetStyleCatalogueWriteHook([] { throw Exception("Platte voll"); });
  EXPECT_THROW(SaveStyleTemplate("Halb", [](const QString& Path) { Write(Path, "Vorlage"); }), Exception);
  EXPECT_EQ(ReadAll(GetStyleCatalogueName()), before);
  EXPECT_FALSE(QFile::exists(Dir() + "STIL3.sty"));
}

// The styles folder behind a link another user put into a shared sticky
// folder, to a folder of his: no folder, template or catalogue is made
// there, and the message names the link. (Links of another user are made
// by root only.)
TEST_F(StyleTest, NoStyleFolderIsMadeThroughAnotherUsersLink)
{
  // Giving a folder and a link to another uid needs chown and lchown, which only root may do.
  if (::geteuid() != 0)
    GTEST_SKIP() << "links of another user are made by root only";
  constexpr uid_t Other = 4242;
  const QString Shared = Env.Root() + "/geteilt", His = Env.Root() + "/seins";
  ASSERT_TRUE(QDir().mkpath(Shared));
  ASSERT_TRUE(QDir().mkpath(His));
  // 01777 makes Shared world-writable with the sticky bit, like a shared temporary folder. His
  // belongs to the other user.
  ASSERT_EQ(::chmod(QFile::encodeName(Shared).constData(), 01777), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(His).constData(), 0777), 0);
  ASSERT_EQ(::chown(QFile::encodeName(His).constData(), Other, Other), 0);
  const QString Link = Shared + "/vorlagen";
  ASSERT_TRUE(QFile::link(His, Link));
  // lchown changes the owner of the link itself, not of the folder it points to.
  ASSERT_EQ(::lchown(QFile::encodeName(Link).constData(), Other, Other), 0);
  GetRegIniFile().WriteString("StyleDir", "StyleDir", Link + "/Stile");
  // The new setting only takes effect for the catalogue after a reset.
  ResetStyleDir();
  const QString Why = FormatLangText("IDS_SAVEFOREIGNFOLDERLINK", {QDir::toNativeSeparators(Link)});

  bool Written = false;
  try {
    // The writer must never be called; the save has to throw before writing anything.
    SaveStyleTemplate("Vorlage", [&](const QString&) { Written = true; });
    ADD_FAILURE() << "saved";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().endsWith(Why)) << E.Message().toStdString();
  }
  EXPECT_FALSE(Written);
  try {
    // Writing a catalogue entry directly is refused with the same message.
    WriteStyleEntry(GetStyleDir() + "STIL1.sty", "Vorlage");
    ADD_FAILURE() << "saved";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().endsWith(Why)) << E.Message().toStdString();
  }
  // Hidden entries are listed too, so a stray catalogue or a Stile folder would show up here.
  EXPECT_TRUE(QDir(His).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(StyleTest, KilledCatalogueSaveLeavesTheOldFile)
{
  Write(GetStyleCatalogueName(), "[Allgemein]\r\nMax=2\r\n[Styles]\r\nSTIL2.sty=Zwei\r\n");
  const QByteArray before = ReadAll(GetStyleCatalogueName());
  // Fork so that SIGKILL ends only the child, and the parent can inspect the catalogue it left
  // behind.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The process dies after the new text is written, before it replaces
    // the catalogue.
    SetStyleCatalogueWriteHook([] { raise(SIGKILL); });
    try {
      // The exception, if any, is swallowed so the child always reaches _exit. _exit skips atexit
      // handlers and static destructors that belong to the parent's test run.
      WriteStyleEntry("STIL2.sty", QString(5000, 'x'));
    } catch (...) {
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A death by signal proves the hook ran, so the write really was interrupted.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadAll(GetStyleCatalogueName()), before);
  // A later write still succeeds, so whatever the killed write left behind does not block it.
  WriteStyleEntry("STIL2.sty", "Neu");
  EXPECT_EQ(Catalogue("Styles", "STIL2.sty"), "Neu");
}

TEST_F(StyleTest, ManagerRenamesAndDeletes)
{
  Write(GetStyleCatalogueName(),
        "[Allgemein]\r\nMax=7\r\n[Styles]\r\nSTIL3.sty=Drei\r\nSTIL7.sty=Sieben\r\n");
  Write(Dir() + "STIL3.sty", "3");
  Write(Dir() + "STIL7.sty", "7");
  TDlgVorlagenVerwalten d;
  EXPECT_EQ(d.windowTitle(), "Vorlagen verwalten");
  ASSERT_EQ(d.lbStyles->count(), 2);
  // FileNames runs parallel to the rows of the list, in catalogue order. The rows show the
  // descriptions.
  EXPECT_EQ(d.FileNames, (QStringList{"STIL3.sty", "STIL7.sty"}));
  EXPECT_EQ(d.lbStyles->item(1)->text(), "Sieben");
  // Delete is enabled as soon as entries exist, even before anything is selected.
  EXPECT_TRUE(d.BtnLoeschen->isEnabled());

  // Nothing selected: nothing asked.
  d.BtnLoeschen->click();
  EXPECT_TRUE(Services.Messages->Shown.isEmpty());

  // Rename to an empty text keeps the entry.
  d.lbStyles->setCurrentRow(0);
  // The script is queued before the click that opens the dialog. It checks the texts, empties the
  // field and confirms.
  WhenShown<TDlgInputQuery>([](TDlgInputQuery& q) {
    EXPECT_EQ(q.windowTitle(), "Vorlage umbenennen");
    EXPECT_EQ(q.lPrompt->text(), "Bitte geben Sie die neue Bezeichnung der Vorlage ein.");
    EXPECT_EQ(q.edText->text(), "Drei");
    q.edText->clear();
    q.cmdOK->click();
  });
  d.BtnUmbenennen->click();
  EXPECT_EQ(d.lbStyles->item(0)->text(), "");
  EXPECT_EQ(Catalogue("Styles", "STIL3.sty"), "");

  // Delete asks; No keeps everything.
  d.lbStyles->setCurrentRow(1);
  // Only one answer is queued. The second click below finds the queue used up and goes on to
  // delete, as the following checks show.
  Services.Messages->Answers = {platform::mbNo};
  d.BtnLoeschen->click();
  ASSERT_EQ(Services.Messages->Shown.size(), 1);
  EXPECT_EQ(Services.Messages->Texts()[0],
            "Soll die markierte Vorlage\r\n\r\n\"Sieben\"\r\n\r\nwirklich gelöscht werden?");
  EXPECT_EQ(d.lbStyles->count(), 2);
  EXPECT_TRUE(QFile::exists(Dir() + "STIL7.sty"));
  // Yes deletes file and entry.
  d.BtnLoeschen->click();
  EXPECT_EQ(d.lbStyles->count(), 1);
  EXPECT_EQ(d.FileNames, QStringList{"STIL3.sty"});
  EXPECT_FALSE(QFile::exists(Dir() + "STIL7.sty"));
  // Deleting through the dialog also leaves the counter untouched.
  EXPECT_EQ(Catalogue("Allgemein", "Max"), "7");
  d.lbStyles->setCurrentRow(0);
  d.BtnLoeschen->click();
  EXPECT_EQ(d.lbStyles->count(), 0);
  // With the list empty, Rename and Delete are both disabled.
  EXPECT_FALSE(d.BtnLoeschen->isEnabled());
  EXPECT_FALSE(d.BtnUmbenennen->isEnabled());
  d.show();
  // The dialog must be shown before grab paints it. The picture is written to the test output
  // folder for inspection.
  d.grab().save(QStringLiteral(QUIRA_TEST_OUT "/vorlagen_verwalten_leer.png"));
}

TEST_F(StyleTest, ManagerWithoutEntries)
{
  TDlgVorlagenVerwalten d;
  EXPECT_EQ(d.lbStyles->count(), 0);
  EXPECT_FALSE(d.BtnLoeschen->isEnabled());
  EXPECT_FALSE(d.BtnUmbenennen->isEnabled());
  // OK stays usable with no entries, so the dialog can always be closed.
  EXPECT_TRUE(d.BtnOK->isEnabled());
}

} // namespace newdoc_style_templates_test_cases
