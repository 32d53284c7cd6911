// "Felder bearbeiten" (Ctrl+B): the Fields menu is not shown in any
// edition, yet its key edits the active design's field list and the field
// panel shows the result.
#include "EditorEnv.h"

#include "document/EinzelEtikett.h"
#include "document/FeldListe.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

namespace editor_fields_command_test_cases {

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// Stands for the dialog: counts its runs and adds a field each time.
struct EditorCalls
{
  int Runs = 0;
  EditorCalls()
  {
    SetFeldListeEditor([this](TFeldListe& L) {
      ++Runs;
      QString id;
      L.Add(QStringLiteral("Regisseur"), QString(), id);
    });
  }
  ~EditorCalls() { SetFeldListeEditor(nullptr); }
};

QStringList PanelLabels(TChild* C)
{
  QStringList out;
  for (int i = 0;; ++i) {
    auto* l = C->findChild<QLabel*>(QStringLiteral("LA%1").arg(i));
    if (!l)
      return out;
    out << l->text();
  }
}

} // namespace

TEST(FieldsCommand, CtrlBEditsTheDesignsFieldsThoughTheMenuIsHidden)
{
  for (const TEdition edition : {TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel}) {
    TEditorEnv env;
    EditorCalls calls;
    auto m = env.MakeMaster(edition);
    m->resize(1000, 800);
    m->show();
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
    EXPECT_FALSE(m->Menu(QStringLiteral("mnuFelder"))->menuAction()->isVisible());

    // Without a document the key does nothing.
    QTest::keyClick(m.get(), Qt::Key_B, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(calls.Runs, 0);

    m->mnuNeuClick();
    Settle();
    TChild* c = m->ActiveChild();
    ASSERT_NE(c, nullptr);
    c->Session().Modified = false;
    // The field panel is on, as a user switches it on.
    c->mnuFeldlisteAnzeigenClick();
    Settle();
    const int before = c->ActiveDesign()->FeldListe.Count();
    ASSERT_EQ(PanelLabels(c).size(), before);

    c->MMWin->setFocus();
    QTest::keyClick(c->MMWin, Qt::Key_B, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(calls.Runs, 1) << int(edition);
    EXPECT_EQ(c->ActiveDesign()->FeldListe.Count(), before + 1);
    EXPECT_TRUE(c->Session().Modified);
    const QStringList labels = PanelLabels(c);
    ASSERT_EQ(labels.size(), before + 1);
    EXPECT_EQ(labels.last(), QStringLiteral("Regisseur"));
  }
}

} // namespace editor_fields_command_test_cases
