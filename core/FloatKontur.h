#pragma once

#include "core/FloatTypes.h"
#include "platform/CanvasTypes.h"

#include <functional>
#include <span>
#include <vector>

// A growable list of Single points that builds outlines from lines, cubic
// Beziers, quarter-ellipse corners and elliptic arcs by adaptive
// flattening (midpoints within 0.7 units of their chord, at most 16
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

  int Count = 0;
  float CX, CY;
  float RX, RY;
  std::vector<TFloatPoint> Points;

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
  // Every point turned by Angle about (CX, CY) and rounded; Points must
  // hold exactly Count entries.
  void GetRotatedPoints(std::span<TPoint> Out, float Angle);
  // Flattens the Bezier of up to 13 control points from Control[0].
  void FlattenBezier(std::span<const TFloatPoint> Control);

private:
  void Append(TFloatPoint P);
  TFloatPoint BezierPoint(float T) const;
  void Subdivide(TFloatPoint A, float TA, TFloatPoint B, float TB);
  void SubdivideCurve(const TCurveFunc& Func, TFloatPoint A, float TA, TFloatPoint B, float TB);
  static bool Flat(TFloatPoint M, TFloatPoint A, TFloatPoint B);

  int depth = 0;
  float ArcCX = 0, ArcCY = 0, ArcRX = 0, ArcRY = 0;
  // control points already multiplied by their binomial coefficients
  TFloatPoint FCoef[13];
  int FCoefCount = 0;
};
