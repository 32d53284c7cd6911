// Point lists of the basic shapes, written out by hand from their
// construction rules.
#include "ShapeTestSupport.h"

#include "autoshapes/AutoShapeFactory.h"
#include "autoshapes/BanderoleShape.h"
#include "autoshapes/PapierrolleShape.h"
#include "autoshapes/PfeilShape.h"
#include "autoshapes/RundPfeilShapes.h"
#include "core/FillData.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <typeinfo>
#include <vector>

namespace autoshapes_basic_shapes_test_cases {

namespace {

struct HandleDecl
{
  uint8_t Kind;
  float X, XMin, XMax, Y, YMin, YMax;
};

constexpr uint8_t C = hkCartesian;
constexpr uint8_t P = hkPolar;

const TPointArray& PointsOf(TAbstractAutoShape& S)
{
  auto* p = dynamic_cast<TAbstractPolygonShape*>(&S);
  EXPECT_NE(p, nullptr);
  TRect r;
  S.GetBounds(r); // rebuilds
  return p->Points();
}

bool Contains(const TPointArray& Points, TPoint P)
{
  return std::find(Points.begin(), Points.end(), P) != Points.end();
}

} // namespace

TEST(BasicShapes, HandlesDeclaredByEachClass)
{
  struct Case
  {
    QString Name;
    std::vector<HandleDecl> Handles;
  };
  const std::vector<HandleDecl> star = {{C, -0.25f, -0.5f, 0, 0, 0, 0}};
  const Case cases[] = {
    {"TDefaultShape", {}},
    {"TPfeilShape", {{C, 0.25f, -0.5f, 0.45f, -0.25f, -0.5f, -0.05f}}},
    {"TRundPfeilShape", {{P, 0.3f, 0, 0.45f, 60, 0, 360}, {P, 0.5f, 0.5f, 0.5f, 180, 0, 360}}},
    {"TPfeilKerbeShape", {{C, 0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0}}},
    {"TBanderoleShape", {{C, -0.24f, -0.36f, -0.12f, -0.5f, -0.5f, -0.5f}, {C, 0, 0, 0, 0.33f, 0.17f, 0.5f}}},
    {"TSternShape", star},
    {"TSternShape8", star},
    {"TSternShape16", star},
    {"TSternShape24", star},
    {"TSternShape32", star},
    {"THerzShape", {}},
    {"TPapierrolleShape", {{C, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, -0.25f}}},
    {"TRoundRectShape", {{C, -0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f}}},
    {"TEllipseShape", {{P, 0.5f, 0.5f, 0.5f, 0, 0, 360}, {P, 0.5f, 0.5f, 0.5f, 0, 0, 360}}},
    {"TRechteckShape", {}},
    {"TRundPfeilRShape",
     {{C, 0.1f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
      {C, 0.5f, 0.5f, 0.5f, 0.4f, -0.5f, 0.5f},
      {C, 0.5f, 0.5f, 0.5f, 0.05f, -0.5f, 0.5f}}},
  };
  for (const Case& c : cases) {
    auto s = AutoShapeFactory().CreateShape(c.Name);
    const THotTrackData& d = s->HotTrackData;
    ASSERT_EQ(d.HandleCount, int(c.Handles.size())) << c.Name.toStdString();
    for (size_t i = 0; i < c.Handles.size(); ++i) {
      const HandleDecl& e = c.Handles[i];
      const THotTrackHandle expected{e.Kind, {0, 0, 0}, e.X, e.XMin, e.XMax, e.Y, e.YMin, e.YMax};
      EXPECT_EQ(d.Handles[i], expected) << c.Name.toStdString() << " handle " << i;
    }
    for (int i = d.HandleCount; i < MaxHotTrackHandles; ++i)
      EXPECT_EQ(d.Handles[i], THotTrackHandle{}) << c.Name.toStdString() << " unused handle " << i;
    EXPECT_FALSE(s->Dirty());
  }
}

TEST(BasicShapes, DirectPointLists)
{
  struct Case
  {
    const char* What;
    std::unique_ptr<TAbstractAutoShape> Shape;
    int CX, CY, W, H;
    float Angle;
    TPointArray Expected;
  };
  Case cases[] = {
    // -12.5 and 12.5 go to the even neighbour
    {"arrow",
     std::make_unique<TPfeilShape>(),
     0,
     0,
     100,
     50,
     0,
     {{-50, -12}, {25, -12}, {25, -25}, {50, 0}, {25, 25}, {25, 12}, {-50, 12}, {-50, -12}}},
    // turned a quarter clockwise about the centre: (x, y) -> (-y, x)
    {"arrow at 90",
     std::make_unique<TPfeilShape>(),
     0,
     0,
     100,
     50,
     90,
     {{12, -50}, {12, 25}, {25, 25}, {0, 50}, {-25, 25}, {-12, 25}, {-12, -50}, {12, -50}}},
    {"arrow off centre",
     std::make_unique<TPfeilShape>(),
     10,
     20,
     101,
     51,
     0,
     // L = -40.5 -> -40, R = 60.5 -> 60, T = -5.5 -> -6, B = 45.5 -> 46,
     // shaft 20 -+ 12.75 -> 7 and 33, head 10 + 25.25 -> 35
     {{-40, 7}, {35, 7}, {35, -6}, {60, 20}, {35, 46}, {35, 33}, {-40, 33}, {-40, 7}}},
    // notch at L + W (0.25 - 0.5) 2 (-0.25) = -37.5 -> -38
    {"notched arrow",
     std::make_unique<TPfeilKerbeShape>(),
     0,
     0,
     100,
     50,
     0,
     {{-50, -12}, {25, -12}, {25, -25}, {50, 0}, {25, 25}, {25, 12}, {-50, 12}, {-38, 0}, {-50, -12}}},
  };
  for (Case& c : cases) {
    Place(*c.Shape, c.CX, c.CY, c.W, c.H, c.Angle);
    EXPECT_EQ(PointsOf(*c.Shape), c.Expected) << c.What;
  }
}

TEST(BasicShapes, ContourPointLists)
{
  // spikes on the ellipse, inner points at |h0.x| = 0.25 (17.68 -> 18)
  TSternShape Star;
  Place(Star, 0, 0, 100, 100);
  EXPECT_EQ(PointsOf(Star),
            TPointArray({{50, 0}, {18, 18}, {0, 50}, {-18, 18}, {-50, 0}, {-18, -18}, {0, -50}, {18, -18}, {50, 0}}));
}

// A box of an odd size has its corners on pixel halves. Drawn, its
// outline covers as many columns and rows as the box is wide and high, and
// stands where the box does: no side a pixel further out than the others.
TEST(BasicShapes, OddSizedBoxesAreDrawnAsLargeAsAsked)
{
  const struct
  {
    int CX, CY, W, H;
  } Sizes[] = {{20, 20, 11, 5}, {21, 19, 11, 5}, {60, 40, 101, 51}, {60, 40, 3, 1}, {62, 38, 13, 7}};
  for (auto Make : {+[]() -> std::unique_ptr<TAbstractAutoShape> { return std::make_unique<TRechteckShape>(); },
                    +[]() -> std::unique_ptr<TAbstractAutoShape> { return std::make_unique<TDefaultShape>(); }}) {
    for (const auto& S : Sizes) {
      auto Shape = Make();
      SCOPED_TRACE(testing::Message() << typeid(*Shape).name() << " " << S.W << " x " << S.H << " at " << S.CX
                                      << ", " << S.CY);
      Place(*Shape, S.CX, S.CY, S.W, S.H);
      platform::ImageCanvas Canvas(130, 90);
      Canvas.GetBrush().Color = clWhite;
      Canvas.FillRect(TRect(0, 0, 130, 90));
      Shape->DrawOutline(Canvas);
      const QImage Img = Canvas.Snapshot();
      int L = Img.width(), R = -1, T = Img.height(), B = -1;
      for (int Y = 0; Y < Img.height(); ++Y)
        for (int X = 0; X < Img.width(); ++X)
          if ((Img.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF) {
            L = std::min(L, X), R = std::max(R, X);
            T = std::min(T, Y), B = std::max(B, Y);
          }
      ASSERT_GE(R, 0) << "nothing drawn";
      EXPECT_EQ(R - L + 1, S.W);
      EXPECT_EQ(B - T + 1, S.H);
      EXPECT_EQ(L + R, 2 * S.CX) << "off centre: " << L << " to " << R;
      EXPECT_EQ(T + B, 2 * S.CY) << "off centre: " << T << " to " << B;
    }
  }
}

TEST(BasicShapes, StarsHaveTwoPointsPerSpikeAndClose)
{
  struct Case
  {
    std::unique_ptr<TSternShape> Shape;
    int Spikes;
  };
  Case cases[] = {{std::make_unique<TSternShape>(), 4},
                  {std::make_unique<TSternShape8>(), 8},
                  {std::make_unique<TSternShape16>(), 16},
                  {std::make_unique<TSternShape24>(), 24},
                  {std::make_unique<TSternShape32>(), 32}};
  for (Case& c : cases) {
    EXPECT_EQ(c.Shape->N, c.Spikes);
    Place(*c.Shape, 300, 200, 400, 300, 17);
    const TPointArray& pts = PointsOf(*c.Shape);
    ASSERT_EQ(pts.size(), size_t(2 * c.Spikes + 1));
    EXPECT_EQ(pts.front(), pts.back());
  }

  // Inner radius 0: every inner point lies at the centre.
  TSternShape8 s;
  THotTrackHandle h = s.HotTrackData.Handles[0];
  h.XValue = 0;
  s.SetHandle(0, h);
  Place(s, 40, 30, 100, 60, 33);
  const TPointArray& pts = PointsOf(s);
  for (size_t i = 1; i < pts.size(); i += 2)
    EXPECT_EQ(pts[i], TPoint(40, 30)) << i;
  // A positive value counts as its absolute value.
  h.XValue = 0.25f;
  s.SetHandle(0, h);
  const TPointArray positive = PointsOf(s);
  h.XValue = -0.25f;
  s.SetHandle(0, h);
  EXPECT_EQ(PointsOf(s), positive);
}

TEST(BasicShapes, EllipseOrPie)
{
  struct Case
  {
    const char* What;
    float A, B;
    bool Pie;
  };
  const Case cases[] = {
    {"same angle", 0, 0, false},
    {"half a degree apart", 0, 0.5f, false},
    {"quarter pie", 0, 90, true},
    {"pie across 0", 300, 30, true},
  };
  for (const Case& c : cases) {
    TEllipseShape s;
    THotTrackHandle h0 = s.HotTrackData.Handles[0], h1 = s.HotTrackData.Handles[1];
    h0.YValue = c.A;
    h1.YValue = c.B;
    s.SetHandle(0, h0);
    s.SetHandle(1, h1);
    Place(s, 0, 0, 200, 100);
    const TPointArray& pts = PointsOf(s);
    ASSERT_GE(pts.size(), 5u) << c.What;
    EXPECT_EQ(pts.front(), pts.back()) << c.What;
    if (!c.Pie) {
      EXPECT_EQ(pts.front(), TPoint(-100, 0)) << c.What;
      for (TPoint p : {TPoint(0, -50), TPoint(100, 0), TPoint(0, 50)})
        EXPECT_TRUE(Contains(pts, p)) << c.What << " " << Str(p);
      EXPECT_FALSE(Contains(pts, TPoint(0, 0))) << c.What;
    } else {
      EXPECT_EQ(pts.front(), TPoint(0, 0)) << c.What;
      const double a = c.A * M_PI / 180, b = c.B * M_PI / 180;
      EXPECT_EQ(pts[1], TPoint(std::lround(100 * std::cos(a)), std::lround(50 * std::sin(a)))) << c.What;
      EXPECT_EQ(pts[pts.size() - 2], TPoint(std::lround(100 * std::cos(b)), std::lround(50 * std::sin(b))))
        << c.What;
    }
    // Every point but the centre lies on the ellipse (within rounding).
    for (TPoint p : pts) {
      if (p == TPoint(0, 0))
        continue;
      const double e = std::hypot(p.X / 100.0, p.Y / 50.0);
      EXPECT_NEAR(e, 1.0, 0.03) << c.What << " " << Str(p);
    }
  }

  // The quarter pie runs clockwise from the right point to the bottom one:
  // all its arc points lie in the lower right quarter.
  TEllipseShape s;
  THotTrackHandle h1 = s.HotTrackData.Handles[1];
  h1.YValue = 90;
  s.SetHandle(1, h1);
  Place(s, 0, 0, 200, 100);
  for (TPoint p : PointsOf(s)) {
    EXPECT_GE(p.X, 0);
    EXPECT_GE(p.Y, 0);
  }
}

// An ellipse painted label after label only moves: its outline is the one
// of a new shape at each place, whatever sizes, turns and pies came between.
TEST(BasicShapes, EllipseOutlineFollowsEveryChange)
{
  struct Step
  {
    int CX, CY, W, H;
    float Angle, PieEnd;
  };
  const Step Steps[] = {
    {100, 80, 145, 77, 0, 0},     {245, 80, 145, 77, 0, 0},      {390, 161, 145, 77, 0, 0}, // moved
    {391, 161, 146, 77, 0, 0},    {100, 80, 145, 77, 0, 0},                                 // resized, back
    {100, 80, 145, 77, 12.5f, 0}, {300, 5, 145, 77, 12.5f, 0},                              // turned, moved
    {300, 5, 145, 77, 12.5f, 90}, {-40, -7, 145, 77, 12.5f, 90},                            // pie, moved
    {-40, -7, 145, 77, 12.5f, 0}, {7, 7, 33, 29, 0, 0},          {1000, 2000, 33, 29, 0, 0},
  };
  std::vector<Step> All(std::begin(Steps), std::end(Steps));
  // And a random walk over a sheet-sized area with a few sizes and turns.
  std::mt19937 Rng(1515);
  const Step Sizes[] = {
    {0, 0, 145, 77, 0, 0}, {0, 0, 146, 78, 0, 0}, {0, 0, 37, 37, 30, 0}, {0, 0, 61, 20, 0, 45}};
  for (int i = 0; i < 400; ++i) {
    Step st = Sizes[Rng() % std::size(Sizes)];
    st.CX = int(Rng() % 6001) - 3000;
    st.CY = int(Rng() % 6001) - 3000;
    All.push_back(st);
  }
  TEllipseShape Moving;
  for (const Step& st : All) {
    auto Set = [&st](TEllipseShape& S) {
      THotTrackHandle h1 = S.HotTrackData.Handles[1];
      h1.YValue = st.PieEnd;
      S.SetHandle(1, h1);
      Place(S, st.CX, st.CY, st.W, st.H, st.Angle);
    };
    Set(Moving);
    TEllipseShape Fresh;
    Set(Fresh);
    EXPECT_EQ(PointsOf(Moving), PointsOf(Fresh))
      << st.CX << "," << st.CY << " " << st.W << "x" << st.H << " " << st.Angle << " " << st.PieEnd;
  }
}

TEST(BasicShapes, RoundRectWithZeroRadiusIsARectangle)
{
  TRoundRectShape s;
  THotTrackHandle h = s.HotTrackData.Handles[0];
  h.XValue = h.XMin;
  s.SetHandle(0, h);
  Place(s, 0, 0, 100, 50);
  const TPointArray& pts = PointsOf(s);
  EXPECT_EQ(pts.front(), TPoint(0, -25));
  EXPECT_EQ(pts.back(), TPoint(0, -25));
  for (TPoint p : pts)
    EXPECT_TRUE(Contains({{0, -25}, {50, -25}, {50, 25}, {0, 25}, {-50, 25}, {-50, -25}}, p)) << Str(p);
  for (TPoint corner : {TPoint(50, -25), TPoint(50, 25), TPoint(-50, 25), TPoint(-50, -25)})
    EXPECT_TRUE(Contains(pts, corner)) << Str(corner);

  // The default radius is a quarter of the width, at most half the height.
  h.XValue = -0.25f;
  s.SetHandle(0, h);
  const TPointArray& round = PointsOf(s);
  EXPECT_FALSE(Contains(round, TPoint(50, -25)));
  EXPECT_TRUE(Contains(round, TPoint(25, -25)));
  EXPECT_TRUE(Contains(round, TPoint(50, 0)));
}

TEST(BasicShapes, HeartAndRoundRectAreMirrorSymmetric)
{
  std::unique_ptr<TAbstractAutoShape> shapes[] = {std::make_unique<THerzShape>(),
                                                  std::make_unique<TRoundRectShape>()};
  for (auto& s : shapes) {
    Place(*s, 7, 3, 120, 90);
    const TPointArray& pts = PointsOf(*s);
    const size_t n = pts.size();
    ASSERT_GE(n, 3u);
    for (size_t i = 0; i < n; ++i)
      EXPECT_EQ(TPoint(14 - pts[i].X, pts[i].Y), pts[n - 1 - i]) << s->ClassName().toStdString() << " " << i;
  }
  THerzShape heart;
  Place(heart, 0, 0, 100, 100);
  const TPointArray& pts = PointsOf(heart);
  EXPECT_EQ(pts.front(), TPoint(0, 50));        // the tip at the bottom
  EXPECT_TRUE(Contains(pts, TPoint(0, -31)));   // the dip between the lobes
  EXPECT_TRUE(Contains(pts, TPoint(-50, -25))); // widest point of the left lobe
}

TEST(BasicShapes, CurvedArrowAlongTheEllipse)
{
  TRundPfeilShape s;
  Place(s, 0, 0, 200, 200);
  const TPointArray& pts = PointsOf(s);
  // outer edge 180..420 in steps of 5 (49 points), head (2), inner edge back (51)
  ASSERT_EQ(pts.size(), 102u);
  EXPECT_EQ(pts.front(), TPoint(-100, 0));
  EXPECT_EQ(pts.back(), TPoint(-100, 0));
  EXPECT_EQ(pts[48], TPoint(50, 87));  // outer edge at 60 degrees
  EXPECT_EQ(pts[49], TPoint(62, 107)); // head's outer corner at factor 0.62
  EXPECT_EQ(pts[50], TPoint(2, 91));   // tip: 44 px back from the band's middle
  EXPECT_EQ(pts[51], TPoint(18, 31));  // head's inner corner at factor 0.18
  EXPECT_EQ(pts[52], TPoint(30, 52));  // inner edge at factor 0.3
  EXPECT_EQ(pts[100], TPoint(-60, 0)); // inner edge back at 180
}

TEST(BasicShapes, BannerParts)
{
  TBanderoleShape s;
  Place(s, 0, 0, 200, 100);
  TRect r;
  s.GetBounds(r);
  EXPECT_EQ(r, TRect(-100, -50, 101, 51));
  EXPECT_EQ(s.Part(0).front(), s.Part(0).back());
  // fold lines: panel edge at x = -48 from y = -33 down to B - 3c = 37.25;
  // tail cut at x = -24 from B - c = 45.75 to B - 4c = 33
  EXPECT_EQ(s.Part(3), (TPointArray{{-48, -33}, {-48, 37}}));
  EXPECT_EQ(s.Part(4), (TPointArray{{48, -33}, {48, 37}}));
  EXPECT_EQ(s.Part(5), (TPointArray{{-24, 46}, {-24, 33}}));
  EXPECT_EQ(s.Part(6), (TPointArray{{24, 46}, {24, 33}}));
  // the folds are mirror images
  ASSERT_EQ(s.Part(1).size(), s.Part(2).size());
  for (size_t i = 0; i < s.Part(1).size(); ++i)
    EXPECT_EQ(s.Part(2)[i], TPoint(-s.Part(1)[i].X, s.Part(1)[i].Y)) << i;

  EXPECT_TRUE(s.HitTest(0, 0, false, 5));
  EXPECT_FALSE(s.HitTest(0, 0, true, 5));
  EXPECT_TRUE(s.HitTest(-48, 0, true, 5));
  EXPECT_FALSE(s.HitTest(0, 60, false, 5));
}

TEST(BasicShapes, ScrollRollsCollapseAtTheHandleMinimum)
{
  TPapierrolleShape s;
  Place(s, 0, 0, 200, 100);
  TRect r;
  s.GetBounds(r);
  EXPECT_EQ(r, TRect(-100, -50, 101, 51));
  // f = min(200 / 8, 0.25 * 100 / 2) = 12.5: the line under the upper roll
  EXPECT_EQ(s.Part(4), (TPointArray{{-62, -25}, {75, -25}}));

  THotTrackHandle h = s.HotTrackData.Handles[0];
  h.YValue = -0.5f;
  s.SetHandle(0, h);
  s.GetBounds(r);
  for (TPoint p : s.Part(1))
    EXPECT_EQ(p, TPoint(-100, 50));
  for (TPoint p : s.Part(2))
    EXPECT_EQ(p, TPoint(-100, -50));
  EXPECT_EQ(r, TRect(-100, -50, 101, 51));
}

TEST(BasicShapes, CurlingArrowHead)
{
  TRundPfeilRShape s;
  Place(s, 0, 0, 200, 100);
  // m = 10, o = 25: the two lines of the head meet at the tip, on the
  // right edge at T + H - m - o / 2 = 27.5, within half a pixel.
  TRect r;
  s.GetBounds(r);
  int Tips = 0;
  for (TPoint p : s.Part(1))
    if (p.X == 100 && Contains(s.Part(2), p)) {
      ++Tips;
      EXPECT_LE(std::abs(p.Y - 27.5), 0.5) << Str(p);
    }
  EXPECT_EQ(Tips, 1);
  EXPECT_EQ(s.Part(0).front(), TPoint(100, -50));
  EXPECT_EQ(s.Part(0).back(), TPoint(100, -50));
  // The lowest point is the head's lower corner: y + o + m with y on E1 at
  // s = 180 - acos(0.4) = 113.58 degrees: -17.5 + 32.5 sin(s) + 35 = 47.27.
  EXPECT_EQ(r, TRect(-100, -50, 101, 48));

  // Head start at 0.5: no head lines.
  THotTrackData d = s.HotTrackData;
  d.Handles[0].XValue = 0.5f;
  s.SetHotTrackData(d);
  s.GetBounds(r);
  EXPECT_FALSE(Contains(s.Part(1), TPoint(100, 28)));
  EXPECT_FALSE(Contains(s.Part(2), TPoint(100, 28)));
}

TEST(BasicShapes, CurlingArrowWithoutWidthOrHeight)
{
  TRundPfeilRShape s;
  Place(s, 30, 40, 0, 20);
  TRect r;
  s.GetBounds(r);
  EXPECT_EQ(s.Width(), 1);
  EXPECT_FALSE(s.Part(0).empty());

  TRundPfeilRShape empty;
  Place(empty, 30, 40, 0, 0);
  empty.SetAngle(1); // make it dirty
  empty.GetBounds(r);
  EXPECT_EQ(r, TRect(30, 40, 30, 40));
  EXPECT_TRUE(empty.Part(0).empty());
  EXPECT_FALSE(empty.HitTest(30, 40, false, 5));
  EXPECT_FALSE(empty.HitTest(30, 40, true, 5));
  platform::RecordingCanvas canvas;
  empty.DrawOutline(canvas);
  TFillData fill;
  empty.Paint(canvas, fill);
  EXPECT_TRUE(canvas.Calls().empty());
}

TEST(BasicShapes, CurlingArrowHandlesLimitEachOther)
{
  TRundPfeilRShape s;
  Place(s, 0, 0, 200, 100);
  int changes = 0;
  s.OnChange = [&](TAbstractAutoShape*) { ++changes; };
  THotTrackHandle h1 = s.HotTrackData.Handles[1];
  h1.YValue = 0.3f;
  s.SetHandle(1, h1);
  EXPECT_EQ(changes, 1);
  const THotTrackHandle* h = s.HotTrackData.Handles;
  EXPECT_FLOAT_EQ(h[2].YMax, 2 * 0.3f - 0.52f);
  EXPECT_FLOAT_EQ(h[2].YMin, 0);
  EXPECT_FLOAT_EQ(h[1].YMax, 0.5f);
  EXPECT_FLOAT_EQ(h[1].YMin, (0.05f + 0.52f) / 2);
  EXPECT_FLOAT_EQ(h[0].XMax, 0.5f);
  EXPECT_FLOAT_EQ(h[0].XMin, (s.HeadLimit.X + 100) / 200 - 0.5f + 0.02f);
  EXPECT_GT(h[0].XMin, -0.5f);
  EXPECT_LT(h[0].XMin, 0.0f);
}

TEST(BasicShapes, DegenerateSizesDoNotFail)
{
  FakeServices fakes;
  struct Size
  {
    int W, H;
  };
  const Size sizes[] = {{0, 0}, {0, 50}, {80, 0}, {1, 1}, {2, 3}, {-40, 30}};
  for (const QString& name : AutoShapeFactory().Names()) {
    for (const Size& z : sizes) {
      for (float angle : {0.0f, 45.0f}) {
        auto s = AutoShapeFactory().CreateShape(name);
        Place(*s, 10, 10, z.W, z.H, angle);
        s->SetAngle(angle + 360); // dirty in every case
        TRect r;
        s->GetBounds(r);
        EXPECT_LE(r.Left, r.Right) << name.toStdString();
        EXPECT_LE(r.Top, r.Bottom) << name.toStdString();
        s->HitTest(10, 10, false, 5);
        s->HitTest(10, 10, true, 5);
        platform::RecordingCanvas canvas;
        s->DrawOutline(canvas);
        if (auto* p = dynamic_cast<TAbstractPolygonShape*>(s.get()); p && !p->Points().empty()) {
          EXPECT_EQ(p->Points().front(), p->Points().back()) << name.toStdString();
        }
      }
    }
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}
} // namespace autoshapes_basic_shapes_test_cases
