/*
 * Builds the single outlines of the arrow, notched arrow, round arrow, star, heart and ellipse
 * shapes, sets up the round rectangle, and registers these together with shapes from other files.
 * Straight-edged shapes pass relative points to SetDirectPoints; curved ones trace with a
 * TShapeContour and store the result in FPoints rotated by FAngle. Every RecalcPolygon here first
 * calls the base version. The ellipse keeps recent outlines and reuses one when only the centre
 * has moved.
 */
#include "autoshapes/PfeilShape.h"

#include "autoshapes/AutoShapeFactory.h"
#include "autoshapes/BanderoleShape.h"
#include "autoshapes/PapierrolleShape.h"
#include "autoshapes/RundPfeilShapes.h"
#include "autoshapes/ShapeAngles.h"
#include "autoshapes/ShapeContour.h"
#include "autoshapes/ShapeRegistration.h"
#include "core/Numerics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace autoshape_angles;

} // namespace

std::array<TAbstractPolygonShape::TRelPoint, 8> NotchedArrowPoints(const THotTrackHandle& H, int First)
{
  const long double x = H.XValue, y = H.YValue;
  // The notch deepens with the head start and the shaft thickness.
  const long double notch = -0.5L + (x - 0.5L) * 2 * y;
  // With the default x of 0.25 and y of -0.25, notch is -0.5 + (-0.25)(2)(-0.25) = -0.375, an
  // eighth of the width inside the tail.
  const TAbstractPolygonShape::TRelPoint tailFirst[8] = {{-0.5L, y}, {x, y},  {x, -0.5L},  {0.5L, 0},
                                                         {x, 0.5L},  {x, -y}, {-0.5L, -y}, {notch, 0}};
  std::array<TAbstractPolygonShape::TRelPoint, 8> p;
  // The points are rotated to begin at index First: with 3 the list starts at the tip (0.5, 0).
  for (int i = 0; i < 8; ++i)
    p[static_cast<size_t>(i)] = tailFirst[(First + i) % 8];
  return p;
}

// ---------------------------------------------------------------------------

TPfeilShape::TPfeilShape() { AddCartesianHandle(0.25f, -0.5f, 0.45f, -0.25f, -0.5f, -0.05f); }

void TPfeilShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const long double x = HT(0).XValue, y = HT(0).YValue;
  // The points run: tail corner, shaft end at the head's base, head corner, tip, other head
  // corner, shaft end, other tail corner. The default y of -0.25 makes the shaft half the height
  // thick.
  SetDirectPoints({{-0.5L, y}, {x, y}, {x, -0.5L}, {0.5L, 0}, {x, 0.5L}, {x, -y}, {-0.5L, -y}});
}

// ---------------------------------------------------------------------------

TPfeilKerbeShape::TPfeilKerbeShape() { AddCartesianHandle(0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0.0f); }

void TPfeilKerbeShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  SetDirectPoints(NotchedArrowPoints(HT(0), 0));
}

// ---------------------------------------------------------------------------

TRundPfeilShape::TRundPfeilShape()
{
  AddPolarHandle(0.3f, 0.0f, 0.45f, 60.0f, 0.0f, 360.0f);
  AddPolarHandle(0.5f, 0.5f, 0.5f, 180.0f, 0.0f, 360.0f);
}

void TRundPfeilShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const float s = HT(1).YValue;
  // At most one turn from tail to head: a stored angle many turns away would
  // wind the band round thousands of times.
  float e = RaiseByTurns(HT(0).YValue, s);
  // With s of 180 and e of 1000, e - s is 820, ceil(460 / 360) is 2, and e drops to 280, 100
  // degrees past the tail.
  if (e - s > 360)
    e -= 360 * std::ceil((e - s - 360) / 360);
  const float r = HT(0).XValue;
  TShapeContour k(*this);
  // Outer edge from the tail to the head.
  k.P(0.5f, s);
  // The outer edge takes a point every 5 degrees, with the exact end added last.
  for (float a = s + 5; a < e; a += 5)
    k.P(0.5f, a);
  k.P(0.5f, e);
  // Head: its tip lies a quarter turn back from the band's middle.
  const TFloatPoint q = k.P(0.62f, e);
  const TFloatPoint m = k.Polar((0.5f + r) / 2, e);
  // d is the distance from the band's middle at the head to the outer head corner q, and it sets
  // how far the tip lies from that middle.
  const float d = std::sqrt((q.X - m.X) * (q.X - m.X) + (q.Y - m.Y) * (q.Y - m.Y));
  k.Li(m.X - d * std::cos(Rad(e - 90.0L)), m.Y - d * std::sin(Rad(e - 90.0L)));
  // Inner edge back to the tail.
  k.P(r - 0.12f, e);
  // The inner head corner lies 0.12 inside the inner radius; the inner edge then runs back in
  // 5-degree steps and closes at the outer start.
  k.P(r, e);
  for (float a = e - 5; a > s; a -= 5)
    k.P(r, a);
  k.P(r, s);
  k.P(0.5f, s);
  k.Take(FPoints, FAngle);
}

// ---------------------------------------------------------------------------

TSternShape::TSternShape() { AddCartesianHandle(-0.25f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f); }

void TSternShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  TShapeContour k(*this);
  const float c = 360.0f / static_cast<float>(N);
  const float inner = std::fabs(HT(0).XValue);
  // N outer points on the box edge alternate with N inner ones half a step later; for N of 8 the
  // inner points lie at 22.5, 67.5 and so on.
  for (int i = 0; i < N; ++i) {
    k.P(0.5f, c * i);
    k.P(inner, c * i + c / 2);
  }
  k.P(0.5f, 0.0f);
  k.Take(FPoints, FAngle);
}

// ---------------------------------------------------------------------------

void THerzShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight;
  const float L = GetLeft(), T = GetTop(), B = GetBottom();
  TShapeContour k(*this);
  // The left half runs from the bottom point up to the top middle, and Mirror completes the right.
  k.M(cx, B);
  k.A(L, cy + 0.1L * H, L, cy - 0.25L * H);
  k.A(L, T, cx - 0.26L * W, T);
  k.A(cx - 0.09L * W, T, cx, cy - 0.31L * H);
  k.Mirror();
  k.Take(FPoints, FAngle);
}

// ---------------------------------------------------------------------------

TRoundRectShape::TRoundRectShape() : TCornerBoxShape(Rounded)
{
  AddCartesianHandle(-0.25f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f);
}

// ---------------------------------------------------------------------------

TEllipseShape::TEllipseShape()
{
  AddPolarHandle(0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f);
  AddPolarHandle(0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f);
}

namespace {
constexpr int KeptRange = 1 << 15;
}

qint64 TEllipseShape::OutlineBytes() const
{
  qint64 B = TAbstractPolygonShape::OutlineBytes();
  for (const TKept& K : FKept)
    B += TDrawingCache::HeapBytes(K.Points);
  return B;
}

void TEllipseShape::ReleaseOutline()
{
  TAbstractPolygonShape::ReleaseOutline();
  FKept = {};
  FKeptNext = 0;
}

void TEllipseShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const float a = HT(0).YValue;
  // Far out the float steps grow coarse, and a moved outline could round
  // otherwise than a new one.
  const bool Keep = std::abs(FCenterX) <= KeptRange && std::abs(FCenterY) <= KeptRange &&
                    FWidth <= KeptRange && FHeight <= KeptRange;
  // A kept outline is reused when size, rotation, both angles and flatness match and the centre
  // moved by even amounts. Kept at (100, 50) and now at (104, 50), it is copied and shifted by 4;
  // at (103, 50) it is built anew.
  if (Keep)
    for (const TKept& k : FKept) {
      const int dx = FCenterX - k.CenterX, dy = FCenterY - k.CenterY;
      if (k.Width == FWidth && k.Height == FHeight && k.Angle == FAngle && k.A == a && k.B == HT(1).YValue &&
          k.Flatness == FFlatness && dx % 2 == 0 && dy % 2 == 0) {
        FPoints = k.Points;
        for (TPoint& p : FPoints) {
          p.X += dx;
          p.Y += dy;
        }
        return;
      }
    }
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  float b = HT(1).YValue;
  TShapeContour k(*this);
  // Angles a degree or more apart make a pie: from the centre to E(a), along the ellipse to b,
  // then back to the centre. E(90) is (cx, cy + H/2).
  if (std::fabs(a - b) >= 1) {
    // Pie from angle a clockwise to angle b.
    b = RaiseByTurns(b, a);
    auto E = [=](float t) {
      return TFloatPoint{static_cast<float>(cx + std::cos(Rad(t)) * W / 2),
                         static_cast<float>(cy + std::sin(Rad(t)) * H / 2)};
    };
    k.M(cx, cy);
    k.Li(E(a));
    k.Curve(E, a, b);
    k.Li(cx, cy);
  } else {
    k.Ellipse(L, T, R, B, static_cast<float>(cx), static_cast<float>(cy));
  }
  k.Take(FPoints, FAngle);
  if (Keep) {
    // The new outline overwrites the oldest slot, with FKeptNext stepping round the ring.
    FKept[FKeptNext] = {FWidth, FHeight, FAngle, a, HT(1).YValue, FFlatness, FCenterX, FCenterY, FPoints};
    FKeptNext = (FKeptNext + 1) % FKept.size();
  }
}

// ---------------------------------------------------------------------------

void RegisterPfeilShapes(TAutoShapeFactory& Factory)
{
  Factory.RegisterShape<TPfeilShape>();
  Factory.RegisterShape<TRundPfeilShape>();
  Factory.RegisterShape<TPfeilKerbeShape>();
  Factory.RegisterShape<TBanderoleShape>();
  Factory.RegisterShape<TSternShape>();
  Factory.RegisterShape<TSternShape8>();
  Factory.RegisterShape<TSternShape16>();
  Factory.RegisterShape<TSternShape24>();
  Factory.RegisterShape<TSternShape32>();
  Factory.RegisterShape<THerzShape>();
  Factory.RegisterShape<TPapierrolleShape>();
  Factory.RegisterShape<TRoundRectShape>();
  Factory.RegisterShape<TEllipseShape>();
  Factory.RegisterShape<TRechteckShape>();
  Factory.RegisterShape<TRundPfeilRShape>();
}
