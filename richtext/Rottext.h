#pragma once

#include "platform/CanvasTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace platform {
class Canvas;
class Font;
} // namespace platform

// Plain one-font text set character by character along a circle, with
// turned fonts or, for printers that cannot turn fonts, as filled glyph
// outlines.

// Where the text went: radii in device units, angles in radians.
struct TArcTextPlacement
{
  int TextRadius = 0;
  int Radius = 0;
  double StartAngle = 0;
  double EndAngle = 0;
  double Span = 0;
  friend bool operator==(const TArcTextPlacement&, const TArcTextPlacement&) = default;
};

// The placement of every character relies on this pi and quarter turn.
inline constexpr double ArcPi = 3.1415;
inline constexpr double ArcQuarterTurn = 1.57075;
inline double DegreesToRadians(double X) { return X * ArcPi / 180; }
inline double RadiansToDegrees(double X) { return X * 180 / ArcPi; }

// Style 0: over the top, letters outward; 1: along the bottom, upright.
// Angle (degrees) turns the text's middle clockwise; Kerning multiplies the
// advance between character starts. An empty text or a rectangle without
// width draws nothing and leaves Placement as it was.
void DrawTextOnCircle(platform::Canvas& Canvas, const TRect& Rect, uint8_t Style, double Angle,
                      const QString& Text, double Kerning, TArcTextPlacement& Placement);
// False only on a printer whose settings say it cannot turn fonts.
bool CanRotateFonts(platform::Canvas& Canvas);
// Escapement := Round(Angle * 10) (0 for exactly 0); orientation kept.
void SetFontAngle(platform::Font& Font, double Angle);
// Fills character Ch's outline turned by Angle (radians, counter-clockwise)
// with its baseline origin at device point (X, Y), with the canvas's brush
// and pen.
void DrawRotatedGlyph(platform::Canvas& Canvas, char16_t Ch, int X, int Y, double Angle);
// Fills the polygons of a native glyph outline buffer (polygon headers and
// line / quadratic records in 16.16 fixed point, y up) with its origin at
// Origin.
void DrawGlyphOutline(platform::Canvas& Canvas, const QByteArray& Buffer, TPoint Origin = TPoint(0, 0));

// The outline of Ch in the canvas's font through the 2 x 2 fixed-point
// matrix (M11, M12, M21, M22), in that buffer layout; empty without one.
QByteArray GetGlyphOutlineNative(platform::Canvas& Canvas, char16_t Ch, const int32_t Matrix[4]);

using TFixed = int32_t;
struct TFixedPoint
{
  TFixed X = 0;
  TFixed Y = 0;
};
TFixed FloatToFixed(double X);
TFixed FixedMidpoint(TFixed A, TFixed B);
// The six rounded points of the quadratic Bezier at t = 1/6 ... 1.
int QSplineToPoints(TPoint Points[6], const TFixedPoint Ctrl[3]);
void QuadBezierPoints(const TPoint Points[3], TPoint* Out, int Segments);
void BezierCurveInt(int Degree, int Segments, const TPoint* Points, TPoint* Out);
void BezierPointInt(int Degree, const TPoint* Points, TPoint& P, double T);
