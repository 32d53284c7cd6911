// Every registered shape through degenerate and huge boxes, handles at
// their limits and at the largest values a document may hold, and three
// angles: the rebuild finishes with finite handle values, the outline
// stays closed and the bounds hold every point drawn.
#include "ShapeTestSupport.h"

#include "autoshapes/AutoShapeFactory.h"
#include "autoshapes/CompositeShape.h"
#include "core/FillData.h"
#include "core/PolyPolygonData.h"
#include "platform/CanvasPainter.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace autoshapes_shape_sweep_test_cases {

namespace {

struct Size
{
  int W, H;
};
const Size Sizes[] = {{0, 0}, {0, 50}, {50, 0}, {1, 1}, {1, 500}, {4000, 3000}};
const float Angles[] = {0, 30, 90};

// Handle blocks to try: the shape's own, then each value of each handle at
// its lower and upper limit and at plus and minus a million.
std::vector<THotTrackData> HandleCases(const THotTrackData& Own)
{
  std::vector<THotTrackData> cases{Own};
  for (int i = 0; i < Own.HandleCount; ++i)
    for (int axis = 0; axis < 2; ++axis) {
      const THotTrackHandle& h = Own.Handles[i];
      for (float v : {axis ? h.YMin : h.XMin, axis ? h.YMax : h.XMax, 1e6f, -1e6f}) {
        THotTrackData d = Own;
        (axis ? d.Handles[i].YValue : d.Handles[i].XValue) = v;
        cases.push_back(d);
      }
    }
  return cases;
}

bool InRange(const THotTrackData& D)
{
  for (int i = 0; i < D.HandleCount; ++i) {
    const THotTrackHandle& h = D.Handles[i];
    if (h.XValue < h.XMin || h.XValue > h.XMax || h.YValue < h.YMin || h.YValue > h.YMax)
      return false;
  }
  return true;
}

// The point lists a shape draws: its outline and the parts it fills.
std::vector<TPointArray> Drawn(TAbstractAutoShape& S)
{
  std::vector<TPointArray> lists;
  S.EnumOutline([&](std::span<const TPoint> L) { lists.emplace_back(L.begin(), L.end()); });
  if (auto* c = dynamic_cast<TCompositeShape*>(&S)) {
    for (const TCompositeLayout::TStep& step : c->Layout().Paint)
      if (step.Op != TCompositeLayout::Outline)
        lists.push_back(c->Part(step.Part));
  }
  if (auto* p = dynamic_cast<TAbstractPolygonShape*>(&S))
    lists.push_back(p->Points());
  return lists;
}

// The lists that close on themselves: the one outline of a polygon shape,
// each polygon of a poly-polygon, the part a composite shape fills first
// (the cylinder's body is left open under its top, which is closed).
std::vector<TPointArray> Closed(TAbstractAutoShape& S)
{
  if (auto* p = dynamic_cast<TAbstractPolygonShape*>(&S))
    return {p->Points()};
  std::vector<TPointArray> lists;
  auto* c = dynamic_cast<TCompositeShape*>(&S);
  if (!c)
    return lists;
  if (const TPolyPolygonData* pp = c->Polygons()) {
    size_t first = 0;
    for (int n : pp->GetCounts()) {
      lists.emplace_back(pp->GetPoints().begin() + first, pp->GetPoints().begin() + first + n);
      first += size_t(n);
    }
    return lists;
  }
  if (S.ClassName() == "TZylinderShape")
    return {c->Part(0)};
  for (const TCompositeLayout::TStep& step : c->Layout().Paint)
    if (step.Op == TCompositeLayout::Fill)
      return {c->Part(step.Part)};
  return lists;
}

} // namespace

TEST(ShapeSweep, EveryShapeSurvivesEveryBoxHandleAndAngle)
{
  FakeServices fakes;
  platform::ImageCanvas canvas(64, 64);
  TFillData fill;
  fill.SetFillKind(fkSolid);
  int cases = 0;
  for (const QString& name : AutoShapeFactory().Names()) {
    const THotTrackData own = AutoShapeFactory().CreateShape(name)->HotTrackData;
    const std::string what0 = name.toStdString();
    for (const THotTrackData& block : HandleCases(own))
      for (const Size& size : Sizes)
        for (float angle : Angles) {
          auto s = AutoShapeFactory().CreateShape(name);
          s->SetHotTrackData(block);
          Place(*s, 32, 32, size.W, size.H, angle);
          TRect r;
          s->GetBounds(r);
          ++cases;
          const std::string what = what0 + " " + std::to_string(size.W) + "x" + std::to_string(size.H) +
                                   " at " + std::to_string(int(angle));
          for (const THotTrackHandle& h : s->HotTrackData.Handles)
            for (float v : {h.XValue, h.XMin, h.XMax, h.YValue, h.YMin, h.YMax})
              ASSERT_TRUE(std::isfinite(v)) << what;
          // The sun's bounds are its ray tips, the last pixel included.
          const int extra = name == "TSonneShape" ? 1 : 0;
          for (const TPointArray& list : Drawn(*s))
            for (const TPoint& p : list)
              ASSERT_TRUE(p.X >= r.Left && p.X < r.Right + extra && p.Y >= r.Top && p.Y < r.Bottom + extra)
                << what << ": " << Str(p) << " outside the bounds";
          for (const TPointArray& list : Closed(*s)) {
            if (!list.empty()) {
              ASSERT_EQ(list.front(), list.back()) << what;
            }
          }
          // Within their limits the handles never take a part beyond the
          // parts the bounds are made of, but for the curved arrow, whose
          // outline draws its outer edge to the head from a curve of its own
          // (a pixel off the one its bounds are made of).
          auto* c = dynamic_cast<TCompositeShape*>(s.get());
          if (c && InRange(block) && name != "TRechtsGekrPfeilShape" && !c->Layout().BoundsParts.empty()) {
            TRect own;
            bool any = false;
            for (int i : c->Layout().BoundsParts)
              if (!c->Part(i).empty()) {
                TRect b;
                TAbstractAutoShape::GetPointsBounds(c->Part(i), b);
                own = any ? TAbstractAutoShape::UnionRect(own, b) : b;
                any = true;
              }
            if (any) {
              EXPECT_EQ(own, r) << what;
            }
          }
          // Painting and hit testing finish too, also far beyond the canvas.
          if (angle == 30 && (size.W == 4000 || !InRange(block))) {
            s->Paint(canvas, fill);
            s->HitTest(32, 32, false, 5);
            s->HitTest(32, 32, true, 5);
          }
        }
  }
  EXPECT_GT(cases, 12000);
}
} // namespace autoshapes_shape_sweep_test_cases
