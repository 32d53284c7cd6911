// New of the CD-label edition and the change of label type, through the
// media-sheet chooser.
#include "EditorEnv.h"

#include "document/Etikett.h"
#include "editor/ui/CDNewChooser.h"
#include "editor/ui/Child.h"
#include "newdoc/ui/DlgSelEtikett.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <functional>

namespace editor_cd_new_chooser_test_cases {

namespace {

// Runs Action on the chooser once it is shown modally.
void OnChooser(std::function<void(TDlgSelEtikett&)> Action)
{
  // A zero-delay single shot fires only when the event loop runs again, which happens inside the
  // chooser's modal loop. OnChooser must therefore be called before the command that opens the
  // chooser, or the action finds no dialog. Action is captured by value because the timer runs
  // after this function has returned.
  QTimer::singleShot(0, [Action] {
    auto* d = qobject_cast<TDlgSelEtikett*>(QApplication::activeModalWidget());
    // ASSERT_TRUE in a lambda returns only from the lambda, so a missing dialog fails the test
    // without running Action.
    ASSERT_TRUE(d);
    Action(*d);
  });
}

} // namespace

TEST(CDNewChooser, NewMakesADocumentOnTheChosenSheet)
{
  TEditorEnv env;
  auto m = env.MakeMaster(TEdition::CDLabel, std::make_shared<TCDNewChooser>());
  bool openShown = false;
  QString chosen;
  OnChooser([&](TDlgSelEtikett& d) {
    openShown = d.BtnOeffnen->isVisible();
    // The name at row 2 is read back so the new document can be checked against whatever the list
    // holds there.
    d.lbEtikett->setCurrentRow(2);
    chosen = d.GetSelectedEtikett()->Bezeichnung;
    d.BtnOK->click();
  });
  // Blocks in the modal chooser until the queued action clicks OK.
  m->mnuNeuClick();
  EXPECT_TRUE(openShown);
  ASSERT_EQ(m->ChildCount(), 1);
  EXPECT_EQ(m->ActiveChild()->Etikett().Bezeichnung, chosen);
  EXPECT_EQ(m->ActiveChild()->Etikett().Vorlage, "QUIRA58613");

  // Open only on the first New; cancel makes nothing.
  OnChooser([&](TDlgSelEtikett& d) {
    openShown = d.BtnOeffnen->isVisible();
    d.BtnAbbrechen->click();
  });
  m->mnuNeuClick();
  // The second New no longer shows the open button.
  EXPECT_FALSE(openShown);
  EXPECT_EQ(m->ChildCount(), 1);
}

TEST(CDNewChooser, OpenButtonRunsTheOpenCommand)
{
  TEditorEnv env;
  auto m = env.MakeMaster(TEdition::CDLabel, std::make_shared<TCDNewChooser>());
  // One empty answer makes the file dialog show once and be cancelled, so no document window is
  // made.
  env.Fakes.FileDialogs->OpenAnswers = {QString()};
  OnChooser([](TDlgSelEtikett& d) { d.BtnOeffnen->click(); });
  m->mnuNeuClick();
  EXPECT_EQ(env.Fakes.FileDialogs->OpenShown.size(), 1);
  EXPECT_EQ(m->ChildCount(), 0);
}

TEST(CDNewChooser, LabelTypeStartsOnTheDocumentsSheet)
{
  TEditorEnv env;
  auto m = env.MakeMaster(TEdition::CDLabel, std::make_shared<TCDNewChooser>());
  // The test resets this static chooser at its end so that no later test inherits it.
  InstallEtikettentypChooser();
  OnChooser([](TDlgSelEtikett& d) {
    d.tab->setCurrentIndex(4);
    d.lbEtikett->setCurrentRow(1);
    d.BtnOK->click();
  });
  m->mnuNeuClick();
  ASSERT_EQ(m->ChildCount(), 1);
  TChild& c = *m->ActiveChild();
  EXPECT_EQ(c.Etikett().Vorlage, "QUIRA58620");

  // -1 marks a chooser that never appeared, which would fail both checks below.
  int selected = -1, tab = -1;
  OnChooser([&](TDlgSelEtikett& d) {
    tab = d.tab->currentIndex();
    selected = d.lbEtikett->currentRow();
    d.lbEtikett->setCurrentRow(0);
    d.BtnOK->click();
  });
  c.mnuEtikettentypClick();
  // The label-type chooser opens on the tab and row of the document's current sheet.
  EXPECT_EQ(tab, 4);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(c.Etikett().Vorlage, "QUIRA58623");
  TChild::LabelTypeChooser = nullptr;
}

} // namespace editor_cd_new_chooser_test_cases
