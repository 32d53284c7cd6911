#pragma once

#include <QString>
#include <QVariant>

#include <cmath>
#include <cstdint>

// One place for the program's integer arithmetic on floats, so that every
// module rounds the same way.

// Nearest integer, halves to the even neighbour (the process keeps
// round-to-nearest; see FloatingPointGuard.h).
inline int Round(long double X) { return static_cast<int>(std::nearbyintl(X)); }
inline int64_t Round64(long double X) { return static_cast<int64_t>(std::nearbyintl(X)); }

// Toward zero.
inline int Trunc(long double X) { return static_cast<int>(X); }

// Integer division toward zero (C++ already truncates; named for readability
// where a computation relies on it).
inline int Div(int A, int B) { return A / B; }

// A * B / C in 64 bits, halves rounded away from zero; -1 when C is 0.
int MulDiv(int A, int B, int C);

// X rounded to Digits decimals, halves away from zero.
double RoundDecimals(double X, int Digits);

// X rounded to two decimals, halves away from zero.
inline double Round2(double X) { return RoundDecimals(X, 2); }

// Formats Pattern with Args; the pattern syntax is
//   "%" [index ":"] ["-"] [width] ["." precision] type
// with the types d, u, x, e, f, g, n, m, s, p; "%%" is a percent sign. An
// index picks an argument, so "%0:s" may stand several times. Raises
// Exception on a pattern that does not match its arguments.
QString Format(const QString& Pattern, const QVariantList& Args);
