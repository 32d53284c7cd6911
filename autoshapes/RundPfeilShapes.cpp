/*
 * Builds the curved arrows: TRundPfeilRShape computes its two ellipses and their crossing
 * directly, while the left, up and down arrows walk a command table through TRundPfeilTableShape.
 * Each Recalc fills FParts[0] to FParts[3] with one TShapeContour, turning and taking each part
 * before the next starts. A handle drag goes through TRundPfeilBase::SetHandle: store the value,
 * Rebuild, let CoupleLimits rewrite the handles' ranges, then DoChange. CoupleLimits reads what
 * Recalc stores (HeadLimit, ArcAngle, HeadAngle, EndX, EndY), so it runs after Rebuild.
 */
#include "autoshapes/RundPfeilShapes.h"

#include "autoshapes/CompositeLayouts.h"
#include "autoshapes/ShapeAngles.h"
#include "autoshapes/ShapeContour.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace autoshape_angles;

// Handle values may describe a band that cannot exist (crossing beyond the
// ellipse, no band left): keep the angles defined instead of producing NaN
// points.
long double SafeUnit(long double X)
{
  // A NaN, such as asin of 0/0, becomes 0, which gives an angle of 0° from asin.
  if (std::isnan(X))
    return 0;
  // Out-of-range ratios are pinned to the domain of asin and acos, e.g. 1.3 becomes 1 and asin
  // gives 90°.
  return std::clamp(X, -1.0L, 1.0L);
}

long double SafeRatio(long double A, long double B)
{
  // With no room left (B is 0), only A's sign counts: o = 5, t = 0 gives 1, so v = 180 - 90 = 90.
  if (B == 0)
    return A > 0 ? 1 : (A < 0 ? -1 : 0);
  return SafeUnit(A / B);
}

} // namespace

void TRundPfeilBase::SetHandle(int Index, const THotTrackHandle& Handle)
{
  TCompositeShape::SetHandle(Index, Handle);
  // Rebuild comes before CoupleLimits because the new limits depend on the outline just computed.
  Rebuild();
  CoupleLimits();
  DoChange();
}

// The two bounds are the same rule read both ways: h2 ≤ 2·h1 − 0.52 is the same as h1 ≥ (h2 +
// 0.52)/2. With h1 = 0.4 the thickness may reach 0.28, and with h2 = 0.05 the head width may not
// drop below 0.285.
void TRundPfeilBase::CoupleBand(bool AlongX, float H2Min)
{
  THotTrackHandle* h = HotTrackData.Handles;
  auto value = [AlongX](const THotTrackHandle& H) { return AlongX ? H.XValue : H.YValue; };
  (AlongX ? h[2].XMax : h[2].YMax) = 2 * value(h[1]) - 0.52f;
  (AlongX ? h[2].XMin : h[2].YMin) = H2Min;
  (AlongX ? h[1].XMax : h[1].YMax) = 0.5f;
  (AlongX ? h[1].XMin : h[1].YMin) = (value(h[2]) + 0.52f) / 2;
}

// ---------------------------------------------------------------------------

TRundPfeilRShape::TRundPfeilRShape() : TRundPfeilBase(RundPfeilRLayout())
{
  // Handles are added in index order 0, 1, 2, which Recalc reads as HT(0), HT(1) and HT(2).
  AddCartesianHandle(0.1f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.4f, -0.5f, 0.5f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.05f, -0.5f, 0.5f);
}

void TRundPfeilRShape::Recalc()
{
  // With no extent at all, only part 0 is emptied and the other parts keep their old points.
  if (FWidth <= 0 && FHeight <= 0) {
    FParts[0].clear();
    FDirty = false;
    return;
  }
  // A zero width with a nonzero height is widened to 1 so that the ratios below have a nonzero
  // box.
  if (FWidth == 0)
    SetWidth(1);
  if (FHeight == 0)
    SetHeight(1);
  FDirty = false;

  const long double W = FWidth, H = FHeight;
  const float L = GetLeft(), T = GetTop(), R = GetRight();
  // m is the head's overhang, o the band's thickness and t the height of each ellipse. For H = 100
  // with handle 1 at y 0.4 and handle 2 at y 0.05: m = 10, o = 45 - 20 = 25, t = 65.
  const float m = static_cast<float>((0.5L - HT(1).YValue) * H);
  const float o = static_cast<float>((0.5L - HT(2).YValue) * H - 2.0L * m);
  const float t = static_cast<float>(H - m - o);
  // v is where the outer ellipse crosses the inner one, u the matching angle on the inner ellipse:
  // 25/65 ≈ 0.385 gives asin ≈ 22.6°, so v ≈ 157.4 and u ≈ 202.6.
  const float ratio = static_cast<float>(SafeRatio(o, t));
  const float v = static_cast<float>(180.0L - Deg(std::asin(static_cast<long double>(ratio))));
  const float u = static_cast<float>(180.0L + Deg(std::asin(static_cast<long double>(ratio))));
  // s is where the head starts on the outer ellipse: handle 0 at x 0.1 gives acos(0.4) ≈ 66.4°, so
  // s ≈ 113.6.
  const float s = static_cast<float>(180.0L - Deg(std::acos(SafeUnit(0.5L - HT(0).XValue))));
  const bool withHead = HT(0).XValue < 0.5f;

  // E1: the outer ellipse, right half hidden behind the box's right edge;
  // E2: the same moved down by the band's thickness.
  const float x1 = L, x2 = static_cast<float>(L + 2.0L * W);
  const float e1t = T, e1b = T + t;
  const float e2t = T + o, e2b = T + o + t;

  TShapeContour k(*this);
  // 0: back band
  k.M(R, T);
  k.Arc(x1, e1t, x2, e1b, 270, 180);
  k.Arc(x1, e1t, x2, e1b, 180, v);
  // The crossing is kept for CoupleLimits, which stops handle 0 from moving the head back past it.
  HeadLimit = k.Last();
  k.Arc(x1, e2t, x2, e2b, u, 270);
  k.Li(R, T);
  k.Take(FParts[0], FAngle);

  // 1: front band with the head; 2: the same outline from the crossing on.
  auto frontFromCrossing = [&] {
    // From the crossing along the outer edge to s, the head's start p.
    k.Arc(x1, e1t, x2, e1b, v, s);
    const TFloatPoint p = k.Last();
    if (withHead) {
      // The head rises m above p, meets the tip on the right edge and drops to m below the inner
      // edge; with T = 0, H = 100, m = 10 and o = 25 the tip sits at y 77.5.
      k.Li(p.X, p.Y - m);
      k.Li(R, T + H - m - o / 2);
      k.Li(p.X, p.Y + o + m);
    }
    k.Li(p.X, p.Y + o);
    k.Arc(x1, e2t, x2, e2b, s, 180);
    // Closes at the outer ellipse's leftmost point, where the part began.
    k.Li(L, T + t / 2);
  };
  k.M(L, T + t / 2);
  k.Arc(x1, e1t, x2, e1b, 180, v);
  frontFromCrossing();
  k.Take(FParts[1], FAngle);
  // Take cleared the contour, so this zero-length arc sets the crossing as the first point of part
  // 2 in place of a MoveTo.
  k.Arc(x1, e1t, x2, e1b, v, v);
  frontFromCrossing();
  k.Take(FParts[2], FAngle);

  // 3: the outer edge between the left end and the crossing
  k.Arc(x1, e1t, x2, e1b, 180, 180);
  // Like 282, a zero-length arc first places the leftmost point, then the edge runs on to the
  // crossing.
  k.Arc(x1, e1t, x2, e1b, 180, v);
  k.Take(FParts[3], FAngle);
}

void TRundPfeilRShape::CoupleLimits()
{
  // Band thickness may go down to 0 here, unlike the table arrows.
  CoupleBand(false, 0);
  THotTrackHandle& h0 = HotTrackData.Handles[0];
  h0.XMax = 0.5f;
  // Handle 0's lower bound is the crossing's share of the width plus a 0.02 margin: HeadLimit.X at
  // L + 30 with width 100 gives -0.18. With no width the old bound stays.
  if (FWidth != 0)
    h0.XMin =
      Clamp(static_cast<float>((HeadLimit.X - GetLeft()) / static_cast<long double>(FWidth) - 0.5L + 0.02L),
            -0.5f, 0.5f);
}

// ---------------------------------------------------------------------------

TRundPfeilTableShape::TRundPfeilTableShape(const rundpfeil::TDefinition& Def, const TCompositeLayout& Layout,
                                           bool AlongX, float HeadSign)
  : TRundPfeilBase(Layout), FDef(Def), FAlongX(AlongX), FHeadSign(HeadSign)
{}

void TRundPfeilTableShape::Recalc()
{
  using namespace rundpfeil;
  // Below 0.05 in both directions only part 0 is emptied; nothing is drawn from the table.
  if (FWidth < 0.05 && FHeight < 0.05) {
    FParts[0].clear();
    return;
  }
  const THotTrackHandle* h = HotTrackData.Handles;
  // Handle values count within the box (where every limit of these handles
  // keeps them): values stored far outside would only lose the outline's
  // closing point to rounding.
  auto inBox = [](float V) { return std::clamp(V, -0.5f, 0.5f); };
  // Handles 1 and 2 are read across the band: x when AlongX, otherwise y.
  auto across = [&](const THotTrackHandle& Handle) { return inBox(FAlongX ? Handle.XValue : Handle.YValue); };
  const long double size = FAlongX ? FWidth : FHeight; // across the band
  const long double length = FAlongX ? FHeight : FWidth;
  // g is the head's overhang, m the band and r what remains; with size 100, handle 1 at 0.4 and
  // handle 2 at 0.05 this gives 10, 25 and 65.
  const float g = static_cast<float>((0.5L - across(h[1])) * size);
  const float m = static_cast<float>((0.5L - across(h[2])) * size - 2.0L * g);
  const float r = static_cast<float>(size - g - m);
  // Both angles are rebuilt every time, so a document draws as it did
  // before it was saved: a band of no thickness turns by the full quarter,
  // a head along no length sits at its start.
  if (m == 0)
    ArcAngle = 90;
  else if (r == 0 || std::fabs(static_cast<long double>(m) / r) >= 1)
    ArcAngle = 90;
  else
    ArcAngle = static_cast<float>(Deg(std::acos(static_cast<long double>(m) / r)));
  const float headValue = inBox(FAlongX ? h[0].YValue : h[0].XValue);
  if (length == 0) {
    HeadAngle = 0;
  } else {
    // u is handle 0's place along the length, counted from the side HeadSign picks: sign 1 with
    // value -0.1 gives 0.4 and HeadAngle = acos(0.4) ≈ 66.4°; sign -1 with 0.1 gives the same.
    const long double u = static_cast<float>((0.5L + FHeadSign * headValue) * length) / length;
    HeadAngle = std::fabs(u) >= 1 ? 0.0f : static_cast<float>(Deg(std::acos(u)));
  }
  const bool withHead = headValue < 0.5f;

  // Indexed by TMeasure; HeadX and HeadY stay 0 until a MarkHead command fills them during the
  // walk.
  std::array<long double, MeasureCount> measure{};
  measure[One] = 1;
  measure[L] = GetLeft();
  measure[T] = GetTop();
  measure[R] = GetRight();
  measure[B] = GetBottom();
  measure[W] = FWidth;
  measure[H] = FHeight;
  measure[Size] = r;
  measure[Band] = m;
  measure[Overhang] = g;
  measure[Phi] = ArcAngle;
  measure[Psi] = HeadAngle;
  // A value is the dot product of its factors with the measures: t + size/2 + band with T = 10, r
  // = 65, m = 25 gives 67.5.
  auto eval = [&](const TValue& V) {
    long double sum = 0;
    for (int i = 0; i < MeasureCount; ++i)
      if (V.K[i] != 0)
        sum += V.K[i] * measure[i];
    return static_cast<float>(sum);
  };
  // Both ellipse boxes are evaluated once before the walk, so they see HeadX and HeadY still at 0.
  float box[2][4];
  for (int b = 0; b < 2; ++b)
    for (int i = 0; i < 4; ++i)
      box[b][i] = eval(FDef.Boxes[b][i]);

  TShapeContour k(*this);
  // The measures persist across parts, so a head point marked in part 1 is still there for parts 2
  // and 3.
  for (int part = 0; part < 4; ++part) {
    for (const TCommand& c : FDef.Parts[part]) {
      switch (c.Op) {
      case TCommand::MoveTo: k.M(eval(c.X), eval(c.Y)); break;
      case TCommand::LineTo: k.Li(eval(c.X), eval(c.Y)); break;
      case TCommand::HeadLineTo:
        // Without a head these points are left out and the outline runs straight on to the next
        // line.
        if (withHead)
          k.Li(eval(c.X), eval(c.Y));
        break;
      case TCommand::Arc: {
        const float* q = box[c.Box];
        k.Arc(q[0], q[1], q[2], q[3], eval(c.X), eval(c.Y));
        break;
      }
      // The end of the band's first arc, kept for CoupleHead's limit on handle 0.
      case TCommand::MarkEnd:
        EndX = k.Last().X;
        EndY = k.Last().Y;
        break;
      case TCommand::MarkHead:
        measure[HeadX] = k.Last().X;
        measure[HeadY] = k.Last().Y;
        break;
      }
    }
    k.Take(FParts[static_cast<size_t>(part)], FAngle);
  }
}

void TRundPfeilTableShape::CoupleLimits()
{
  const THotTrackHandle& h2 = HotTrackData.Handles[2];
  // Unless the head sits more than 5° past the arc's end, the thickness may not go below its
  // current value; HeadAngle 66.4 against ArcAngle 67.4 pins it.
  CoupleBand(FAlongX, HeadAngle - 5 > ArcAngle ? 0.0f : (FAlongX ? h2.XValue : h2.YValue));
  CoupleHead();
}

// Band measured along the height with handles' y; the head's place is handle 0's x counted from
// the left.
TRundPfeilLShape::TRundPfeilLShape()
  : TRundPfeilTableShape(rundpfeil::LeftArrow(), RundPfeilLOLayout(), false, 1)
{
  AddCartesianHandle(-0.1f, -0.5f, 0.47f, 0.5f, 0.5f, 0.5f);
  AddCartesianHandle(-0.5f, -0.5f, -0.5f, 0.4f, -0.5f, 0.5f);
  AddCartesianHandle(-0.5f, -0.5f, -0.5f, 0.05f, -0.5f, 0.5f);
}

void TRundPfeilLShape::CoupleHead()
{
  THotTrackHandle& h0 = HotTrackData.Handles[0];
  h0.XMin = -0.5f;
  // The head may not pass the band's first arc end: EndX at L + 60 with width 100 caps it at 0.1,
  // and never above 0.47.
  if (FWidth != 0)
    h0.XMax =
      std::min(static_cast<float>((EndX - GetLeft()) / static_cast<long double>(FWidth) - 0.5L), 0.47f);
}

// Band measured along the width with handles' x; the head's place is handle 0's y counted from the
// top.
TRundPfeilOShape::TRundPfeilOShape()
  : TRundPfeilTableShape(rundpfeil::UpArrow(), RundPfeilLOLayout(), true, 1)
{
  AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.1f, -0.5f, 0.5f);
  AddCartesianHandle(0.4f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.05f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f);
}

void TRundPfeilOShape::CoupleHead()
{
  THotTrackHandle& h0 = HotTrackData.Handles[0];
  h0.YMin = -0.5f;
  // EndY's share of the height minus a 0.02 margin bounds handle 0 from above.
  if (FHeight != 0)
    h0.YMax = Clamp(static_cast<float>((EndY - GetTop()) / static_cast<long double>(FHeight) - 0.5L - 0.02L),
                    -0.5f, 0.5f);
}

// HeadSign -1 counts the head's place from the bottom.
TRundPfeilUShape::TRundPfeilUShape()
  : TRundPfeilTableShape(rundpfeil::DownArrow(), RundPfeilULayout(), true, -1)
{
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.1f, -0.5f, 0.5f);
  AddCartesianHandle(0.4f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
  AddCartesianHandle(0.05f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
}

void TRundPfeilUShape::CoupleHead()
{
  THotTrackHandle& h0 = HotTrackData.Handles[0];
  // EndY's share of the height plus a 0.02 margin bounds handle 0 from below.
  if (FHeight != 0)
    h0.YMin = Clamp(static_cast<float>((EndY - GetTop()) / static_cast<long double>(FHeight) - 0.5L + 0.02L),
                    -0.5f, 0.5f);
  h0.YMax = 0.5f;
}
