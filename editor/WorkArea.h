#pragma once

// The arithmetic of the work area in millimetres (editor/ui/MMWindow.h):
// scroll ranges, page steps and zoom factors, kept apart from the widget.

// One scroll bar axis: the scrollable extent (at least the client size plus
// 100 pixels), the range 0..Range, the starting position in its middle and
// the physical offset that centres the template in the extent.
struct TScrollAxis
{
  int Extent = 0;
  int Range = 0;
  int Position = 0;
  int PhysOffset = 0;
};
TScrollAxis ComputeScrollAxis(int WorldPixels, int ClientSize, int TemplatePixels);

// The scroll distance of a page: a sixth of the range or a fifth of the
// client size, whichever is smaller, but at least 60 pixels.
int ScrollPageStep(int Minimum, int Maximum, int ClientSize);

constexpr int ScrollLineStep = 20;
constexpr double MinZoom = 0.2;
constexpr double MaxZoom = 8;
// The pixels of the client size that a fit leaves free per axis.
constexpr int FitMargin = 70;

// Zoom limited to 0.2..8 (a zoom that is no number becomes 1).
double ClampZoom(double Zoom);

// The zoom at which Length mm fill the client size less the margin, in
// Single precision.
float FitZoom(int ClientSize, float PixelsPerMM, float Length);
// The zoom that fits the rectangle (X1, Y1)-(X2, Y2) mm: the smaller of the
// two axes' fits; an axis whose two coordinates are equal counts as 5.
float FitRectZoom(int ClientWidth, int ClientHeight, float PixelsPerMMX, float PixelsPerMMY, float X1,
                  float Y1, float X2, float Y2);
