/*
 * Tests CenterFormOnMain against a fake 1024x768 screen, along with three small helpers: one moves
 * a control by an offset, one flattens a sunken panel and one fills in a status font.
 */
#include "common/FakeServices.h"
#include "core/ui/FormUtils.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QWidget>

namespace core_form_utils_test_cases {

namespace {

TEST(FormUtils, CenterFormOnMainStaysOnTheScreen)
{
  FakeServices fakes;
  fakes.Screen->Size = QSize(1024, 768);
  QWidget main;
  main.setGeometry(100, 100, 600, 400);
  // Main spans 100..700 by 100..500, centre (400,300). A 200x100 form goes to (300,250). A
  // 1000-wide form gives x -100, which is raised to 0. A 1200x900 form gives (-200,-150), which is
  // then pulled to (1024-1200, 768-900) = (-176,-132), so the right and bottom limits win.
  const struct
  {
    QSize Form;
    QPoint Expected;
  } cases[] = {
    {{200, 100}, {300, 250}},   // centred
    {{1000, 100}, {0, 250}},    // left edge raised to 0
    {{1200, 900}, {-176, -132}}, // larger than the screen: may go negative
  };
  for (const auto& c : cases) {
    QWidget form;
    form.resize(c.Form);
    CenterFormOnMain(&form, &main);
    EXPECT_EQ(form.pos(), c.Expected) << c.Form.width();
  }
  // Centre (1000,700) puts a 400x300 form at (800,550), which is pulled back to (624,468) so that
  // it ends at the screen's edge.
  main.setGeometry(700, 500, 600, 400);
  QWidget form;
  form.resize(400, 300);
  CenterFormOnMain(&form, &main);
  EXPECT_EQ(form.pos(), QPoint(1024 - 400, 768 - 300)); // kept on the screen
}

TEST(FormUtils, SmallHelpers)
{
  QWidget w;
  w.move(10, 20);
  MoveControlBy(&w, 5, -3);
  EXPECT_EQ(w.pos(), QPoint(15, 17));
  // FlattenPanelWhenThemed turns a sunken panel into a plain box frame.
  QFrame f;
  f.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FlattenPanelWhenThemed(&f);
  EXPECT_EQ(f.frameShape(), QFrame::Box);
  EXPECT_EQ(f.frameShadow(), QFrame::Plain);
  QFont font;
  AssignStatusFont(font);
  EXPECT_FALSE(font.family().isEmpty());
}

} // namespace
} // namespace core_form_utils_test_cases
