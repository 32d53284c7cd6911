// Speech bubbles, the second banner and scroll, the burst, the octagon, the
// curved ribbons and the curved arrows pointing left, up and down: handles,
// points and limits written out by hand.
#include "ShapeTestSupport.h"

#include "autoshapes/AutoShapeFactory.h"
#include "autoshapes/BandGekrShapes.h"
#include "autoshapes/BanderoleShape.h"
#include "autoshapes/PapierrolleShape.h"
#include "autoshapes/PolygonShapes.h"
#include "autoshapes/RundPfeilShapes.h"
#include "autoshapes/SpeechCalloutShapes.h"
#include "core/FillData.h"
#include "core/FloatKontur.h"
#include "core/PolyPolygonData.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"
#include "platform/CanvasRegion.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace autoshapes_bubble_ribbon_arrow_test_cases {

namespace {

struct HandleDecl
{
  uint8_t Kind;
  float X, XMin, XMax, Y, YMin, YMax;
};
constexpr uint8_t C = hkCartesian;

const TPointArray& PointsOf(TAbstractAutoShape& S)
{
  auto* p = dynamic_cast<TAbstractPolygonShape*>(&S);
  EXPECT_NE(p, nullptr);
  TRect r;
  S.GetBounds(r);
  return p->Points();
}

void SetHandleValues(TAbstractAutoShape& S, int Index, float X, float Y)
{
  THotTrackData d = S.HotTrackData;
  d.Handles[Index].XValue = X;
  d.Handles[Index].YValue = Y;
  S.SetHotTrackData(d);
}

TRect BoundsOf(const TPointArray& P)
{
  TRect r;
  TAbstractAutoShape::GetPointsBounds(P, r);
  return r;
}

} // namespace

TEST(BubbleRibbonArrow, HandlesDeclaredByEachClass)
{
  struct Case
  {
    QString Name;
    std::vector<HandleDecl> Handles;
  };
  const HandleDecl tip = {C, -0.3f, -100, 100, 0.8f, -100, 100};
  const Case cases[] = {
    {"TLegendeRechteckShape", {tip}},
    {"TLegendeRechteckAbgerundetShape", {tip}},
    {"TLegendeOvalShape", {tip}},
    {"TLegendeWolkeShape", {tip}},
    {"TBanderoleShape1",
     {{C, -0.24f, -0.36f, -0.12f, 0.5f, 0.5f, 0.5f}, {C, 0, 0, 0, -0.33f, -0.5f, -0.17f}}},
    {"TPapierrolleShape1", {{C, -0.25f, -0.5f, -0.25f, -0.5f, -0.5f, -0.5f}}},
    {"TExplosionShape2", {}},
    {"TOctettShape", {{C, -0.3f, -0.5f, 0, -0.5f, -0.5f, -0.5f}}},
    {"TBandOGekrShape",
     {{C, 0.5f, 0.5f, 0.5f, -0.47f, -0.47f, 0.5f},
      {C, 0, 0, 0, 0.25f, -0.5f, 0.5f},
      {C, 0.25f, 0.125f, 0.373f, -0.5f, -0.5f, -0.5f}}},
    {"TBandUGekrShape",
     {{C, 0.5f, 0.5f, 0.5f, 0.47f, -0.5f, 0.47f},
      {C, 0, 0, 0, -0.25f, -0.5f, 0.5f},
      {C, 0.25f, 0.125f, 0.373f, 0.5f, 0.5f, 0.5f}}},
    {"TRundPfeilLShape",
     {{C, -0.1f, -0.5f, 0.47f, 0.5f, 0.5f, 0.5f},
      {C, -0.5f, -0.5f, -0.5f, 0.4f, -0.5f, 0.5f},
      {C, -0.5f, -0.5f, -0.5f, 0.05f, -0.5f, 0.5f}}},
    {"TRundPfeilOShape",
     {{C, 0.5f, 0.5f, 0.5f, -0.1f, -0.5f, 0.5f},
      {C, 0.4f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f},
      {C, 0.05f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f}}},
    {"TRundPfeilUShape",
     {{C, 0.5f, 0.5f, 0.5f, 0.1f, -0.5f, 0.5f},
      {C, 0.4f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
      {C, 0.05f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f}}},
  };
  FakeServices fakes;
  for (const Case& c : cases) {
    auto s = AutoShapeFactory().CreateShape(c.Name);
    ASSERT_EQ(s->ClassName(), c.Name);
    ASSERT_EQ(s->HotTrackData.HandleCount, int(c.Handles.size())) << c.Name.toStdString();
    for (size_t i = 0; i < c.Handles.size(); ++i) {
      const HandleDecl& e = c.Handles[i];
      const THotTrackHandle& h = s->HotTrackData.Handles[i];
      EXPECT_EQ(h.Kind, e.Kind) << c.Name.toStdString() << " handle " << i;
      EXPECT_EQ((std::vector<float>{h.XValue, h.XMin, h.XMax, h.YValue, h.YMin, h.YMax}),
                (std::vector<float>{e.X, e.XMin, e.XMax, e.Y, e.YMin, e.YMax}))
        << c.Name.toStdString() << " handle " << i;
    }
  }
}

TEST(BubbleRibbonArrow, BoxCallout)
{
  TLegendeRechteckShape s;
  Place(s, 100, 50, 200, 100);
  EXPECT_EQ(
    PointsOf(s),
    (TPointArray{{40, 130}, {34, 100}, {0, 100}, {0, 0}, {200, 0}, {200, 100}, {83, 100}, {40, 130}}));
  // The tip at the centre: no tail side, two points, never hit inside.
  SetHandleValues(s, 0, 0, 0);
  EXPECT_EQ(PointsOf(s), (TPointArray{{100, 50}, {100, 50}}));
  EXPECT_FALSE(s.HitTest(100, 50, false, 5));
  EXPECT_FALSE(s.HitTest(150, 60, false, 5));
  // Tips on the axes pick the four tests in turn: the first base point.
  struct Case
  {
    float X, Y;
    TPoint First;
  } cases[] = {
    {0, -0.8f, {166, 0}}, // above: the top edge right of the centre
    {0.8f, 0, {200, 83}}, // right: the right edge below the centre
    {0, 0.8f, {34, 100}}, // below: the bottom edge left of the centre
    {-0.8f, 0, {0, 17}},  // left: the left edge above the centre
  };
  for (const Case& c : cases) {
    SetHandleValues(s, 0, c.X, c.Y);
    ASSERT_EQ(PointsOf(s).size(), 8u);
    EXPECT_EQ(PointsOf(s)[1], c.First) << c.X << "," << c.Y;
  }
}

TEST(BubbleRibbonArrow, RoundedCalloutFollowsTheBoxClockwise)
{
  // The Part's two command sequences, replayed on a contour of our own.
  const float cx = 100, cy = 50, W = 200, H = 100, L = 0, T = 0, R = 200, B = 100;
  struct Case
  {
    float X, Y;
    std::function<void(TFloatKontur&)> Commands;
  } cases[] = {
    {0.1f, -0.8f,
     [&](TFloatKontur& K) {
       // Through the top edge right of the centre.
       K.LineTo(cx + 0.33f * W, T);
       K.ArcTo(R, T, R, cy - 0.33f * H);
       K.LineTo(R, cy + 0.33f * H);
       K.ArcTo(R, B, cx + 0.33f * W, B);
       K.LineTo(cx - 0.33f * W, B);
       K.ArcTo(L, B, L, cy + 0.33f * H);
       K.LineTo(L, cy - 0.33f * H);
       K.ArcTo(L, T, cx - 0.33f * W, T);
       K.LineTo(cx + 0.085f * W, T);
     }},
    {0.8f, -0.1f,
     [&](TFloatKontur& K) {
       // Through the right edge above the centre.
       K.LineTo(R, cy - 0.085f * H);
       K.LineTo(R, cy + 0.33f * H);
       K.ArcTo(R, B, cx + 0.33f * W, B);
       K.LineTo(cx - 0.33f * W, B);
       K.ArcTo(L, B, L, cy + 0.33f * H);
       K.LineTo(L, cy - 0.33f * H);
       K.ArcTo(L, T, cx - 0.33f * W, T);
       K.LineTo(cx + 0.33f * W, T);
       K.ArcTo(R, T, R, cy - 0.33f * H);
     }},
  };
  for (const Case& c : cases) {
    TLegendeRechteckAbgerundetShape s;
    Place(s, 100, 50, 200, 100);
    SetHandleValues(s, 0, c.X, c.Y);
    TFloatKontur k(cx, cy, W, H);
    const TFloatPoint tip{cx + W * c.X, cy + H * c.Y};
    k.MoveTo(tip.X, tip.Y);
    c.Commands(k);
    k.LineTo(tip.X, tip.Y);
    TPointArray expected(size_t(k.Count));
    k.GetRotatedPoints(expected, 0);
    EXPECT_EQ(PointsOf(s), expected) << c.X << "," << c.Y;
  }
}

TEST(BubbleRibbonArrow, OvalTailIsAWedgeTowardsTheTip)
{
  TLegendeOvalShape s;
  Place(s, 100, 50, 200, 100);
  SetHandleValues(s, 0, 0, 0.9f);
  EXPECT_EQ(TipAngle(0, 0.9f), 90.0f);
  const TPointArray& p = PointsOf(s);
  auto oval = [](float Deg) {
    const double a = Deg * M_PI / 180;
    return TPoint(int(std::nearbyint(100 + std::cos(a) * 100)), int(std::nearbyint(50 + std::sin(a) * 50)));
  };
  EXPECT_EQ(p.front(), TPoint(100, 140));
  EXPECT_EQ(p[1], oval(101));
  EXPECT_EQ(p[p.size() - 2], oval(79));
  EXPECT_EQ(p.back(), p.front());
  // The wedge is left out: the ellipse's bottom point is no point of it.
  EXPECT_EQ(std::count(p.begin(), p.end(), TPoint(100, 100)), 0);
  // Directions per quadrant, clockwise from the right.
  EXPECT_FLOAT_EQ(TipAngle(1, 1), 45);
  EXPECT_FLOAT_EQ(TipAngle(-1, 1), 135);
  EXPECT_FLOAT_EQ(TipAngle(-1, -1), 225);
  EXPECT_FLOAT_EQ(TipAngle(1, -1), 315);
  EXPECT_FLOAT_EQ(TipAngle(1, 0), 0);
  EXPECT_FLOAT_EQ(TipAngle(-1, 0), 180);
}

TEST(BubbleRibbonArrow, CloudBubblesLeadToTheTip)
{
  // The tip 0.798 box units right of the centre: the bubbles touch one
  // another from the box ellipse to the tip.
  TLegendeWolkeShape s;
  Place(s, 0, 0, 200, 100);
  SetHandleValues(s, 0, 0.798f, 0);
  TRect r;
  s.GetBounds(r);
  const struct
  {
    double Centre, Radius;
  } bubbles[] = {{0.58 * 200, 0.08 * 200}, {0.715 * 200, 0.055 * 200}, {0.798 * 200, 0.028 * 200}};
  for (int i = 0; i < 3; ++i) {
    const TRect b = BoundsOf(s.Part(i + 1));
    EXPECT_NEAR(b.Left, bubbles[i].Centre - bubbles[i].Radius, 1) << i;
    EXPECT_NEAR(b.Right - 1, bubbles[i].Centre + bubbles[i].Radius, 1) << i;
    EXPECT_NEAR((b.Top + b.Bottom - 1) / 2.0, 0, 1) << i;
  }
  EXPECT_NEAR(BoundsOf(s.Part(1)).Left, 100, 1);                            // on the box ellipse
  EXPECT_NEAR(BoundsOf(s.Part(3)).Right - 1 - 0.028 * 200, 0.798 * 200, 1); // centred on the tip
  // Four polygons, the cloud hit inside, the gap beside a bubble not.
  ASSERT_EQ(s.Polygons()->Count(), 4);
  EXPECT_TRUE(s.HitTest(0, 0, false, 2));
  EXPECT_TRUE(s.HitTest(116, 0, false, 2));
  EXPECT_FALSE(s.HitTest(116, 30, false, 2));
}

TEST(BubbleRibbonArrow, BurstAndOctagon)
{
  TExplosionShape2 burst;
  Place(burst, 0, 0, 100, 100);
  const TPointArray& p = PointsOf(burst);
  ASSERT_EQ(p.size(), 29u);
  EXPECT_EQ(p[0], TPoint(18, -50));
  EXPECT_EQ(p[4], TPoint(50, -19));
  EXPECT_EQ(p[12], TPoint(4, 37));
  EXPECT_EQ(p[16], TPoint(-27, 50));
  EXPECT_EQ(p[28], p[0]);
  // The offset is rounded before the centre is added: 0.285 * 100 = 28.5
  // goes to 28 whatever the centre.
  Place(burst, 1, 0, 100, 100);
  EXPECT_EQ(PointsOf(burst)[5].X, 1 + 28);

  TOctettShape oct;
  Place(oct, 0, 0, 200, 100);
  SetHandleValues(oct, 0, -0.5f, -0.5f);
  EXPECT_EQ(PointsOf(oct), (TPointArray{{0, -50},
                                        {100, -50},
                                        {100, -50},
                                        {100, 50},
                                        {100, 50},
                                        {0, 50},
                                        {-100, 50},
                                        {-100, 50},
                                        {-100, -50},
                                        {-100, -50},
                                        {0, -50}}));
  SetHandleValues(oct, 0, 0, -0.5f);
  const TPointArray& q = PointsOf(oct);
  ASSERT_EQ(q.size(), 11u);
  EXPECT_EQ(q[2], TPoint(100, 0));
  EXPECT_EQ(q[3], TPoint(100, 0));
  EXPECT_EQ(q[7], TPoint(-100, 0));
  EXPECT_EQ(q[8], TPoint(-100, 0));
}

TEST(BubbleRibbonArrow, SecondScrollAndBanner)
{
  TPapierrolleShape1 scroll;
  Place(scroll, 0, 0, 160, 80);
  TRect r;
  scroll.GetBounds(r);
  // s = min(0.25 * 80 / 2, 160 / 8) = 10: the line from (R - 2s, T + 2s).
  EXPECT_EQ(scroll.Part(3), (TPointArray{{60, -20}, {70, -20}}));

  // The banner is built upside down and turned by 180 degrees: its first
  // command M(cx + W * amin, cy + n) lands mirrored through the centre.
  TBanderoleShape1 banner;
  Place(banner, 0, 0, 200, 120);
  banner.GetBounds(r);
  EXPECT_EQ(banner.Part(0)[0], TPoint(72, -10)); // n = (1 - 2 * 0.33) * 120 / 4 = 10.2
  EXPECT_EQ(banner.Part(0)[1], TPoint(100, 40)); // Li(L, cy - c * H), c * H = 39.6
  // Inside a shaded fold: counted as area, not as outline.
  const TPointArray& fold = banner.Part(1);
  long long sx = 0, sy = 0;
  for (const TPoint& p : fold) {
    sx += p.X;
    sy += p.Y;
  }
  const TPoint inside(int(sx / long(fold.size())), int(sy / long(fold.size())));
  ASSERT_TRUE(TAbstractAutoShape::PolygonRegionContains(fold, inside.X, inside.Y, true));
  EXPECT_TRUE(banner.HitTest(inside.X, inside.Y, false, 1));
  EXPECT_FALSE(banner.HitTest(inside.X, inside.Y, true, 1));
}

TEST(BubbleRibbonArrow, RibbonsDownwardIsUpwardTurned)
{
  TBandOGekrShape up;
  TBandUGekrShape down;
  Place(up, 50, 40, 200, 120, 180);
  Place(down, 50, 40, 200, 120, 0);
  THotTrackData d = down.HotTrackData;
  for (int i = 0; i < 3; ++i) {
    d.Handles[i].XValue = up.HotTrackData.Handles[i].XValue;
    d.Handles[i].YValue = -up.HotTrackData.Handles[i].YValue;
  }
  down.SetHotTrackData(d);
  TRect r;
  up.GetBounds(r);
  down.GetBounds(r);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(down.Part(i), up.Part(i)) << "part " << i;
}

TEST(BubbleRibbonArrow, RibbonFitAndLimits)
{
  // Folds starting at the arch's top: the first arc piece is one point.
  TBandOGekrShape s;
  Place(s, 0, 0, 200, 120);
  SetHandleValues(s, 2, 0.125f, -0.5f);
  TRect r;
  s.GetBounds(r);
  EXPECT_EQ(s.Part(0)[0], s.Part(0)[1]);
  SetHandleValues(s, 2, 0.25f, -0.5f);
  s.GetBounds(r);
  EXPECT_NE(s.Part(0)[0], s.Part(0)[1]);

  // No width or height: 1 instead.
  TBandOGekrShape flat;
  Place(flat, 0, 0, 0, 50);
  flat.GetBounds(r);
  EXPECT_EQ(flat.Width(), 1);

  // A handle drag rebuilds at once, writes the limits, fires once.
  int changes = 0;
  s.OnChange = [&](TAbstractAutoShape*) { ++changes; };
  THotTrackHandle h = s.HotTrackData.Handles[1];
  h.YValue = 0.2f;
  s.SetHandle(1, h);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(s.Dirty());
  EXPECT_NEAR(s.HotTrackData.Handles[1].YMax, 0.5 - (s.EndY - s.GetTop()) / 120.0, 1e-5);
  // A size change alone leaves the limits as they were.
  const THotTrackData before = s.HotTrackData;
  Place(s, 0, 0, 300, 90);
  s.GetBounds(r);
  EXPECT_EQ(s.HotTrackData, before);
  EXPECT_EQ(changes, 1);

  // A stored depth of no arch (h0.y below its limit) finishes and draws as
  // the limit does.
  TBandOGekrShape none, limit;
  Place(none, 0, 0, 200, 120);
  Place(limit, 0, 0, 200, 120);
  SetHandleValues(none, 0, 0.5f, -0.9f);
  SetHandleValues(limit, 0, 0.5f, -0.47f);
  none.GetBounds(r);
  limit.GetBounds(r);
  EXPECT_EQ(none.Part(9), limit.Part(9));
}

TEST(BubbleRibbonArrow, CurvedArrowAngles)
{
  TRundPfeilLShape s;
  Place(s, 0, 0, 200, 100);
  TRect r;
  s.GetBounds(r);
  // g = 0.1 H, m = 0.25 H, r = 0.65 H: the inner edge turns by
  // arccos(0.25 / 0.65); the head sits where the outer ellipse passes the
  // handle, at arccos(0.4).
  EXPECT_NEAR(s.ArcAngle, 67.38, 0.01);
  EXPECT_NEAR(s.HeadAngle, 66.42, 0.01);
  const TPointArray& band = s.Part(1);
  EXPECT_GE(std::count_if(band.begin(), band.end(), [](const TPoint& P) { return P.X == -20; }), 2);
  // A band as thick as its ellipse box turns by the full quarter.
  SetHandleValues(s, 1, -0.5f, 0.5f);
  SetHandleValues(s, 2, -0.5f, -0.1f);
  s.GetBounds(r);
  EXPECT_EQ(s.ArcAngle, 90);
  // No band at all: the full quarter too, whatever came before.
  SetHandleValues(s, 1, -0.5f, 0.4f);
  SetHandleValues(s, 2, -0.5f, 0.3f); // m = 0.2 H - 2 * 0.1 H = 0
  s.GetBounds(r);
  EXPECT_EQ(s.ArcAngle, 90);
}

TEST(BubbleRibbonArrow, CurvedArrowHeadAndLimits)
{
  TRundPfeilLShape s;
  Place(s, 0, 0, 200, 100);
  TRect r;
  s.GetBounds(r);
  const size_t withHead = s.Part(1).size();
  SetHandleValues(s, 0, 0.5f, 0.5f);
  s.GetBounds(r);
  EXPECT_EQ(s.Part(1).size(), withHead - 3);

  // The thickness's lower limit is 0 only when the head sits past the
  // band's turn.
  TRundPfeilLShape t;
  Place(t, 0, 0, 200, 100);
  int changes = 0;
  t.OnChange = [&](TAbstractAutoShape*) { ++changes; };
  t.SetHandle(2, t.HotTrackData.Handles[2]);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(t.HotTrackData.Handles[2].YMin, 0.05f);
  THotTrackHandle h = t.HotTrackData.Handles[0];
  h.XValue = -0.35f; // arccos(0.15) = 81.4 > 67.4 + 5
  t.SetHandle(0, h);
  EXPECT_EQ(t.HotTrackData.Handles[2].YMin, 0.0f);
  EXPECT_FLOAT_EQ(t.HotTrackData.Handles[2].YMax, 2 * 0.4f - 0.52f);
  EXPECT_FLOAT_EQ(t.HotTrackData.Handles[1].YMin, (0.05f + 0.52f) / 2);
  EXPECT_EQ(t.HotTrackData.Handles[0].XMin, -0.5f);
  EXPECT_LE(t.HotTrackData.Handles[0].XMax, 0.47f);
}

TEST(BubbleRibbonArrow, CurvedArrowOfNoSize)
{
  for (const char* name : {"TRundPfeilLShape", "TRundPfeilOShape", "TRundPfeilUShape"}) {
    auto s = AutoShapeFactory().CreateShape(name);
    auto* c = dynamic_cast<TCompositeShape*>(s.get());
    ASSERT_NE(c, nullptr);
    Place(*s, 10, 20, 100, 60);
    TRect r;
    s->GetBounds(r);
    const TPointArray band = c->Part(1);
    ASSERT_FALSE(band.empty());
    Place(*s, 10, 20, 0, 0);
    s->GetBounds(r);
    EXPECT_EQ(r, TRect(10, 20, 10, 20)) << name;
    EXPECT_FALSE(s->HitTest(10, 20, false, 5)) << name;
    EXPECT_FALSE(s->HitTest(10, 20, true, 5)) << name;
    platform::RecordingCanvas canvas;
    TFillData fill;
    fill.SetFillKind(fkSolid);
    s->Paint(canvas, fill);
    s->DrawOutline(canvas);
    EXPECT_TRUE(canvas.Calls().empty()) << name;
    EXPECT_EQ(c->Part(1), band) << name; // the other parts keep what they held
  }
}

TEST(BubbleRibbonArrow, BubbleAreasCountUnderTheWindingRule)
{
  // The bubbles' area test is the winding rule's region of their outline,
  // for tips outside the box, in its corners and inside it. (A tail covers
  // no part twice, so the fill's alternate rule paints the same pixels; the
  // contact sheet checks that.)
  FakeServices fakes;
  const float tips[][2] = {{-0.3f, 0.8f}, {0.46f, -0.46f}, {-0.46f, 0.46f},
                           {3, -3.05f},   {0.2f, 0.1f},    {-40, 2}};
  for (const char* name : {"TLegendeRechteckShape", "TLegendeRechteckAbgerundetShape", "TLegendeOvalShape"})
    for (const auto& tip : tips) {
      auto s = AutoShapeFactory().CreateShape(name);
      Place(*s, 100, 100, 160, 100);
      SetHandleValues(*s, 0, tip[0], tip[1]);
      const TPointArray p = PointsOf(*s);
      for (int y = 30; y < 170; y += 3)
        for (int x = 0; x < 200; x += 3)
          ASSERT_EQ(s->HitTest(x, y, false, 0), platform::Region::PolygonContains(p, platform::WINDING, x, y))
            << name << " tip " << tip[0] << "," << tip[1] << " at " << x << "," << y;
    }
}

TEST(BubbleRibbonArrow, MovedHandlesSheet)
{
  // Deeper arches, thicker bands, moved heads and tips, for a look.
  FakeServices fakes;
  struct Case
  {
    const char* Name;
    int Handle;
    float X, Y;
  } cases[] = {
    {"TBandOGekrShape", 0, 0.5f, 0.0f},   {"TBandOGekrShape", 0, 0.5f, 0.3f},
    {"TBandUGekrShape", 0, 0.5f, 0.0f},   {"TBandUGekrShape", 2, 0.3f, 0.5f},
    {"TRundPfeilLShape", 0, -0.3f, 0.5f}, {"TRundPfeilOShape", 0, 0.5f, -0.3f},
    {"TRundPfeilUShape", 0, 0.5f, 0.3f},  {"TLegendeWolkeShape", 0, 0.9f, -0.9f},
    {"TLegendeOvalShape", 0, 1.2f, 0.1f}, {"TLegendeRechteckAbgerundetShape", 0, 0.46f, -0.46f},
  };
  platform::ImageCanvas canvas(5 * 200, 2 * 160);
  int i = 0;
  for (const Case& c : cases) {
    auto s = AutoShapeFactory().CreateShape(c.Name);
    Place(*s, 100 + 200 * (i % 5), 80 + 160 * (i / 5), 150, 90);
    THotTrackHandle h = s->HotTrackData.Handles[c.Handle];
    h.XValue = c.X;
    h.YValue = c.Y;
    s->SetHandle(c.Handle, h);
    TFillData fill;
    fill.SetFillKind(fkSolid);
    fill.SetColor(RGB(120, 180, 240));
    canvas.GetPen() = platform::Pen{clBlack, 1, platform::PenStyle::Solid};
    s->Paint(canvas, fill);
    ++i;
  }
  ASSERT_TRUE(canvas.Image().save(QStringLiteral(QUIRA_TEST_OUT "/autoshapes_moved_handles.png")));
}
} // namespace autoshapes_bubble_ribbon_arrow_test_cases
