/*
 * Implements the base auto-shape and its polygon and plain-box descendants. Setters mark the
 * outline dirty only when a stored value really changes, and handle declarations fill the fixed
 * hot-track block in order. Every polygon query (bounds, outline, paint, hit test) first rebuilds
 * FPoints through the virtual RecalcPolygon if the shape is dirty, and otherwise touches the cache
 * entry. Direct outlines are built from box fractions: each point is turned about the centre, and
 * the closing point is then copied from the turned first point. Rotation uses one sine and cosine
 * cache shared by all shapes.
 */
#include "autoshapes/AbstractAutoShape.h"

#include "autoshapes/ShapeAngles.h"
#include "autoshapes/ShapeContour.h"
#include "core/FillData.h"
#include "core/Numerics.h"
#include "core/PolyPolygonData.h"
#include "platform/Canvas.h"
#include "platform/CanvasRegion.h"

#include <algorithm>
#include <cmath>

namespace {

// The sine and cosine of the last rotation angle, shared by all shapes:
// every point of an outline is turned by the same angle.
struct TSinCosCache
{
  // Starts consistent with angle 0 (sine 0, cosine 1), so a first rotation by 0 needs no
  // trigonometry.
  float Angle = 0;
  long double Sin = 0;
  long double Cos = 1;
};

// Made on the first call. Every shape shares this one entry, so a call with a different angle
// overwrites it for all shapes.
TSinCosCache& RotationCache()
{
  static TSinCosCache cache;
  return cache;
}

using namespace autoshape_angles;

} // namespace

// ---------------------------------------------------------------------------
// TAbstractAutoShape

void TAbstractAutoShape::GetBounds(TRect& R) { R = TRect{FCenterX, FCenterY, FCenterX, FCenterY}; }

// The base bounds are a zero-size rectangle at the centre. Descendants that override GetBounds
// widen the repaint area with it.
void TAbstractAutoShape::GetRepaintRect(TRect& R) { GetBounds(R); }

void TAbstractAutoShape::DrawOutline(platform::Canvas& Canvas)
{
  // Draws each polyline by itself as EnumOutline hands it over, so overriding EnumOutline alone
  // changes what is drawn. The base enumerates nothing, so it draws nothing.
  EnumOutline([&Canvas](std::span<const TPoint> Line) { Canvas.Polyline(Line); });
}

void TAbstractAutoShape::EnumOutline(const TOutlineSink&) {}

void TAbstractAutoShape::Paint(platform::Canvas&, TFillData&) {}

bool TAbstractAutoShape::HitTest(int, int, bool, int) { return false; }

void TAbstractAutoShape::SetHandle(int Index, const THotTrackHandle& Handle)
{
  // FDirty is set even for an index outside the block, where nothing is stored, so the next use
  // still rebuilds.
  FDirty = true;
  if (Index >= 0 && Index < MaxHotTrackHandles)
    HotTrackData.Handles[Index] = Handle;
}

void TAbstractAutoShape::Invalidate(TRepaintTarget& Target)
{
  // GetRepaintRect is virtual, so a shape that draws beyond its bounds is invalidated in full; the
  // rectangle is passed without erasing.
  TRect r;
  GetRepaintRect(r);
  Target.InvalidateRect(r, false);
}

// Marks the shape dirty only on a real change (the angle compared exactly).
template <class T>
void TAbstractAutoShape::Store(T& Field, T Value)
{
  // Feeding the same value again leaves FDirty as it was, so an owner that sets the geometry
  // before every use causes no rebuild.
  if (Value != Field) {
    Field = Value;
    FDirty = true;
  }
}

void TAbstractAutoShape::SetCenterX(int Value) { Store(FCenterX, Value); }

void TAbstractAutoShape::SetCenterY(int Value) { Store(FCenterY, Value); }

void TAbstractAutoShape::SetWidth(int Value) { Store(FWidth, Value); }

void TAbstractAutoShape::SetHeight(int Value) { Store(FHeight, Value); }

void TAbstractAutoShape::SetAngle(float Value) { Store(FAngle, Value); }

void TAbstractAutoShape::SetFlatness(float Value) { Store(FFlatness, Value); }

void TAbstractAutoShape::SetHotTrackData(const THotTrackData& Data)
{
  // Replaced without comparing, so it always forces a rebuild.
  HotTrackData = Data;
  FDirty = true;
}

// Edges are computed from the centre and size in long double, for example centre 10 and width 5
// give left 7.5 and right 12.5; odd sizes give half-pixel edges.
float TAbstractAutoShape::GetLeft() const { return static_cast<float>(FCenterX - FWidth / 2.0L); }
float TAbstractAutoShape::GetTop() const { return static_cast<float>(FCenterY - FHeight / 2.0L); }
float TAbstractAutoShape::GetRight() const { return static_cast<float>(FCenterX + FWidth / 2.0L); }
float TAbstractAutoShape::GetBottom() const { return static_cast<float>(FCenterY + FHeight / 2.0L); }

void TAbstractAutoShape::DoChange()
{
  if (OnChange)
    OnChange(this);
}

void TAbstractAutoShape::AddCartesianHandle(float XValue, float XMin, float XMax, float YValue, float YMin,
                                            float YMax)
{
  // The block holds eight handles; no shape declares more than three.
  if (HotTrackData.HandleCount < 0 || HotTrackData.HandleCount >= MaxHotTrackHandles)
    return;
  // The index is taken before HandleCount is advanced; the check above keeps it inside the
  // eight-slot block.
  THotTrackHandle& h = HotTrackData.Handles[HotTrackData.HandleCount++];
  h.Kind = hkCartesian;
  h.XValue = XValue;
  h.XMin = XMin;
  h.XMax = XMax;
  h.YValue = YValue;
  h.YMin = YMin;
  h.YMax = YMax;
}

void TAbstractAutoShape::AddPolarHandle(float RValue, float RMin, float RMax, float AValue, float AMin,
                                        float AMax)
{
  const int before = HotTrackData.HandleCount;
  // Stores through the Cartesian path, then relabels the kind only if a slot was actually added.
  // When the block is full, nothing changes.
  AddCartesianHandle(RValue, RMin, RMax, AValue, AMin, AMax);
  if (HotTrackData.HandleCount > before)
    HotTrackData.Handles[before].Kind = hkPolar;
}

void TAbstractAutoShape::AddHandles(std::span<const THandleDecl> Decls)
{
  // The table order becomes the handle index order that HT and SetHandle use.
  for (const THandleDecl& d : Decls)
    if (d.Kind == hkPolar)
      AddPolarHandle(d.X, d.XMin, d.XMax, d.Y, d.YMin, d.YMax);
    else
      AddCartesianHandle(d.X, d.XMin, d.XMax, d.Y, d.YMin, d.YMax);
}

// Min is tested first, so if Min exceeds Max, values below Min give Min and all others give Max. A
// NaN fails both tests and comes back unchanged.
float TAbstractAutoShape::Clamp(float Value, float Min, float Max)
{
  if (Value < Min)
    return Min;
  if (Value > Max)
    return Max;
  return Value;
}

float TAbstractAutoShape::RaiseByTurns(float Angle, float AtLeast)
{
  // An infinite angle would never leave the loop below, so non-finite input is returned as it is.
  if (!std::isfinite(Angle) || !std::isfinite(AtLeast))
    return Angle;
  // Most whole turns at once; the loop only settles the last one.
  if (Angle < AtLeast - 720)
    Angle += 360 * std::floor((AtLeast - Angle) / 360 - 1);
  // Example: Angle -1000, AtLeast 0 jumps by floor(1000/360 - 1) = 1 turn to -640, then the loop
  // gives -280 and 80. The minus one keeps the jump below AtLeast.
  while (Angle < AtLeast)
    Angle += 360;
  return Angle;
}

void TAbstractAutoShape::GetPointsBounds(std::span<const TPoint> Points, TRect& R)
{
  if (Points.empty()) {
    // No points gives the default rectangle rather than one at the origin point.
    R = TRect{};
    return;
  }
  R = TRect{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
  for (size_t i = 1; i < Points.size(); ++i) {
    const TPoint& p = Points[i];
    // Left never exceeds Right, so a point cannot be both further left and further right; the else
    // only saves a test.
    if (p.X < R.Left)
      R.Left = p.X;
    else if (p.X > R.Right)
      R.Right = p.X;
    if (p.Y < R.Top)
      R.Top = p.Y;
    else if (p.Y > R.Bottom)
      R.Bottom = p.Y;
  }
  // Right and bottom become exclusive so the rectangle covers the last pixel, for example the
  // single point (3,4) gives (3,4,4,5).
  R.Right += 1;
  R.Bottom += 1;
}

TRect TAbstractAutoShape::UnionRect(const TRect& A, const TRect& B)
{
  if (B.IsEmpty())
    return A;
  if (A.IsEmpty())
    return B;
  return TRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom));
}

bool TAbstractAutoShape::HitTestPolyline(std::span<const TPoint> Points, int X, int Y, int Tolerance)
{
  if (Points.empty())
    return false;
  const TPoint p(X, Y);
  // A lone point is hit inside a half-open square of side 2*Tolerance around (X,Y). The 64-bit
  // sums keep large tolerances from overflowing.
  if (Points.size() == 1)
    return Points[0].X >= int64_t(X) - Tolerance && Points[0].X < int64_t(X) + Tolerance &&
           Points[0].Y >= int64_t(Y) - Tolerance && Points[0].Y < int64_t(Y) + Tolerance;
  // Each neighbouring pair is an edge. Outlines repeat their first point at the end, so the
  // closing edge is tested too.
  for (size_t i = 0; i + 1 < Points.size(); ++i)
    if (PointNearEdge(p, Points[i], Points[i + 1], Tolerance))
      return true;
  return false;
}

void TAbstractAutoShape::RotatePointAbout(const TPoint& P, int CX, int CY, float Angle, TPoint& Q)
{
  TSinCosCache& c = RotationCache();
  // Trigonometry runs only when the angle differs from the cached one. Shapes with different
  // angles drawn in turn recompute on each call.
  if (Angle != c.Angle) {
    const long double r = static_cast<long double>(Angle) * PiL / 180.0L;
    c.Angle = Angle;
    c.Sin = std::sin(r);
    c.Cos = std::cos(r);
  }
  const long double dx = P.X - CX;
  const long double dy = P.Y - CY;
  // Example: P (10,0) about (0,0) at 90 degrees gives (0,10), which is clockwise on a screen whose
  // y grows downward. Sums are made in 64 bits before clamping.
  Q = TPoint(ClampCoord(int64_t(CX) + RoundCoord(dx * c.Cos - dy * c.Sin)),
             ClampCoord(int64_t(CY) + RoundCoord(dx * c.Sin + dy * c.Cos)));
}

bool TAbstractAutoShape::PolygonRegionContains(std::span<const TPoint> Points, int X, int Y, bool Winding)
{
  // Winding selects the winding fill rule; otherwise the alternate (even-odd) rule is used.
  return platform::Region::PolygonContains(Points, Winding ? platform::WINDING : platform::ALTERNATE, X, Y);
}

void TAbstractAutoShape::PointOnEllipse(TPoint& P, float Factor, float Angle) const
{
  const long double a = static_cast<long double>(Angle) * PiL / 180.0L;
  // Factor scales the full width and height, so Factor 0.5 lies on the ellipse inscribed in the
  // box: W 100 at angle 0 gives (cx+50, cy), and angle 90 points down.
  P = TPoint(ClampCoord(int64_t(RoundCoord(std::cos(a) * Factor * FWidth)) + FCenterX),
             ClampCoord(int64_t(RoundCoord(std::sin(a) * Factor * FHeight)) + FCenterY));
}

// ---------------------------------------------------------------------------
// TAbstractPolygonShape

void TAbstractPolygonShape::RecalcPolygon() { FDirty = false; }

void TAbstractPolygonShape::GetBounds(TRect& R)
{
  // Rebuilds and reports the outline's size to the cache when dirty, and otherwise marks the entry
  // as recently used.
  RecalcWhenDirty();
  // A shape never fed any geometry has no outline yet.
  if (FPoints.empty())
    TAbstractAutoShape::GetBounds(R);
  else
    GetPointsBounds(FPoints, R);
}

void TAbstractPolygonShape::EnumOutline(const TOutlineSink& Sink)
{
  RecalcWhenDirty();
  // The whole outline goes to the sink as one polyline, possibly empty.
  Sink(FPoints);
}

void TAbstractPolygonShape::Paint(platform::Canvas& Canvas, TFillData& Fill)
{
  RecalcWhenDirty();
  // With fewer than two points there is nothing to fill. Filling comes first so the outline is
  // drawn over the fill.
  if (FPoints.size() < 2)
    return;
  Fill.FillPolygon(Canvas, FPoints);
  DrawOutline(Canvas);
}

bool TAbstractPolygonShape::HitTest(int X, int Y, bool OutlineOnly, int Tolerance)
{
  RecalcWhenDirty();
  // OutlineOnly tests only nearness to the edges. The area test ignores Tolerance and uses the
  // rule chosen by FWindingRegion.
  if (OutlineOnly)
    return HitTestPolyline(FPoints, X, Y, Tolerance);
  return PolygonRegionContains(FPoints, X, Y, FWindingRegion);
}

void TAbstractPolygonShape::FinishDirect()
{
  // back() and front() below need at least one point.
  if (FPoints.empty())
    return;
  // Each point is turned in place about the centre by FAngle.
  for (TPoint& p : FPoints)
    RotatePoint(p, p);
  // The closing point is a copy of the turned first point, so the outline closes exactly whatever
  // the placeholder held.
  FPoints.back() = FPoints.front();
}

void TAbstractPolygonShape::SetDirectPoints(std::span<const TRelPoint> Rel, bool RoundOffset)
{
  const long double cx = FCenterX, cy = FCenterY, W = FWidth, H = FHeight;
  // One extra slot for the closing point; it is left as it is until FinishDirect overwrites it.
  FPoints.resize(Rel.size() + 1);
  // The two rounding paths can differ by a pixel when U*W has a fractional half. The caller
  // chooses which one through RoundOffset.
  for (size_t i = 0; i < Rel.size(); ++i)
    FPoints[i] = RoundOffset ? TPoint(ClampCoord(int64_t(FCenterX) + RoundCoord(Rel[i].U * W)),
                                      ClampCoord(int64_t(FCenterY) + RoundCoord(Rel[i].V * H)))
                             : TPoint(RoundCoord(cx + Rel[i].U * W), RoundCoord(cy + Rel[i].V * H));
  FinishDirect();
}

// ---------------------------------------------------------------------------
// TDefaultShape

void TDefaultShape::RecalcPolygon()
{
  // Clears FDirty before the outline is built.
  TAbstractPolygonShape::RecalcPolygon();
  const float l = GetLeft(), t = GetTop(), r = GetRight(), b = GetBottom();
  // Box corners clockwise from the top left, back to the start. Take turns them by FAngle into
  // FPoints.
  TShapeContour k(*this);
  k.M(l, t);
  k.Li(r, t);
  k.Li(r, b);
  k.Li(l, b);
  k.Li(l, t);
  k.Take(FPoints, FAngle);
}
