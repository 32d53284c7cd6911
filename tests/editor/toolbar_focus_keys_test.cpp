// The main window's menu keys work wherever the keyboard focus is on the
// format toolbar: in the font and size boxes, also with their lists open,
// and in the colour, pen-width and grid drop-downs.
#include "EditorEnv.h"

#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/VXPenWidthButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "editor/ui/Child.h"
#include "editor/ui/VXRastenButton2.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace editor_toolbar_focus_keys_test_cases {

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

} // namespace

TEST(ToolbarFocusKeys, MenuKeysWorkFromTheToolbarBoxes)
{
  TEditorEnv env;
  auto m = env.MakeMaster(TEdition::Label);
  m->resize(1000, 800);
  m->show();
  m->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
  m->mnuNeuClick();
  Settle();
  ASSERT_NE(m->ActiveChild(), nullptr);
  QAction* save = m->Action(QStringLiteral("mnuSpeichern"));
  ASSERT_TRUE(save && save->isEnabled() && save->isVisible());
  for (const char* name : {"cbFontName", "cbFontSize"}) {
    for (bool open : {false, true}) {
      SCOPED_TRACE(std::string(name) + (open ? " with its list open" : ""));
      auto* box = m->findChild<QComboBox*>(QString::fromLatin1(name));
      ASSERT_NE(box, nullptr);
      box->setFocus(Qt::MouseFocusReason);
      ASSERT_EQ(QApplication::focusWidget(), box);
      const QString before = box->currentText();
      QWidget* keys = box;
      if (open) {
        // A click opens the list; typing in it marks an item.
        box->showPopup();
        ASSERT_TRUE(box->view()->isVisible());
        keys = box->view();
        QTest::keyClick(keys, Qt::Key_1);
        EXPECT_TRUE(box->view()->isVisible());
      }
      QSignalSpy spy(save, &QAction::triggered);
      QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
      Settle();
      EXPECT_EQ(spy.count(), 1);
      // The list closes as with Escape: the marked item is not taken.
      EXPECT_FALSE(box->view()->isVisible());
      EXPECT_EQ(box->currentText(), before);
    }
  }
  // The colour drop-downs of the toolbar close the same way.
  for (const char* name : {"colpopPen", "colpopBrush", "colpopFont"}) {
    SCOPED_TRACE(name);
    auto* button = m->findChild<TVXColorPopupButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    const TColor before = button->Color();
    QTest::mouseClick(button->ArrowButton(), Qt::LeftButton);
    ASSERT_TRUE(button->IsOpen());
    QWidget* popup = button->PopupForm();
    ASSERT_TRUE(popup->isVisible());
    QSignalSpy spy(save, &QAction::triggered);
    QTest::keyClick(popup, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(button->IsOpen());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(button->Color(), before);
  }
  // So do the drop-down menus of the pen-width and grid buttons, with
  // nothing chosen.
  {
    auto* pen = m->findChild<TVXPenWidthButton*>(QStringLiteral("VXPenWidthButton1"));
    auto* grid = m->findChild<TVXRastenButton2*>(QStringLiteral("RastenBtn"));
    ASSERT_TRUE(pen && grid);
    const double penBefore = pen->PenWidth();
    const double gridBefore = grid->GitterWeite();
    const struct
    {
      const char* Name;
      QWidget* Button;
      QMenu* Menu;
    } dropDowns[] = {{"pen width", pen->ArrowButton(), pen->Menu()},
                     {"grid width", grid, grid->findChild<QMenu*>(QStringLiteral("RastenMenu"))}};
    for (const auto& d : dropDowns) {
      SCOPED_TRACE(d.Name);
      ASSERT_NE(d.Menu, nullptr);
      QTest::mouseClick(d.Button, Qt::LeftButton);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(d.Menu));
      // A key that is no menu key stays with the menu.
      QTest::keyClick(d.Menu, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_TRUE(d.Menu->isVisible());
      QSignalSpy spy(save, &QAction::triggered);
      QTest::keyClick(d.Menu, Qt::Key_S, Qt::ControlModifier);
      Settle();
      EXPECT_EQ(spy.count(), 1);
      EXPECT_FALSE(d.Menu->isVisible());
    }
    EXPECT_EQ(pen->PenWidth(), penBefore);
    EXPECT_EQ(grid->GitterWeite(), gridBefore);
  }
  // Keys that are no menu key stay with an open drop-down.
  auto* size = m->findChild<QComboBox*>(QStringLiteral("cbFontSize"));
  size->showPopup();
  QTest::keyClick(size->view(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(size->view()->isVisible());
  size->hidePopup();
}

// Deleting the shown main window hides its boxes on the way out, which
// closes their lists: their close-up must not reach the window then (it
// is no main window any more by that time).
TEST(ToolbarFocusKeys, TheBoxesCloseUpReachesNoWindowBeingDestroyed)
{
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "with a list open" : "lists closed");
    TEditorEnv env;
    auto m = env.MakeMaster(TEdition::Label);
    m->resize(1000, 800);
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m.get()));
    m->mnuNeuClick();
    Settle();
    QWidget* window = m.get();
    int reachedGone = 0;
    for (const char* name : {"cbFontName", "cbFontSize"}) {
      auto* box = m->findChild<TZRTTBComboBox*>(QString::fromLatin1(name));
      ASSERT_NE(box, nullptr);
      // The window's hook, run only while the window is still one.
      box->OnCloseUp = [window, &reachedGone, hook = box->OnCloseUp](QObject* Sender) {
        if (!dynamic_cast<TMaster*>(window)) {
          ++reachedGone;
          return;
        }
        hook(Sender);
      };
    }
    if (open)
      m->findChild<TZRTTBComboBox*>(QStringLiteral("cbFontSize"))->showPopup();
    m.reset();
    EXPECT_EQ(reachedGone, 0);
  }
}

} // namespace editor_toolbar_focus_keys_test_cases
