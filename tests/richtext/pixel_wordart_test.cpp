// The WordArt renderer: which setters mark glyphs and polygons for doing
// again, painting and hit tests of the result, and the envelope frame.
#include "richtext/PixelWordart.h"
#include "core/FillData.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace richtext_pixel_wordart_test_cases {

namespace {

// A renderer with text, a box and everything rendered.
std::unique_ptr<TPixelWordart> Rendered(const QStringList& Lines)
{
  // The box is centred on (200, 100) and is 300 by 120, so it spans 50 ... 350 across and 40 ...
  // 160 down. The later bounds, hit and envelope checks use these numbers, and the setter table
  // repeats the same values to test that unchanged values mark nothing.
  auto w = std::make_unique<TPixelWordart>();
  w->SetLines(Lines);
  w->SetCenterX(200);
  w->SetCenterY(100);
  w->SetWidth(300);
  w->SetHeight(120);
  w->SetAngle(0);
  w->Rebuild();
  return w;
}

} // namespace

// Nothing has been built yet, so both flags start set; the empty effect name goes with the base
// transform class.
TEST(PixelWordart, StartsAsTheIdentityWithArial)
{
  TPixelWordart w;
  EXPECT_TRUE(w.Dirty);
  EXPECT_TRUE(w.Reconvert);
  EXPECT_EQ(w.Font().Name(), "Arial");
  EXPECT_EQ(w.Effect(), "");
  EXPECT_EQ(w.Transform().ClassName(), "TWordartTransform");
  EXPECT_EQ(w.LineSpacing(), 1.0f);
  EXPECT_EQ(w.EnvelopeBounds(), TRect(0, 0, 0, 0));
  EXPECT_TRUE(w.Lines().isEmpty());
}

// Each row begins with a freshly rendered object and applies one change. Dirty asks for the
// polygons again, Reconvert for the glyph outlines too. Going by the rows, box, angle, effect and
// handle changes set Dirty only. Alignment and spacing also set Reconvert once there is more than
// one line.
TEST(PixelWordart, WhatEachSetterMarks)
{
  struct
  {
    const char* What;
    QStringList Lines;
    std::function<void(TPixelWordart&)> Set;
    // The flag values expected after Set has run.
    bool Dirty, Reconvert;
  } cases[] = {
    {"same centre x", {"Ab"}, [](TPixelWordart& w) { w.SetCenterX(200); }, false, false},
    {"same centre y", {"Ab"}, [](TPixelWordart& w) { w.SetCenterY(100); }, false, false},
    {"same width", {"Ab"}, [](TPixelWordart& w) { w.SetWidth(300); }, false, false},
    {"same height", {"Ab"}, [](TPixelWordart& w) { w.SetHeight(120); }, false, false},
    {"same angle", {"Ab"}, [](TPixelWordart& w) { w.SetAngle(0); }, false, false},
    {"same effect", {"Ab"}, [](TPixelWordart& w) { w.SetEffect(""); }, false, false},
    {"centre x", {"Ab"}, [](TPixelWordart& w) { w.SetCenterX(201); }, true, false},
    {"height", {"Ab"}, [](TPixelWordart& w) { w.SetHeight(121); }, true, false},
    {"angle", {"Ab"}, [](TPixelWordart& w) { w.SetAngle(0.5f); }, true, false},
    {"effect", {"Ab"}, [](TPixelWordart& w) { w.SetEffect("TWADachOben"); }, true, false},
    {"handle", {"Ab"}, [](TPixelWordart& w) { w.SetHandle(0, THotTrackHandle{}); }, true, false},
    {"handle data", {"Ab"}, [](TPixelWordart& w) { w.SetHotTrackData(THotTrackData{}); }, true, false},
    {"alignment, one line", {"Ab"}, [](TPixelWordart& w) { w.SetAlignment(2); }, true, false},
    {"alignment, two lines", {"Ab", "c"}, [](TPixelWordart& w) { w.SetAlignment(2); }, true, true},
    {"alignment, vertical",
     {"Ab"},
     [](TPixelWordart& w) {
       // Rebuild clears the flags SetVertical raised, so only SetAlignment can set them here; in
       // vertical text, alignment reaches the glyphs even with one line.
       w.SetVertical(true);
       w.Rebuild();
       w.SetAlignment(1);
     },
     true,
     true},
    {"spacing, one line", {"Ab"}, [](TPixelWordart& w) { w.SetLineSpacing(2); }, true, false},
    {"spacing, two lines", {"Ab", "c"}, [](TPixelWordart& w) { w.SetLineSpacing(2); }, true, true},
    {"lines", {"Ab"}, [](TPixelWordart& w) { w.SetLines({"Ab"}); }, true, true},
    {"vertical", {"Ab"}, [](TPixelWordart& w) { w.SetVertical(false); }, true, true},
    {"font", {"Ab"}, [](TPixelWordart& w) { w.SetFont(w.Font()); }, true, true},
  };
  // The ASSERTs confirm that Rendered left both flags cleared, so any flag seen afterwards comes
  // from the row's Set alone.
  for (const auto& c : cases) {
    auto w = Rendered(c.Lines);
    ASSERT_FALSE(w->Dirty);
    ASSERT_FALSE(w->Reconvert);
    c.Set(*w);
    EXPECT_EQ(w->Dirty, c.Dirty) << c.What;
    EXPECT_EQ(w->Reconvert, c.Reconvert) << c.What;
  }
}

TEST(PixelWordart, SameEffectKeepsItsHandlesAnotherStartsFresh)
{
  auto w = Rendered({"Text"});
  w->SetEffect("TWASinusOben");
  // Copies the first default handle of the sinus effect, moves its y value and hands it back, so
  // the effect now differs from its defaults.
  THotTrackHandle h = w->Transform().HotTrackData.Handles[0];
  h.YValue = -0.3f;
  w->SetHandle(0, h);
  w->SetEffect("TWASinusOben");
  THotTrackData d;
  w->GetHotTrackData(d);
  EXPECT_EQ(d.Handles[0].YValue, -0.3f);
  // Exact comparison: another spelling makes a new transform.
  w->SetEffect("twasinusoben");
  w->GetHotTrackData(d);
  // A value other than -0.3 shows the moved handle was dropped with the old transform.
  EXPECT_EQ(d.Handles[0].YValue, -0.35f);
  // The lowercase name still finds the sinus transform, so the class lookup ignores case even
  // though the keep-or-replace check does not.
  EXPECT_EQ(w->Transform().ClassName(), "TWASinusOben");
  w->SetEffect("TWAUnbekannt");
  EXPECT_EQ(w->Transform().ClassName(), "TWordartTransform");
}

TEST(PixelWordart, FillsTheBoxAndHitsItsLetters)
{
  auto w = Rendered({"HI"});
  TRect b;
  w->GetBounds(b);
  // The text is stretched over the box 50 ... 350 x 40 ... 160: the
  // letters' full advances across (the H starts after its side bearing),
  // cap height to baseline down.
  EXPECT_GT(b.Left, 60);
  EXPECT_LT(b.Left, 90);
  EXPECT_GT(b.Right, 300);
  EXPECT_LT(b.Right, 350);
  EXPECT_NEAR(b.Top, 40, 1);
  EXPECT_NEAR(b.Bottom, 160, 1);
  // Inside the stem of the H, not between its stems.
  EXPECT_TRUE(w->HitTest(b.Left + 10, 100, false, 2));
  // The same point misses once the third argument is true, so that flag changes what counts as a
  // hit.
  EXPECT_FALSE(w->HitTest(b.Left + 10, 100, true, 2));
  // This point lies inside the box but on no letter.
  EXPECT_FALSE(w->HitTest(125, 60, false, 2));

  // The 400 by 200 canvas holds the whole box, so every pixel tested below is on the image.
  platform::ImageCanvas c(400, 200);
  TFillData fill;
  fill.SetFillKind(fkSolid);
  fill.SetColor(clYellow);
  c.GetPen().Color = clBlack;
  w->Paint(c, fill);
  const QImage img = c.Snapshot();
  // Written out so the rendering can be looked at by eye when the pixel checks fail.
  img.save(QUIRA_TEST_OUT "/wordart_HI.png");
  // The stem's inside takes the yellow fill, its left edge the black pen, and empty space stays
  // the canvas's white.
  EXPECT_EQ(img.pixelColor(b.Left + 10, 100), QColor(Qt::yellow));
  EXPECT_EQ(img.pixelColor(b.Left, 100), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(125, 60), QColor(Qt::white));
}

TEST(PixelWordart, NoOutlineNoDrawing)
{
  for (const QStringList& lines : {QStringList{}, QStringList{"  ", ""}}) {
    auto w = Rendered(lines);
    // Starts from ones so the check sees GetBounds really overwrite the rectangle.
    TRect b{1, 1, 1, 1};
    w->GetBounds(b);
    EXPECT_EQ(b, TRect(0, 0, 0, 0));
    EXPECT_FALSE(w->HitTest(200, 100, false, 5));
    platform::RecordingCanvas c;
    TFillData fill;
    fill.SetFillKind(fkSolid);
    w->Paint(c, fill);
    w->DrawOutline(c);
    // Neither Paint nor DrawOutline issues a single canvas call when there is no outline.
    EXPECT_TRUE(c.Calls().empty());
  }
}

TEST(PixelWordart, EnvelopeIsTheBentFrame)
{
  auto w = Rendered({"Text"});
  platform::RecordingCanvas c;
  w->DrawEnvelope(c);
  // With the default effect the envelope is just the box built by Rendered.
  EXPECT_EQ(w->EnvelopeBounds(), TRect(50, 40, 350, 160));
  // The upper half ring: the outer circle's top down to the middle.
  w->SetEffect("TWAKreisRingOben");
  // The point count is noted before drawing the envelope.
  const size_t before = w->Polygons().GetPoints().size();
  w->DrawEnvelope(c);
  const TRect r = w->EnvelopeBounds();
  EXPECT_EQ(r.Left, 50);
  EXPECT_EQ(r.Right, 350);
  EXPECT_NEAR(r.Top, 40, 1);
  // 100 is the box's centre y.
  EXPECT_EQ(r.Bottom, 100);
  // Drawn as open lines; the text's polygons are not touched.
  ASSERT_FALSE(c.Calls().empty());
  EXPECT_EQ(c.Calls().back().Name, "Polyline");
  EXPECT_EQ(w->Polygons().GetPoints().size(), before);
}
} // namespace richtext_pixel_wordart_test_cases
