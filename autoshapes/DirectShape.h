#pragma once

#include "autoshapes/AbstractAutoShape.h"

#include <cstdint>
#include <span>
#include <vector>

// One handle limit set from another handle's value: Target's limit becomes
// Sign times Source's x or y value.
struct TLimitLink
{
  enum TLimit : uint8_t { XMin, XMax, YMin, YMax };
  int8_t Target;
  TLimit Limit;
  int8_t Source;
  bool SourceY;
  float Sign = 1;
};

// Applies the links in order to the handles of Data.
void ApplyLimitLinks(THotTrackData& Data, std::span<const TLimitLink> Links);

// A one-outline shape whose points are computed directly as fractions of its
// box. Classes whose handles limit one another rewrite those limits on every
// rebuild, before the points, and tell the owner once through OnChange (so
// its tracker clamps the next drag to them).
class TDirectShape : public TAbstractPolygonShape
{
protected:
  void RecalcPolygon() final;
  // Rewrites the coupled limits; false for classes without couplings (then
  // nothing is fired).
  virtual bool CoupleLimits() { return false; }
  // The outline without its closing point.
  virtual void DirectPoints(std::vector<TRelPoint>& P) = 0;
  // Offsets rounded before the centre is added.
  bool FRoundOffsets = false;
  qint64 OutlineBytes() const override
  {
    return TAbstractPolygonShape::OutlineBytes() + TDrawingCache::HeapBytes(FRel);
  }
  void ReleaseOutline() override
  {
    TAbstractPolygonShape::ReleaseOutline();
    std::vector<TRelPoint>().swap(FRel);
  }

private:
  std::vector<TRelPoint> FRel;
};

// A direct shape of fixed points.
class TFixedPointsShape : public TDirectShape
{
protected:
  explicit TFixedPointsShape(std::span<const TRelPoint> Table) : FTable(Table) {}
  void DirectPoints(std::vector<TRelPoint>& P) override { P.assign(FTable.begin(), FTable.end()); }

private:
  std::span<const TRelPoint> FTable;
};
