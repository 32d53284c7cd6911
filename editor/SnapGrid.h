#pragma once

#include "platform/CanvasTypes.h"

class TCustomScaler;

// The snap grid of the whole process: one grid step (mm) for both axes and
// the rotation step (degrees) of keyboard turns.

double GetGridStep();
// 0 is stored as 0.1.
void SetGridStep(double Value);
double GetAngleStep();
// 0 is stored as 0.2.
void SetAngleStep(double Value);

// Round(X / step) * step, halves to even; a value that cannot be snapped
// (not finite) comes back unchanged.
double SnapToGridX(double X);
double SnapToGridY(double Y);

// A device coordinate moved to the nearest grid line through Scaler; the
// input unchanged when the conversion fails or leaves the integer range.
int SnapDeviceX(int X, const TCustomScaler& Scaler);
int SnapDeviceY(int Y, const TCustomScaler& Scaler);
TPoint SnapDevicePoint(TPoint P, const TCustomScaler& Scaler);
