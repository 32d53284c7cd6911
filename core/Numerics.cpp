#include "core/Numerics.h"

#include <cstdlib>

int MulDiv(int A, int B, int C)
{
  if (C == 0)
    return -1;
  const int64_t p = static_cast<int64_t>(A) * B;
  int64_t q = p / C;
  const int64_t r = p % C;
  // Halves and more go away from zero.
  if (2 * std::llabs(r) >= std::llabs(static_cast<int64_t>(C)))
    q += ((p < 0) != (C < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

double RoundDecimals(double X, int Digits)
{
  const long double f = std::pow(10.0L, Digits);
  return static_cast<double>(std::roundl(X * f) / f);
}
