// Ctrl+F4 closes the active document window once, through the File menu's
// Close (with its save question), wherever the focus is in the main window.
#include "EditorEnv.h"

#include "core/Localizer.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcutEvent>
#include <QTest>

namespace editor_close_shortcut_test_cases {

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// Counts the shortcut clashes Qt reports while it is alive.
class AmbiguityWatch : public QObject
{
public:
  AmbiguityWatch() { qApp->installEventFilter(this); }
  ~AmbiguityWatch() override { qApp->removeEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject*, QEvent* E) override
  {
    if (E->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(E)->isAmbiguous())
      ++Count;
    return false;
  }
};

struct KeyTarget
{
  const char* Name;
  bool WorkArea; // the key goes to the work area that has the focus, else to the main window
};

class CloseShortcut : public ::testing::TestWithParam<KeyTarget>
{
protected:
  void SetUp() override
  {
    M = Env.MakeMaster(TEdition::Label);
    M->resize(1000, 800);
    M->show();
    M->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(M.get()));
  }

  TChild* Open()
  {
    M->mnuNeuClick();
    Settle();
    return M->ActiveChild();
  }

  void PressCtrlF4()
  {
    QWidget* target = M.get();
    if (GetParam().WorkArea) {
      TChild* c = M->ActiveChild();
      c->MMWin->setFocus();
      target = c->MMWin;
    }
    QTest::keyClick(target, Qt::Key_F4, Qt::ControlModifier);
    Settle();
  }

  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
};

TEST_P(CloseShortcut, ClosesTheUnchangedDocumentWithoutAQuestion)
{
  AmbiguityWatch watch;
  ASSERT_NE(Open(), nullptr);
  Env.Fakes.Messages->Clear();
  PressCtrlF4();
  EXPECT_EQ(M->ChildCount(), 0);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join("|").toStdString();
  EXPECT_EQ(watch.Count, 0);
}

TEST_P(CloseShortcut, AsksOnceForAChangedDocument)
{
  AmbiguityWatch watch;
  TChild* c = Open();
  ASSERT_NE(c, nullptr);
  c->SetModified(true);
  Env.Fakes.Messages->Clear();
  // Cancel keeps the window: one question, not one per shortcut owner.
  Env.Fakes.Messages->Answers = {platform::mbCancel};
  PressCtrlF4();
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text,
            FormatLangText(QStringLiteral("IDS_CHILDSAVE3"), {c->Session().FileName}));
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Buttons, platform::mbYes | platform::mbNo | platform::mbCancel);
  EXPECT_EQ(M->ChildCount(), 1);
  EXPECT_TRUE(c->Session().Modified);
  // No: the window closes without saving.
  Env.Fakes.Messages->Clear();
  Env.Fakes.Messages->Answers = {platform::mbNo};
  PressCtrlF4();
  EXPECT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(M->ChildCount(), 0);
  EXPECT_EQ(watch.Count, 0);
}

TEST_P(CloseShortcut, ClosesOnlyTheActiveOfTwoDocuments)
{
  AmbiguityWatch watch;
  TChild* first = Open();
  TChild* second = Open();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(M->ActiveChild(), second);
  const QString keep = first->Session().FileName;
  PressCtrlF4();
  ASSERT_EQ(M->ChildCount(), 1);
  EXPECT_EQ(M->ActiveChild()->Session().FileName, keep);
  EXPECT_EQ(watch.Count, 0);
}

// No key of a document window's frame is also a key of the main window's
// menus (a shared key would fire neither).
TEST_P(CloseShortcut, FrameKeysDoNotClashWithMenuKeys)
{
  TChild* c = Open();
  ASSERT_NE(c, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(c->parentWidget());
  ASSERT_NE(sub, nullptr);
  QList<QKeySequence> menuKeys;
  for (const QAction* a : M->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    menuKeys += a->shortcuts();
  ASSERT_TRUE(menuKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_F4)));
  QList<QAction*> own = sub->actions();
  if (sub->systemMenu())
    own += sub->systemMenu()->actions();
  for (const QAction* a : own)
    for (const QKeySequence& k : a->shortcuts())
      EXPECT_FALSE(menuKeys.contains(k)) << a->text().toStdString() << " " << k.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Targets, CloseShortcut,
                         ::testing::Values(KeyTarget{"MainWindow", false}, KeyTarget{"WorkArea", true}),
                         [](const ::testing::TestParamInfo<KeyTarget>& I) {
                           return std::string(I.param.Name);
                         });

} // namespace

// Without a document the key does nothing (the item is hidden and the work
// space is empty).
TEST(CloseShortcutNoDocument, DoesNothing)
{
  TEditorEnv env;
  auto m = env.MakeMaster(TEdition::Label);
  m->show();
  m->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
  QTest::keyClick(m.get(), Qt::Key_F4, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(m->ChildCount(), 0);
  EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty());
}

} // namespace editor_close_shortcut_test_cases
