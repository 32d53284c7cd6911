// The render manager's flattening (where it splits, when it stops, what it
// adds), the box matrix, the vector helpers with their guards, and the
// handle record's template-ini form.
#include "richtext/RenderMan.h"
#include "core/MemIniFile.h"
#include "core/PolyPolygonData.h"
#include "richtext/KonturList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace richtext_render_man_test_cases {

namespace {

// The identity, remembering the x of every point it maps.
class TSpyEnvelope : public TWordartTransform
{
public:
  void Transform(float& X, float& Y) override
  {
    Seen.push_back(X);
    (void)Y;
  }
  std::vector<float> Seen;
};

// Sends every point nowhere: no mid point is ever near its chord.
class TNaNEnvelope : public TWordartTransform
{
public:
  void Transform(float& X, float& Y) override { X = Y = std::numeric_limits<float>::quiet_NaN(); }
};

std::vector<TPoint> Points(const TPolyPolygonData& D) { return {D.GetPoints().begin(), D.GetPoints().end()}; }
std::vector<int> Counts(const TPolyPolygonData& D) { return {D.GetCounts().begin(), D.GetCounts().end()}; }

TRenderMan Box(float CX, float CY, float W, float H, float Angle = 0)
{
  TRenderMan r;
  r.CenterX = CX;
  r.CenterY = CY;
  r.Width = W;
  r.Height = H;
  r.Angle = Angle;
  return r;
}

} // namespace

TEST(RenderMan, AStraightStrokeAddsOnlyItsEnd)
{
  TKonturList l;
  TKontur& k = l.Add();
  k.MoveTo(0, 0);
  k.LineTo(1, 0);
  TRenderMan r = Box(50, 25, 100, 50);
  TSpyEnvelope spy;
  TPolyPolygonData d;
  d.AddPoint(7, 7); // cleared by the render
  r.Render(l, d, &spy);
  EXPECT_EQ(Points(d), (std::vector<TPoint>{{0, 0}, {100, 0}}));
  EXPECT_EQ(Counts(d), (std::vector<int>{2}));
  // The move, both ends of the line, and its mid point at 0.4.
  EXPECT_EQ(spy.Seen, (std::vector<float>{0, 0, 1, 0.4f}));
}

TEST(RenderMan, CurvesSplitFirstAtFourTenthsAndStopAtLevel17)
{
  // x(t) = t along this curve, so the envelope sees the parameters.
  TKonturList l;
  TKontur& k = l.Add();
  k.MoveTo(0, 1);
  k.QuadTo(0.5f, -1, 1, 1);
  TSpyEnvelope spy;
  TPolyPolygonData d;
  TRenderMan small = Box(50, 50, 100, 100);
  small.Render(l, d, &spy);
  ASSERT_GE(spy.Seen.size(), 4u);
  EXPECT_EQ(spy.Seen[1], 0.0f);
  EXPECT_EQ(spy.Seen[2], 1.0f);
  EXPECT_EQ(spy.Seen[3], 0.4f);
  EXPECT_LT(d.GetPoints().size(), 40u);
  EXPECT_EQ(d.GetPoints().back(), TPoint(100, 100));

  // A huge box needs every level the renderer allows, and no more.
  TRenderMan huge = Box(0, 0, 1e9f, 1e9f);
  huge.Render(l, d, nullptr);
  EXPECT_EQ(huge.MaxDepthReached, 17);
  EXPECT_LE(d.GetPoints().size(), 1u + (1u << 16));

  // Points that are not finite (damaged geometry) are near no chord: each
  // stroke ends at the first level instead of splitting down to level 17
  // (65,536 points a stroke), through an envelope and through a matrix.
  // They all land on the same far-off pixel, which the polygon keeps twice
  // (a point on the pixel before it is left out).
  TNaNEnvelope nan;
  TKonturList line;
  TKontur& m = line.Add();
  m.MoveTo(0, 0);
  m.LineTo(1, 1);
  m.QuadTo(2, 0, 3, 1);
  m.CubicTo(4, 0, 5, 2, 6, 1);
  TRenderMan r = Box(0, 0, 10, 10);
  r.Render(line, d, &nan);
  EXPECT_EQ(r.MaxDepthReached, 1);
  EXPECT_EQ(d.GetPoints().size(), 2u);
  EXPECT_EQ(r.Depth, 0);
  for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    TFloatMatrix M;
    MatrixIdentity(M);
    MatrixScale(M, bad, bad);
    TRenderMan q;
    q.RenderMatrix(line, d, M);
    EXPECT_EQ(q.MaxDepthReached, 1) << bad;
    EXPECT_EQ(d.GetPoints().size(), 2u) << bad;
  }
}

TEST(RenderMan, EveryContourClosesAPolygon)
{
  TKonturList l;
  l.Add();
  TKontur& k = l.Add();
  k.MoveTo(0, 0);
  k.LineTo(1, 0);
  k.LineTo(1, 1);
  l.Add();
  TPolyPolygonData d;
  TRenderMan r = Box(5, 5, 10, 10);
  r.Render(l, d, nullptr);
  EXPECT_EQ(Counts(d), (std::vector<int>{0, 3, 0}));
  EXPECT_EQ(Points(d), (std::vector<TPoint>{{0, 0}, {10, 0}, {10, 10}}));
  TKonturList none;
  r.Render(none, d, nullptr);
  EXPECT_EQ(d.Count(), 0);
  EXPECT_TRUE(d.GetPoints().empty());
}

TEST(RenderMan, BoxMatrixAndExplicitMatrix)
{
  // Quarter turn clockwise about (100, 50): the right edge's middle moves
  // below the centre.
  TRenderMan r = Box(100, 50, 40, 20, 90);
  r.BuildMatrix();
  TFloatPoint p;
  r.MapPoint(p, 1, 0.5f);
  EXPECT_NEAR(p.X, 100, 1e-4);
  EXPECT_NEAR(p.Y, 70, 1e-4);
  r.MapPoint(p, 0.5f, 0);
  EXPECT_NEAR(p.X, 110, 1e-4);
  EXPECT_NEAR(p.Y, 50, 1e-4);

  // Lines through a given matrix are mapped, not subdivided.
  TKonturList l;
  TKontur& k = l.Add();
  k.MoveTo(0, 0);
  k.LineTo(2, 1);
  TPolyPolygonData d;
  TRenderMan m;
  m.RenderMatrix(l, d, {3, 0, 10, 0, 5, 20, 0, 0, 1});
  EXPECT_EQ(Points(d), (std::vector<TPoint>{{10, 20}, {16, 25}}));
}

TEST(RenderMan, VectorHelpers)
{
  const TFloatPoint pl[] = {{0, 0}, {10, 0}, {10, 100}};
  TFloatPoint r;
  // Every segment takes the same share of the parameter.
  PolylinePointAt(pl, r, 0.5f);
  EXPECT_EQ(r, (TFloatPoint{10, 0}));
  PolylinePointAt(pl, r, 0.75f);
  EXPECT_EQ(r, (TFloatPoint{10, 50}));
  // Outside 0 ... 1 (and NaN) the ends, never an index past them.
  for (float t : {1.0f, 1.0001f, 7.0f, std::numeric_limits<float>::infinity()}) {
    PolylinePointAt(pl, r, t);
    EXPECT_EQ(r, (TFloatPoint{10, 100})) << t;
  }
  for (float t : {0.0f, -0.0001f, std::numeric_limits<float>::quiet_NaN()}) {
    PolylinePointAt(pl, r, t);
    EXPECT_EQ(r, (TFloatPoint{0, 0})) << t;
  }
  PolylinePointAt(pl, r, std::nextafter(1.0f, 0.0f));
  EXPECT_NEAR(r.Y, 100, 1e-3);

  TFloatPoint c[4];
  const TFloatPoint q[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  BezierCoefficients(4, q, c);
  EXPECT_EQ(c[0].X, 1);
  EXPECT_EQ(c[1].X, 3);
  EXPECT_EQ(c[2].X, 3);
  EXPECT_EQ(c[3].X, 1);
  TFloatPoint p{5, 5};
  EXPECT_TRUE(BezierPointAt(4, c, p, 0.3f));
  EXPECT_NEAR(p.X, 1, 1e-6);
  TFloatPoint big[14] = {};
  p = {5, 5};
  EXPECT_FALSE(BezierPointAt(14, big, p, 0.5f));
  EXPECT_EQ(p, (TFloatPoint{5, 5}));
  EXPECT_TRUE(BezierPointAt(13, big, p, 0.5f));

  EXPECT_TRUE(PointNearLine(1, {0, 0}, {10, 0}, {20, 1})); // the infinite line, inclusive
  EXPECT_FALSE(PointNearLine(1, {0, 0}, {10, 0}, {5, 1.01f}));
  EXPECT_TRUE(PointNearLine(1, {3, 3}, {3, 3}, {4, 2})); // one point: a box round it
  EXPECT_FALSE(PointNearLine(1, {3, 3}, {3, 3}, {4, 4.5f}));
  EXPECT_FLOAT_EQ(FloatPointDistance({0, 0}, {3, 4}), 5);
}

TEST(RenderMan, ResampleSpreadsPointsEvenlyAndStaysInItsBuffer)
{
  const TFloatPoint pl[] = {{0, 0}, {10, 0}, {10, 30}};
  TFloatPoint d[5];
  ResamplePolyline(pl, d);
  EXPECT_EQ(d[0], (TFloatPoint{0, 0}));
  EXPECT_NEAR(d[1].X, 10, 1e-3);
  EXPECT_NEAR(d[1].Y, 0, 1e-3);
  EXPECT_NEAR(d[2].Y, 10, 1e-3);
  EXPECT_NEAR(d[3].Y, 20, 1e-3);
  EXPECT_EQ(d[4], (TFloatPoint{10, 30}));

  // No length at all (a step of 0) and a first segment of length 0: the
  // points stay within Dest and finite.
  const TFloatPoint sentinel{-7, -7};
  const std::vector<std::vector<TFloatPoint>> inputs = {
    {{2, 2}, {2, 2}, {2, 2}},
    {{0, 0}, {0, 0}, {10, 0}},
    {{0, 0}, {1e-6f, 0}},
    {{1, 1}},
  };
  for (const auto& in : inputs) {
    TFloatPoint buf[7] = {sentinel, {}, {}, {}, {}, {}, sentinel};
    ResamplePolyline(in, std::span<TFloatPoint>(buf + 1, 5));
    EXPECT_EQ(buf[0], sentinel);
    EXPECT_EQ(buf[6], sentinel);
    for (int i = 1; i < 6; ++i)
      EXPECT_TRUE(std::isfinite(buf[i].X) && std::isfinite(buf[i].Y)) << i;
    EXPECT_EQ(buf[1], in.front());
    EXPECT_EQ(buf[5], in.back());
  }
  TFloatPoint one[1];
  ResamplePolyline(pl, one);
  EXPECT_EQ(one[0], (TFloatPoint{10, 30}));
}

TEST(HotTrackDataIni, HandlesAsRoundedFloats)
{
  TMyMemIniFile ini;
  THotTrackData d;
  d.Handles[0].XValue = 5; // beyond the count: not written
  WriteHotTrackDataIni(ini, "Fig1", d);
  QStringList values;
  ini.ReadSectionValues("Fig1", values);
  EXPECT_EQ(values, QStringList{"HotTrackDataAnzahl=0"});

  d.HandleCount = 2;
  d.Handles[0] = {hkPolar, {0, 0, 0}, 0.456f, -0.5f, 0.125f, 180, 0, 360};
  d.Handles[1] = {hkCartesian, {0, 0, 0}, -0.135f, 0, 0, 1.0f / 3, 0.005f, 1e6f};
  TMyMemIniFile ini2;
  WriteHotTrackDataIni(ini2, "Fig1", d);
  ini2.ReadSectionValues("Fig1", values);
  EXPECT_EQ(values, (QStringList{"HotTrackDataAnzahl=2", "HotTrackData0XValue=0,46", "HotTrackData0XMin=-0,5",
                                 "HotTrackData0XMax=0,12", "HotTrackData0YValue=180", "HotTrackData0YMin=0",
                                 "HotTrackData0YMax=360", "HotTrackData1XValue=-0,14", "HotTrackData1XMin=0",
                                 "HotTrackData1XMax=0", "HotTrackData1YValue=0,33", "HotTrackData1YMin=0",
                                 "HotTrackData1YMax=1000000"}));
}
} // namespace richtext_render_man_test_cases
