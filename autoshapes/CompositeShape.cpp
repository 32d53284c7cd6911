/*
 * Implements shapes drawn from several point arrays, called parts, which a derived Recalc fills.
 * The layout the shape was built with decides how those parts are painted, outlined, bounded and
 * hit-tested. Each public entry calls Update before reading the parts, and Rebuild clears the
 * polygon set and then runs Recalc. A layout with a PolyFill gives the shape a polygon set, which
 * Recalc fills through AddPolygon. Painting, outlining and hit tests then use that set instead of
 * the parts.
 */
#include "autoshapes/CompositeShape.h"

#include "core/FillData.h"
#include "core/PolyPolygonData.h"
#include "platform/Canvas.h"

#include <algorithm>

// FParts holds Layout.Parts empty arrays from the start, so Recalc can write any slot by index.
TCompositeShape::TCompositeShape(const TCompositeLayout& Layout)
  : FParts(static_cast<size_t>(Layout.Parts)), FLayout(Layout)
{
  if (Layout.PolyFill != TCompositeLayout::NoPolygons)
    FPolygons = std::make_unique<TPolyPolygonData>();
}

TCompositeShape::~TCompositeShape() = default;

bool TCompositeShape::IsNothing() const { return FLayout.EmptyIsNothing && Part(FLayout.GuardPart).empty(); }

// FPolygons exists only for layouts with a PolyFill, so this is for such shapes alone.
void TCompositeShape::AddPolygon(int Index)
{
  for (const TPoint& p : Part(Index))
    FPolygons->AddPoint(p.X, p.Y);
  FPolygons->ClosePolygon();
}

void TCompositeShape::Rebuild()
{
  FDirty = false;
  // Clearing first keeps Recalc's AddPolygon calls from piling onto the previous build's polygons.
  if (FPolygons)
    FPolygons->Clear();
  Recalc();
}

qint64 TCompositeShape::OutlineBytes() const
{
  qint64 B = TDrawingCache::HeapBytes(FParts);
  for (const TPointArray& P : FParts)
    B += TDrawingCache::HeapBytes(P);
  if (FPolygons)
    B += FPolygons->HeapBytes();
  return B;
}

void TCompositeShape::ReleaseOutline()
{
  // Swapping with an empty array frees the capacity, which clear() would keep.
  for (TPointArray& P : FParts)
    TPointArray().swap(P);
  if (FPolygons)
    FPolygons->Release();
}

void TCompositeShape::GetBounds(TRect& R)
{
  Update();
  bool any = false;
  if (!IsNothing()) {
    for (int i : FLayout.BoundsParts)
      if (!Part(i).empty()) {
        TRect b;
        GetPointsBounds(Part(i), b);
        // The first non-empty part sets R and later ones widen it, so R's incoming value is never
        // read.
        R = any ? UnionRect(R, b) : b;
        any = true;
      }
    // Handle values far outside their limits (a damaged document) can put
    // other parts beyond those bounds; they still bound what is drawn.
    if (any)
      for (const TPointArray& part : FParts)
        for (const TPoint& p : part) {
          R.Left = std::min(R.Left, p.X);
          R.Top = std::min(R.Top, p.Y);
          R.Right = std::max(R.Right, p.X + 1);
          R.Bottom = std::max(R.Bottom, p.Y + 1);
        }
  }
  // Nothing built: the empty box at the centre.
  if (!any)
    TAbstractAutoShape::GetBounds(R);
}

void TCompositeShape::EnumOutline(const TOutlineSink& Sink)
{
  Update();
  if (IsNothing())
    return;
  if (FPolygons) {
    const std::span<const TPoint> points = FPolygons->GetPoints();
    size_t first = 0;
    // The counts split the flat point list: counts {4, 3} give points 0 to 3, then 4 to 6.
    for (int n : FPolygons->GetCounts()) {
      Sink(points.subspan(first, static_cast<size_t>(n)));
      first += static_cast<size_t>(n);
    }
    return;
  }
  for (int i : FLayout.OutlineParts)
    Sink(Part(i));
}

void TCompositeShape::Paint(platform::Canvas& Canvas, TFillData& Fill)
{
  Update();
  if (FPolygons) {
    if (FLayout.PolyFill == TCompositeLayout::UnionRegionFill) {
      Fill.FillRegion(Canvas, FPolygons->CreateUnionRegion());
    } else {
      TRect bounds;
      GetBounds(bounds);
      Fill.FillPolyPolygon(Canvas, FPolygons->ClosedPoints(), FPolygons->GetCounts(), FPolygons->Count(),
                           bounds);
    }
    DrawOutline(Canvas);
    return;
  }
  // GuardMin 0 never stops painting, while GuardMin 1 stops it whenever the guard part is empty.
  if (Part(FLayout.GuardPart).size() < static_cast<size_t>(FLayout.GuardMin))
    return;
  for (const TCompositeLayout::TStep& s : FLayout.Paint) {
    switch (s.Op) {
    case TCompositeLayout::Fill: Fill.FillPolygon(Canvas, Part(s.Part)); break;
    case TCompositeLayout::Dark: FillDarkShade(Fill, Canvas, Part(s.Part)); break;
    case TCompositeLayout::Light: FillLightShade(Fill, Canvas, Part(s.Part)); break;
    case TCompositeLayout::Line: Canvas.Polyline(Part(s.Part)); break;
    case TCompositeLayout::Outline: DrawOutline(Canvas); break;
    }
  }
}

bool TCompositeShape::HitTest(int X, int Y, bool OutlineOnly, int Tolerance)
{
  Update();
  if (IsNothing())
    return false;
  if (FPolygons)
    return FPolygons->HitTest(X, Y, OutlineOnly, Tolerance);
  // A line test uses the layout's own tolerance unless that is negative, in which case it uses the
  // caller's. A full test skips the line tests and checks only AreaRegions.
  if (OutlineOnly)
    for (const TCompositeLayout::TLineTest& t : FLayout.OutlineLines)
      if (HitTestPolyline(Part(t.Part), X, Y, t.Tolerance < 0 ? Tolerance : t.Tolerance))
        return true;
  for (int i : OutlineOnly ? FLayout.OutlineRegions : FLayout.AreaRegions)
    if (PolygonRegionContains(Part(i), X, Y, FLayout.Winding))
      return true;
  return false;
}
