/*
 * Holds the process-wide grid and angle steps and snaps coordinates to the grid. World values in
 * millimetres are rounded to multiples of the grid step; a device coordinate is converted to world
 * through the scaler, snapped, and converted back, falling back to the input whenever a step
 * yields no usable number. The two steps are plain file-level values shared by every caller.
 */
#include "editor/SnapGrid.h"

#include "core/Numerics.h"
#include "core/ScaleCanvas.h"

#include <cmath>
#include <limits>

namespace {

double GridStep = 5.0;
double AngleStep = 5.0;

double Snap(double V)
{
  // nearbyintl follows the current rounding mode, which by default rounds halves to even: with
  // step 5, 12.5 gives 2.5, rounded to 2, so 10; 17.5 gives 3.5, rounded to 4, so 20.
  const long double Snapped = std::nearbyintl((long double)V / GridStep) * GridStep;
  return std::isfinite(Snapped) ? double(Snapped) : V;
}

// Scale * (World + Offset) - DevOffset rounded, as XToDevice does, or the
// fallback when it is no integer.
int ToDevice(long double World, float WorldOffset, float Scale, int DevOffset, int Fallback)
{
  const long double D = (World + WorldOffset) * Scale;
  // Half of the int maximum leaves room for the rounding and the DevOffset subtraction;
  // out-of-range or non-finite values give the caller's fallback.
  if (!std::isfinite(D) || std::fabs(D) > std::numeric_limits<int>::max() / 2)
    return Fallback;
  return Round(D) - DevOffset;
}

} // namespace

double GetGridStep() { return GridStep; }
// A zero step would divide by zero in Snap; negative values are stored as given.
void SetGridStep(double Value) { GridStep = Value == 0 ? 0.1 : Value; }
double GetAngleStep() { return AngleStep; }
void SetAngleStep(double Value) { AngleStep = Value == 0 ? 0.2 : Value; }

double SnapToGridX(double X) { return Snap(X); }
double SnapToGridY(double Y) { return Snap(Y); }

int SnapDeviceX(int X, const TCustomScaler& S)
{
  const double W = S.DeviceToX(X);
  if (!std::isfinite(W))
    return X;
  // The snapped world value is narrowed to float before it goes back through the scaler's offset
  // and scale.
  return ToDevice(float(SnapToGridX(W)), S.WorldOffsetX, S.ScaleX, S.DevOffsetX, X);
}

int SnapDeviceY(int Y, const TCustomScaler& S)
{
  const double W = S.DeviceToY(Y);
  if (!std::isfinite(W))
    return Y;
  return ToDevice(float(SnapToGridY(W)), S.WorldOffsetY, S.ScaleY, S.DevOffsetY, Y);
}

TPoint SnapDevicePoint(TPoint P, const TCustomScaler& S)
{
  return {SnapDeviceX(P.X, S), SnapDeviceY(P.Y, S)};
}
