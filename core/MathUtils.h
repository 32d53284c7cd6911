#pragma once

#include "platform/CanvasTypes.h"

// Sizes fitted into boxes, clamping, angles, and the rectangle and point
// tests that windows and figures share.

// Scales W x H to the largest size with the same aspect that fits
// MaxW x MaxH, enlarging as well as shrinking; sizes are rounded. A zero
// size is left alone.
void FitSizeIntoBox(int& W, int& H, int MaxW, int MaxH);
void FitFloatSizeIntoBox(double& W, double& H, double MaxW, double MaxH);

// min(max(Lo, Value), Hi).
double ClampFloat(double Lo, double Value, double Hi);
// -1, 0 or 1.
int FloatSign(float X);
// A moved into [0, 360).
float NormalizeAngle(float A);

// Left <= Right and Top <= Bottom.
TRect NormalizeRect(const TRect& R);
// Inner lies inside Outer, edges included.
bool RectInRect(const TRect& Outer, const TRect& Inner);
double PointDistance(const TPoint& P1, const TPoint& P2);
// The hit test of a line: P lies closer than Tolerance to the segment AB.
bool PointNearSegment(const TPoint& P, const TPoint& A, const TPoint& B, int Tolerance);

void SwapInt(int& A, int& B);
void SwapDouble(double& A, double& B);
