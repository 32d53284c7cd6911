#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// The desktop's colours under the names the drawing code uses, taken from
// the application palette.
namespace SysColor {
QColor BtnFace();
QColor BtnShadow();
QColor BtnHighlight();
QColor BtnText();
QColor WindowFrame();
QColor Window();
QColor WindowText();
QColor Highlight();
QColor HighlightText();
QColor GrayText();
QColor Menu();
QColor MenuText();
} // namespace SysColor

// One-pixel frame along R (right and bottom edges exclusive): Top on the
// left and top edges, Bottom on the right and bottom ones. R shrinks by one
// pixel each way.
void Frame3D(QPainter& P, QRect& R, const QColor& Top, const QColor& Bottom);
// A raised (highlight, shadow) or sunken (shadow, highlight) one-pixel edge.
void DrawRaised(QPainter& P, QRect R);
void DrawSunken(QPainter& P, QRect R);
// Outline of R in one colour, right and bottom edges exclusive.
void FrameRectIn(QPainter& P, const QRect& R, const QColor& C);
// The dotted focus rectangle along R.
void DrawFocusRectIn(QPainter& P, const QRect& R);
// Three rows of 5, 3 and 1 pixels pointing down, centred in Box; nothing
// when Box is narrower than 5 pixels.
void DrawDownArrow(QPainter& P, const QRect& Box, const QColor& C);
