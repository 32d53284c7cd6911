#include "autoshapes/AbstractAutoShape.h"

#include "autoshapes/ShapeContour.h"
#include "core/FillData.h"
#include "core/Numerics.h"
#include "platform/Canvas.h"
#include "platform/CanvasRegion.h"

#include <algorithm>
#include <cmath>

namespace {

// The sine and cosine of the last rotation angle, shared by all shapes:
// every point of an outline is turned by the same angle.
struct TSinCosCache
{
  float Angle = 0;
  long double Sin = 0;
  long double Cos = 1;
};

TSinCosCache& RotationCache()
{
  static TSinCosCache cache;
  return cache;
}

constexpr long double PiL = 3.141592653589793238462643383279502884L;

} // namespace

// ---------------------------------------------------------------------------
// TAbstractAutoShape

void TAbstractAutoShape::GetBounds(TRect& R) { R = TRect{FCenterX, FCenterY, FCenterX, FCenterY}; }

void TAbstractAutoShape::GetRepaintRect(TRect& R) { GetBounds(R); }

void TAbstractAutoShape::DrawOutline(platform::Canvas&) {}

void TAbstractAutoShape::Paint(platform::Canvas&, TFillData&) {}

bool TAbstractAutoShape::HitTest(int, int, bool, int) { return false; }

void TAbstractAutoShape::SetHandle(int Index, const THotTrackHandle& Handle)
{
  FDirty = true;
  if (Index >= 0 && Index < MaxHotTrackHandles)
    HotTrackData.Handles[Index] = Handle;
}

void TAbstractAutoShape::Invalidate(TRepaintTarget& Target)
{
  TRect r;
  GetRepaintRect(r);
  Target.InvalidateRect(r, false);
}

void TAbstractAutoShape::SetCenterX(int Value)
{
  if (Value != FCenterX) {
    FCenterX = Value;
    FDirty = true;
  }
}

void TAbstractAutoShape::SetCenterY(int Value)
{
  if (Value != FCenterY) {
    FCenterY = Value;
    FDirty = true;
  }
}

void TAbstractAutoShape::SetWidth(int Value)
{
  if (Value != FWidth) {
    FWidth = Value;
    FDirty = true;
  }
}

void TAbstractAutoShape::SetHeight(int Value)
{
  if (Value != FHeight) {
    FHeight = Value;
    FDirty = true;
  }
}

void TAbstractAutoShape::SetAngle(float Value)
{
  if (Value != FAngle) {
    FAngle = Value;
    FDirty = true;
  }
}

void TAbstractAutoShape::SetHotTrackData(const THotTrackData& Data)
{
  HotTrackData = Data;
  FDirty = true;
}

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
  AddCartesianHandle(RValue, RMin, RMax, AValue, AMin, AMax);
  if (HotTrackData.HandleCount > before)
    HotTrackData.Handles[before].Kind = hkPolar;
}

float TAbstractAutoShape::Clamp(float Value, float Min, float Max)
{
  if (Value < Min)
    return Min;
  if (Value > Max)
    return Max;
  return Value;
}

void TAbstractAutoShape::GetPointsBounds(std::span<const TPoint> Points, TRect& R)
{
  if (Points.empty()) {
    R = TRect{};
    return;
  }
  R = TRect{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
  for (size_t i = 1; i < Points.size(); ++i) {
    const TPoint& p = Points[i];
    if (p.X < R.Left)
      R.Left = p.X;
    else if (p.X > R.Right)
      R.Right = p.X;
    if (p.Y < R.Top)
      R.Top = p.Y;
    else if (p.Y > R.Bottom)
      R.Bottom = p.Y;
  }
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
  // Rectangles exclude their right and bottom edges, as everywhere.
  auto inRect = [](int PX, int PY, int L, int T, int R, int B) {
    return PX >= L && PX < R && PY >= T && PY < B;
  };
  if (Points.size() == 1)
    return inRect(Points[0].X, Points[0].Y, X - Tolerance, Y - Tolerance, X + Tolerance, Y + Tolerance);

  const long double tol2 = static_cast<long double>(Tolerance) * Tolerance;
  for (size_t i = 0; i + 1 < Points.size(); ++i) {
    const TPoint& a = Points[i];
    const TPoint& b = Points[i + 1];
    if (!inRect(X, Y, std::min(a.X, b.X) - Tolerance, std::min(a.Y, b.Y) - Tolerance,
                std::max(a.X, b.X) + Tolerance, std::max(a.Y, b.Y) + Tolerance))
      continue;
    if (a == b) {
      if (X - a.X < Tolerance && Y - a.Y < Tolerance)
        return true;
      continue;
    }
    // Distance of the point from the segment's line (64-bit products so
    // that large coordinates do not wrap).
    const int64_t dx = int64_t(b.X) - a.X;
    const int64_t dy = int64_t(b.Y) - a.Y;
    const int64_t px = int64_t(X) - a.X;
    const int64_t py = int64_t(Y) - a.Y;
    const float t = static_cast<float>(static_cast<long double>(px * dx + py * dy) / (dx * dx + dy * dy));
    const float ex = static_cast<float>(px - dx * static_cast<long double>(t));
    const float ey = static_cast<float>(py - dy * static_cast<long double>(t));
    if (tol2 > static_cast<long double>(ex) * ex + static_cast<long double>(ey) * ey)
      return true;
  }
  return false;
}

void TAbstractAutoShape::RotatePointAbout(const TPoint& P, int CX, int CY, float Angle, TPoint& Q)
{
  TSinCosCache& c = RotationCache();
  if (Angle != c.Angle) {
    const long double r = static_cast<long double>(Angle) * PiL / 180.0L;
    c.Angle = Angle;
    c.Sin = std::sin(r);
    c.Cos = std::cos(r);
  }
  const long double dx = P.X - CX;
  const long double dy = P.Y - CY;
  Q = TPoint(CX + Round(dx * c.Cos - dy * c.Sin), CY + Round(dx * c.Sin + dy * c.Cos));
}

bool TAbstractAutoShape::PolygonRegionContains(std::span<const TPoint> Points, int X, int Y, bool Winding)
{
  if (Points.empty())
    return false;
  return platform::Region::CreatePolygonRgn(Points, Winding ? platform::WINDING : platform::ALTERNATE)
    .PtInRegion(X, Y);
}

void TAbstractAutoShape::PointOnEllipse(TPoint& P, float Factor, float Angle) const
{
  const long double a = static_cast<long double>(Angle) * PiL / 180.0L;
  P =
    TPoint(Round(std::cos(a) * Factor * FWidth) + FCenterX, Round(std::sin(a) * Factor * FHeight) + FCenterY);
}

// ---------------------------------------------------------------------------
// TAbstractPolygonShape

void TAbstractPolygonShape::RecalcPolygon() { FDirty = false; }

void TAbstractPolygonShape::GetBounds(TRect& R)
{
  RecalcWhenDirty();
  // A shape never fed any geometry has no outline yet.
  if (FPoints.empty())
    TAbstractAutoShape::GetBounds(R);
  else
    GetPointsBounds(FPoints, R);
}

void TAbstractPolygonShape::DrawOutline(platform::Canvas& Canvas)
{
  RecalcWhenDirty();
  Canvas.Polyline(FPoints);
}

void TAbstractPolygonShape::Paint(platform::Canvas& Canvas, TFillData& Fill)
{
  RecalcWhenDirty();
  if (FPoints.size() < 2)
    return;
  Fill.FillPolygon(Canvas, FPoints);
  DrawOutline(Canvas);
}

bool TAbstractPolygonShape::HitTest(int X, int Y, bool OutlineOnly, int Tolerance)
{
  RecalcWhenDirty();
  if (OutlineOnly)
    return HitTestPolyline(FPoints, X, Y, Tolerance);
  return PolygonRegionContains(FPoints, X, Y);
}

// ---------------------------------------------------------------------------
// TDefaultShape

void TDefaultShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  const float l = GetLeft(), t = GetTop(), r = GetRight(), b = GetBottom();
  TShapeContour k(*this);
  k.M(l, t);
  k.Li(r, t);
  k.Li(r, b);
  k.Li(l, b);
  k.Li(l, t);
  k.Take(FPoints, FAngle);
}
