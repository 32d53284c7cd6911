// The label edition's New: the article dialog makes the document.
#include "editor/ui/LabelNewChooser.h"

#include "EditorEnv.h"
#include "document/Etikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "newdoc/ui/QuiraSoftDateiNeu.h"
#include "newdoc/ui/QuiraSoftDateiNeuSuche.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace editor_label_new_chooser_test_cases {

namespace {

// Runs Action on the New dialog once it is open.
void OnDialog(std::function<void(TQuiraSoftDateiNeu&)> Action)
{
  QTimer::singleShot(0, [Action] {
    auto* d = qobject_cast<TQuiraSoftDateiNeu*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    Action(*d);
  });
}

TEST(LabelNewChooser, TheChosenArticleBecomesTheDocumentsSheet)
{
  TEditorEnv env;
  auto m = env.MakeMaster(TEdition::Label, std::make_shared<TLabelNewChooser>());
  OnDialog([](TQuiraSoftDateiNeu& D) {
    D.Suche->edSuchtext->setText("58404");
    D.BtnOK->click();
  });
  m->mnuNeuClick();
  ASSERT_EQ(m->ChildCount(), 1);
  const TEtikett& e = m->ActiveChild()->Etikett();
  EXPECT_EQ(e.Bezeichnung, "Ref. 58404 - 60.00 x 60.00 mm");
  EXPECT_EQ(e.GetWasserzeichenCode(), "QUIRA58404");
  EXPECT_EQ(e.AnzahlX, 3);
  EXPECT_EQ(e.AnzahlY, 4);
  EXPECT_FLOAT_EQ(e.Eckradius, 30);
  EXPECT_FLOAT_EQ(e.SeitenHoehe, 296.35f);
  EXPECT_TRUE(m->updatesEnabled());
  EXPECT_EQ(env.Fakes.Cursors->Depth, 0);
  // the work area made while the main window did not paint paints again
  EXPECT_TRUE(m->ActiveChild()->MMWin->viewport()->updatesEnabled());

  OnDialog([](TQuiraSoftDateiNeu& D) { D.BtnCancel->click(); });
  m->mnuNeuClick();
  EXPECT_EQ(m->ChildCount(), 1);
}

} // namespace
} // namespace editor_label_new_chooser_test_cases
