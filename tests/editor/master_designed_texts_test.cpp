// The main window lives through language switches: where a language has no
// text of its own, its commands show their designed German text again.
#include "EditorEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace editor_master_designed_texts_test_cases {

TEST(MasterDesignedTexts, SwitchingBackToGermanRestoresTheCaptions)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  m->Action("mnuSpracheEnglisch")->trigger();
  EXPECT_EQ(m->Action("mnuNeu")->text(), "&New...");
  EXPECT_EQ(m->Menu("mnuDatei")->title(), "&File");
  m->Action("mnuSpracheDeutsch")->trigger();
  EXPECT_EQ(m->Action("mnuNeu")->text(), "&Neu...");
  EXPECT_EQ(m->Menu("mnuDatei")->title(), "&Datei");
  EXPECT_EQ(m->Action("cmdNeu")->toolTip(), "Neu");
  EXPECT_EQ(m->Action("cmdNeu")->statusTip(), "Datei neu");
  EXPECT_EQ(m->Action("mnuSpracheItalienisch")->text(), "Italienisch");
  EXPECT_EQ(m->Action("mnuSpracheEnglisch")->text(), "English");
}

// A language whose file has no window texts (French here) shows the designed
// texts, not the English ones of before.
TEST(MasterDesignedTexts, ALanguageWithoutTextsShowsTheDesignedOnes)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  m->Action("mnuSpracheEnglisch")->trigger();
  m->Action("mnuSpracheFranzoesisch")->trigger();
  EXPECT_EQ(Localizer().LanguageIndex(), 2);
  EXPECT_EQ(m->Action("mnuOeffnen")->text(), "&Öffnen...");
  EXPECT_EQ(m->Action("cmdDruckerrand")->statusTip(), "Nichtdruckbare Bereiche des Druckers anzeigen");
  EXPECT_EQ(m->Action("mnuSpracheFranzoesisch")->text(), "Français");
  // The recent-file items keep their paths through every switch.
  m->RecentFiles->AddFile("/d/x.lzq");
  m->Action("mnuSpracheDeutsch")->trigger();
  EXPECT_EQ(m->Action("mnuLD1")->text(), "&1 /d/x.lzq");
}

// The catalogue names are the window's defaults; a language may name its own.
TEST(MasterDesignedTexts, CatalogueNamesHaveDefaults)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  EXPECT_EQ(GetLangSectionText("ZurmaKatalog", "EtikettenPDF"), "Zurma Etiketten.pdf");
  m->Action("mnuZurmaEtiketten")->setVisible(true);
  m->Action("mnuZurmaEtiketten")->trigger();
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1); // not installed here
  EXPECT_TRUE(env.Fakes.Messages->Texts()[0].contains(env.Settings.Bin() + "Zurma Etiketten.pdf"));
}
} // namespace editor_master_designed_texts_test_cases
