#pragma once

#include "platform/Canvas.h"

#include <QString>

// The 3-D frame of the program's own controls: a one-pixel frame inside
// Rect, light at the top and left when Raised > 0, dark there otherwise.
void DrawBevelFrame(platform::Canvas& Canvas, const TRect& Rect, int Raised);
// Fills Rect with the button face, then DrawBevelFrame.
void DrawBevelBox(platform::Canvas& Canvas, const TRect& Rect, int Raised);

// Height of Text in Font in millimetres, measured at 7200 pixels per inch
// so that rounding to pixels does not matter.
float FontTextHeightMM(const platform::Font& Font, const QString& Text);
