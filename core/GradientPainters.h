#pragma once

#include "core/GradientPalette.h"
#include "platform/CanvasTypes.h"

namespace platform {
class Canvas;
}

// The band painters of the gradient types. Each draws into Rect (canvas
// pixels) as at most ColorCount polygons of solid colour, one per band, with
// a clear pen; Step is the smallest band width in pixels. The palette's
// ColorCount and Margin are changed while drawing and restored afterwards.
// Offsets are fractions of the box (-0.5 ... 0.5) from its centre: the
// horizontal one of the width, the vertical one of the height.

// Colour 0 at the start side, the last colour at the end side; the run goes
// along the x axis turned by Angle degrees clockwise.
void PaintLinearGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette, int Step,
                         double Margin, double Angle);
// Colour 0 outside, the last colour at the centre.
void PaintRadialGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette, int Step,
                         double Margin, double OffsetX, double OffsetY);
// Colour 0 in the direction StartAngle, the last colour opposite, reached on
// both sides.
void PaintConeGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette,
                       double StartAngle, double OffsetX, double OffsetY);
// Colour 0 outside, the last colour at the centre; squares turned by Angle.
void PaintSquareGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette, int Step,
                         double Margin, double Angle, double OffsetX, double OffsetY);
