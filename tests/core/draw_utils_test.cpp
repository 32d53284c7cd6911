/*
 * Checks the drawing helpers. A bevel frame is tested twice: once as the sequence of recorded pen
 * and line calls, and once as pixels drawn on an image. Its colours come from the application
 * palette's Light and Dark roles, light top-left for raised and the reverse otherwise. A bevel box
 * is filled with the Button colour. A font's text height in millimetres is checked against
 * Arial-like metrics and must scale with the font size.
 */
#include "core/DrawUtils.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

namespace core_draw_utils_test_cases {

namespace {

// The frame as the calls that draw it: light top-left for raised, dark
// bottom-right, each line ending one pixel short of its end point.
TEST(DrawUtils, BevelFrameCalls)
{
  const TColor light = FromQColor(QGuiApplication::palette().color(QPalette::Light));
  const TColor dark = FromQColor(QGuiApplication::palette().color(QPalette::Dark));
  // Only a positive value counts as raised, so 0 and -1 both swap the two colours.
  for (int raised : {1, 0, -1}) {
    platform::RecordingCanvas c;
    // The right and bottom edges of the rectangle are exclusive, so the lines end at x 8 and y 6.
    DrawBevelFrame(c, {1, 1, 9, 7}, raised);
    const TColor first = raised > 0 ? light : dark;
    const TColor second = raised > 0 ? dark : light;
    const QStringList expected = {
      QStringLiteral("MoveTo(1,6)"), QStringLiteral("Pen(%1,1,0)").arg(first),  QStringLiteral("LineTo(1,1)"),
      QStringLiteral("LineTo(8,1)"), QStringLiteral("Pen(%1,1,0)").arg(second), QStringLiteral("LineTo(8,6)"),
      QStringLiteral("LineTo(1,6)"),
    };
    QStringList lines;
    // Brush and font calls are dropped so that only pen changes and the line path are compared.
    for (const QString& l : c.Lines())
      if (!l.startsWith(QStringLiteral("Brush")) && !l.startsWith(QStringLiteral("Font")))
        lines << l;
    EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString()) << raised;
  }
}

TEST(DrawUtils, BevelFramePixels)
{
  platform::ImageCanvas c(10, 8);
  // The image is filled red first so that untouched pixels can be told apart from frame pixels.
  c.GetBrush().Color = clRed;
  c.FillRect({0, 0, 10, 8});
  DrawBevelFrame(c, {1, 1, 9, 7}, 1);
  const TColor light = FromQColor(QGuiApplication::palette().color(QPalette::Light));
  const TColor dark = FromQColor(QGuiApplication::palette().color(QPalette::Dark));
  EXPECT_EQ(c.GetPixel(1, 1), light);
  EXPECT_EQ(c.GetPixel(1, 4), light);
  // The light top line stops one short of (8,1), where the dark pen begins, so (7,1) is light and
  // (8,1) is dark.
  EXPECT_EQ(c.GetPixel(7, 1), light);
  EXPECT_EQ(c.GetPixel(8, 1), dark);
  EXPECT_EQ(c.GetPixel(8, 5), dark);
  EXPECT_EQ(c.GetPixel(4, 6), dark);
  EXPECT_EQ(c.GetPixel(4, 4), clRed); // inside untouched
  EXPECT_EQ(c.GetPixel(9, 7), clRed); // outside untouched
  EXPECT_EQ(c.GetPixel(0, 0), clRed);
}

TEST(DrawUtils, BevelBoxFillsWithButtonFace)
{
  platform::ImageCanvas c(10, 10);
  DrawBevelBox(c, {0, 0, 10, 10}, 1);
  EXPECT_EQ(c.GetPixel(5, 5), FromQColor(QGuiApplication::palette().color(QPalette::Button)));
}

TEST(DrawUtils, FontTextHeightGrowsWithTheSize)
{
  platform::Font f;
  f.SetName(QStringLiteral("Arial"));
  f.SetPixelsPerInch(96);
  // A negative height is in pixels: 16 px at 96 ppi is 16 × 72 / 96 = 12 pt.
  f.SetHeight(-16); // 12 pt
  const float h12 = FontTextHeightMM(f, QStringLiteral("Xg"));
  // A 12 pt cell of Liberation Sans (Arial's metrics) is ascent 0.905 plus
  // descent 0.212 em: 12 / 72 * 25.4 * 1.117 = 4.73 mm.
  EXPECT_NEAR(h12, 4.73, 0.02);
  f.SetHeight(-32); // 24 pt
  // Doubling the size must double the height to within 0.01 mm.
  EXPECT_NEAR(FontTextHeightMM(f, QStringLiteral("Xg")), 2 * h12, 0.01);
}

} // namespace
} // namespace core_draw_utils_test_cases
