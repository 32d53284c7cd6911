/*
 * Builds and applies row-major 3 x 3 affine matrices. Each builder forms a step matrix and
 * multiplies it on the left of M, so the step acts after what M already does. MatrixRotateAt
 * chains three such steps. The transform functions use only the first two rows.
 */
#include "core/FloatMatrix.h"

#include "core/Numerics.h"

#include <cmath>
#include <numbers>

void MatrixIdentity(TFloatMatrix& M) { M = {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

void MatrixMultiply(TFloatMatrix& R, const TFloatMatrix& A, const TFloatMatrix& B)
{
  TFloatMatrix T;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float Sum = 0;
      for (int k = 0; k < 3; ++k)
        Sum = float(Sum + (long double)A[i * 3 + k] * B[k * 3 + j]);
      T[i * 3 + j] = Sum;
    }
  R = T; // R may be A or B
}

void MatrixScale(TFloatMatrix& M, float SX, float SY)
{
  const TFloatMatrix S = {SX, 0, 0, 0, SY, 0, 0, 0, 1};
  MatrixMultiply(M, S, M);
}

void MatrixTranslate(TFloatMatrix& M, float DX, float DY)
{
  const TFloatMatrix T = {1, 0, DX, 0, 1, DY, 0, 0, 1};
  MatrixMultiply(M, T, M);
}

void MatrixRotate(TFloatMatrix& M, float Angle)
{
  const long double R = Angle * std::numbers::pi_v<long double> / 180;
  const float C = float(std::cos(R));
  const float S = float(std::sin(R));
  // At 90 degrees C is about 0 and S is 1, so the point (1,0) maps to (0,1).
  const TFloatMatrix Rot = {C, -S, 0, S, C, 0, 0, 0, 1};
  MatrixMultiply(M, Rot, M);
}

void MatrixRotateAt(TFloatMatrix& M, float Angle, float CX, float CY)
{
  // The centre is moved to the origin, turned and moved back: at 90 degrees about (5,5), the point
  // (6,5) becomes (1,0), then (0,1), then (5,6).
  MatrixTranslate(M, -CX, -CY);
  MatrixRotate(M, Angle);
  MatrixTranslate(M, CX, CY);
}

void MatrixTransformPoint(const TFloatMatrix& M, float X0, float Y0, float& X, float& Y)
{
  X = float((long double)M[0] * X0 + (long double)M[1] * Y0 + M[2]);
  Y = float((long double)M[3] * X0 + (long double)M[4] * Y0 + M[5]);
}

void MatrixTransformPointRound(const TFloatMatrix& M, float X0, float Y0, TPoint& P)
{
  P.X = Round((long double)M[0] * X0 + (long double)M[1] * Y0 + M[2]);
  P.Y = Round((long double)M[3] * X0 + (long double)M[4] * Y0 + M[5]);
}
