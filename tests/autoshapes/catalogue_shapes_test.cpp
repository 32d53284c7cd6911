// The catalogue's polygon, composite, block-arrow and arrow-callout shapes:
// their handles, point lists and limit couplings, written out by hand.
#include "ShapeTestSupport.h"

#include "autoshapes/ArrowCalloutShapes.h"
#include "autoshapes/AutoShapeFactory.h"
#include "autoshapes/BlockArrowShapes.h"
#include "autoshapes/CompositeShapes.h"
#include "autoshapes/PolygonShapes.h"
#include "autoshapes/RechtsGekrPfeilShape.h"
#include "core/FillData.h"
#include "platform/CanvasRecording.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace autoshapes_catalogue_shapes_test_cases {

namespace {

// Expected declaration of one handle: its kind, then value, minimum and maximum for X and then for
// Y.
struct HandleDecl
{
  uint8_t Kind;
  // Kept in the order that the test builds from THotTrackHandle (XValue, XMin, XMax, YValue, YMin,
  // YMax), so the two vectors compare field by field.
  float X, XMin, XMax, Y, YMin, YMax;
};

// C and P are hkCartesian and hkPolar, short enough to keep each table row on one line.
constexpr uint8_t C = hkCartesian;
constexpr uint8_t P = hkPolar;

// Only polygon shapes have a point list; for any other shape the EXPECT_NE records a failure.
// GetBounds is called first so that the returned points are up to date with the shape's placement
// and handles.
const TPointArray& PointsOf(TAbstractAutoShape& S)
{
  auto* p = dynamic_cast<TAbstractPolygonShape*>(&S);
  EXPECT_NE(p, nullptr);
  TRect r;
  S.GetBounds(r); // rebuilds
  return p->Points();
}

// Copies the whole handle block and changes only the two values of one handle, so its limits and
// the other handles are written back untouched. The new values take effect at the next rebuild,
// which PointsOf forces.
void SetHandleValues(TAbstractAutoShape& S, int Index, float X, float Y)
{
  THotTrackData d = S.HotTrackData;
  d.Handles[Index].XValue = X;
  d.Handles[Index].YValue = Y;
  S.SetHotTrackData(d);
}

} // namespace

// Each class name is created through the factory and must declare exactly the listed handles, with
// their kind and all six numbers; an empty list means the class declares no handle at all.
TEST(CatalogueShapes, HandlesDeclaredByEachClass)
{
  struct Case
  {
    QString Name;
    std::vector<HandleDecl> Handles;
  };
  // Where min equals max on an axis the handle is fixed on it: TSextettShape's Y is -0.5 with YMin
  // and YMax both -0.5, so it moves only along X, between -0.5 and 0. THalbbogenShape's polar
  // handle has X 0.3 in 0.03..0.47 and Y 180 in 0..360.
  const Case cases[] = {
    // polygons and simple arrows
    {"TSextettShape", {{C, -0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f}}},
    {"TParalleloGrammShape", {{C, -0.25f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f}}},
    {"TDreieckGleichSeitigShape", {{C, 0.5f, 0.5f, 0.5f, 0, -0.5f, 0.5f}}},
    {"TTrapezShape", {{C, -0.25f, -0.5f, 0, 0.5f, 0.5f, 0.5f}}},
    {"TDirectionArrowShape", {{C, 0.2f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f}}},
    {"TDirectionArrowNotchShape", {{C, 0.2f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f}}},
    {"TPfeilNotchShape", {{C, 0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0}}},
    {"TSternShape4", {{C, -0.1f, -0.5f, 0, 0, 0, 0}}},
    {"TWelleShape", {{C, -0.5f, -0.5f, -0.5f, -0.4f, -0.5f, -0.1f}, {C, 0, -0.1f, 0.1f, 0.5f, 0.5f, 0.5f}}},
    {"TDoppelWelleShape",
     {{C, -0.5f, -0.5f, -0.5f, -0.4f, -0.5f, -0.1f}, {C, 0, -0.1f, 0.1f, 0.5f, 0.5f, 0.5f}}},
    {"TMondShape", {{C, -0.2f, -0.5f, 0.5f, 0, 0, 0}}},
    {"TExplosionShape1", {}},
    {"TDreieckRechtWShape", {}},
    {"TRauteShape", {}},
    {"TSchmuckrahmenShape", {{C, -0.3f, -0.5f, 0, -0.5f, -0.5f, -0.5f}}},
    {"THalbbogenShape", {{P, 0.3f, 0.03f, 0.47f, 180, 0, 360}}},
    {"TRegelQuintettShape", {}},
    {"TSternZackShape5", {}},
    {"TRechteckPfeilShape", {{C, 0.2f, 0.04f, 0.5f, -0.37f, -0.5f, -0.22f}}},
    {"TGewitterblitzShape", {}},
    {"TPfeilLRShape", {{C, -0.25f, -0.5f, 0, -0.25f, -0.5f, 0}}},
    {"TPfeilRechtWOShape",
     {{C, 0.1f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f}, {C, 0.4f, 0, 0.5f, -0.1f, -0.5f, 0.5f}}},
    {"TKreuzShape", {{C, -0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f}, {C, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0}}},
    // composite shapes
    {"TSonneShape", {{C, -0.25f, -0.35f, -0.05f, 0, 0, 0}}},
    {"TGefalteteEckeShape", {{C, 0.3f, 0, 0.5f, 0.5f, 0.5f, 0.5f}}},
    {"TPfeilZebraShape", {{C, 0.25f, -0.35f, 0.45f, -0.25f, -0.5f, -0.05f}}},
    {"TSmileyShape", {{C, 0, 0, 0, 0.2f, 0.1f, 0.3f}}},
    {"TZylinderShape", {{C, 0, 0, 0, -0.25f, -0.5f, 0}}},
    {"TRadShape", {{C, -0.3f, -0.47f, -0.03f, 0, 0, 0}}},
    {"TWuerfelShape", {{C, -0.5f, -0.5f, -0.5f, -0.3f, -0.47f, 0.47f}}},
    {"TRechtsGekrPfeilShape",
     {{C, 0.5f, 0.5f, 0.5f, 0.1f, 0, 0.5f},
      {C, 0.5f, 0.5f, 0.5f, 0.4f, 0, 0.5f},
      {C, 0.1f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f}}},
    {"TRahmenShape",
     {{C, -0.4f, -0.47f, 0, -0.5f, -0.5f, -0.5f}, {C, -0.5f, -0.5f, -0.5f, -0.4f, -0.47f, 0}}},
    // block arrows
    {"TPfeilLShape", {{C, -0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0}}},
    {"TPfeilOShape", {{C, -0.25f, -0.5f, 0, -0.25f, -0.5f, 0.5f}}},
    {"TPfeilUShape", {{C, -0.25f, -0.5f, 0, 0.25f, -0.5f, 0.5f}}},
    {"TPfeilOUShape", {{C, -0.25f, -0.5f, 0, -0.25f, -0.5f, 0}}},
    {"TPfeilLOShape", {{C, 0.1f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f}, {C, 0.4f, 0, 0.5f, -0.1f, -0.5f, 0.5f}}},
    {"TPfeilLROShape", {{C, 0.2f, 0, 0.5f, -0.5f, -0.5f, -0.5f}, {C, 0.1f, 0, 0.5f, -0.22f, -0.5f, 0.5f}}},
    {"TPfeilLROUShape", {{C, 0.5f, 0.5f, 0.5f, -0.2f, -0.5f, 0}, {C, 0.3f, 0, 0.5f, -0.1f, -0.5f, 0}}},
    {"TPfeilShape180", {}},
    // arrow callouts
    {"TLegendePfeilRShape",
     {{C, 0.15f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f},
      {C, 0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0},
      {C, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0}}},
    {"TLegendePfeilLRShape",
     {{C, 0.15f, 0, 0.5f, -0.5f, -0.5f, -0.5f},
      {C, 0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0},
      {C, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0}}},
    {"TLegendePfeilOUShape",
     {{C, 0.25f, 0, 0.5f, -0.5f, -0.5f, -0.5f},
      {C, 0.125f, 0, 0.5f, -0.37f, -0.5f, 0},
      {C, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0}}},
    {"TLegendePfeilLROUShape",
     {{C, 0.2f, 0, 0.5f, -0.5f, -0.5f, -0.5f},
      {C, 0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0},
      {C, 0.5f, 0.5f, 0.5f, -0.2f, -0.5f, 0}}},
    {"TLegendePfeilLShape",
     {{C, -0.12f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f},
      {C, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0},
      {C, -0.33f, -0.5f, 0.5f, -0.125f, -0.5f, 0}}},
    {"TLegendePfeilOShape",
     {{C, 0.25f, 0, 0.5f, -0.5f, -0.5f, -0.5f},
      {C, 0.125f, 0, 0.5f, -0.385f, -0.5f, 0.5f},
      {C, 0.5f, 0.5f, 0.5f, -0.17f, -0.5f, 0.5f}}},
    {"TLegendePfeilUShape",
     {{C, 0.5f, 0.5f, 0.5f, 0.17f, -0.5f, 0.5f},
      {C, 0.125f, 0, 0.5f, 0.385f, -0.5f, 0.5f},
      {C, 0.25f, 0, 0.5f, 0.5f, 0.5f, 0.5f}}},
  };
  FakeServices fakes;
  for (const Case& c : cases) {
    auto s = AutoShapeFactory().CreateShape(c.Name);
    // The class name must be the one requested, so the factory did not hand back some other class.
    ASSERT_EQ(s->ClassName(), c.Name);
    const THotTrackData& d = s->HotTrackData;
    // Asserted, so the loop below only reads handles the class declared.
    ASSERT_EQ(d.HandleCount, int(c.Handles.size())) << c.Name.toStdString();
    for (size_t i = 0; i < c.Handles.size(); ++i) {
      const HandleDecl& e = c.Handles[i];
      const THotTrackHandle& h = d.Handles[i];
      EXPECT_EQ(h.Kind, e.Kind) << c.Name.toStdString() << " handle " << i;
      // EXPECT_EQ compares the floats exactly, so each declared constant must match bit for bit.
      // Comparing two vectors puts all six numbers in one failure message.
      EXPECT_EQ((std::vector<float>{h.XValue, h.XMin, h.XMax, h.YValue, h.YMin, h.YMax}),
                (std::vector<float>{e.X, e.XMin, e.XMax, e.Y, e.YMin, e.YMax}))
        << c.Name.toStdString() << " handle " << i;
    }
    // A new shape is not dirty and has built nothing yet.
    EXPECT_FALSE(s->Dirty());
  }
}

// Each shape is placed by centre, width, height and angle, and its rebuilt polygon is compared
// point for point, the closing point included.
TEST(CatalogueShapes, PointLists)
{
  struct Case
  {
    QString Name;
    int CX, CY, W, H;
    float Angle;
    TPointArray Points;
  };
  // For the right-pointing callout at centre (100,50), 200 by 100, the box spans 0..200 and
  // 0..100. Handle 0's X of 0.15 gives x = (0.15 + 0.5) * 200 = 130. Handle 1's X of 0.33 gives
  // (0.33 + 0.5) * 200 = 166, and its Y of -0.13 gives (-0.13 + 0.5) * 100 = 37. Handle 2's Y of
  // -0.25 gives 25.
  const Case cases[] = {
    {"TRauteShape", 100, 100, 10, 10, 90, {{105, 100}, {100, 105}, {95, 100}, {100, 95}, {105, 100}}},
    {"TPfeilLShape",
     100,
     50,
     200,
     100,
     0,
     {{0, 50}, {50, 0}, {50, 25}, {200, 25}, {200, 75}, {50, 75}, {50, 100}, {0, 50}}},
    {"TLegendePfeilRShape",
     100,
     50,
     200,
     100,
     0,
     {{130, 0},
      {130, 37},
      {166, 37},
      {166, 25},
      {200, 50},
      {166, 75},
      {166, 63},
      {130, 63},
      {130, 100},
      {0, 100},
      {0, 0},
      {130, 0}}},
    // The first point of the notched arrow is the shaft's upper corner; a
    // half pixel goes to the even neighbour.
    {"TPfeilNotchShape",
     0,
     0,
     100,
     50,
     0,
     {{25, -12}, {25, -25}, {50, 0}, {25, 25}, {25, 12}, {-50, 12}, {-38, 0}, {-50, -12}, {25, -12}}},
    {"TDreieckRechtWShape", 0, 0, 100, 50, 0, {{-50, -25}, {50, 25}, {-50, 25}, {-50, -25}}},
    {"TSternShape4",
     0,
     0,
     100,
     100,
     0,
     {{50, 0}, {7, 7}, {0, 50}, {-7, 7}, {-50, 0}, {-7, -7}, {0, -50}, {7, -7}, {50, 0}}},
  };
  FakeServices fakes;
  for (const Case& c : cases) {
    auto s = AutoShapeFactory().CreateShape(c.Name);
    Place(*s, c.CX, c.CY, c.W, c.H, c.Angle);
    EXPECT_EQ(PointsOf(*s), c.Points) << c.Name.toStdString();
  }
}

// After a rebuild the limits of the callout's handles are taken from the other handles' values,
// not from what was declared.
TEST(CatalogueShapes, CalloutLimitsFollowTheOtherHandles)
{
  TLegendePfeilRShape r;
  Place(r, 100, 50, 200, 100);
  // Called only for the rebuild; the point list itself is not needed.
  PointsOf(r);
  const THotTrackHandle* h = r.HotTrackData.Handles;
  // Handle 0's XMax becomes handle 1's X (0.33) and handle 1's XMin becomes handle 0's X (0.15).
  // Handle 1's YMin becomes handle 2's Y (-0.25), and handle 2's YMax becomes handle 1's Y
  // (-0.13).
  EXPECT_FLOAT_EQ(h[0].XMax, 0.33f);
  EXPECT_FLOAT_EQ(h[1].XMin, 0.15f);
  EXPECT_FLOAT_EQ(h[1].YMin, -0.25f);
  EXPECT_FLOAT_EQ(h[2].YMax, -0.13f);

  TLegendePfeilLROUShape all;
  Place(all, 0, 0, 100, 100);
  PointsOf(all);
  // In the four-way callout the same rebuild moves handle 0's XMin from the declared 0 to 0.2, and
  // handle 2's YMin from -0.5 to -0.2.
  EXPECT_FLOAT_EQ(all.HotTrackData.Handles[0].XMin, 0.2f);
  EXPECT_FLOAT_EQ(all.HotTrackData.Handles[2].YMin, -0.2f);
}

TEST(CatalogueShapes, BlockArrowLimitCouplings)
{
  TPfeilLROUShape four;
  Place(four, 0, 0, 100, 100);
  SetHandleValues(four, 0, 0.5f, -0.2f);
  SetHandleValues(four, 1, 0.3f, -0.1f);
  PointsOf(four);
  // Both limits differ from the declared ones (YMin -0.5, XMin 0), so they come from the values
  // set just above.
  EXPECT_FLOAT_EQ(four.HotTrackData.Handles[0].YMin, -0.3f);
  EXPECT_FLOAT_EQ(four.HotTrackData.Handles[1].XMin, 0.2f);

  // Whatever limits were stored, the rebuild takes them from the values.
  TPfeilLOShape bent;
  Place(bent, 0, 0, 100, 100);
  THotTrackData d = bent.HotTrackData;
  // Odd stored limits that no rule would produce, so the checks below show that the rebuild
  // replaced them.
  d.Handles[0].XMin = 0.33f;
  d.Handles[1].YMax = -0.44f;
  d.Handles[0].XValue = 0.2f;
  d.Handles[1].YValue = -0.3f;
  bent.SetHotTrackData(d);
  PointsOf(bent);
  // The coupling crosses the axes: handle 0's XMin becomes handle 1's Y value (-0.3), and handle
  // 1's YMax becomes handle 0's X value (0.2). They are copied, hence the exact comparison.
  EXPECT_EQ(bent.HotTrackData.Handles[0].XMin, bent.HotTrackData.Handles[1].YValue);
  EXPECT_EQ(bent.HotTrackData.Handles[1].YMax, bent.HotTrackData.Handles[0].XValue);

  // No height: the head's limit stays, the other three follow.
  TPfeilLROShape three;
  // A height of 0 leaves the head's limit without a box to compute it from.
  Place(three, 0, 0, 100, 0);
  d = three.HotTrackData;
  d.Handles[0].XMax = 0.123f;
  three.SetHotTrackData(d);
  PointsOf(three);
  EXPECT_FLOAT_EQ(three.HotTrackData.Handles[0].XMax, 0.123f);
  // Handle 1's XMax follows handle 0's declared X of 0.2, and handle 0's XMin follows handle 1's
  // declared X of 0.1.
  EXPECT_FLOAT_EQ(three.HotTrackData.Handles[1].XMax, 0.2f);
  EXPECT_FLOAT_EQ(three.HotTrackData.Handles[0].XMin, 0.1f);
  Place(three, 0, 0, 100, 100);
  PointsOf(three);
  // With height 100 the head's XMax is recomputed from handle 1's Y of -0.22: 0.5 - (-0.22 + 0.5)
  // * 0.5 = 0.5 - 0.14 = 0.36.
  EXPECT_FLOAT_EQ(three.HotTrackData.Handles[0].XMax, 0.5f - (-0.22f + 0.5f) * 0.5f);
}

TEST(CatalogueShapes, ChangeFiresOncePerRebuildAfterTheLimitsBeforeThePoints)
{
  TLegendePfeilRShape s;
  int calls = 0;
  // Starts at 99, so a callback that never ran cannot pass the zero check below.
  size_t pointsSeen = 99;
  float limitSeen = 0;
  // Records the shape's state at the moment the callback fires, to pin down where in the rebuild
  // the event comes.
  s.OnChange = [&](TAbstractAutoShape* Sender) {
    ++calls;
    EXPECT_EQ(Sender, &s);
    limitSeen = s.HotTrackData.Handles[0].XMax;
    pointsSeen = s.Points().size();
  };
  Place(s, 100, 50, 200, 100);
  platform::RecordingCanvas canvas;
  TFillData fill;
  // The first Paint after placing triggers the rebuild.
  s.Paint(canvas, fill);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(limitSeen, 0.33f); // the limits were written
  EXPECT_EQ(pointsSeen, 0u);         // the points not yet
  // Nothing changed: nothing is rebuilt, nothing fired.
  s.Paint(canvas, fill);
  TRect r;
  s.GetBounds(r);
  EXPECT_EQ(calls, 1);
  // Every rebuild fires, also through the bounds.
  s.SetWidth(120);
  s.GetBounds(r);
  EXPECT_EQ(calls, 2);
  // The callback now sees the 12 points left by the first rebuild, the same count as the callout's
  // list in PointLists.
  EXPECT_EQ(pointsSeen, 12u);
}

TEST(CatalogueShapes, DegenerateBoxes)
{
  FakeServices fakes;
  // A callout of no size has every point at the centre.
  for (const char* name : {"TLegendePfeilRShape", "TLegendePfeilLROUShape", "TLegendePfeilUShape"}) {
    auto s = AutoShapeFactory().CreateShape(name);
    // Zero width and height at centre (30,40).
    Place(*s, 30, 40, 0, 0);
    for (const TPoint& p : PointsOf(*s))
      EXPECT_EQ(p, TPoint(30, 40)) << name;
  }
  // The U-turn arrow has no handles and ignores a block that has some.
  TPfeilShape180 plain, loaded;
  Place(plain, 0, 0, 200, 100);
  Place(loaded, 0, 0, 200, 100);
  THotTrackData d;
  d.HandleCount = 2;
  // The aggregate order is kind, padding, then X value, min and max, then Y value, min and max.
  d.Handles[0] = {hkCartesian, {}, 0.4f, -1, 1, -0.3f, -1, 1};
  d.Handles[1] = {hkPolar, {}, 0.2f, 0, 1, 90, 0, 360};
  loaded.SetHotTrackData(d);
  EXPECT_EQ(PointsOf(loaded), PointsOf(plain));
}

TEST(CatalogueShapes, WaveOfNoHeightIsABand)
{
  // The handle at its minimum leaves no amplitude: straight edges at the
  // top and the bottom of the box.
  for (const char* name : {"TWelleShape", "TDoppelWelleShape"}) {
    auto s = AutoShapeFactory().CreateShape(name);
    Place(*s, 0, 0, 200, 100);
    // Only handle 0 is set, its Y at the declared minimum -0.5; handle 1 keeps X 0.
    SetHandleValues(*s, 0, -0.5f, -0.5f);
    const TPointArray& p = PointsOf(*s);
    // More than the four corners, so the edges are made of many points that all lie on y -50 or
    // 50.
    ASSERT_GT(p.size(), 4u);
    for (const TPoint& q : p)
      EXPECT_TRUE(q.Y == -50 || q.Y == 50) << name << " " << Str(q);
    EXPECT_EQ(p.front(), p.back());
    // With the slant handle at 0 the band is the rectangle itself.
    TRect r;
    s->GetBounds(r);
    // The box's edges lie at x -100..100 and y -50..50; the expected right and bottom are one more
    // than these.
    EXPECT_EQ(r, TRect(-100, -50, 101, 51)) << name;
  }
}

TEST(CatalogueShapes, BlockArcEnds)
{
  THalbbogenShape s;
  // Handle 0 is polar: X is the value set as 0.3 and Y an angle in degrees.
  Place(s, 0, 0, 200, 100);
  // At 90 degrees the band shrinks to the radial line straight down.
  SetHandleValues(s, 0, 0.3f, 90);
  for (const TPoint& p : PointsOf(s)) {
    EXPECT_EQ(p.X, 0) << Str(p);
    // Every point lies on the vertical line x 0, from y 30 down to the box's lower edge at 50.
    EXPECT_GE(p.Y, 30);
    EXPECT_LE(p.Y, 50);
  }
  // At 0 degrees the band runs from 0 to 180 through the bottom: the lower
  // half ring.
  SetHandleValues(s, 0, 0.3f, 0);
  const TPointArray& p = PointsOf(s);
  // (0,50) is the bottom middle of the 200 by 100 box, which the lower half ring must pass
  // through.
  EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const TPoint& q) { return q == TPoint(0, 50); }));
  for (const TPoint& q : p)
    EXPECT_GE(q.Y, 0) << Str(q);
}

TEST(CatalogueShapes, CompositeHitTests)
{
  // The ring's centre lies in its hole, 30 pixels from its edge.
  TRadShape ring;
  Place(ring, 0, 0, 100, 100);
  // The third argument selects the outline test when true and the area test when false; the last
  // argument is the tolerance in pixels.
  EXPECT_FALSE(ring.HitTest(0, 0, false, 5));
  EXPECT_FALSE(ring.HitTest(0, 0, true, 5));
  EXPECT_TRUE(ring.HitTest(40, 0, false, 5));
  EXPECT_TRUE(ring.HitTest(30, 2, true, 5));

  // The frame is hit in its opening too.
  TRahmenShape frame;
  Place(frame, 0, 0, 200, 100);
  EXPECT_TRUE(frame.HitTest(0, 0, false, 5));
  // The opening counts for the area test, but its centre is far from any edge.
  EXPECT_FALSE(frame.HitTest(0, 0, true, 5));

  // The sheet's outline is tested with 5 pixels, whatever the caller asks:
  // 10 pixels above the top edge misses with 20, 3 pixels hits.
  TGefalteteEckeShape sheet;
  Place(sheet, 0, 0, 200, 100);
  // For a 100-high box centred on 0 the top edge lies at y -50, so y -60 is 10 pixels above it and
  // y -53 is 3 pixels above it.
  EXPECT_FALSE(sheet.HitTest(-50, -60, true, 20));
  EXPECT_TRUE(sheet.HitTest(-50, -53, true, 20));
}

TEST(CatalogueShapes, CubeDepthLimit)
{
  TWuerfelShape narrow;
  Place(narrow, 0, 0, 40, 100);
  THotTrackHandle h = narrow.HotTrackData.Handles[0];
  h.YValue = 0.2f;
  narrow.SetHandle(0, h);
  // At width 40 YMax becomes 0.4 - 0.47 = -0.07, and the requested 0.2 is clamped down to it.
  EXPECT_FLOAT_EQ(narrow.HotTrackData.Handles[0].YMax, 0.4f - 0.47f);
  EXPECT_FLOAT_EQ(narrow.HotTrackData.Handles[0].YValue, 0.4f - 0.47f);

  TWuerfelShape wide;
  Place(wide, 0, 0, 100, 100);
  int changes = 0;
  wide.OnChange = [&](TAbstractAutoShape*) { ++changes; };
  // Writing back the handle unchanged still fires one change; at width 100 YMax stays at the
  // declared 0.47.
  wide.SetHandle(0, wide.HotTrackData.Handles[0]);
  EXPECT_FLOAT_EQ(wide.HotTrackData.Handles[0].YMax, 0.47f);
  EXPECT_EQ(changes, 1);

  // A depth as large as the width leaves only the side face outlined.
  TWuerfelShape deep;
  Place(deep, 0, 0, 40, 100);
  SetHandleValues(deep, 0, -0.5f, 0);
  platform::RecordingCanvas canvas;
  deep.DrawOutline(canvas);
  EXPECT_EQ(canvas.CallsNamed("Polyline").size(), 1u);
  TWuerfelShape shallow;
  Place(shallow, 0, 0, 200, 100);
  shallow.DrawOutline(canvas);
  // The canvas is not cleared, so the 5 calls are 1 from the deep cube and 4 from the shallow one.
  EXPECT_EQ(canvas.CallsNamed("Polyline").size(), 5u);
}

TEST(CatalogueShapes, SunBoundsAreItsRayTips)
{
  TSonneShape sun;
  Place(sun, 100, 50, 200, 100);
  TRect r;
  sun.GetBounds(r);
  // Placed at centre (100,50), 200 by 100, the box runs from 0 to 200 and from 0 to 100, and the
  // bounds are exactly that.
  EXPECT_EQ(r, TRect(0, 0, 200, 100));
}

TEST(CatalogueShapes, CurvedArrowLimitsDoNotDependOnThePlace)
{
  TRechtsGekrPfeilShape a, b;
  Place(a, 100, 100, 200, 100);
  Place(b, 2500, -900, 200, 100);
  TRect r;
  a.GetBounds(r);
  // Both are rebuilt into the same rectangle; only their handle blocks are compared.
  b.GetBounds(r);
  EXPECT_EQ(a.HotTrackData, b.HotTrackData);
  // The handles keep the ranges they were made with, but for the head's,
  // which keeps it before the band's crossing.
  EXPECT_EQ(a.HotTrackData.Handles[0].YMax, 0.5f);
  EXPECT_EQ(a.HotTrackData.Handles[1].YMin, 0.0f);
  EXPECT_GT(a.HotTrackData.Handles[2].XMin, -0.5f);
  // The head's XMin lies strictly between -0.5 and its value of 0.1.
  EXPECT_LT(a.HotTrackData.Handles[2].XMin, a.HotTrackData.Handles[2].XValue);
}
} // namespace autoshapes_catalogue_shapes_test_cases
