/*
 * Builds the outlines of the one-outline catalogue shapes. TDirectShape subclasses fill
 * DirectPoints with box fractions around the centre, computed from their handles' current values.
 * TFixedPointsShape subclasses pass a static table to their base. The rest override RecalcPolygon:
 * they call the base version first, then either write FPoints directly or trace lines, arcs and
 * curves with TShapeContour and store them with Take. Handle indices in the calculations follow
 * the order in which the constructors add the handles.
 */
#include "autoshapes/PolygonShapes.h"

#include "autoshapes/PfeilShape.h"
#include "autoshapes/PolygonShapeTables.h"
#include "autoshapes/ShapeAngles.h"
#include "autoshapes/ShapeContour.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace autoshape_angles;

} // namespace

// ---------------------------------------------------------------------------

TSextettShape::TSextettShape() { AddCartesianHandle(-0.25f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f); }

void TSextettShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double x = HT(0).XValue;
  // x stays at or below 0, so -x is the right end of the top and bottom edges: at x = -0.25 those
  // edges span -0.25..0.25 and the side points sit at mid height; at x = 0 the two ends meet and
  // the hexagon becomes a diamond.
  P = {{-x, -0.5L}, {0.5L, 0}, {-x, 0.5L}, {x, 0.5L}, {-0.5L, 0}, {x, -0.5L}};
}

TParalleloGrammShape::TParalleloGrammShape() { AddCartesianHandle(-0.25f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f); }

void TParalleloGrammShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double x = HT(0).XValue;
  P = {{x, -0.5L}, {0.5L, -0.5L}, {-x, 0.5L}, {-0.5L, 0.5L}};
}

TDreieckGleichSeitigShape::TDreieckGleichSeitigShape()
{
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.0f, -0.5f, 0.5f);
}

void TDreieckGleichSeitigShape::DirectPoints(std::vector<TRelPoint>& P)
{
  P = {{0.5L, HT(0).YValue}, {-0.5L, 0.5L}, {-0.5L, -0.5L}};
}

TTrapezShape::TTrapezShape() { AddCartesianHandle(-0.25f, -0.5f, 0.0f, 0.5f, 0.5f, 0.5f); }

void TTrapezShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double x = HT(0).XValue;
  // The top edge always spans the box; the bottom edge runs from x to -x, so x = 0 collapses it to
  // a point and leaves a triangle.
  P = {{0.5L, -0.5L}, {-x, 0.5L}, {x, 0.5L}, {-0.5L, -0.5L}};
}

TDirectionArrowShape::TDirectionArrowShape() { AddCartesianHandle(0.2f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f); }

void TDirectionArrowShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double x = HT(0).XValue;
  P = {{x, -0.5L}, {0.5L, 0}, {x, 0.5L}, {-0.5L, 0.5L}, {-0.5L, -0.5L}};
}

TDirectionArrowNotchShape::TDirectionArrowNotchShape()
{
  AddCartesianHandle(0.2f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f);
}

void TDirectionArrowNotchShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double x = HT(0).XValue;
  // The notch point (-x, 0) mirrors the head: with x = 0.2 the head starts 0.3 from the right edge
  // and the notch reaches 0.3 in from the left.
  P = {{x, -0.5L}, {0.5L, 0}, {x, 0.5L}, {-0.5L, 0.5L}, {-x, 0}, {-0.5L, -0.5L}};
}

TPfeilNotchShape::TPfeilNotchShape() { AddCartesianHandle(0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0.0f); }

void TPfeilNotchShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const auto points = NotchedArrowPoints(HT(0), 1);
  P.assign(points.begin(), points.end());
}

TPfeilLRShape::TPfeilLRShape() { AddCartesianHandle(-0.25f, -0.5f, 0.0f, -0.25f, -0.5f, 0.0f); }

void TPfeilLRShape::DirectPoints(std::vector<TRelPoint>& P)
{
  // The handle's limits keep both values at or below 0, so fabs turns them into distances: at
  // (-0.25, -0.25) each head takes the outer quarter of the width and the shaft is half the box
  // high.
  const long double p = std::fabs(HT(0).XValue), q = std::fabs(HT(0).YValue);
  P = {{p, -0.5L}, {0.5L, 0},  {p, 0.5L},   {p, q},   {-p, q},
       {-p, 0.5L}, {-0.5L, 0}, {-p, -0.5L}, {-p, -q}, {p, -q}};
}

TKreuzShape::TKreuzShape()
{
  AddCartesianHandle(-0.25f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0.0f);
}

void TKreuzShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double p = std::fabs(HT(0).XValue), q = std::fabs(HT(1).YValue);
  P = {{p, -0.5L}, {p, -q}, {0.5L, -q}, {0.5L, q},   {p, q},   {p, 0.5L},
       {-p, 0.5L}, {-p, q}, {-0.5L, q}, {-0.5L, -q}, {-p, -q}, {-p, -0.5L}};
}

// ---------------------------------------------------------------------------

TBentArrowShape::TBentArrowShape()
{
  AddCartesianHandle(0.1f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.4f, 0.0f, 0.5f, -0.1f, -0.5f, 0.5f);
}

bool TBentArrowShape::CoupleLimits()
{
  THotTrackHandle* h = HotTrackData.Handles;
  // Each limit comes from the other handle's current value; from the starting values (h0 x 0.1, h1
  // at 0.4, -0.1) this gives h0.XMin -0.1, h1.YMax 0.1, h1.XMin (1 - 0.4) * 0.5 = 0.3 and h0.XMax
  // 0.5 - (1 - 0.8) = 0.3.
  h[0].XMin = h[1].YValue;
  h[1].YMax = h[0].XValue;
  h[1].XMin = (1 - std::fabs(h[0].XValue - 0.5f)) * 0.5f;
  h[0].XMax = 0.5f - (1 - std::fabs(h[1].XValue) * 2);
  return true;
}

void TPfeilRechtWOShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double a = HT(0).XValue, b = HT(1).XValue, c = HT(1).YValue;
  // The head points up from P8, P0, P1; the bar runs left at the bottom.
  const long double headY = -0.5L + std::fabs(c + 0.5L);
  // With a 0.1, b 0.4 and c -0.1: headY is -0.1, barY 0.3 and innerX 0.2; the head spans x
  // 0.1..0.5 under its tip at (0.3, -0.5), the shaft x 0.2..0.4, and the bar y 0.3..0.5.
  const long double barY = a + 2 * std::fabs(b - 0.5L);
  const long double innerX = a + std::fabs(b - 0.5L);
  P = {{0.5L - std::fabs(a - 0.5L) / 2, -0.5L},
       {0.5L, headY},
       {std::fabs(b), headY},
       {std::fabs(b), 0.5L},
       {-0.5L, 0.5L},
       {-0.5L, barY},
       {innerX, barY},
       {innerX, headY},
       {-0.5L + std::fabs(a + 0.5L), headY}};
}

// ---------------------------------------------------------------------------

TExplosionShape1::TExplosionShape1() : TFixedPointsShape(Explosion1Points()) {}
TDreieckRechtWShape::TDreieckRechtWShape() : TFixedPointsShape(DreieckRechtWPoints()) {}
TRauteShape::TRauteShape() : TFixedPointsShape(RautePoints()) {}
TRegelQuintettShape::TRegelQuintettShape() : TFixedPointsShape(RegelQuintettPoints()) {}
TSternZackShape5::TSternZackShape5() : TFixedPointsShape(SternZack5Points()) {}
TGewitterblitzShape::TGewitterblitzShape() : TFixedPointsShape(GewitterblitzPoints()) {}

TExplosionShape2::TExplosionShape2() : TFixedPointsShape(Explosion2Points()) { FRoundOffsets = true; }

// ---------------------------------------------------------------------------

TSternShape4::TSternShape4() { AddCartesianHandle(-0.1f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f); }

void TSternShape4::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  TPoint inner;
  PointOnEllipse(inner, std::fabs(HT(0).XValue), 45);
  const int dx = std::abs(inner.X - FCenterX), dy = std::abs(inner.Y - FCenterY);
  // Even slots 0..6 hold the tips at 0, 90, 180 and 270 degrees on the half-size ellipse, and odd
  // slots the inner corners between them; slot 8 is not written here.
  FPoints.resize(9);
  for (int k = 0; k < 4; ++k)
    PointOnEllipse(FPoints[static_cast<size_t>(2 * k)], 0.5f, 90.0f * static_cast<float>(k));
  FPoints[1] = TPoint(FCenterX + dx, FCenterY + dy);
  FPoints[3] = TPoint(FCenterX - dx, FCenterY + dy);
  FPoints[5] = TPoint(FCenterX - dx, FCenterY - dy);
  FPoints[7] = TPoint(FCenterX + dx, FCenterY - dy);
  FinishDirect();
}

// ---------------------------------------------------------------------------

TWelleShape::TWelleShape()
{
  AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.4f, -0.5f, -0.1f);
  AddCartesianHandle(0.0f, -0.1f, 0.1f, 0.5f, 0.5f, 0.5f);
}

void TWelleShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const long double W = FWidth, H = FHeight, a = HT(1).XValue;
  // a lies in -0.1..0.1: with a width of 200 and a = -0.1, the wave is 180 wide and starts 20 from
  // the left edge; with a = 0.1 it is just as wide but starts at the left edge.
  WaveWidth = static_cast<float>((1 - std::fabs(a)) * W);
  WaveStart = a > 0 ? 0.0f : static_cast<float>(std::fabs(a) * W);
  WaveBaseY = static_cast<float>(FCenterY + H * HT(0).YValue);
  // The amplitude is the handle's distance from its minimum (the top edge).
  const long double amplitude = std::fabs(static_cast<long double>(HT(0).YMin) - HT(0).YValue) * H;
  const long double left = GetLeft();
  const int periods = FPeriods;
  auto wave = [&](float t) {
    return TFloatPoint{static_cast<float>(left + WaveStart + t * static_cast<long double>(WaveWidth)),
                       static_cast<float>(WaveBaseY - std::sin(Rad(t * 360.0L * periods)) * amplitude)};
  };
  TShapeContour k(*this);
  const TFloatPoint start = wave(0);
  k.M(start.X, start.Y);
  // Each Curve covers half a period, from one zero of the sine to the next, so the single wave has
  // two pieces and the double wave four.
  const int pieces = 2 * periods;
  for (int i = 0; i < pieces; ++i)
    k.Curve(wave, static_cast<float>(i) / static_cast<float>(pieces),
            static_cast<float>(i + 1) / static_cast<float>(pieces));
  // The lower edge: the upper wave turned by 180 degrees about the centre.
  k.AppendPointReflection();
  k.Li(start.X, start.Y);
  k.Take(FPoints, FAngle);
}

// ---------------------------------------------------------------------------

TMondShape::TMondShape() { AddCartesianHandle(-0.2f, -0.5f, 0.5f, 0.0f, 0.0f, 0.0f); }

void TMondShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  const float cx = static_cast<float>(FCenterX), cy = static_cast<float>(FCenterY);
  // With a width of 100 and handle x -0.2, d is -20: the inner curve's deepest point lies 20 left
  // of the centre, leaving the crescent 30 wide at mid height.
  const float d = static_cast<float>(FWidth * static_cast<long double>(HT(0).XValue));
  TShapeContour k(*this);
  k.M(R, B);
  k.A(L, B, L, cy);
  k.A(L, T, R, T);
  k.A(cx + d, T, cx + d, cy);
  k.A(cx + d, B, R, B);
  k.Take(FPoints, FAngle);
}

// ---------------------------------------------------------------------------

TSchmuckrahmenShape::TSchmuckrahmenShape() : TCornerBoxShape(Concave)
{
  AddCartesianHandle(-0.3f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f);
}

// ---------------------------------------------------------------------------

THalbbogenShape::THalbbogenShape() { AddPolarHandle(0.3f, 0.03f, 0.47f, 180.0f, 0.0f, 360.0f); }

void THalbbogenShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight;
  const long double r = HT(0).XValue;
  const float a = HT(0).YValue;
  // 180 - a is a's mirror about the vertical axis (same sine, cosine negated), which makes the
  // band symmetric about that axis.
  const float e = RaiseByTurns(180 - a, a);
  auto curve = [&](long double F) {
    return [=](float t) {
      return TFloatPoint{static_cast<float>(cx + std::cos(Rad(t)) * W * F),
                         static_cast<float>(cy + std::sin(Rad(t)) * H * F)};
    };
  };
  const auto inner = curve(r), outer = curve(0.5L);
  TShapeContour k(*this);
  k.M(inner(a));
  k.Curve(inner, a, e);
  k.Li(outer(e));
  k.Curve(outer, e, a);
  k.Li(inner(a));
  k.Take(FPoints, FAngle);
}

// ---------------------------------------------------------------------------

TRechteckPfeilShape::TRechteckPfeilShape() { AddCartesianHandle(0.2f, 0.04f, 0.5f, -0.37f, -0.5f, -0.22f); }

void TRechteckPfeilShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight;
  const long double hx = HT(0).XValue, hy = HT(0).YValue;
  const float L = GetLeft(), T = GetTop(), R = GetRight(), B = GetBottom();
  // y1 + y2 is 2cy - 0.44H, so the horizontal band is centred on cy - 0.22H, the height of the
  // tip; at hy -0.37 it spans cy - 0.37H to cy - 0.07H, and at -0.22 it has no thickness.
  const long double y1 = cy + H * hy, y2 = cy - (hy + 0.44L) * H;
  // o runs from 0 at hy -0.22 to 0.54 at hy -0.5 and sets the shaft's width as a fraction of W; at
  // hy -0.37 it is about 0.29.
  const long double o = 0.54L - static_cast<float>((0.28L - (std::fabs(hy) - 0.22L)) / 0.28L) * 0.54L;
  const long double head = cx + W * hx, bend = cx + 0.04L * W, inner = L + o * W;
  TShapeContour k(*this);
  k.M(L, B);
  k.Li(L, cy + 0.06L * H);
  k.A(L, y1, bend, y1);
  k.Li(head, y1);
  k.Li(head, T);
  k.Li(R, cy - 0.22L * H);
  k.Li(head, cy + 0.06L * H);
  k.Li(head, y2);
  k.Li(bend, y2);
  k.A(inner, y2, inner, cy + 0.06L * H);
  k.Li(inner, B);
  k.Li(L, B);
  k.Take(FPoints, FAngle);
}

// ---------------------------------------------------------------------------

TOctettShape::TOctettShape() : TCornerBoxShape(Cut)
{
  AddCartesianHandle(-0.3f, -0.5f, 0.0f, -0.5f, -0.5f, -0.5f);
}
