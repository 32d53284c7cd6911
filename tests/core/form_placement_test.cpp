// Window state and bounds kept between runs, limited to the screen.
#include "SettingsEnv.h"
#include "common/FakeServices.h"

#include "core/RegIniFile.h"
#include "core/ui/FormPlacement.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace core_form_placement_test_cases {

TEST(FormPlacement, StoredBoundsAreKeptOnTheScreen)
{
  const struct
  {
    QRect Stored;
    QSize Screen;
    QRect Expected;
  } cases[] = {
    {{0, 0, 2000, 1500}, {1024, 768}, {0, 0, 1024, 768}},
    {{900, 10, 300, 200}, {1024, 768}, {724, 10, 300, 200}},
    {{724, 10, 300, 200}, {1024, 768}, {724, 10, 300, 200}}, // right edge on the screen's
    {{723, 10, 300, 200}, {1024, 768}, {723, 10, 300, 200}},
    {{100, 700, 300, 200}, {1024, 768}, {100, 568, 300, 200}},
    {{-50, -20, 300, 200}, {1024, 768}, {0, 0, 300, 200}},
    {{-50, 10, 1100, 200}, {1024, 768}, {0, 10, 1024, 200}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitPlacementToScreen(c.Stored, c.Screen), c.Expected)
      << c.Stored.left() << "," << c.Stored.top();
}

// A window is moved only to a stored place that lies on a screen: without
// one (a first run) or with one on no screen (a screen since removed) it
// keeps the place the window system gives it (a dialog centred on its
// owner). The stored size is taken either way.
TEST(FormPlacement, OnlyAStoredPlaceOnAScreenMovesTheWindow)
{
  TSettingsEnv env;
  FakeServices fakes;
  fakes.Screen->Size = QSize(1024, 768);
  TVXRegIniFile& reg = GetRegIniFile();
  const struct
  {
    const char* What;
    bool Stored;
    QRect Bounds;
    bool Moved;
    QRect Expected;
  } cases[] = {
    {"nothing stored", false, {}, false, {0, 0, 300, 200}},
    {"right of the screen", true, {3000, 10, 250, 150}, false, {0, 0, 250, 150}},
    {"above the screen", true, {10, -900, 250, 150}, false, {0, 0, 250, 150}},
    {"half off the screen", true, {900, 10, 250, 150}, true, {774, 10, 250, 150}},
    {"on the screen", true, {40, 50, 250, 150}, true, {40, 50, 250, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    reg.EraseSection("P");
    if (c.Stored) {
      reg.WriteInteger("P", "WindowState", 0);
      reg.WriteInteger("P", "Left", c.Bounds.left());
      reg.WriteInteger("P", "Top", c.Bounds.top());
      reg.WriteInteger("P", "Width", c.Bounds.width());
      reg.WriteInteger("P", "Height", c.Bounds.height());
    }
    QWidget w;
    w.resize(300, 200);
    LoadFormPlacement(&w, "P");
    EXPECT_EQ(w.testAttribute(Qt::WA_Moved), c.Moved);
    EXPECT_EQ(QRect(w.pos(), w.size()), c.Expected);
  }
  // A second screen right of the first holds a place too.
  const QList<QRect> two{{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
  EXPECT_TRUE(PlacementOnAScreen({1500, 100, 300, 200}, two));
  EXPECT_TRUE(PlacementOnAScreen({-299, 100, 300, 200}, two));
  EXPECT_FALSE(PlacementOnAScreen({-300, 100, 300, 200}, two));
  EXPECT_FALSE(PlacementOnAScreen({1500, 1024, 300, 200}, two));
}

TEST(FormPlacement, MaximisedAndMinimisedWindowsKeepTheirNormalBounds)
{
  TSettingsEnv env;
  FakeServices fakes;
  fakes.Screen->Size = QSize(1024, 768);
  TVXRegIniFile& reg = GetRegIniFile();
  {
    QWidget w;
    w.move(40, 50);
    w.resize(300, 200);
    SaveFormPlacement(&w, "S");
    EXPECT_EQ(reg.ReadInteger("S", "WindowState", -1), 0);
    EXPECT_EQ(reg.ReadInteger("S", "Left", -1), 40);
    EXPECT_EQ(reg.ReadInteger("S", "Width", -1), 300);
    w.setWindowState(Qt::WindowMaximized);
    SaveFormPlacement(&w, "S");
    EXPECT_EQ(reg.ReadInteger("S", "WindowState", -1), 2);
    EXPECT_EQ(reg.ReadInteger("S", "Left", -1), 40); // not written while maximised
  }
  {
    QWidget w;
    w.move(5, 6);
    w.resize(100, 80);
    LoadFormPlacement(&w, "S");
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    w.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(QRect(w.pos(), w.size()), QRect(5, 6, 100, 80)); // stored bounds not applied
  }
  reg.WriteInteger("S", "WindowState", 1);
  {
    QWidget w;
    LoadFormPlacement(&w, "S");
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
  }
  // Missing values: the window's own.
  reg.EraseSection("S");
  reg.WriteInteger("S", "Left", 200);
  {
    QWidget w;
    w.move(5, 6);
    w.resize(100, 80);
    LoadFormPlacement(&w, "S");
    EXPECT_EQ(QRect(w.pos(), w.size()), QRect(200, 6, 100, 80));
  }
}
} // namespace core_form_placement_test_cases
