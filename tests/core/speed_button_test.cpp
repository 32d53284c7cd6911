// Groups of speed buttons: one down at a time, all up only where allowed.

#include "core/ui/Frame3D.h"
#include "core/ui/SpeedButton.h"

#include <gtest/gtest.h>

#include <QTest>

namespace core_speed_button_test_cases {

TEST(SpeedButton, GroupsKeepOneDown)
{
  QWidget host;
  TSpeedButton a(&host), b(&host), c(&host), solo(&host);
  for (TSpeedButton* x : {&a, &b, &c})
    x->SetGroupIndex(1);
  c.SetGroupIndex(2);
  c.SetAllowAllUp(true);
  int clicks = 0;
  QObject::connect(&a, &QAbstractButton::clicked, [&] { ++clicks; });

  a.click();
  EXPECT_TRUE(a.Down());
  EXPECT_EQ(clicks, 1);
  // Clicking the down button of a group without "all up" leaves it down.
  a.click();
  EXPECT_TRUE(a.Down());
  EXPECT_EQ(clicks, 2);
  b.click();
  EXPECT_TRUE(b.Down());
  EXPECT_FALSE(a.Down());
  // Setting a button down in code releases the others too.
  a.SetDown(true);
  EXPECT_FALSE(b.Down());
  // The refresh may put every button up.
  a.SetDown(false);
  EXPECT_FALSE(a.Down());
  EXPECT_FALSE(b.Down());

  // A group of its own that may be all up toggles.
  c.click();
  EXPECT_TRUE(c.Down());
  c.click();
  EXPECT_FALSE(c.Down());
  EXPECT_FALSE(a.Down());

  // Group 0 is never down after a click.
  solo.click();
  EXPECT_FALSE(solo.Down());
  solo.SetDown(true);
  EXPECT_FALSE(solo.Down());
}

TEST(SpeedButton, DisabledGlyphIsEmbossed)
{
  QWidget host;
  host.resize(40, 40);
  TSpeedButton b(&host);
  b.setGeometry(0, 0, 24, 24);
  QImage g(8, 8, QImage::Format_ARGB32);
  g.fill(Qt::transparent);
  for (int i = 0; i < 8; ++i)
    g.setPixel(i, 4, qRgb(255, 0, 0));
  b.SetGlyph(g);
  const QImage on = b.grab().toImage();
  b.setEnabled(false);
  const QImage off = b.grab().toImage();
  // Glyph at (8, 8): the red line at row 12 turns grey, with a highlight
  // copy one pixel lower.
  EXPECT_EQ(on.pixel(10, 12) & 0xFFFFFF, 0xFF0000u);
  EXPECT_NE(off.pixel(10, 12) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(qRed(off.pixel(10, 12)), qGreen(off.pixel(10, 12)));
  EXPECT_NE(off.pixel(10, 13), off.pixel(10, 12));
}

// A glyph of a white page in a dark frame (the text, counter and picture
// tools): disabled, the frame is embossed and the page shows the button's
// face, not a grey block. A glyph that is light all over keeps its shape.
TEST(SpeedButton, DisabledGlyphLeavesLightAreasOut)
{
  QWidget host;
  host.resize(40, 40);
  TSpeedButton b(&host);
  b.setGeometry(0, 0, 24, 24);
  b.setEnabled(false);
  const struct
  {
    QColor Frame, Inside;
    bool InsideShown;
  } cases[] = {
    {QColor(128, 128, 128), Qt::white, false},
    {QColor(64, 64, 64), QColor(200, 225, 250), false},
    {QColor(Qt::white), QColor(Qt::white), true},
  };
  for (const auto& c : cases) {
    QImage g(16, 16, QImage::Format_ARGB32);
    g.fill(Qt::transparent);
    for (int y = 1; y < 15; ++y)
      for (int x = 0; x < 16; ++x)
        g.setPixelColor(x, y, y == 1 || y == 14 || x == 0 || x == 15 ? c.Frame : c.Inside);
    b.SetGlyph(g);
    const QImage off = b.grab().toImage();
    // The glyph stands at (4, 4): its frame's top row at y = 5, the inside
    // from (5, 6) to (18, 17).
    EXPECT_EQ(off.pixel(10, 5), SysColor::BtnShadow().rgb()) << c.Inside.name().toStdString();
    const QRgb inside = off.pixel(10, 11);
    if (c.InsideShown)
      EXPECT_EQ(inside, SysColor::BtnShadow().rgb());
    else
      EXPECT_EQ(inside, SysColor::BtnFace().rgb()) << c.Inside.name().toStdString();
  }
}

TEST(SpeedButton, FollowsItsAction)
{
  QWidget host;
  TSpeedButton b(&host);
  b.SetGroupIndex(6);
  b.SetAllowAllUp(true);
  QAction a("Gitter");
  a.setCheckable(true);
  a.setToolTip("Gitter anzeigen");
  a.setStatusTip("Gitter anzeigen lang");
  int triggered = 0;
  QObject::connect(&a, &QAction::triggered, [&] { ++triggered; });
  b.BindAction(&a);
  EXPECT_EQ(b.toolTip(), "Gitter anzeigen");
  EXPECT_EQ(b.statusTip(), "Gitter anzeigen lang");
  b.click();
  EXPECT_EQ(triggered, 1);
  EXPECT_TRUE(a.isChecked());
  EXPECT_TRUE(b.Down());
  b.click();
  EXPECT_FALSE(a.isChecked());
  EXPECT_FALSE(b.Down());
  a.setChecked(true);
  EXPECT_TRUE(b.Down());
  a.setEnabled(false);
  EXPECT_FALSE(b.isEnabled());
  a.setVisible(false);
  EXPECT_TRUE(b.isHidden());
}
} // namespace core_speed_button_test_cases
