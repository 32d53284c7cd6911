#pragma once

#include "core/GradientPalette.h"
#include "platform/CanvasTypes.h"

#include <QImage>

#include <array>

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
// The bands PaintLinearGradient draws into Rect, as one row of pixels
// along the run (one pixel per pixel of its length; null when it draws
// nothing) and the corners of the turned box the painter fills: drawn into
// the parallelogram P[0] (start of the row), P[1] (its end), P[3] (its
// lower edge) the row covers Rect as the bands do, for the cost of one
// picture.
struct TLinearRun
{
  QImage Row;
  std::array<TPoint, 4> P;
};
TLinearRun LinearGradientRun(const TRect& Rect, TGradientpalette& Palette, int Step, double Margin,
                             double Angle);
// The corners P of LinearGradientRun alone.
std::array<TPoint, 4> LinearGradientCorners(const TRect& Rect, double Angle);
// Tolerance (radial, conical, square): from 0 on, neighbouring bands whose
// colours all lie within Tolerance of one colour in red, green and blue are
// drawn as one shape in that colour (0: bands of the same colour); below 0
// every band is drawn alone.
// Colour 0 outside, the last colour at the centre.
void PaintRadialGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette, int Step,
                         double Margin, double OffsetX, double OffsetY, int Tolerance = -1);
// Colour 0 in the direction StartAngle, the last colour opposite, reached on
// both sides.
void PaintConeGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette,
                       double StartAngle, double OffsetX, double OffsetY, int Tolerance = -1);
// Colour 0 outside, the last colour at the centre; squares turned by Angle.
void PaintSquareGradient(platform::Canvas& Canvas, const TRect& Rect, TGradientpalette& Palette, int Step,
                         double Margin, double Angle, double OffsetX, double OffsetY, int Tolerance = -1);
