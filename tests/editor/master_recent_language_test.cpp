// Recent files and the language menu of the main window.
#include "EditorEnv.h"

#include "document/EtikettFiler.h"
#include "editor/ui/Child.h"
#include "editor/ui/Last4Files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace editor_master_recent_language_test_cases {

namespace {

QStringList StoredRecent()
{
  QStringList out;
  for (int i = 0; i < 4; ++i)
    out << GetRegIniFile().ReadString("RecentFiles", QStringLiteral("File%1").arg(i), "<none>");
  return out;
}

// Collects the captions of the visible items mnuLD1 to mnuLD4, so hidden slots drop out and the
// length equals the number of entries shown.
QStringList ShownRecent(TMaster& M)
{
  QStringList out;
  // Menu items count from 1 while the stored keys count from 0.
  for (int i = 1; i <= 4; ++i) {
    QAction* a = M.Action(QStringLiteral("mnuLD%1").arg(i));
    if (a->isVisible())
      out << a->text();
  }
  return out;
}

} // namespace

TEST(RecentFiles, TheFifthDropsTheOldestAndKnownPathsMoveUp)
{
  TEditorEnv env;
  {
    auto m = env.MakeMaster();
    // With an empty list the separator before the recent entries is hidden.
    EXPECT_FALSE(m->Action("mnuSepLD")->isVisible()); // nothing yet: no separator
    TLast4Files& r = *m->RecentFiles;
    for (const char* f : {"/d/1.lzq", "/d/2.lzq", "/d/3.lzq", "/d/4.lzq"})
      r.AddFile(f);
    // Trace: after 1 to 4 the list is 4, 3, 2, 1, with the newest first; adding 2 again gives 2,
    // 4, 3, 1.
    r.AddFile("/d/2.lzq"); // known: moves to the front
    EXPECT_EQ(r.Files(), QStringList({"/d/2.lzq", "/d/4.lzq", "/d/3.lzq", "/d/1.lzq"}));
    // A fifth name pushes out 1, the oldest.
    r.AddFile("/d/5.lzq");
    EXPECT_EQ(r.Files(), QStringList({"/d/5.lzq", "/d/2.lzq", "/d/4.lzq", "/d/3.lzq"}));
    // Adding the front entry again leaves both the order and the size unchanged.
    r.AddFile("/d/5.lzq"); // the first: nothing
    EXPECT_EQ(r.Files().size(), 4);
    // Spelling counts: these are two files.
    r.AddFile("/d/A.lzq");
    r.AddFile("/d/a.lzq");
    // The comparison is case-sensitive: A and then a both enter, with a in front, and 4 and 3 drop
    // off the end.
    EXPECT_EQ(r.Files().mid(0, 2), QStringList({"/d/a.lzq", "/d/A.lzq"}));
    EXPECT_TRUE(m->Action("mnuSepLD")->isVisible());
    // Each caption gets the prefix "&N ", so the digit N is its access key.
    EXPECT_EQ(ShownRecent(*m), QStringList({"&1 /d/a.lzq", "&2 /d/A.lzq", "&3 /d/5.lzq", "&4 /d/2.lzq"}));
  }
  // Read after the main window is gone, the store holds the list in the shown order.
  EXPECT_EQ(StoredRecent(), QStringList({"/d/a.lzq", "/d/A.lzq", "/d/5.lzq", "/d/2.lzq"}));
}

TEST(RecentFiles, GapsCloseWhenLoadedAndSaved)
{
  TEditorEnv env;
  // The keys are written under the label edition's root, the one the main window made next reads
  // from.
  SetProductRootKey(TestEdition(TEdition::Label).ProductRootKey);
  GetRegIniFile().WriteString("RecentFiles", "File0", "/x/first.lzq");
  // File1 is left unset, which leaves a gap between the two entries.
  GetRegIniFile().WriteString("RecentFiles", "File2", "/x/third.lzq");
  {
    auto m = env.MakeMaster();
    // Loading closes the gap: two entries and no empty item.
    EXPECT_EQ(m->RecentFiles->Files(), QStringList({"/x/first.lzq", "/x/third.lzq"}));
    EXPECT_EQ(ShownRecent(*m), QStringList({"&1 /x/first.lzq", "&2 /x/third.lzq"}));
  }
  // Saved back packed: the third entry moves to File1 and the last two slots are absent.
  EXPECT_EQ(StoredRecent(), QStringList({"/x/first.lzq", "/x/third.lzq", "<none>", "<none>"}));
}

// A path with "&" shows it and opens it; a lost file is reported and kept.
TEST(RecentFiles, ChoosingAnEntryOpensItOrSaysItIsGone)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  const QString amp = env.Settings.Root() + "/Müller & Söhne.lzq";
  {
    TChild* c = m->NewChild();
    // The file is saved and its window closed, so the file exists but no document is open.
    TEtikettFiler(c->Session()).Save(amp);
    c->mnuSchliessenClick();
    // Delivers the deferred deletion, so the closed child is gone before the child count is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  const QString gone = env.Settings.Root() + "/gone.lzq";
  m->RecentFiles->AddFile(gone);
  // Added last, amp is mnuLD1 and the never-created gone is mnuLD2.
  m->RecentFiles->AddFile(amp);
  QAction* first = m->Action("mnuLD1");
  // The ampersand is doubled in the caption, so Qt shows it as text and not as an access-key mark.
  EXPECT_EQ(first->text(), "&1 " + env.Settings.Root() + "/Müller && Söhne.lzq");
  first->trigger();
  ASSERT_EQ(m->ChildCount(), 1);
  EXPECT_EQ(m->ActiveChild()->Session().FileName, amp);
  EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty());

  // A missing file gives one warning naming it, opens nothing and keeps its entry in place.
  m->Action("mnuLD2")->trigger();
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Text, FormatLangText("IDS_LAST4DAT1", {gone}));
  EXPECT_EQ(m->RecentFiles->Files(), QStringList({amp, gone}));
  EXPECT_EQ(m->ChildCount(), 1);
}

// Saving a document puts it into the list.
TEST(RecentFiles, SavingAddsTheDocument)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  m->mnuNeuClick();
  const QString path = env.Settings.Root() + "/saved.lzq";
  // The fake save dialog answers the name prompt of an unnamed document with path.
  env.Fakes.FileDialogs->SaveAnswers = {path};
  m->Action("mnuSpeichern")->trigger(); // unnamed: asks for the name
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(m->RecentFiles->Files(), QStringList({path}));
  EXPECT_EQ(m->ActiveChild()->windowTitle(), "saved.lzq");
  EXPECT_FALSE(m->ActiveChild()->Session().Modified);
}

TEST(LanguageMenu, OffersTheEnabledLanguagesOnly)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  QMenu* menu = m->Menu("mnuSprache");
  // The menu's items are updated on aboutToShow, so the test emits it by hand.
  emit menu->aboutToShow();
  QStringList offered;
  for (QAction* a : menu->actions())
    if (a->isVisible())
      offered << a->objectName();
  EXPECT_EQ(offered.size(), 14);
  EXPECT_FALSE(offered.contains("mnuSpracheItalienisch"));
  EXPECT_FALSE(offered.contains("mnuSpracheTschechisch"));
  // Without its texts a language is not offered either.
  QFile::remove(Localizer().LanguageFileName(9));
  emit menu->aboutToShow();
  EXPECT_FALSE(m->Action("mnuSpracheHollaendisch")->isVisible());
}

TEST(LanguageMenu, SwitchingTranslatesAndNamesLanguagesInTheirOwnWords)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  EXPECT_EQ(m->Action("mnuSpracheEnglisch")->text(), "English"); // German: own names
  QAction* english = m->Action("mnuSpracheEnglisch");
  english->trigger();
  // English is language index 1 and is stored as "Sprache" with no section.
  EXPECT_EQ(Localizer().LanguageIndex(), 1);
  EXPECT_TRUE(english->isChecked());
  EXPECT_EQ(GetRegIniFile().ReadInteger(QString(), "Sprache", -1), 1);
  EXPECT_EQ(m->Action("mnuNeu")->text(), "&New...");
  EXPECT_EQ(m->Menu("mnuDatei")->title(), "&File");
  EXPECT_EQ(m->Action("cmdNeu")->toolTip(), "New");
  EXPECT_EQ(m->Action("cmdNeu")->statusTip(), "New file");
  // own[i] is the caption expected for items[i] after switching to English.
  const char* own[] = {"Deutsch", "English",    "Français", "Español",  "Português", "Polski",
                       "Magyar",  "Nederlands", "Suomi",    "Croatian", "Serbian",   "Romanian"};
  const char* items[] = {"mnuSpracheDeutsch",   "mnuSpracheEnglisch",     "mnuSpracheFranzoesisch",
                         "mnuSpracheSpanisch",  "mnuSprachePortugisisch", "mnuSprachePolnisch",
                         "mnuSpracheUngarisch", "mnuSpracheHollaendisch", "mnuSpracheFinnisch",
                         "mnuSpracheKroatisch", "mnuSpracheSerbisch",     "mnuSpracheRumaenisch"};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(m->Action(items[i])->text(), QString::fromUtf8(own[i])) << items[i];
  EXPECT_EQ(m->Action("mnuSpracheGriechisch")->text(), "Greek");
  EXPECT_EQ(m->Action("mnuSpracheRussisch")->text(), "Russian");
  EXPECT_EQ(m->Action("mnuSpracheItalienisch")->text(), "Italian");
}

// The AECOC item of the label edition goes with Spanish.
TEST(LanguageMenu, AecocFollowsSpanishInTheLabelEditionOnly)
{
  // Each edition gets a fresh environment and main window.
  for (TEdition e : {TEdition::Label, TEdition::CDLabel}) {
    TEditorEnv env;
    auto m = env.MakeMaster(e);
    EXPECT_FALSE(m->Action("mnuAECOC")->isVisible());
    m->Action("mnuSpracheSpanisch")->trigger();
    // Spanish is language index 4.
    EXPECT_EQ(Localizer().LanguageIndex(), 4);
    EXPECT_EQ(m->Action("mnuAECOC")->isVisible(), e == TEdition::Label);
    m->Action("mnuSpracheEnglisch")->trigger();
    // Switching away from Spanish hides the item again.
    EXPECT_FALSE(m->Action("mnuAECOC")->isVisible());
  }
}
} // namespace editor_master_recent_language_test_cases
