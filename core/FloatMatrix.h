#pragma once

#include "platform/CanvasTypes.h"

#include <array>

// 3 x 3 affine matrix of Singles, row by row: a point maps as
// x' = m0*x + m1*y + m2, y' = m3*x + m4*y + m5. Each operation below acts
// after what the matrix already does (M := step * M). With y growing
// downward a positive angle (degrees) turns clockwise on the page.
using TFloatMatrix = std::array<float, 9>;

struct TDoublePoint
{
  double X = 0;
  double Y = 0;
};

inline TDoublePoint DoublePoint(double X, double Y) { return {X, Y}; }

void MatrixIdentity(TFloatMatrix& M);
// R := A * B, accumulated in Singles.
void MatrixMultiply(TFloatMatrix& R, const TFloatMatrix& A, const TFloatMatrix& B);
void MatrixScale(TFloatMatrix& M, float SX, float SY);
void MatrixTranslate(TFloatMatrix& M, float DX, float DY);
void MatrixRotate(TFloatMatrix& M, float Angle);
void MatrixRotateAt(TFloatMatrix& M, float Angle, float CX, float CY);
void MatrixTransformPoint(const TFloatMatrix& M, float X0, float Y0, float& X, float& Y);
void MatrixTransformPointRound(const TFloatMatrix& M, float X0, float Y0, TPoint& P);
