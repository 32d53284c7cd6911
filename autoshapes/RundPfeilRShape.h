#pragma once

#include "autoshapes/CompositeShape.h"
#include "core/FloatKontur.h"

// Curved arrow: a band curling from the top right over the left edge and
// ending in a head pointing right. Handle 0 sets where the head begins,
// handles 1 and 2 the band's and the head's thickness; the three limit each
// other. Parts: back band, front band with the head, front outline, left
// edge.
class TRundPfeilRShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TRundPfeilRShape)
  TRundPfeilRShape();

  void SetHandle(int Index, const THotTrackHandle& Handle) override;

  // Where the band's outer edge crosses the inner one.
  TFloatPoint HeadLimit;

private:
  void Recalc() override;
};
