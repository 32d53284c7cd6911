#include "autoshapes/SpeechCalloutShapes.h"

#include "autoshapes/CompositeLayouts.h"
#include "autoshapes/ShapeAngles.h"
#include "autoshapes/ShapeContour.h"
#include "autoshapes/SpeechCalloutTables.h"

#include <cmath>

namespace {

using namespace autoshape_angles;

// The straight part of each edge of the rounded box, in clockwise order;
// the corners are quarter ellipses between them.
const TFraction EdgeStart[4] = {{-0.33L, -0.5L}, {0.5L, -0.33L}, {0.33L, 0.5L}, {-0.5L, 0.33L}};
const TFraction EdgeEnd[4] = {{0.33L, -0.5L}, {0.5L, 0.33L}, {-0.33L, 0.5L}, {-0.5L, -0.33L}};

bool Same(const TFraction& A, const TFraction& B) { return A.U == B.U && A.V == B.V; }

// Where a point of edge E lies along the direction the outline runs.
long double Along(const TFraction& P, int E)
{
  switch (E) {
  case 0: return P.U;
  case 1: return P.V;
  case 2: return -P.U;
  default: return -P.V;
  }
}

bool OnEdge(const TFraction& P, int E)
{
  switch (E) {
  case 0: return P.V == -0.5L;
  case 1: return P.U == 0.5L;
  case 2: return P.V == 0.5L;
  default: return P.U == -0.5L;
  }
}

// Maps box fractions to the shape's pixels.
struct TBox
{
  long double cx, cy, W, H;
  TFloatPoint operator()(const TFraction& P) const
  {
    return {static_cast<float>(cx + P.U * W), static_cast<float>(cy + P.V * H)};
  }
};

TBox BoxOf(const TAbstractAutoShape& S)
{
  return {static_cast<long double>(S.CenterX()), static_cast<long double>(S.CenterY()),
          static_cast<long double>(S.Width()), static_cast<long double>(S.Height())};
}

// The tail's side for a tip at (X, Y) box units from the centre, by four
// tests that exclude one another; null for the centre itself.
const TTailSide* FindTailSide(float X, float Y)
{
  const float ax = std::fabs(X), ay = std::fabs(Y);
  if (Y < 0 && X >= 0)
    return &TailSides[ay > ax ? 0 : 1];
  if (Y >= 0 && X > 0)
    return &TailSides[ax > ay ? 2 : 3];
  if (X <= 0 && Y > 0)
    return &TailSides[ax < ay ? 4 : 5];
  if (X < 0 && Y <= 0)
    return &TailSides[ax > ay ? 6 : 7];
  return nullptr;
}

} // namespace

float TipAngle(float X, float Y)
{
  if (Y == 0)
    return X > 0 ? 0.0f : (X < 0 ? 180.0f : 90.0f);
  const long double a = Deg(std::atan(static_cast<long double>(X) / Y));
  if (Y < 0 && X >= 0)
    return static_cast<float>(270 + std::fabs(a));
  if (X > 0)
    return static_cast<float>(90 - a);
  if (Y > 0)
    return static_cast<float>(90 + std::fabs(a));
  return static_cast<float>(270 - a);
}

TSpeechCalloutShape::TSpeechCalloutShape()
{
  AddCartesianHandle(-0.3f, -100.0f, 100.0f, 0.8f, -100.0f, 100.0f);
  FWindingRegion = true;
}

void TSpeechCalloutShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const TBox box = BoxOf(*this);
  const TFloatPoint tip = box({HT(0).XValue, HT(0).YValue});
  TShapeContour k(*this);
  k.M(tip);
  Around(k);
  k.Li(tip);
  k.Take(FPoints, FAngle);
}

void TLegendeRechteckShape::Around(TShapeContour& k)
{
  const TBox box = BoxOf(*this);
  if (const TTailSide* side = FindTailSide(HT(0).XValue, HT(0).YValue)) {
    k.Li(box(side->First));
    for (int i = 0; i < 4; ++i)
      k.Li(box(BoxCorners[(side->Edge + i) % 4]));
    k.Li(box(side->Second));
  }
}

void TLegendeRechteckAbgerundetShape::Around(TShapeContour& k)
{
  const TBox box = BoxOf(*this);
  if (const TTailSide* side = FindTailSide(HT(0).XValue, HT(0).YValue)) {
    k.Li(box(side->First));
    // Clockwise round the box until the edge that holds the second point.
    int e = side->Edge;
    TFraction at = side->First;
    for (int step = 0; step < 5; ++step) {
      if (OnEdge(side->Second, e) && Along(side->Second, e) >= Along(at, e)) {
        if (!Same(at, side->Second))
          k.Li(box(side->Second));
        break;
      }
      if (!Same(at, EdgeEnd[e]))
        k.Li(box(EdgeEnd[e]));
      const int next = (e + 1) % 4;
      const TFloatPoint corner = box(BoxCorners[e]), end = box(EdgeStart[next]);
      k.A(corner.X, corner.Y, end.X, end.Y);
      e = next;
      at = EdgeStart[next];
    }
  }
}

void TLegendeOvalShape::Around(TShapeContour& k)
{
  const TBox box = BoxOf(*this);
  const float theta = TipAngle(HT(0).XValue, HT(0).YValue);
  auto oval = [&](float t) {
    return TFloatPoint{static_cast<float>(box.cx + std::cos(Rad(t)) * box.W / 2),
                       static_cast<float>(box.cy + std::sin(Rad(t)) * box.H / 2)};
  };
  // The tail is a wedge of 22 degrees cut out of the ellipse.
  k.Li(oval(theta + 11));
  k.ArcTurning(GetLeft(), GetTop(), GetRight(), GetBottom(), theta + 11, theta - 11);
  k.Li(oval(theta - 11));
}

// ---------------------------------------------------------------------------

TLegendeWolkeShape::TLegendeWolkeShape() : TCompositeShape(LegendeWolkeLayout())
{
  AddCartesianHandle(-0.3f, -100.0f, 100.0f, 0.8f, -100.0f, 100.0f);
}

void TLegendeWolkeShape::Recalc()
{
  const TBox box = BoxOf(*this);
  const float x = HT(0).XValue, y = HT(0).YValue;
  const float theta = TipAngle(x, y);
  // Three bubbles of decreasing size without gaps from the box ellipse to
  // the tip (closer tips make them overlap).
  const float r = std::sqrt(x * x + y * y);
  const float g = r + 0.028f - 0.5f;
  const float k = (g - 2 * 0.028f - 2 * 0.055f - 2 * 0.08f) / 3;
  const float d1 = k + 0.08f;
  const float d2 = d1 + 0.08f + k + 0.055f;
  const float d3 = d2 + 0.055f + k + 0.028f;

  TShapeContour c(*this);
  c.M(box(CloudStart));
  for (const TCloudSegment& s : CloudSegments()) {
    const TFloatPoint p1 = box(s.C1), p2 = box(s.C2), p3 = box(s.End);
    c.Bz(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);
  }
  c.Take(FParts[0], FAngle);
  AddPolygon(0);
  const float offsets[3] = {d1, d2, d3}, radii[3] = {0.08f, 0.055f, 0.028f};
  for (int i = 0; i < 3; ++i) {
    const TFloatPoint m = c.Polar(0.5f + offsets[i], theta);
    const float rx = static_cast<float>(box.W * radii[i]), ry = static_cast<float>(box.H * radii[i]);
    c.Arc(m.X - rx, m.Y - ry, m.X + rx, m.Y + ry, 0, 0);
    c.Arc(m.X - rx, m.Y - ry, m.X + rx, m.Y + ry, 0, 360);
    c.Take(FParts[static_cast<size_t>(i + 1)], FAngle);
    AddPolygon(i + 1);
  }
}
