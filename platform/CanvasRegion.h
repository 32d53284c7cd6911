#pragma once

#include "platform/CanvasTypes.h"

#include <QList>
#include <QPainterPath>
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
  // Known by its pixels alone (no outlines).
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
  void Offset(int DX, int DY);
  // The pixels within Box alone; the outlines stay as they are (a device
  // draws nothing beyond its edges).
  void CutTo(const QRect& Box);

  const QRegion& ToQRegion() const { return R; }
  friend bool operator==(const Region& A, const Region& B) { return A.R == B.R; }

  // The shapes whose common area the region is (device pixels), as a
  // vector page is given it for a clip: an ellipse's four curves instead
  // of one rectangle for each row of its pixels. Empty where the region is
  // known by its pixels alone, or its rectangles say it in fewer bytes.
  // Made by the Create functions, kept through RGN_AND, RGN_COPY and
  // Offset; any other combination keeps the pixels alone.
  const QList<QPainterPath>& Outlines() const { return FOutlines; }
  // The same pixels and the same outlines: a page given one is given the
  // other.
  bool SameShape(const Region& Other) const { return R == Other.R && FOutlines == Other.FOutlines; }
  // How many outlines To shares with From, leading both, when To has more:
  // a vector page that holds From's outlines is given only the rest of
  // To's, each narrowing its clip. 0 when To does not go on from From.
  static qsizetype SharedOutlines(const Region& From, const Region& To);
  // Outlines kept at most: a clip narrowed again and again (a metafile's
  // clip records) goes over to its rectangles.
  static constexpr int MaxOutlines = 4;

private:
  // Keeps Paths as the outlines where they are few enough and, point for
  // rectangle, no longer than the rectangles.
  void SetOutlines(QList<QPainterPath> Paths);

  QRegion R;
  QList<QPainterPath> FOutlines;
};

} // namespace platform
