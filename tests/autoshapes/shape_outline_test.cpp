// What the shapes draw with the canvas pen, on the recording canvas.
#include "ShapeTestSupport.h"

#include "autoshapes/BanderoleShape.h"
#include "autoshapes/PapierrolleShape.h"
#include "autoshapes/PfeilShape.h"
#include "autoshapes/RundPfeilShapes.h"
#include "core/FillData.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

namespace autoshapes_shape_outline_test_cases {

namespace {

// Lays points out as x, y pairs, the form of a recorded Polyline's arguments, so parts compare
// directly with calls.
std::vector<int> Flat(const TPointArray& Points)
{
  std::vector<int> v;
  for (const TPoint& p : Points) {
    v.push_back(p.X);
    v.push_back(p.Y);
  }
  return v;
}

// The arguments of each Polyline call, in the order they were recorded.
std::vector<std::vector<int>> Polylines(const platform::RecordingCanvas& C)
{
  std::vector<std::vector<int>> lines;
  for (const platform::CanvasCall& c : C.CallsNamed("Polyline"))
    lines.push_back(c.Args);
  return lines;
}

// A polygon shape whose rebuild replaces the computed points with Next, so a test can feed it any
// point list.
class FixedShape : public TAbstractPolygonShape
{
public:
  TPointArray Next;

protected:
  void RecalcPolygon() override
  {
    // The base rebuild runs first, then its points are overwritten.
    TAbstractPolygonShape::RecalcPolygon();
    FPoints = Next;
  }
};

} // namespace

TEST(ShapeOutline, PolygonShapeDrawsOneClosedPolyline)
{
  TPfeilShape s;
  Place(s, 0, 0, 100, 50);
  platform::RecordingCanvas canvas;
  s.DrawOutline(canvas);
  ASSERT_EQ(Polylines(canvas).size(), 1u);
  // The first point (-50,-12) is repeated at the end, closing the outline.
  EXPECT_EQ(Polylines(canvas)[0],
            (std::vector<int>{-50, -12, 25, -12, 25, -25, 50, 0, 25, 25, 25, 12, -50, 12, -50, -12}));

  // Painting without a fill draws the same outline and nothing else.
  canvas.Clear();
  TFillData none;
  s.Paint(canvas, none);
  ASSERT_EQ(Polylines(canvas).size(), 1u);
  // Without a fill no Polygon call is made.
  EXPECT_TRUE(canvas.CallsNamed("Polygon").empty());
}

TEST(ShapeOutline, TooFewPointsPaintNothing)
{
  FixedShape s;
  s.Next = {{5, 5}};
  s.SetWidth(1);
  platform::RecordingCanvas canvas;
  TFillData fill;
  fill.SetFillKind(fkSolid);
  s.Paint(canvas, fill);
  // With a single point nothing is recorded at all, neither the fill nor the outline.
  EXPECT_TRUE(canvas.Calls().empty());
}

TEST(ShapeOutline, CompositeShapesOutlineTheirParts)
{
  platform::RecordingCanvas canvas;

  TBanderoleShape banner;
  Place(banner, 0, 0, 200, 100);
  banner.DrawOutline(canvas);
  // Only parts 0, 3, 4, 5 and 6 are outlined, in that order; parts 1 and 2 are not.
  EXPECT_EQ(Polylines(canvas),
            (std::vector<std::vector<int>>{Flat(banner.Part(0)), Flat(banner.Part(3)), Flat(banner.Part(4)),
                                           Flat(banner.Part(5)), Flat(banner.Part(6))}));

  canvas.Clear();
  TPapierrolleShape scroll;
  Place(scroll, 0, 0, 200, 100);
  scroll.DrawOutline(canvas);
  EXPECT_EQ(Polylines(canvas), (std::vector<std::vector<int>>{Flat(scroll.Part(0)), Flat(scroll.Part(2)),
                                                              Flat(scroll.Part(3)), Flat(scroll.Part(4)),
                                                              Flat(scroll.Part(5)), Flat(scroll.Part(6))}));

  canvas.Clear();
  TRundPfeilRShape arrow;
  Place(arrow, 0, 0, 200, 100);
  arrow.DrawOutline(canvas);
  EXPECT_EQ(Polylines(canvas), (std::vector<std::vector<int>>{Flat(arrow.Part(0)), Flat(arrow.Part(2))}));
  // Painting adds the left edge of the front band.
  canvas.Clear();
  TFillData none;
  arrow.Paint(canvas, none);
  // Paint draws the two outline parts first, then part 3.
  EXPECT_EQ(Polylines(canvas),
            (std::vector<std::vector<int>>{Flat(arrow.Part(0)), Flat(arrow.Part(2)), Flat(arrow.Part(3))}));
}
} // namespace autoshapes_shape_outline_test_cases
