/*
 * Rewrites handle limits from other handles' values and rebuilds a direct shape's outline from
 * relative points.
 */
#include "autoshapes/DirectShape.h"

void ApplyLimitLinks(THotTrackData& Data, std::span<const TLimitLink> Links)
{
  for (const TLimitLink& l : Links) {
    const THotTrackHandle& s = Data.Handles[l.Source];
    THotTrackHandle& t = Data.Handles[l.Target];
    const float v = l.Sign * (l.SourceY ? s.YValue : s.XValue);
    switch (l.Limit) {
    case TLimitLink::XMin: t.XMin = v; break;
    case TLimitLink::XMax: t.XMax = v; break;
    case TLimitLink::YMin: t.YMin = v; break;
    case TLimitLink::YMax: t.YMax = v; break;
    }
  }
}

void TDirectShape::RecalcPolygon()
{
  TAbstractPolygonShape::RecalcPolygon();
  // The change fires only when a class couples limits; FRel is refilled from scratch on each
  // rebuild.
  if (CoupleLimits())
    DoChange();
  FRel.clear();
  DirectPoints(FRel);
  SetDirectPoints(FRel, FRoundOffsets);
}
