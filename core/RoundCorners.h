#pragma once

#include "platform/Canvas.h"

// Outlines with rounded corners, drawn as line segments in device pixels
// with the canvas's current pen.

// From -> Corner -> To with the corner replaced by an arc of Radius tangent
// to both legs; ends at To.
void DrawRoundedCorner(platform::Canvas& Canvas, TPoint From, TPoint Corner, TPoint To, int Radius);
// A closed star of N tips about (CX, CY), tips and notches rounded.
void DrawRoundedStar(platform::Canvas& Canvas, int N, int CX, int CY, int OuterRadius, int InnerRadius,
                     int CornerRadius);
