#include "core/Transform.h"

#include "core/Numerics.h"

#include <cmath>
#include <numbers>

// --- TTransform

TTransform::TTransform()
{
  Reset();
  Inverse = Matrix;
}

void TTransform::Reset() { Matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

void TTransform::Rotate(double Angle)
{
  const double R = Angle * std::numbers::pi / 180;
  const double C = std::cos(R), S = std::sin(R);
  const std::array<double, 9> Rot = {C, -S, 0, S, C, 0, 0, 0, 1};
  std::array<double, 9> T{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        T[i * 3 + j] += Rot[i * 3 + k] * Matrix[k * 3 + j];
  Matrix = T;
}

TTransform& TTransform::SetOrigin(double X, double Y)
{
  OriginX = X;
  OriginY = Y;
  return *this;
}

TDoublePoint TTransform::TransformPoint(double X, double Y) const
{
  const double DX = X - OriginX, DY = Y - OriginY;
  return {OriginX + DX * Matrix[0] + DY * Matrix[1] + Matrix[2],
          OriginY + DX * Matrix[3] + DY * Matrix[4] + Matrix[5]};
}

void TTransform::InverseTransformPoint(TPoint P, TPoint& Q)
{
  const std::array<double, 9>& M = Matrix;
  const double Det = M[0] * (M[4] * M[8] - M[5] * M[7]) - M[1] * (M[3] * M[8] - M[5] * M[6]) +
                     M[2] * (M[3] * M[7] - M[4] * M[6]);
  if (Det != 0) {
    const double F = 1 / Det;
    Inverse = {
      (M[4] * M[8] - M[5] * M[7]) * F, (M[2] * M[7] - M[1] * M[8]) * F, (M[1] * M[5] - M[2] * M[4]) * F,
      (M[5] * M[6] - M[3] * M[8]) * F, (M[0] * M[8] - M[2] * M[6]) * F, (M[2] * M[3] - M[0] * M[5]) * F,
      (M[3] * M[7] - M[4] * M[6]) * F, (M[1] * M[6] - M[0] * M[7]) * F, (M[0] * M[4] - M[1] * M[3]) * F};
  }
  const long double DX = (long double)P.X - OriginX, DY = (long double)P.Y - OriginY;
  Q.X = Round(OriginX + DX * Inverse[0] + DY * Inverse[1] + Inverse[2]);
  Q.Y = Round(OriginY + DX * Inverse[3] + DY * Inverse[4] + Inverse[5]);
}

// --- TTransformation

TTransformation::TTransformation() { Reset(); }

void TTransformation::Reset()
{
  Matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Inverse = Matrix;
  Prepared = false;
}

void TTransformation::MultiplyBy(const std::array<float, 9>& B)
{
  std::array<float, 9> T;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float Sum = 0;
      for (int k = 0; k < 3; ++k)
        Sum = float(Sum + (long double)Matrix[i * 3 + k] * B[k * 3 + j]);
      T[i * 3 + j] = Sum;
    }
  Matrix = T;
  Prepared = false;
}

void TTransformation::Translate(float DX, float DY) { MultiplyBy({1, 0, 0, 0, 1, 0, DX, DY, 1}); }

void TTransformation::Scale(float SX, float SY) { MultiplyBy({SX, 0, 0, 0, SY, 0, 0, 0, 1}); }

void TTransformation::Rotate(float CX, float CY, float Angle)
{
  const bool Pivot = CX != 0 || CY != 0;
  if (Pivot)
    Translate(-CX, -CY);
  const long double R = Angle * std::numbers::pi_v<long double> / 180;
  const float C = float(std::cos(R)), S = float(std::sin(R));
  MultiplyBy({C, -S, 0, S, C, 0, 0, 0, 1});
  if (Pivot)
    Translate(CX, CY);
}

void TTransformation::Prepare()
{
  const std::array<float, 9>& M = Matrix;
  const long double Det = (long double)M[0] * ((long double)M[4] * M[8] - (long double)M[5] * M[7]) -
                          (long double)M[1] * ((long double)M[3] * M[8] - (long double)M[5] * M[6]) +
                          (long double)M[2] * ((long double)M[3] * M[7] - (long double)M[4] * M[6]);
  if (std::fabs(Det) < 0.00001L) {
    // (near-)singular: no inverse worth dividing for
    Inverse = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  } else {
    const long double F = 1 / Det;
    auto C = [&](int A, int B, int Cc, int D) {
      return float(((long double)M[A] * M[B] - (long double)M[Cc] * M[D]) * F);
    };
    Inverse = {C(4, 8, 5, 7), C(2, 7, 1, 8), C(1, 5, 2, 4), C(5, 6, 3, 8), C(0, 8, 2, 6),
               C(2, 3, 0, 5), C(3, 7, 4, 6), C(1, 6, 0, 7), C(0, 4, 1, 3)};
  }
  FixedMatrix.fill(0);
  FixedInverse.fill(0);
  for (int i : {0, 1, 3, 4, 6, 7}) {
    FixedMatrix[size_t(i)] = Round((long double)Matrix[size_t(i)] * 4096);
    FixedInverse[size_t(i)] = Round((long double)Inverse[size_t(i)] * 4096);
  }
  Prepared = true;
}

void TTransformation::TransformFixed(int X, int Y, int& XOut, int& YOut)
{
  if (!Prepared)
    Prepare();
  const std::array<int, 9>& F = FixedMatrix;
  // 64-bit sums so that large coordinates cannot overflow.
  XOut = int((int64_t(X) * F[0] + int64_t(Y) * F[3] + F[6] + 2047) >> 12);
  YOut = int((int64_t(X) * F[1] + int64_t(Y) * F[4] + F[7] + 2047) >> 12);
}

// --- TPixPos

void TPixPos::SetX(int Px)
{
  if (X != Px) {
    X = Px;
    Changed = true;
  }
}

void TPixPos::SetY(int Px)
{
  if (Y != Px) {
    Y = Px;
    Changed = true;
  }
}

void TPixPos::SetHeight(int Px)
{
  if (Height != Px) {
    Height = Px;
    Changed = true;
  }
}

void TPixPos::SetWidth(int Px)
{
  if (Width != Px) {
    Width = Px;
    Changed = true;
  }
}

void TPixPos::SetAngle(float Value)
{
  if (Angle != Value) {
    Angle = Value;
    Changed = true;
  }
}
