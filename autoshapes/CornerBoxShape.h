#pragma once

#include "autoshapes/AbstractAutoShape.h"

// A box whose four corners are rounded, cut in concavely or cut off
// straight, by a size handle 0 sets (its distance from its minimum, as a
// fraction of the width, at most half the height).
class TCornerBoxShape : public TAbstractPolygonShape
{
protected:
  enum TCorner { Rounded, Concave, Cut };
  explicit TCornerBoxShape(TCorner Corner) : FCorner(Corner) {}
  void RecalcPolygon() override;

private:
  TCorner FCorner;
};
