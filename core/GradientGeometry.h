#pragma once

#include "platform/CanvasTypes.h"

#include <vector>

// Integer point helpers of the gradient painters.
using TPointArray = std::vector<TPoint>;

// round((B - A) * T + A)
int InterpolateInt(int A, int B, double T);
TPoint InterpolatePoint(const TPoint& P1, const TPoint& P2, double T);
// Value clamped to the range of A and B (in either order).
int EnsureRangeInt(int Value, int A, int B);
double EnsureRangeFloat(double A, double B, double Value);
inline TPoint PointAdd(const TPoint& P, const TPoint& Q) { return {P.X + Q.X, P.Y + Q.Y}; }
inline TPoint PointSub(const TPoint& P, const TPoint& Q) { return {P.X - Q.X, P.Y - Q.Y}; }
inline int RectWidth(const TRect& R) { return R.Right - R.Left; }
inline int RectHeight(const TRect& R) { return R.Bottom - R.Top; }
// P turned by Angle degrees (clockwise on the page) about Centre. Sine and
// cosine of the last angle are cached (main thread only).
TPoint RotateIntPoint(const TPoint& P, const TPoint& Centre, double Angle);
// The corners of R clockwise from the top left; a fifth point closes the
// ring when the array has room for it. Raises with fewer than 4 points.
void RectToArray(const TRect& R, TPointArray& Points);
void OffsetPoints(TPointArray& Points, int DX, int DY);
