#pragma once

#include "platform/CanvasRegion.h"
#include "platform/CanvasTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class Canvas;
}

// Closed polygons in device pixels, all points in one array and the point
// count of each polygon in another, laid out as the polygon calls of the
// canvas and the region functions take them. Vector renderers (WordArt,
// composite auto shapes, symbols) build their outlines in it; points added
// after the last ClosePolygon belong to no polygon yet and only count for
// GetBounds.
class TPolyPolygonData
{
public:
  TPolyPolygonData() = default;

  void Clear();
  // Clear, and the memory given back.
  void Release();
  // The heap the points and counts take.
  qint64 HeapBytes() const;
  void AddPoint(int X, int Y);
  // Each coordinate rounded to the nearest integer, halves to even.
  void AddPointF(float X, float Y);
  // The same, but a point on the open polygon's last one is left out: an
  // outline holds no more points than the pixels it passes (one that
  // shrinks to a single pixel keeps it twice, to show as a dot).
  void AddDistinctPointF(float X, float Y);
  // Ends the open polygon (also an empty one) and starts the next.
  void ClosePolygon();

  // Valid until the next point is added or the data is cleared. GetPoints
  // includes the open polygon's points; the closed ones are the first
  // sum(GetCounts()) of them.
  std::span<const TPoint> GetPoints() const { return FPoints; }
  std::span<const int> GetCounts() const { return FCounts; }
  std::span<const TPoint> ClosedPoints() const;
  int Count() const { return static_cast<int>(FCounts.size()); }
  int OpenPointCount() const { return FOpenPointCount; }

  // With the canvas's pen and brush: one Polygon, or a PolyPolygon of all.
  void Fill(platform::Canvas& Canvas) const;
  // With the canvas's pen; each polygon as an open line (the closing edge
  // is not drawn).
  void DrawOutline(platform::Canvas& Canvas) const;
  // The polygons under the alternate rule, so overlaps cancel out. Empty
  // without polygons.
  platform::Region CreateRegion() const;
  // The union of one alternate-rule region per polygon: overlaps and holes
  // stay inside.
  platform::Region CreateUnionRegion() const;
  // Smallest and largest X and Y over every stored point, open ones
  // included; Right and Bottom are the largest values themselves.
  // (0, 0, 0, 0) without points.
  void GetBounds(TRect& R) const;
  // OutlineOnly: within Tolerance of an edge (closing edges not tested).
  // Otherwise inside the region, or near an edge while inside the region's
  // box grown by Tolerance.
  bool HitTest(int X, int Y, bool OutlineOnly, int Tolerance) const;

private:
  bool NearOutline(int X, int Y, int Tolerance) const;

  std::vector<TPoint> FPoints;
  std::vector<int> FCounts;
  int FOpenPointCount = 0;
  // A point of the open polygon was left out by AddDistinctPointF.
  bool FOpenDropped = false;
};

// Whether P lies within Tolerance of the segment A-B: inside the segment's
// box grown by Tolerance (right and bottom edges outside), and nearer than
// Tolerance to the line through A and B.
bool PointNearEdge(const TPoint& P, const TPoint& A, const TPoint& B, int Tolerance);
