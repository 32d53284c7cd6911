/*
 * Tests two widgets: TVXCtrlFocus, which paints the palette Base colour of whichever edit holds
 * focus on its form, and TMyScrollBox, which reports scrolling, thumb drags and resizes through
 * callbacks. The focus test moves focus with Tab and setFocus, sends window deactivate and
 * activate events, swaps in an OnBeforeFocus handler and toggles SetEnabled. After each step it
 * checks which edit carries the highlight. The scroll box test drives the scroll bars directly and
 * counts the callbacks each change fires.
 */
#include "common/FakeServices.h"
#include "core/ui/LocalizerForm.h"
#include "core/ui/MyScrollBox.h"
#include "core/ui/VXCtrlFocus.h"
#include "core/ui/ZRTValidateEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace core_focus_scrollbox_test_cases {

TEST(VXCtrlFocus, FocusedEditIsLightBlue)
{
  FakeServices Fakes;
  QWidget Form;
  new QVBoxLayout(&Form);
  auto* E1 = new QLineEdit(&Form);
  auto* E2 = new TZRTIntegerEdit(&Form);
  auto* Btn = new QPushButton("OK", &Form);
  for (QWidget* W : {(QWidget*)E1, (QWidget*)E2, (QWidget*)Btn})
    Form.layout()->addWidget(W);
  // Created after the edits and the button exist, as a child of the form, so it covers the form's
  // controls.
  auto* Painter = new TVXCtrlFocus(&Form);
  const QColor Plain = E1->palette().color(QPalette::Base);
  // The expected highlight colour; Plain above is the colour every edit has before any focus.
  const QColor Blue(210, 234, 255);
  Form.show();
  Form.activateWindow();
  // Focus and activation events only arrive in an active window, so the colour checks need the
  // wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));

  E1->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(E1->palette().color(QPalette::Base), Blue);
  // Tab moves focus on to E2; the painter gives E1 back its plain Base colour.
  QTest::keyClick(E1, Qt::Key_Tab);
  ASSERT_TRUE(E2->hasFocus());
  EXPECT_EQ(E1->palette().color(QPalette::Base), Plain);
  EXPECT_EQ(E2->palette().color(QPalette::Base), Blue);
  // A button has no colour of its own here.
  QTest::keyClick(E2, Qt::Key_Tab);
  // Moving on to the button clears E2, and the button is never painted.
  EXPECT_EQ(E2->palette().color(QPalette::Base), Plain);

  E2->setFocus(Qt::TabFocusReason);
  // Deactivating the window takes the colour from the focused edit, and activating it again paints
  // the same edit once more.
  QEvent Deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&Form, &Deactivate);
  EXPECT_EQ(E2->palette().color(QPalette::Base), Plain);
  QEvent Activate(QEvent::WindowActivate);
  QApplication::sendEvent(&Form, &Activate);
  EXPECT_EQ(E2->palette().color(QPalette::Base), Blue);

  // The handlers may keep or change the colours.
  Painter->OnBeforeFocus = [](QObject*, QObject*, bool&, QColor& C) { C = Qt::yellow; };
  // The handler's colour replaces the light blue for this focus change, and E2, which has lost
  // focus, goes back to plain.
  E1->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(E1->palette().color(QPalette::Base), QColor(Qt::yellow));
  EXPECT_EQ(E2->palette().color(QPalette::Base), Plain);
  // Disabling restores the focused edit at once, and focus changes made while disabled paint
  // nothing.
  Painter->SetEnabled(false);
  EXPECT_EQ(E1->palette().color(QPalette::Base), Plain);
  E2->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(E2->palette().color(QPalette::Base), Plain);

  Form.resize(200, 120);
  Painter->SetEnabled(true);
  Painter->OnBeforeFocus = nullptr;
  // Refresh repaints the focused edit with the default colour now that the handler is gone;
  // processEvents lets the paints run before the grab saves the picture.
  Painter->Refresh();
  QCoreApplication::processEvents();
  Form.grab().save(QStringLiteral(QUIRA_TEST_OUT "/focus_painter.png"));
}

TEST(MyScrollBox, FocusAndEvents)
{
  FakeServices Fakes;
  TMyScrollBox Box;
  auto* Content = new QLabel("Feldliste");
  // Content larger than the 200x150 box gives both scroll bars a range.
  Content->setMinimumSize(600, 600);
  Box.setWidget(Content);
  Box.resize(200, 150);
  int Scrolls = 0, Resizes = 0;
  std::vector<std::pair<bool, int>> Thumbs;
  Box.OnScroll = [&](QObject*) { ++Scrolls; };
  Box.OnThumb = [&](QObject*, bool Hori, int Pos) { Thumbs.push_back({Hori, Pos}); };
  Box.OnAfterResize = [&](QObject*) { ++Resizes; };
  Box.show();
  Box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Box));
  // Showing and laying out the box fires OnAfterResize at least once.
  EXPECT_GE(Resizes, 1);
  Box.verticalScrollBar()->setValue(40);
  EXPECT_EQ(Scrolls, 1);
  // With tracking off, moving the held slider reports OnThumb (horizontal, position 30) but no
  // OnScroll; the value, and so OnScroll, changes only when the slider is released.
  Box.horizontalScrollBar()->setTracking(false);
  Box.horizontalScrollBar()->setSliderDown(true);
  Box.horizontalScrollBar()->setSliderPosition(30);
  EXPECT_EQ(Thumbs, (std::vector<std::pair<bool, int>>{{true, 30}}));
  EXPECT_EQ(Scrolls, 1);
  Box.horizontalScrollBar()->setSliderDown(false);
  EXPECT_EQ(Scrolls, 2);

  // A click in the viewport gives focus to the box or its viewport.
  QTest::mouseClick(Box.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(Box.hasFocus() || Box.viewport()->hasFocus());
  Box.setFocus();
  // The box has no other focusable child, so Tab is expected to leave focus on it.
  QTest::keyClick(&Box, Qt::Key_Tab);
  EXPECT_TRUE(Box.hasFocus());
}
} // namespace core_focus_scrollbox_test_cases
