/*
 * Computes block-arrow outlines from handle values as TRelPoint lists, in box fractions about the
 * centre running from −0.5 to 0.5. The TDirectShape arrows only fill P in DirectPoints. Those
 * whose handles constrain each other also rewrite handle limits in CoupleLimits, either directly
 * or through the PfeilLROULinks table. The U-turn arrow has no handles and traces a fixed pixel
 * contour with TShapeContour instead.
 */
#include "autoshapes/BlockArrowShapes.h"

#include "autoshapes/PolygonShapes.h"
#include "autoshapes/ShapeContour.h"

#include <cmath>

namespace {

using TL = TLimitLink;

// Handle 0's head width and handle 1's start limit each other.
const TLimitLink PfeilLROULinks[] = {
  {0, TL::YMin, 1, false, -1}, {0, TL::YMax, 1, true}, {1, TL::YMin, 0, true}, {1, TL::XMin, 0, true, -1}};

} // namespace

TPfeilLShape::TPfeilLShape() { AddCartesianHandle(-0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0.0f); }

// The tip sits at the left middle and the head's base at x. The shaft's edges lie at y and −y, so
// y = −0.25 gives a shaft half the box high and y = 0 collapses it to a line.
void TPfeilLShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double x = HT(0).XValue, y = HT(0).YValue;
  P = {{-0.5L, 0}, {x, -0.5L}, {x, y}, {0.5L, y}, {0.5L, -y}, {x, -y}, {x, 0.5L}};
}

TPfeilOShape::TPfeilOShape() { AddCartesianHandle(-0.25f, -0.5f, 0.0f, -0.25f, -0.5f, 0.5f); }

void TPfeilOShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double x = HT(0).XValue, y = HT(0).YValue;
  P = {{0, -0.5L}, {0.5L, y}, {-x, y}, {-x, 0.5L}, {x, 0.5L}, {x, y}, {-0.5L, y}};
}

TPfeilUShape::TPfeilUShape() { AddCartesianHandle(-0.25f, -0.5f, 0.0f, 0.25f, -0.5f, 0.5f); }

void TPfeilUShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double x = HT(0).XValue, y = HT(0).YValue;
  P = {{0, 0.5L}, {-0.5L, y}, {x, y}, {x, -0.5L}, {-x, -0.5L}, {-x, y}, {0.5L, y}};
}

TPfeilOUShape::TPfeilOUShape() { AddCartesianHandle(-0.25f, -0.5f, 0.0f, -0.25f, -0.5f, 0.0f); }

// Both heads share the shaft's edges at ±x, and their bases sit at y and −y. So y = −0.25 leaves a
// quarter of the height to each head and half to the shaft.
void TPfeilOUShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double x = HT(0).XValue, y = HT(0).YValue;
  P = {{0, -0.5L}, {0.5L, y},   {-x, y}, {-x, -y}, {0.5L, -y},
       {0, 0.5L},  {-0.5L, -y}, {x, -y}, {x, y},   {-0.5L, y}};
}

// ---------------------------------------------------------------------------

void TPfeilLOShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double a = HT(0).XValue, b = HT(1).XValue, c = HT(1).YValue;
  // For c ≥ −0.5 this is c itself; a value below −0.5 is mirrored about −0.5, so −0.7 gives −0.3.
  const long double bar = -0.5L + std::fabs(c + 0.5L); // inner edge of both shafts
  const long double bend = std::fabs(b - 0.5L) + a;
  const long double side = 0.5L - std::fabs(b - 0.5L);
  // For 0 ≤ b ≤ 0.5, side equals b and the list is symmetric about the diagonal. Entries i and (6
  // − i) mod 12 swap x and y, and entries 3 and 9 lie on the diagonal itself.
  P = {{0.5L - std::fabs(a - 0.5L) / 2, -0.5L},
       {0.5L, bar},
       {std::fabs(b), bar},
       {std::fabs(b), side},
       {bar, side},
       {bar, 0.5L},
       {-0.5L, 0.5L - std::fabs(a - 0.5L) / 2},
       {bar, -0.5L + std::fabs(a + 0.5L)},
       {bar, bend},
       {bend, bend},
       {bend, bar},
       {-0.5L + std::fabs(a + 0.5L), bar}};
}

TPfeilLROShape::TPfeilLROShape()
{
  AddCartesianHandle(0.2f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.1f, 0.0f, 0.5f, -0.22f, -0.5f, 0.5f);
}

// Take a = 0.2 and c = −0.22. The shaft's half-width may reach 0.2 at most. Handle 1's y may reach
// 0.1 at most, keeping the up head's base above the side heads' upper edge. Handle 0's x may reach
// 0.36 at most, the side heads' base.
bool TPfeilLROShape::CoupleLimits()
{
  THotTrackHandle* h = HotTrackData.Handles;
  h[1].XMax = h[0].XValue;
  h[1].YMax = 0.5f - 2 * h[0].XValue;
  h[0].XMin = h[1].XValue;
  // With zero height, handle 0's maximum keeps its previous value.
  if (FHeight != 0)
    h[0].XMax = 0.5f - (h[1].YValue + 0.5f) * 0.5f;
  return true;
}

void TPfeilLROShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double a = HT(0).XValue, b = HT(1).XValue, c = HT(1).YValue;
  // c = −0.22 gives k = 0.14, which stands the side heads' bases at x = ±0.36.
  const long double k = (c + 0.5L) * 0.5L; // the side heads' length
  // The bar is 2·b thick, centred on the side tips' y of 0.5 − a; a = 0.2 and b = 0.1 give top 0.2
  // and bottom 0.4.
  const long double top = 0.5L - a - b, bottom = 0.5L - a + b;
  P = {{0, -0.5L},
       {a, c},
       {b, c},
       {b, top},
       {0.5L - k, top},
       {0.5L - k, 0.5L - 2 * a},
       {0.5L, 0.5L - a},
       {0.5L - k, 0.5L},
       {0.5L - k, bottom},
       {-0.5L + k, bottom},
       {-0.5L + k, 0.5L},
       {-0.5L, 0.5L - a},
       {-0.5L + k, 0.5L - 2 * a},
       {-0.5L + k, top},
       {-b, top},
       {-b, c},
       {-a, c}};
}

TPfeilLROUShape::TPfeilLROUShape()
{
  AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.2f, -0.5f, 0.0f);
  AddCartesianHandle(0.3f, 0.0f, 0.5f, -0.1f, -0.5f, 0.0f);
}

bool TPfeilLROUShape::CoupleLimits()
{
  ApplyLimitLinks(HotTrackData, PfeilLROULinks);
  return true;
}

void TPfeilLROUShape::DirectPoints(std::vector<TRelPoint>& P)
{
  // Each arm takes six points, and each next arm is the previous one turned by 90 degrees. The
  // heads' bases lie q from the centre, with half-width |p|, and the shafts have half-width |s|.
  // So p = −0.2, q = 0.3 and s = −0.1 put the top head's base corners at (±0.2, −0.3).
  const long double p = HT(0).YValue, q = HT(1).XValue, s = HT(1).YValue;
  P = {{0, -0.5L}, {-p, -q}, {-s, -q},   {-s, s}, {q, s},    {q, p}, {0.5L, 0}, {q, -p},
       {q, -s},    {-s, -s}, {-s, q},    {-p, q}, {0, 0.5L}, {p, q}, {s, q},    {s, -s},
       {-q, -s},   {-q, -p}, {-0.5L, 0}, {-q, p}, {-q, s},   {s, s}, {s, -q},   {p, -q}};
}

// ---------------------------------------------------------------------------

void TPfeilShape180::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // The bend's band runs from T down to inner, which is 0.27·H thick, and the head's base lies on
  // shaft.
  const long double shaft = cy - 0.115L * H, inner = cy - 0.23L * H;
  TShapeContour k(*this);
  k.M(L, B);
  k.Li(L, cy - 0.13L * H);
  k.A(L, T, cx - 0.075L * W, T);
  k.A(cx + 0.36L * W, T, cx + 0.36L * W, shaft);
  k.Li(R, shaft);
  k.Li(cx + 0.225L * W, cy + 0.16L * H);
  k.Li(cx - 0.05L * W, shaft);
  k.Li(cx + 0.08L * W, shaft);
  k.A(cx + 0.08L * W, inner, cx - 0.03L * W, inner);
  k.Li(cx - 0.105L * W, inner);
  k.A(cx - 0.215L * W, inner, cx - 0.215L * W, cy - 0.13L * H);
  k.Li(cx - 0.215L * W, B);
  k.Li(L, B);
  k.Take(FPoints, FAngle);
}
