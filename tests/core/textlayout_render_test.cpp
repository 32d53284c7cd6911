// The text drawers on real canvases: a turned, justified paragraph rendered
// into an image, and the calls the printer gets.
#include "core/GradientGeometry.h"
#include "core/TextLayout.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

#include <numeric>

namespace core_textlayout_render_test_cases {

namespace {

const QString Paragraph = QStringLiteral(
  "Labels carry a short text that wraps inside its frame. The lines are justified to both edges, "
  "and the whole block turns about the centre of its box.\r\n\r\nA second paragraph follows an empty line.");

void SetFont(platform::Canvas& C)
{
  C.GetFont().SetName("Arial");
  C.GetFont().SetHeight(-16);
  C.GetFont().SetColor(clBlack);
}

bool Dark(QRgb P) { return qRed(P) < 128 && qGreen(P) < 128 && qBlue(P) < 128; }

} // namespace

TEST(TextRender, TurnedJustifiedParagraph)
{
  platform::ImageCanvas c(400, 400);
  SetFont(c);
  const TRect r(80, 110, 320, 290);
  TWrapTextBox box;
  DrawWrappedText(c, Paragraph, r, 30, wtJustify | wtTop, box);
  const QImage img = c.Snapshot();
  img.save(QStringLiteral(QUIRA_TEST_OUT "/textlayout_turned_justified.png"));
  EXPECT_TRUE(box.AllFits);
  EXPECT_EQ(box.Left, r.Left);
  EXPECT_EQ(box.Right, r.Right);
  EXPECT_EQ(c.GetFont().Escapement(), 0); // upright again

  // Every dark pixel lies inside the box turned by 30 degrees about its
  // centre (with a few pixels for glyph overhang).
  const TPoint centre(200, 200);
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (!Dark(img.pixel(x, y)))
        continue;
      ++dark;
      const TPoint back = RotateIntPoint(TPoint(x, y), centre, -30);
      EXPECT_TRUE(back.X >= r.Left - 3 && back.X <= r.Right + 3 && back.Y >= r.Top - 3 &&
                  back.Y <= box.Bottom + 3)
        << x << "," << y;
      if (HasFailure())
        return;
    }
  EXPECT_GT(dark, 500);
}

TEST(TextRender, ScreenJustifiesThroughTheCanvas)
{
  platform::RecordingCanvas c;
  SetFont(c);
  TWrapTextBox box;
  DrawWrappedText(c, Paragraph, TRect(80, 110, 320, 290), 30, wtJustify | wtTop, box);
  int justified = 0;
  for (const auto& call : c.CallsNamed("SetTextJustification"))
    if (call.Args[0] > 0)
      ++justified;
  EXPECT_GE(justified, 2);
  // Drawn with the font turned clockwise: escapement -300.
  const auto fonts = c.CallsNamed("Font");
  ASSERT_FALSE(fonts.empty());
  EXPECT_EQ(fonts[0].Args[1], -300);
  EXPECT_EQ(c.CallsNamed("ExtTextOut").size(), 0u);
}

TEST(TextRender, PrinterJustifiesWithAdvances)
{
  platform::RecordingCanvas c(platform::DT_RASPRINTER);
  SetFont(c);
  TWrapTextBox box;
  const TRect r(0, 0, 240, 400);
  DrawWrappedText(c, Paragraph, r, 0, wtJustify | wtTop, box);
  const auto dx = c.CallsNamed("ExtTextOutDx");
  const auto outs = c.CallsNamed("ExtTextOut");
  ASSERT_GE(dx.size(), 2u);
  // Justified lines fill the width exactly.
  for (const auto& d : dx)
    EXPECT_EQ(std::accumulate(d.Args.begin(), d.Args.end(), 0), r.Width());
  // The last line of each paragraph goes out plainly.
  EXPECT_EQ(outs.size(), dx.size() + 2);
  EXPECT_TRUE(c.CallsNamed("TextOut").empty());
  EXPECT_FALSE(c.CallsNamed("SetTextAlign").empty());
}

TEST(TextRender, TextBlockIsClipped)
{
  platform::ImageCanvas c(300, 100);
  SetFont(c);
  const TRect r(20, 20, 200, 60);
  const int h = DrawTextBlock(c, Paragraph, r, 0, 0);
  EXPECT_EQ(h, r.Height()); // more text than room
  const QImage img = c.Snapshot();
  img.save(QStringLiteral(QUIRA_TEST_OUT "/textlayout_block.png"));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (Dark(img.pixel(x, y))) {
        ASSERT_TRUE(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) << x << "," << y;
      }
    }
}
} // namespace core_textlayout_render_test_cases
