#pragma once

#include "platform/CanvasTypes.h"

#include <QRegion>

#include <span>

// Clip and hit-test regions in device pixels, made like a device context's
// regions (right and bottom edges excluded).
namespace platform {

enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };
enum RegionCombine : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
// Region complexity as the clip and combine operations report it.
enum RegionKind : int { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

class Region
{
public:
  Region() = default;
  explicit Region(const QRegion& R) : R(R) {}

  static Region CreateRectRgn(int Left, int Top, int Right, int Bottom);
  static Region CreateEllipticRgn(int Left, int Top, int Right, int Bottom);
  static Region CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int W, int H);
  static Region CreatePolygonRgn(std::span<const TPoint> Points, int FillMode);
  static Region CreatePolyPolygonRgn(std::span<const TPoint> Points, std::span<const int> Counts,
                                     int FillMode);

  // Whether a region made of the polygons (as CreatePolyPolygonRgn makes it)
  // would hold the pixel (X, Y), answered without building the region:
  // quick for polygons of any size.
  static bool PolygonContains(std::span<const TPoint> Points, std::span<const int> Counts, int FillMode,
                              int X, int Y);
  static bool PolygonContains(std::span<const TPoint> Points, int FillMode, int X, int Y)
  {
    const int count[] = {static_cast<int>(Points.size())};
    return PolygonContains(Points, count, FillMode, X, Y);
  }

  // this := A op B (RGN_COPY: A). Returns the RegionKind of the result.
  int Combine(const Region& A, const Region& B, int Mode);
  bool PtInRegion(int X, int Y) const { return R.contains(QPoint(X, Y)); }
  bool RectInRegion(const TRect& Rc) const { return R.intersects(Rc.ToQRect()); }
  TRect Box() const { return TRect::FromQRect(R.boundingRect()); }
  int Kind() const;
  bool IsEmpty() const { return R.isEmpty(); }
  void Offset(int DX, int DY) { R.translate(DX, DY); }

  const QRegion& ToQRegion() const { return R; }
  friend bool operator==(const Region& A, const Region& B) { return A.R == B.R; }

private:
  QRegion R;
};

} // namespace platform
