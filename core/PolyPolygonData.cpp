#include "core/PolyPolygonData.h"

#include "core/DrawingCache.h"
#include "core/Numerics.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <numeric>

void TPolyPolygonData::Clear()
{
  FPoints.clear();
  FCounts.clear();
  FOpenPointCount = 0;
  FOpenDropped = false;
}

void TPolyPolygonData::Release()
{
  std::vector<TPoint>().swap(FPoints);
  std::vector<int>().swap(FCounts);
  FOpenPointCount = 0;
  FOpenDropped = false;
}

qint64 TPolyPolygonData::HeapBytes() const
{
  return TDrawingCache::HeapBytes(FPoints) + TDrawingCache::HeapBytes(FCounts);
}

void TPolyPolygonData::AddPoint(int X, int Y)
{
  FPoints.emplace_back(X, Y);
  ++FOpenPointCount;
}

// Far-off points (huge envelopes read from a damaged file) are held within
// the coordinate limit instead of wrapping round.
void TPolyPolygonData::AddPointF(float X, float Y) { AddPoint(RoundCoord(X), RoundCoord(Y)); }

void TPolyPolygonData::AddDistinctPointF(float X, float Y)
{
  const TPoint P(RoundCoord(X), RoundCoord(Y));
  if (FOpenPointCount >= 1 && FPoints.back().X == P.X && FPoints.back().Y == P.Y) {
    FOpenDropped = true;
    return;
  }
  AddPoint(P.X, P.Y);
}

void TPolyPolygonData::ClosePolygon()
{
  // An outline that shrank to one pixel keeps it twice: drawn, it shows as
  // a dot.
  if (FOpenDropped && FOpenPointCount == 1)
    AddPoint(FPoints.back().X, FPoints.back().Y);
  FOpenDropped = false;
  FCounts.push_back(FOpenPointCount);
  FOpenPointCount = 0;
}

std::span<const TPoint> TPolyPolygonData::ClosedPoints() const
{
  return std::span<const TPoint>(FPoints).first(FPoints.size() - static_cast<size_t>(FOpenPointCount));
}

void TPolyPolygonData::Fill(platform::Canvas& Canvas) const
{
  if (FCounts.empty())
    return;
  if (FCounts.size() == 1)
    Canvas.Polygon(ClosedPoints());
  else
    Canvas.PolyPolygon(ClosedPoints(), FCounts);
}

void TPolyPolygonData::DrawOutline(platform::Canvas& Canvas) const
{
  size_t first = 0;
  for (int n : FCounts) {
    Canvas.Polyline(std::span<const TPoint>(FPoints).subspan(first, static_cast<size_t>(n)));
    first += static_cast<size_t>(n);
  }
}

platform::Region TPolyPolygonData::CreateRegion() const
{
  if (FCounts.empty())
    return {};
  if (FCounts.size() == 1)
    return platform::Region::CreatePolygonRgn(ClosedPoints(), platform::ALTERNATE);
  return platform::Region::CreatePolyPolygonRgn(ClosedPoints(), FCounts, platform::ALTERNATE);
}

platform::Region TPolyPolygonData::CreateUnionRegion() const
{
  platform::Region result;
  size_t first = 0;
  for (int n : FCounts) {
    const platform::Region part = platform::Region::CreatePolygonRgn(
      std::span<const TPoint>(FPoints).subspan(first, static_cast<size_t>(n)), platform::ALTERNATE);
    result.Combine(result, part, platform::RGN_OR);
    first += static_cast<size_t>(n);
  }
  return result;
}

void TPolyPolygonData::GetBounds(TRect& R) const
{
  if (FPoints.empty()) {
    R = TRect{};
    return;
  }
  R = TRect{FPoints[0].X, FPoints[0].Y, FPoints[0].X, FPoints[0].Y};
  for (const TPoint& p : FPoints) {
    R.Left = std::min(R.Left, p.X);
    R.Top = std::min(R.Top, p.Y);
    R.Right = std::max(R.Right, p.X);
    R.Bottom = std::max(R.Bottom, p.Y);
  }
}

bool TPolyPolygonData::NearOutline(int X, int Y, int Tolerance) const
{
  const TPoint p(X, Y);
  size_t first = 0;
  for (int n : FCounts) {
    for (size_t i = first; i + 1 < first + static_cast<size_t>(n); ++i)
      if (PointNearEdge(p, FPoints[i], FPoints[i + 1], Tolerance))
        return true;
    first += static_cast<size_t>(n);
  }
  return false;
}

bool TPolyPolygonData::HitTest(int X, int Y, bool OutlineOnly, int Tolerance) const
{
  if (FCounts.empty())
    return false;
  if (OutlineOnly)
    return NearOutline(X, Y, Tolerance);
  const std::span<const TPoint> closed = ClosedPoints();
  if (platform::Region::PolygonContains(closed, FCounts, platform::ALTERNATE, X, Y))
    return true;
  // The region's box, taken from the polygons' points (the same box for any
  // polygon with an area), grown by the tolerance.
  if (closed.empty())
    return false;
  int l = closed[0].X, t = closed[0].Y, r = l, b = t;
  for (const TPoint& q : closed) {
    l = std::min(l, q.X);
    t = std::min(t, q.Y);
    r = std::max(r, q.X);
    b = std::max(b, q.Y);
  }
  const int64_t tol = Tolerance;
  if (X < l - tol || X >= r + tol || Y < t - tol || Y >= b + tol)
    return false;
  return NearOutline(X, Y, Tolerance);
}

bool PointNearEdge(const TPoint& P, const TPoint& A, const TPoint& B, int Tolerance)
{
  const int64_t tol = Tolerance;
  const int64_t l = std::min(A.X, B.X) - tol, r = std::max(A.X, B.X) + tol;
  const int64_t t = std::min(A.Y, B.Y) - tol, b = std::max(A.Y, B.Y) + tol;
  if (P.X < l || P.X >= r || P.Y < t || P.Y >= b)
    return false;
  if (A == B)
    return P.X - int64_t(A.X) < tol && P.Y - int64_t(A.Y) < tol;
  const int64_t dx = int64_t(B.X) - A.X, dy = int64_t(B.Y) - A.Y;
  const int64_t qx = int64_t(P.X) - A.X, qy = int64_t(P.Y) - A.Y;
  // Long double products: coordinates may use the whole integer range.
  const long double ldx = dx, ldy = dy;
  const float u = static_cast<float>((qx * ldx + qy * ldy) / (ldx * ldx + ldy * ldy));
  const float hx = static_cast<float>(qx - ldx * u);
  const float hy = static_cast<float>(qy - ldy * u);
  return static_cast<long double>(tol) * tol >
         static_cast<long double>(hx) * hx + static_cast<long double>(hy) * hy;
}
