#pragma once

#include "core/FloatTypes.h"
#include "platform/CanvasTypes.h"

#include <functional>
#include <span>
#include <vector>

// A growable list of Single points that builds outlines from lines, cubic
// Beziers, quarter-ellipse corners and elliptic arcs by adaptive
// flattening (midpoints within Flatness units of their chord, at most 16
// halvings), and hands them out turned and rounded. Callers read Count and
// Points directly; Points.size() is the capacity, always above Count.

struct TCurvePoint
{
  float X = 0;
  float Y = 0;
  float T = 0;
};

// Fills X and Y for the parameter T.
using TCurveFunc = std::function<void(TCurvePoint&)>;

class TFloatKontur
{
public:
  TFloatKontur(float CX, float CY, float RX, float RY);

  // How far (device pixels) a midpoint may lie off its chord. On paper 0.7
  // of a printer's pixel is not seen. On a screen every pixel is: an
  // outline whose points are that far apart shows as a polygon, so there
  // they follow the curve to a fiftieth of a pixel.
  static constexpr float PrintFlatness = 0.7f;
  static constexpr float ScreenFlatness = 0.02f;

  int Count = 0;
  float CX, CY;
  float RX, RY;
  std::vector<TFloatPoint> Points;
  float Flatness = PrintFlatness;

  void MoveTo(float X, float Y);
  void LineTo(float X, float Y);
  void Clear() { Count = 0; }
  TFloatPoint PolarPoint(float Factor, float Angle) const;
  void AddPolarPoint(TFloatPoint& P, float Factor, float Angle);
  TFloatPoint MirrorX(TFloatPoint P) const { return {2 * CX - P.X, P.Y}; }
  TFloatPoint MirrorXY(TFloatPoint P) const { return {2 * CX - P.X, 2 * CY - P.Y}; }
  void BezierTo(float X1, float Y1, float X2, float Y2, float X3, float Y3);
  void ArcTo(float CornerX, float CornerY, float X, float Y);
  // Appends the points of the curve after T0, up to and including T1.
  void AddCurve(const TCurveFunc& Func, float T0, float T1);
  void AddArc(float X1, float Y1, float X2, float Y2, float StartAngle, float EndAngle);
  void AddEllipseArc(float X1, float Y1, float X2, float Y2, float StartAngle, float EndAngle);
  // Every point turned by Angle about (CX, CY) and rounded, halves toward
  // the centre: the two ends of a symmetric outline that lie on pixel
  // boundaries both round inward, as the points beside them do (halves to
  // even put one of them a pixel out, a spike on the screen). Points must
  // hold exactly Count entries.
  void GetRotatedPoints(std::span<TPoint> Out, float Angle);
  // Flattens the Bezier of up to 13 control points from Control[0].
  void FlattenBezier(std::span<const TFloatPoint> Control);

private:
  void Append(TFloatPoint P);
  TFloatPoint BezierPoint(float T) const;
  void Subdivide(TFloatPoint A, float TA, TFloatPoint B, float TB);
  void SubdivideCurve(const TCurveFunc& Func, TFloatPoint A, float TA, TFloatPoint B, float TB);
  bool Flat(TFloatPoint M, TFloatPoint A, TFloatPoint B) const;

  int depth = 0;
  float ArcCX = 0, ArcCY = 0, ArcRX = 0, ArcRY = 0;
  // control points already multiplied by their binomial coefficients
  TFloatPoint FCoef[13];
  int FCoefCount = 0;
};
