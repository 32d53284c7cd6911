/*
 * Tests the rectangle figure TRechteck: its defaults, how turning carries a gradient fill's angle,
 * hit testing and corner bounds in device pixels, the rubber band, reading both record forms and
 * the old 2-byte layout, writing the current record, the undo stream layout, cloning and the
 * tracker. Each test builds its own figure; those that need pixels use a FakeDocumentContext,
 * whose scaler the numbers below show at 4 pixels a millimetre. Records are checked against byte
 * strings built with RecordBytes, so any change to the written layout shows up here.
 */
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "document/EtikettFiler.h"
#include "document/Rechteck.h"
#include "document/UndoStream.h"

#include <gtest/gtest.h>

namespace document_rechteck_test_cases {

namespace {

TEST(Rechteck, Defaults)
{
  // A null context is enough to read the defaults; nothing here draws or converts to pixels.
  TRechteck r(nullptr);
  EXPECT_EQ(r.Kind, fkRechteck);
  EXPECT_EQ(r.Fill->Kind(), fkNone);
  EXPECT_EQ(r.PenColor, 0xFF0000u);
  EXPECT_EQ(r.PenStyle, psSolid);
  EXPECT_EQ(r.PenWidth, 0.1f);
  for (double m : {r.MarginLeft, r.MarginTop, r.MarginRight, r.MarginBottom})
    EXPECT_EQ(m, 1.0);
}

// The gradient turns with the box, by the amount asked for.
TEST(Rechteck, TurningTurnsTheGradient)
{
  // To is the angle asked for, Angle the stored angle and Winkel the gradient's angle: 370 comes
  // back as 10 and -90 as 270.
  const struct
  {
    double To, Angle;
    float Winkel;
  } cases[] = {{30, 30, 30}, {370, 10, 10}, {-90, 270, 270}};
  for (const auto& c : cases) {
    TRechteck r(nullptr);
    // The fill is made a gradient first, so it has an angle that turning the box must carry along.
    r.Fill->SetFillKind(fkGradient);
    r.SetAngle(c.To);
    EXPECT_EQ(r.Angle, c.Angle);
    EXPECT_FLOAT_EQ(r.Fill->Winkel(), c.Winkel);
  }
}

TEST(Rechteck, HitInsideOnlyWhenFilled)
{
  FakeDocumentContext ctx;
  TRechteck r(&ctx);
  r.SetCenterX(50);
  r.SetCenterY(40);
  r.SetWidth(20);
  r.SetHeight(10);
  // At 4 pixels a millimetre the centre (50, 40) mm lands on (200, 160) px and the top edge, 5 mm
  // up, on y 140; nearEdge lies 3 px inside that edge and farOut 7 px outside it.
  const TPoint centre(200, 160), nearEdge(200, 140 + 3), farOut(200, 140 - 7);
  // With no fill the inside is empty, so only points near the frame hit.
  EXPECT_FALSE(r.HitTest(centre));
  EXPECT_TRUE(r.HitTest(nearEdge));
  EXPECT_FALSE(r.HitTest(farOut));
  // Setting a fill colour also switches the fill kind to solid, which makes the inside hit.
  r.SetFillColor(0x00FF00);
  EXPECT_EQ(r.Fill->Kind(), fkSolid);
  EXPECT_TRUE(r.HitTest(centre));
  // Turned a quarter: the long side now runs down.
  r.SetFillStyle(bsClear);
  // At 90° the 20 mm width runs down: (220, 160) is 5 mm right, on the short half side, and (200,
  // 200) is 10 mm down, on the long half side; (240, 160) is 10 mm right, past the 5 mm half.
  r.SetAngle(90);
  EXPECT_TRUE(r.HitTest(TPoint(200 + 20, 160)));
  EXPECT_TRUE(r.HitTest(TPoint(200, 160 + 40)));
  EXPECT_FALSE(r.HitTest(TPoint(200 + 40, 160)));
}

TEST(Rechteck, TurnedBoundsEncloseTheCorners)
{
  FakeDocumentContext ctx;
  TRechteck r(&ctx);
  r.SetCenterX(50);
  r.SetCenterY(50);
  r.SetWidth(20);
  r.SetHeight(10);
  r.SetAngle(45);
  // Five points: the four corners and a copy of the first that closes the outline.
  TPoint pts[5];
  TRect b;
  r.GetCorners(ctx.Scaler, pts, b);
  int maxX = pts[0].X, maxY = pts[0].Y, minX = pts[0].X, minY = pts[0].Y;
  // Only the four real corners go into the extremes.
  for (int i = 0; i < 4; ++i) {
    maxX = std::max(maxX, pts[i].X);
    maxY = std::max(maxY, pts[i].Y);
    minX = std::min(minX, pts[i].X);
    minY = std::min(minY, pts[i].Y);
  }
  EXPECT_EQ(pts[4], pts[0]);
  // The bounding rectangle is exclusive on the right and bottom, hence the +1.
  EXPECT_EQ(b, TRect(minX, minY, maxX + 1, maxY + 1));
  // Corner 0 is the turned top-left one: (50 - 3.54, 50 - 10.61) mm.
  EXPECT_EQ(pts[0], TPoint(ctx.Scaler.XToDevice(50 - 3.5355339f), ctx.Scaler.YToDevice(50 - 10.6066017f)));
  TRect d;
  r.GetDeviceRect(ctx.Scaler, d);
  // For a turned box the device rectangle is the same bounds of the corners.
  EXPECT_EQ(d, b);
}

TEST(Rechteck, RubberBandStoresTheBox)
{
  FakeDocumentContext ctx;
  TRechteck r(&ctx);
  r.SetAngle(20);
  // The arguments are two corners, here given from bottom-right to top-left: 40..120 x 40..80 px
  // is 20 x 10 mm centred on (20, 15) mm, and the angle set before is reset to 0.
  r.SetDeviceRect(120, 80, 40, 40);
  EXPECT_EQ(r.CenterX, 20);
  EXPECT_EQ(r.CenterY, 15);
  EXPECT_EQ(r.Width, 20);
  EXPECT_EQ(r.Height, 10);
  EXPECT_EQ(r.Angle, 0);
}

// Both record forms, written by hand.
TEST(Rechteck, ReadsCurrentAndOlderRecords)
{
  // The fake services collect shown messages; none may appear for these readable records.
  FakeServices fakes;
  const struct
  {
    const char* Name;
    QByteArray Bytes;
    TFillKind Kind;
    TColor Color;
    double Margin;
  } cases[] = {
    {"current, solid",
     RecordBytes()
       .Byte(5)
       .Base(20, 15, 20, 10, 0, 0, 30)
       .Line(false, 0.5, 0, 0x0000FF)
       .Longint(-100)
       .FillSolid(0x00FFFF)
       .Margins(2, 3, 4, 5)
       .B,
     fkSolid, 0x00FFFF, 2},
    {"older, green",
     RecordBytes()
       .Byte(5)
       .Base(20, 15, 20, 10, 0, 0, 30)
       .Line(false, 0.5, 0, 0x0000FF)
       .Longint(0x00FF00)
       .Integer(0)
       .B,
     fkSolid, 0x00FF00, 1},
    {"older, no fill",
     RecordBytes()
       .Byte(5)
       .Base(20, 15, 20, 10, 0, 0, 30)
       .Line(false, 0.5, 0, 0x0000FF)
       .Longint(0x00FF00)
       .Integer(1)
       .B,
     fkNone, 0x00FF00, 1},
  };
  // Each record is read through ReadFigure, which picks the class by its first byte; the -100
  // after the line part marks the current form, followed by a fill record and four margins, while
  // the older form has the brush colour and a style integer, 0 for solid and 1 for none, with
  // margins left at 1.
  for (const auto& c : cases) {
    TMemoryStream s(c.Bytes);
    TEtikettFiler f(nullptr, &s);
    std::unique_ptr<TFigure> fig;
    ASSERT_TRUE(f.ReadFigure(fig)) << c.Name;
    auto* r = dynamic_cast<TRechteck*>(fig.get());
    ASSERT_NE(r, nullptr) << c.Name;
    EXPECT_EQ(r->ClassName(), QStringLiteral("TRechteck"));
    EXPECT_EQ(r->Angle, 30) << c.Name;
    EXPECT_EQ(r->PenWidth, 0.5f) << c.Name;
    EXPECT_EQ(r->Fill->Kind(), c.Kind) << c.Name;
    if (c.Kind == fkSolid) {
      EXPECT_EQ(r->Fill->Color(), c.Color) << c.Name;
    }
    EXPECT_EQ(r->MarginLeft, c.Margin) << c.Name;
    // The whole record must be used up, so a misread length would fail here.
    EXPECT_EQ(s.pos(), s.size()) << c.Name;
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

// The older form in a file of the old layout: 2-byte Integer.
TEST(Rechteck, OlderRecordInTheOldLayout)
{
  // The old layout has no code byte because ReadData is called directly; its integers are 2 bytes
  // wide, the last one 1 meaning no fill.
  const QByteArray b = RecordBytes()
                         .Base(1, 2, 3, 4, 0, 0, 0)
                         .Boolean(true)
                         .Double(0.1)
                         .OldInteger(psDash)
                         .Longint(0)
                         .Longint(0x00FF00)
                         .OldInteger(1)
                         .B;
  TMemoryStream s(b);
  TEtikettFiler f(nullptr, &s);
  // Set before reading, so each Integer field is taken as 2 bytes.
  f.OldLayout = true;
  TRechteck r(nullptr);
  r.ReadData(f);
  EXPECT_EQ(r.Fill->Kind(), fkNone);
  EXPECT_EQ(r.PenStyle, psDash);
  EXPECT_EQ(s.pos(), s.size());
}

TEST(Rechteck, WritesTheCurrentForm)
{
  TRechteck r(nullptr);
  r.SetCenterX(20);
  r.SetCenterY(15);
  r.SetWidth(20);
  r.SetHeight(10);
  r.SetFillColor(0x00FFFF);
  r.MarginTop = 3;
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  r.SaveToFiler(w);
  // The pen width is a float, so the expected double is the widened float rather than the literal
  // 0.1.
  const QByteArray expected = RecordBytes()
                                .Byte(5)
                                .Base(20, 15, 20, 10, 0, 0, 0)
                                .Line(false, double(0.1f), 0, 0xFF0000)
                                .Longint(-100)
                                .FillSolid(0x00FFFF)
                                .Margins(1, 3, 1, 1)
                                .B;
  // Compared as hex so a failure shows which byte differs.
  EXPECT_EQ(out.Bytes().toHex(' '), expected.toHex(' '));
}

// Undo: the line part, the fill record, four raw margins; no -100.
TEST(Rechteck, UndoStateRoundTrip)
{
  TRechteck r(nullptr);
  r.SetCenterX(7);
  r.SetAngle(33);
  r.Fill->SetFillKind(fkGradient);
  r.MarginBottom = 0.5;
  TVXUndoStream s;
  r.SaveToStream(s);
  TMemoryStream fill;
  r.Fill->SaveToStream(fill);
  // Seven doubles of the base part (56 bytes), 17 bytes of the line part, the fill record as the
  // fill writes it alone, and four doubles of margins.
  EXPECT_EQ(s.size(), 7 * 8 + 17 + fill.size() + 4 * 8);
  EXPECT_EQ(s.Bytes().mid(7 * 8 + 17, fill.size()), fill.Bytes());
  TRechteck b(nullptr);
  // Rewound so the second figure reads from the start.
  s.seek(0);
  b.LoadFromStream(s);
  EXPECT_EQ(s.pos(), s.size());
  TVXUndoStream t;
  b.SaveToStream(t);
  // Loading and saving again gives the same bytes, so nothing is lost in the undo state.
  EXPECT_EQ(t.Bytes(), s.Bytes());
  EXPECT_EQ(b.Angle, 33);
}

TEST(Rechteck, CloneCopiesEverything)
{
  FakeDocumentContext ctx;
  TRechteck r(&ctx);
  r.SetCenterX(5);
  r.SetAngle(12);
  r.SetFillColor(0x0000FF);
  r.MarginLeft = 4;
  auto c = r.Clone();
  ASSERT_NE(dynamic_cast<TRechteck*>(c.get()), nullptr);
  // The clone keeps the same document context as the original.
  EXPECT_EQ(c->Child(), &ctx);
  TVXUndoStream a, b;
  r.SaveToStream(a);
  c->SaveToStream(b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
}

TEST(Rechteck, TrackerChangeAppliesTheGeometry)
{
  FakeDocumentContext ctx;
  TRechteck r(&ctx);
  auto& t = static_cast<TRectTracker&>(r.Tracker());
  t.OnBeginTrack();
  // Its first five values are applied as centre x and y, width, height and angle, as the checks
  // below show.
  TTrackerRect tr{10, 20, 30, 40, 50, 2};
  bool handled = true;
  // Drawing the outline leaves handled false and the geometry unchanged.
  t.OnDrawOutline(tr, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(r.CenterX, 0); // a rectangle waits for the end of the drag
  t.OnRectChange(tr);
  EXPECT_EQ(r.CenterX, 10);
  EXPECT_EQ(r.CenterY, 20);
  EXPECT_EQ(r.Width, 30);
  EXPECT_EQ(r.Height, 40);
  EXPECT_EQ(r.Angle, 50);
}

} // namespace
} // namespace document_rechteck_test_cases
