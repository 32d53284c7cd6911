#pragma once

#include "autoshapes/AbstractAutoShape.h"

#include <span>

// Box fractions from the centre.
using TFraction = TAbstractPolygonShape::TRelPoint;

// The edge a bubble's tail leaves through (0 top, 1 right, 2 bottom, 3
// left, in the clockwise order the outline follows) and the two points
// where it meets that edge, the first one met going clockwise round the
// tail's base.
struct TTailSide
{
  int Edge;
  TFraction First, Second;
};

// By the tip's quadrant (above right, below right, below left, above left
// of the centre), then by which of |x| and |y| is larger.
extern const TTailSide TailSides[8];

// The corners clockwise from the top right one: corner i follows edge i.
extern const TFraction BoxCorners[4];

// One cubic segment of the cloud's outline.
struct TCloudSegment
{
  TFraction C1, C2, End;
};
extern const TFraction CloudStart;
std::span<const TCloudSegment> CloudSegments();
