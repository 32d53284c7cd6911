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
