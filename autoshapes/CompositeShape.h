#pragma once

#include "autoshapes/AbstractAutoShape.h"

#include <cstdint>
#include <memory>
#include <vector>

class TPolyPolygonData;

// How a shape of several point arrays ("parts") paints, outlines, bounds
// and hit-tests them. Every composite shape differs only in this table and
// in how it builds its parts.
struct TCompositeLayout
{
  enum TOp : uint8_t {
    Fill,    // the shape's fill
    Dark,    // the dark shade of the fill
    Light,   // the light shade
    Line,    // a polyline with the canvas pen
    Outline, // DrawOutline through the virtual slot
  };
  struct TStep
  {
    TOp Op;
    int8_t Part = 0;
  };
  struct TLineTest
  {
    int8_t Part;
    // A fixed tolerance in pixels; -1 takes the caller's.
    int8_t Tolerance = -1;
  };
  // How the shape paints when it keeps its outline in a poly-polygon.
  enum TPolyFill : uint8_t {
    NoPolygons,
    PolyPolygonFill, // all polygons under the alternate rule over the bounds
    UnionRegionFill, // the union of the polygons' regions
  };

  int Parts = 0;
  // Paint draws nothing while this part holds fewer than GuardMin points.
  int8_t GuardPart = 0;
  int8_t GuardMin = 2;
  // With an empty guard part the shape has no outline either, its bounds
  // are the empty box at the centre and nothing hits.
  bool EmptyIsNothing = false;
  std::vector<TStep> Paint = {};
  std::vector<int8_t> OutlineParts = {};
  // The union of these parts' bounds.
  std::vector<int8_t> BoundsParts = {};
  // OutlineOnly: the polyline tests, then the region tests.
  std::vector<TLineTest> OutlineLines = {};
  std::vector<int8_t> OutlineRegions = {};
  // Otherwise the region tests.
  std::vector<int8_t> AreaRegions = {};
  bool Winding = false;
  // Shapes with a poly-polygon fill, outline and hit-test through it.
  TPolyFill PolyFill = NoPolygons;
};

// A shape made of several point arrays, rebuilt together in Recalc when the
// shape is dirty, and drawn and tested as its layout says.
class TCompositeShape : public TAbstractAutoShape
{
public:
  explicit TCompositeShape(const TCompositeLayout& Layout);
  ~TCompositeShape() override;

  void GetBounds(TRect& R) override;
  void EnumOutline(const TOutlineSink& Sink) override;
  void Paint(platform::Canvas& Canvas, TFillData& Fill) override;
  bool HitTest(int X, int Y, bool OutlineOnly, int Tolerance) override;

  const TPointArray& Part(int Index) const { return FParts[static_cast<size_t>(Index)]; }
  int PartCount() const { return static_cast<int>(FParts.size()); }
  const TCompositeLayout& Layout() const { return FLayout; }
  // Null unless the layout keeps a poly-polygon.
  const TPolyPolygonData* Polygons() const { return FPolygons.get(); }

protected:
  // Builds every part from the geometry and the handles (the poly-polygon
  // starts empty).
  virtual void Recalc() = 0;
  // The rebuild: clears Dirty, then Recalc.
  void Rebuild();
  void Update()
  {
    if (FDirty) {
      Rebuild();
      HoldOutline();
    } else
      Touch();
  }
  qint64 OutlineBytes() const override;
  void ReleaseOutline() override;
  // The shape draws nothing at all (an empty guard part, where the layout
  // says so).
  bool IsNothing() const;
  // Appends a part's points to the poly-polygon as one closed polygon.
  void AddPolygon(int Part);

  std::vector<TPointArray> FParts;

private:
  const TCompositeLayout& FLayout;
  std::unique_ptr<TPolyPolygonData> FPolygons;
};
