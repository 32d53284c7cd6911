#pragma once

#include "core/FloatMatrix.h"

#include <array>

// The rotation of a figure's points about its centre, in Doubles. It only
// ever holds rotations; positive angles turn clockwise on the page.
class TTransform
{
public:
  TTransform();
  std::array<double, 9> Matrix;
  std::array<double, 9> Inverse;
  double OriginX = 0;
  double OriginY = 0;

  void Reset();
  void Rotate(double Angle);
  TTransform& SetOrigin(double X, double Y);
  TDoublePoint TransformPoint(double X, double Y) const;
  void InverseTransformPoint(TPoint P, TPoint& Q);
};

// A Single matrix for mapping picture pixels, with its inverse and 12-bit
// fixed-point copies. It multiplies row vectors (x' = x*m0 + y*m3 + m6,
// y' = x*m1 + y*m4 + m7), so a positive angle turns counter-clockwise on
// the page, the other way from the rest of the drawing code.
class TTransformation
{
public:
  TTransformation();
  bool Prepared = false;
  std::array<float, 9> Matrix;
  std::array<float, 9> Inverse;
  // round(entry * 4096) of entries 0, 1, 3, 4, 6, 7; the others stay 0.
  std::array<int, 9> FixedMatrix{};
  std::array<int, 9> FixedInverse{};

  void Reset();
  void Translate(float DX, float DY);
  void Scale(float SX, float SY);
  void Rotate(float CX, float CY, float Angle);
  void Prepare();
  void TransformFixed(int X, int Y, int& XOut, int& YOut);

private:
  void MultiplyBy(const std::array<float, 9>& B);
};

// A figure's device placement with a change flag: each setter marks a
// change only when the value differs.
class TPixPos
{
public:
  virtual ~TPixPos() = default;
  int Y = 0;
  int X = 0;
  int Width = 0;
  int Height = 0;
  float Angle = 0;
  bool Changed = false;

  virtual void SetX(int Px);
  virtual void SetY(int Px);
  virtual void SetHeight(int Px);
  virtual void SetWidth(int Px);
  void SetAngle(float Value);
};
