#pragma once

#include "printing/ExactNumber.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>

// The bounds on a stored value that a number comparison of the filter
// puts in SQL, so that it chooses the records by the numbers their labels
// show (ShownNumber gives those numbers for the copies of file sources).

// Numbers on the grid of the decimals the labels show, as whole counts of
// units of 10^-Scale (exact while they fit 38 digits).
using TUnits = __int128;

// N in those units; nothing where it has more decimals than Scale or
// more digits than the units hold.
std::optional<TUnits> UnitsOf(const TExactNumber& N, int Scale);

// Units back in the C form ("-12.50" of -1250 at Scale 2).
QString UnitsText(TUnits U, int Scale);

// A / B rounded toward minus infinity.
TUnits GridFloorDiv(TUnits A, TUnits B);

// "A Op X" of the compared value A of a number column and a number X, with
// X appended to the parameters.
using TNumberBound = std::function<QString(const char* Op, const TExactNumber& X)>;

// Number comparisons where the labels round to Decimals: "shown >= G" and
// "shown <= G" of a grid value G as bounds on the unrounded value A
// (halves away from zero: 2.675 shows 2.68, -2.675 shows -2.68).
class TShownGrid
{
public:
  TShownGrid(TNumberBound Bound, int Decimals, int Scale) : FBound(std::move(Bound)), FScale(Scale)
  {
    FStep = 1;
    for (int i = Decimals; i < Scale; ++i)
      FStep *= 10;
  }
  TUnits Step() const { return FStep; }
  TUnits Floor(TUnits U) const { return GridFloorDiv(U, FStep) * FStep; }
  TUnits Ceil(TUnits U) const { return -Floor(-U); }
  QString AtLeast(TUnits G) const { return Bound(G > 0 ? " >= " : " > ", G - FStep / 2); }
  QString AtMost(TUnits G) const { return Bound(G >= 0 ? " < " : " <= ", G + FStep / 2); }
  // The negation of AtLeast and AtMost, for a value that is a number.
  QString Below(TUnits G) const { return Bound(G > 0 ? " < " : " <= ", G - FStep / 2); }
  QString Above(TUnits G) const { return Bound(G >= 0 ? " >= " : " > ", G + FStep / 2); }

private:
  QString Bound(const char* Op, TUnits U) const
  {
    return FBound(Op, TExactNumber::FromCText(UnitsText(U, FScale)).value_or(TExactNumber()));
  }
  TNumberBound FBound;
  int FScale;
  TUnits FStep = 1;
};

// X cut toward zero to its digits of 10^Place and above; Cut tells whether
// a digit other than 0 went.
TExactNumber CutAt(const TExactNumber& X, int Place, bool& Cut);

// X (cut at Place) one unit of 10^Place further from zero, on the side of
// Negative.
TExactNumber AwayAt(const TExactNumber& X, int Place, bool Negative);

// The neighbours of X at the digits of 10^Place: the largest number there
// at most X and the smallest at least X (X itself for both where it lies
// there).
std::pair<TExactNumber, TExactNumber> NeighboursAt(const TExactNumber& X, int Place);

// The power of ten of X's first digit other than 0 (0 for zero).
int LeadingPlace(const TExactNumber& X);

// The doubles whose labels come next to X, where a label shows a double's
// shortest text (a whole double, 12345678901234567000 for the double
// 12345678901234567168): the largest whose text is at most X, the smallest
// whose text is at least X, and whether the double nearest X shows X.
struct TShownDoubles
{
  double Down = 0, Up = 0;
  bool Exact = false;
};

TShownDoubles ShownDoublesAround(const TExactNumber& X);

// "A Op X" where A is the compared value of a number V as SQLite keeps it:
// an integer exactly; a whole double below 1e21 as the labels print it, by
// its shortest text; any other double as the labels show it, with 15
// significant digits. X of more digits would be rounded to a double on its
// way in ("1234567890123455,9" to 1234567890123456): each kind is compared
// with X's neighbours on its own grid instead, which compare exactly. The
// kind is asked of V, which costs less than A.
QString DoubleBound(const QString& A, const QString& V, const char* Op, const TExactNumber& X,
                    QVariantList& Params);
