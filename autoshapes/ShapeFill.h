#pragma once

#include "autoshapes/AbstractAutoShape.h"

// Filling of shape outlines through the figure's fill: the polygon itself,
// and the darker shade of folds, curls and backs.
void FillShapePolygon(TFillData& Fill, platform::Canvas& Canvas, const TPointArray& Points);
void FillShapeDarkShade(TFillData& Fill, platform::Canvas& Canvas, const TPointArray& Points);
