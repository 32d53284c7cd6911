#pragma once

#include "autoshapes/CompositeShape.h"

// Curved arrow: a band coming from the top right, curling over the left
// edge and returning to the right in a head. Handle 0 sets the curl's
// depth, handle 1 the band's thickness, handle 2 where the head sits.
class TRechtsGekrPfeilShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TRechtsGekrPfeilShape)
  TRechtsGekrPfeilShape();

private:
  void Recalc() override;
};
