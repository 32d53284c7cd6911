/*
 * Tests the line figure TLinie: its geometry, pen, hit test, storage and tracker. A line is kept
 * as a box (CenterX, CenterY, Width, Height, Angle) plus the Falling flag, which picks the
 * diagonal of the box that is drawn. Each test feeds in a dragged rectangle, a turn or a tracker
 * line and checks how it is folded into that form. A line built with nullptr still answers the
 * geometry, pen and stream calls.
 */
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "document/EtikettFiler.h"
#include "document/Linie.h"
#include "document/UndoStream.h"

#include <gtest/gtest.h>

namespace document_linie_test_cases {

namespace {

// 4 pixels per millimetre: device = 4 * mm.
TEST(Linie, RubberBandGivesBoxAndDiagonal)
{
  // Each case is a drag from (X1, Y1) to (X2, Y2) in device pixels, with the Falling flag and the
  // mm end points it should give; all four drags draw the same box, 10..30 by 10..20 mm.
  const struct
  {
    int X1, Y1, X2, Y2;
    bool Falling;
    double EX1, EY1, EX2, EY2;
  } cases[] = {
    {40, 40, 120, 80, true, 10, 10, 30, 20},
    {120, 40, 40, 80, false, 10, 20, 30, 10},
    {120, 80, 40, 40, true, 10, 10, 30, 20},
    {40, 80, 120, 40, false, 10, 20, 30, 10},
  };
  // Falling is set when x and y change in the same direction during the drag, as in the first and
  // third cases. In all four cases the end points come back left to right.
  for (const auto& c : cases) {
    FakeDocumentContext ctx;
    TLinie l(&ctx);
    l.SetDeviceRect(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(l.CenterX, 20);
    EXPECT_EQ(l.CenterY, 15);
    EXPECT_EQ(l.Width, 20);
    EXPECT_EQ(l.Height, 10);
    EXPECT_EQ(l.Angle, 0);
    EXPECT_EQ(l.Falling, c.Falling);
    double x1, y1, x2, y2;
    l.GetEndPoints(x1, y1, x2, y2);
    EXPECT_EQ(x1, c.EX1);
    EXPECT_EQ(y1, c.EY1);
    EXPECT_EQ(x2, c.EX2);
    EXPECT_EQ(y2, c.EY2);
  }
}

TEST(Linie, RubberBandSnapsToTheGrid)
{
  FakeDocumentContext ctx;
  // With a 5 mm grid each corner snaps to the nearest multiple: 10.5 and 9.25 go to 10, 29.75 to
  // 30 and 20.75 to 20. This gives the same box as the unsnapped drags.
  ctx.GridStep = 5;
  TLinie l(&ctx);
  l.SetDeviceRect(42, 37, 119, 83); // 10.5, 9.25 .. 29.75, 20.75 mm
  EXPECT_EQ(l.CenterX, 20);
  EXPECT_EQ(l.CenterY, 15);
  EXPECT_EQ(l.Width, 20);
  EXPECT_EQ(l.Height, 10);
}

TEST(Linie, StraightLinesHaveOnePixelOfBounds)
{
  FakeDocumentContext ctx;
  TLinie h(&ctx), v(&ctx);
  h.SetCenterX(20);
  h.SetCenterY(10);
  h.SetWidth(10);
  v.SetCenterX(20);
  v.SetCenterY(10);
  v.SetHeight(10);
  // A zero-height line from 15 to 25 mm spans device 60..100 in x but still gets a rectangle one
  // pixel tall, 40..41. A zero-width line likewise gets 80..81 in x.
  TRect r;
  h.GetDeviceRect(ctx.Scaler, r);
  EXPECT_EQ(r, TRect(60, 40, 100, 41));
  v.GetDeviceRect(ctx.Scaler, r);
  EXPECT_EQ(r, TRect(80, 20, 81, 60));
}

TEST(Linie, TurningMovesTheEndPoints)
{
  TLinie l(nullptr);
  l.SetCenterX(50);
  l.SetCenterY(40);
  l.SetWidth(20);
  // Turning moves the end points about the centre and folds them back into a box, so Angle stays 0
  // and the 20 mm wide line becomes 20 mm high, up to rounding.
  l.SetAngle(90);
  EXPECT_EQ(l.Angle, 0);
  EXPECT_NEAR(l.Width, 0, 1e-12);
  EXPECT_NEAR(l.Height, 20, 1e-12);
  EXPECT_EQ(l.CenterX, 50);
  EXPECT_EQ(l.CenterY, 40);
  // A rising diagonal turned a quarter clockwise falls.
  TLinie d(nullptr);
  d.SetWidth(10);
  d.SetHeight(10);
  d.Falling = false;
  d.SetAngle(90);
  EXPECT_TRUE(d.Falling);
  EXPECT_NEAR(d.Width, 10, 1e-12);
}

TEST(Linie, PenSetters)
{
  TLinie l(nullptr);
  EXPECT_EQ(l.PenWidth, 0.1f);
  EXPECT_EQ(l.PenColor, 0xFF0000u);
  // A zero width makes the style clear. A later non-zero width makes it solid, even over the dash
  // set just before.
  EXPECT_TRUE(l.SetPenWidth(0));
  EXPECT_EQ(l.PenStyle, psClear);
  EXPECT_EQ(l.PenWidth, 0);
  l.PenStyle = psDash;
  EXPECT_TRUE(l.SetPenWidth(0.5f));
  EXPECT_EQ(l.PenStyle, psSolid);
  EXPECT_EQ(l.PenWidth, 0.5f);
  EXPECT_TRUE(l.SetPenColor(0x123456));
  // 0xFFFFFFFF makes the style clear but keeps the stored colour. 1 leaves the style clear, and
  // 0x0000FF makes it solid again and is stored.
  EXPECT_TRUE(l.SetPenColor(0xFFFFFFFF));
  EXPECT_EQ(l.PenStyle, psClear);
  EXPECT_EQ(l.PenColor, 0x123456u);
  EXPECT_TRUE(l.SetPenColor(1));
  EXPECT_EQ(l.PenStyle, psClear);
  EXPECT_TRUE(l.SetPenColor(0x0000FF));
  EXPECT_EQ(l.PenStyle, psSolid);
  EXPECT_EQ(l.PenColor, 0x0000FFu);
  EXPECT_TRUE(l.SetPenStyle(psDot));
  EXPECT_EQ(l.PenStyle, psDot);
  // A line takes no fill colour, so SetFillColor returns false.
  EXPECT_FALSE(l.SetFillColor(0));
}

// A thin line is hit within 5 pixels of its axis at any zoom.
TEST(Linie, HitWithinFivePixels)
{
  for (float ppm : {1.0f, 4.0f, 10.0f}) {
    FakeDocumentContext ctx(600, 400, ppm);
    TLinie l(&ctx);
    l.PenWidth = 0.3f;
    l.SetCenterX(30);
    l.SetCenterY(20);
    l.SetWidth(40);
    const int y = ctx.Scaler.YToDevice(20);
    const int x = ctx.Scaler.XToDevice(30);
    // The tolerance is in pixels at every scale. At 10 pixels a mm the 0.3 mm pen is 3 pixels, and
    // half of that is under 5. The last check lies 6 pixels beyond the left end at 10 mm.
    EXPECT_TRUE(l.HitTest(TPoint(x, y + 4))) << ppm;
    EXPECT_TRUE(l.HitTest(TPoint(x, y - 4))) << ppm;
    EXPECT_FALSE(l.HitTest(TPoint(x, y + 6))) << ppm;
    EXPECT_FALSE(l.HitTest(TPoint(ctx.Scaler.XToDevice(10) - 6, y))) << ppm;
  }
  // A wide pen widens the tolerance to half its width.
  FakeDocumentContext ctx;
  TLinie w(&ctx);
  w.PenWidth = 6; // 24 pixels
  w.SetCenterX(30);
  w.SetCenterY(20);
  w.SetWidth(40);
  // At 4 pixels a mm the 6 mm pen is 24 pixels, so half is 12: 11 pixels below the axis at y 80
  // hits, and 13 misses.
  EXPECT_TRUE(w.HitTest(TPoint(120, 80 + 11)));
  EXPECT_FALSE(w.HitTest(TPoint(120, 80 + 13)));
}

TEST(Linie, RecordMatchesTheLayout)
{
  FakeServices fakes;
  TLinie l(nullptr);
  l.SetCenterX(20);
  l.SetCenterY(15);
  l.SetWidth(20);
  l.SetHeight(10);
  l.Falling = true;
  l.PenWidth = 0.3f;
  l.PenStyle = psDash;
  l.PenColor = 0x00FF00;
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  l.SaveToFiler(w);
  // The layout is the byte 4, then the base fields, then Falling, the pen width widened to double,
  // the dash style written as 1, and the colour.
  const QByteArray expected =
    RecordBytes().Byte(4).Base(20, 15, 20, 10, 0, 0, 0).Line(true, double(0.3f), 1, 0x00FF00).B;
  EXPECT_EQ(out.Bytes().toHex(' '), expected.toHex(' '));

  // Read back through the registry.
  out.seek(0);
  TEtikettFiler r(nullptr, &out);
  std::unique_ptr<TFigure> f;
  ASSERT_TRUE(r.ReadFigure(f));
  auto* back = dynamic_cast<TLinie*>(f.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Kind, fkLinie);
  EXPECT_TRUE(back->Falling);
  EXPECT_EQ(back->PenWidth, 0.3f);
  EXPECT_EQ(back->PenStyle, psDash);
  EXPECT_EQ(back->PenColor, 0x00FF00u);
  EXPECT_EQ(back->CenterX, 20);
  // The stream position at its end shows that ReadFigure consumed exactly the record.
  EXPECT_EQ(out.pos(), out.size());
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

// Undo: base part, then Falling as 1 byte, pen width as 8, style and colour
// as 4 each.
TEST(Linie, UndoStateLayoutAndRoundTrip)
{
  TLinie l(nullptr);
  l.SetCenterX(1);
  l.SetWidth(2);
  l.Falling = true;
  l.PenWidth = 0.25f;
  l.PenStyle = psDot;
  l.PenColor = 0x010203;
  TVXUndoStream s;
  l.SaveToStream(s);
  // The base part takes 56 bytes and the line fields 17, so 73 in all. mid(56) compares only the
  // line fields.
  EXPECT_EQ(s.size(), 7 * 8 + 1 + 8 + 4 + 4);
  EXPECT_EQ(s.Bytes().mid(56).toHex(' '),
            QByteArray::fromHex("01 00 00 00 00 00 00 d0 3f 02 00 00 00 03 02 01 00").toHex(' '));
  TLinie m(nullptr);
  s.seek(0);
  m.LoadFromStream(s);
  TVXUndoStream t;
  m.SaveToStream(t);
  // Saving the reloaded copy must give identical bytes, so any field that is skipped or read out
  // of order shows up here.
  EXPECT_EQ(t.Bytes(), s.Bytes());
}

TEST(Linie, EndPointDragSetsTheBox)
{
  FakeDocumentContext ctx;
  TLinie l(&ctx);
  auto& t = static_cast<TLineTracker&>(l.Tracker());
  t.OnBeginTrack();
  TTrackerLine line;
  line.X1 = 30;
  line.Y1 = 10;
  line.X2 = 10;
  line.Y2 = 20;
  // The drag runs from (30, 10) to (10, 20) mm, which rises, so Falling becomes false.
  t.OnLineChange(line);
  EXPECT_EQ(l.CenterX, 20);
  EXPECT_EQ(l.CenterY, 15);
  EXPECT_EQ(l.Width, 20);
  EXPECT_EQ(l.Height, 10);
  EXPECT_FALSE(l.Falling);
  l.UpdateTracker();
  // The tracker gets back the drag's own first point, not the leftmost end. The change leaves one
  // undo caption and an invalidated area.
  EXPECT_EQ(t.Line().X1, 30);
  EXPECT_EQ(t.Line().Y1, 10);
  EXPECT_EQ(ctx.UndoCaptions.size(), 1);
  EXPECT_FALSE(ctx.Invalidated.empty());
}

TEST(Linie, MoveByDevice)
{
  FakeDocumentContext ctx;
  TLinie l(&ctx);
  l.SetCenterX(10);
  l.SetCenterY(10);
  // The centre moves by the first point minus the second: (48 - 40) / 4 = +2 mm in x and (30 - 38)
  // / 4 = -2 mm in y.
  l.MoveByDevice(TPoint(48, 30), TPoint(40, 38));
  EXPECT_EQ(l.CenterX, 12);
  EXPECT_EQ(l.CenterY, 8);
}

} // namespace
} // namespace document_linie_test_cases
