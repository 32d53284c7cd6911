#pragma once

#include <QString>
#include <QVariant>

#include <cmath>
#include <cstdint>

// One place for the program's integer arithmetic on floats, so that every
// module rounds the same way.

// Nearest integer, halves to the even neighbour (the process keeps
// round-to-nearest; see FloatingPointGuard.h).
// lrint compiles to one instruction, which matters on drawing paths.
inline int Round(long double X) { return static_cast<int>(__builtin_lrintl(X)); }
inline int64_t Round64(long double X) { return static_cast<int64_t>(__builtin_llrintl(X)); }

// Device coordinates of far-off geometry (absurd sizes or handle values
// read from a damaged document) are held within +-2^30 instead of wrapping
// round, so that outlines keep their order and bounds hold their points.
// NaN gives 0.
constexpr int64_t CoordLimit = int64_t(1) << 30;
inline int ClampCoord(int64_t X)
{
  return static_cast<int>(X < -CoordLimit ? -CoordLimit : X > CoordLimit ? CoordLimit : X);
}
inline int RoundCoord(long double X)
{
  if (std::isnan(X))
    return 0;
  if (X < -1e18L || X > 1e18L)
    return X < 0 ? static_cast<int>(-CoordLimit) : static_cast<int>(CoordLimit);
  return ClampCoord(Round64(X));
}

// Toward zero.
inline int Trunc(long double X) { return static_cast<int>(X); }

// Integer division toward zero (C++ already truncates; named for readability
// where a computation relies on it).
inline int Div(int A, int B) { return A / B; }

// The kind of number a QVariant of type TypeId holds: the one list of the
// integer and float types that every module asks.
enum class TNumberType : uint8_t { None, Signed, Unsigned, Float };
TNumberType NumberTypeOf(int TypeId);

// A * B / C in 64 bits, halves rounded away from zero; -1 when C is 0.
int MulDiv(int A, int B, int C);

// X rounded to Digits decimals, halves away from zero, taken from its first
// 15 significant decimal digits (so 1.005 gives 1.01 although the double is
// a hair below 1.005).
double RoundDecimals(double X, int Digits);

// X rounded to hundredths through Round (halves to even: 0.125 gives 0.12).
inline double Round2(double X) { return static_cast<double>(std::nearbyintl(X * 100.0L) / 100.0L); }

// A number as text layouts and style files hold it, whatever the user's
// locale: the shortest form of up to 15 significant digits with a decimal
// comma and no grouping ("12,5", "-0,25", "100"), as the shipped files are
// written and read.
QString LayoutFloatToStr(double Value);

// Formats Pattern with Args; the pattern syntax is
//   "%" [index ":"] ["-"] [width] ["." precision] type
// with the types d, u, x, e, f, g, n, m, s, p; "%%" is a percent sign. An
// index picks an argument, so "%0:s" may stand several times; after it the
// following specifiers go on with the next argument. Width, index and
// precision may be "*", taken from the next (integer) argument.
//   d u x  integers (precision = least digits, zero-padded); x is upper case
//   e f g n m  floats or integers: e scientific (precision = significant
//          digits, default 15), f fixed (decimals, default 2), g shortest
//          (default 15 digits), n fixed with thousands separators, m money;
//          decimals are rounded half away from zero; the separators are the
//          default QLocale's
//   s      QString, QChar or QByteArray (document code page); precision cuts
//   p      an address as at least 8 hex digits
// Width pads with blanks on the left, or on the right after "-". Raises
// Exception on a pattern that does not match its arguments.
QString Format(const QString& Pattern, const QVariantList& Args);
