/*
 * Maps exact decimal numbers onto grids of one power of ten and turns them into SQL bounds for the
 * filter. UnitsOf and UnitsText convert a number to and from a whole count of units at a fixed
 * scale, and GridFloorDiv divides such counts rounding down. CutAt, AwayAt and NeighboursAt find
 * the grid points on either side of a number through its digit text, and LeadingPlace gives the
 * place of its first significant digit. DoubleBound combines these with ShownDoublesAround into
 * one CASE expression that compares a stored integer, a whole real or another real with a number
 * as the labels would show it.
 */
#include "printing/ShownNumberBounds.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

// The count of 10^-Scale units in N, or nothing where N has more decimals than Scale or more than
// 37 digits: 2.5 at Scale 2 pads to "2.50" and gives 250.
std::optional<TUnits> UnitsOf(const TExactNumber& N, int Scale)
{
  if (N.Scale() > Scale)
    return std::nullopt;
  QString Digits = N.PaddedTo(Scale).CText();
  if (N.PaddedTo(Scale).Scale() != Scale)
    return std::nullopt;
  Digits.remove(u'.');
  const bool Negative = Digits.startsWith(u'-');
  if (Negative)
    Digits.remove(0, 1);
  if (Digits.size() > 37)
    return std::nullopt;
  TUnits U = 0;
  for (const QChar C : std::as_const(Digits))
    U = U * 10 + (C.unicode() - u'0');
  return Negative ? -U : U;
}

// The inverse of UnitsOf: 250 at Scale 2 gives "2.50", and 5 at Scale 2 is padded to "005" and
// gives "0.05".
QString UnitsText(TUnits U, int Scale)
{
  const bool Negative = U < 0;
  if (Negative)
    U = -U;
  QString Digits;
  do {
    Digits.prepend(QChar(u'0' + int(U % 10)));
    U /= 10;
  } while (U > 0);
  if (Scale > 0) {
    if (Digits.size() <= Scale)
      Digits.prepend(QString(Scale - Digits.size() + 1, u'0'));
    Digits.insert(Digits.size() - Scale, u'.');
  }
  return Negative ? u'-' + Digits : Digits;
}

// Division that rounds down, not toward zero, where a remainder is left: -7 by 2 gives -4, not -3;
// 7 by 2 gives 3.
TUnits GridFloorDiv(TUnits A, TUnits B)
{
  const TUnits Q = A / B;
  return (A % B != 0 && A < 0) ? Q - 1 : Q;
}

namespace {

// A number as its digits, the last of them standing for 10^Last.
struct TNumberDigits
{
  bool Negative = false;
  QString Digits;
  int Last = 0;
};

// "-12.340" gives Negative, Digits "12340" and Last -3; a whole number's Last is 0.
TNumberDigits DigitsOf(const TExactNumber& X)
{
  TNumberDigits D;
  D.Digits = X.CText();
  D.Negative = D.Digits.startsWith(u'-');
  if (D.Negative)
    D.Digits.remove(0, 1);
  if (const qsizetype Point = D.Digits.indexOf(u'.'); Point >= 0) {
    D.Last = -int(D.Digits.size() - Point - 1);
    D.Digits.remove(Point, 1);
  }
  return D;
}

// Appends zeros for a positive Last and pads before placing the point for a negative one; a text
// that does not read back gives a default number.
TExactNumber NumberOfDigits(const TNumberDigits& D)
{
  QString T = D.Digits;
  if (D.Last > 0)
    T += QString(D.Last, u'0');
  else if (D.Last < 0) {
    const int Decimals = -D.Last;
    if (T.size() <= Decimals)
      T.prepend(QString(Decimals - T.size() + 1, u'0'));
    T.insert(T.size() - Decimals, u'.');
  }
  return TExactNumber::FromCText((D.Negative ? QStringLiteral("-") : QString()) + T).value_or(TExactNumber());
}

} // namespace

// X cut toward zero to a multiple of 10^Place, Cut telling whether a nonzero digit was dropped:
// 12.345 at Place -1 drops "45", sets Cut and gives 12.3; 0.05 at Place 0 drops every digit and
// gives 0.
TExactNumber CutAt(const TExactNumber& X, int Place, bool& Cut)
{
  TNumberDigits D = DigitsOf(X);
  Cut = false;
  if (D.Last >= Place)
    return X;
  const qsizetype Drop = std::min<qsizetype>(qsizetype(Place) - D.Last, D.Digits.size());
  for (qsizetype i = D.Digits.size() - Drop; i < D.Digits.size(); ++i)
    Cut = Cut || D.Digits[i] != u'0';
  D.Digits.chop(Drop);
  if (D.Digits.isEmpty())
    D.Digits = QStringLiteral("0");
  D.Last = Place;
  return NumberOfDigits(D);
}

// X with one unit of 10^Place added to its magnitude and its sign set by Negative: 12.3 at Place
// -1 gives 12.4.
TExactNumber AwayAt(const TExactNumber& X, int Place, bool Negative)
{
  TNumberDigits D = DigitsOf(X);
  D.Negative = Negative;
  if (D.Last > Place) {
    D.Digits += QString(D.Last - Place, u'0');
    D.Last = Place;
  } else if (D.Last < Place) {
    // A whole number's text goes down to 10^0: below Place its digits are
    // the zeros of the cut, and the unit to add is 10^Place, not 1.
    D.Digits.chop(std::min<qsizetype>(qsizetype(Place) - D.Last, D.Digits.size()));
    if (D.Digits.isEmpty())
      D.Digits = QStringLiteral("0");
    D.Last = Place;
  }
  // The carry runs through trailing nines: 9.9 at Place -1 turns "99" into "00", takes a leading 1
  // and gives 10.0.
  qsizetype i = D.Digits.size() - 1;
  while (i >= 0 && D.Digits[i] == u'9')
    D.Digits[i--] = u'0';
  if (i < 0)
    D.Digits.prepend(u'1');
  else
    D.Digits[i] = QChar(D.Digits[i].unicode() + 1);
  return NumberOfDigits(D);
}

// The grid points of 10^Place below and above X, lower first; both are the cut X where nothing was
// dropped. -12.345 at Place -1 gives -12.4 and -12.3.
std::pair<TExactNumber, TExactNumber> NeighboursAt(const TExactNumber& X, int Place)
{
  bool Cut = false;
  const TExactNumber Toward = CutAt(X, Place, Cut);
  if (!Cut)
    return {Toward, Toward};
  const TExactNumber Away = AwayAt(Toward, Place, X.IsNegative());
  return X.IsNegative() ? std::pair{Away, Toward} : std::pair{Toward, Away};
}

// The power of ten of X's first nonzero digit: 0.0123 has Digits "00123" and Last -4, and gives
// -2; zero gives 0.
int LeadingPlace(const TExactNumber& X)
{
  const TNumberDigits D = DigitsOf(X);
  for (qsizetype i = 0; i < D.Digits.size(); ++i)
    if (D.Digits[i] != u'0')
      return D.Last + int(D.Digits.size() - 1 - i);
  return 0;
}

// Down and Up bracket X by the doubles whose shortest texts lie at or below and at or above it;
// Exact only where D's shortest text is X itself.
TShownDoubles ShownDoublesAround(const TExactNumber& X)
{
  const double D = X.ToDouble();
  constexpr double Inf = std::numeric_limits<double>::infinity();
  if (!std::isfinite(D))
    return {D > 0 ? std::numeric_limits<double>::max() : D, D > 0 ? D : -std::numeric_limits<double>::max(),
            false};
  // The texts of the doubles on either side of D lie beyond X: only D's
  // may fall on either side of it.
  const std::optional<TExactNumber> Shown =
    TExactNumber::FromCText(QString::number(D, 'g', QLocale::FloatingPointShortest));
  const int C = Shown ? TExactNumber::Compare(*Shown, X) : 0;
  return {C <= 0 ? D : std::nextafter(D, -Inf), C >= 0 ? D : std::nextafter(D, Inf), C == 0};
}

// A condition "A Op X" for a cell whose type is read from V; the values of every "?" go to Params
// in the order they appear in the result. A type that is neither integer nor real leaves the CASE
// NULL.
QString DoubleBound(const QString& A, const QString& V, const char* Op, const TExactNumber& X,
                    QVariantList& Params)
{
  const QByteArray O = QByteArray(Op).trimmed();
  const bool Above = O == ">" || O == ">=", Below = O == "<" || O == "<=";
  const QString Never = QStringLiteral("0"), Always = A + QStringLiteral(" IS NOT NULL");
  // Beyond the largest number a label shows (1.79769313486231e308, also
  // for the largest doubles), X lies past every number: its neighbours on
  // the grid of 15 digits would be no numbers. The infinity on its side
  // (SQLite's 9e999) lies past X.
  static const TExactNumber Largest = *FifteenDigitsOf(std::numeric_limits<double>::max());
  if (TExactNumber::Compare(X, Largest) > 0 || TExactNumber::Compare(X, Largest.Negated()) < 0) {
    if (O == "=")
      return Never;
    if (O == "<>")
      return Always;
    const bool Past = X.Sign() > 0; // every number is below X, else above it
    if (Past)
      return A + (Below ? QStringLiteral(" < 9e999") : QStringLiteral(" >= 9e999"));
    return A + (Above ? QStringLiteral(" > -9e999") : QStringLiteral(" <= -9e999"));
  }
  // An integer: X's whole neighbours; beyond 64 bits X is beyond them all.
  QString Integer;
  {
    const auto [Floor, Ceil] = NeighboursAt(X, 0);
    const bool Whole = TExactNumber::Compare(Floor, Ceil) == 0;
    QByteArray WO = O;
    TExactNumber W = Floor;
    // Between two integers a strict and a loose bound agree: > 2.5 and >= 2.5 both become >= 3, <
    // 2.5 becomes <= 2, and = 2.5 holds for no integer.
    if (!Whole && Above) {
      WO = ">=";
      W = Ceil;
    } else if (!Whole && Below)
      WO = "<=";
    const std::optional<qint64> I = W.ToInteger();
    if (!Whole && !Above && !Below)
      Integer = O == "=" ? Never : Always;
    else if (I) {
      Params << *I;
      Integer = A + u' ' + QLatin1String(WO) + QStringLiteral(" ?");
    } else {
      const bool Beyond = W.Sign() > 0; // every integer is below W, else above it
      const bool Holds = WO == "<>" || (Beyond ? WO == "<" || WO == "<=" : WO == ">" || WO == ">=");
      Integer = Holds ? Always : Never;
    }
  }
  QString Whole;
  {
    const TShownDoubles N = ShownDoublesAround(X);
    if (O == "=" || O == "<>") {
      if (N.Exact) {
        Params << N.Up;
        Whole = A + QLatin1String(Op) + u'?';
      } else
        Whole = O == "=" ? Never : Always;
    } else {
      // ">=" and "<" split at Up, the first double shown at or above X; ">" and "<=" at Down, the
      // last shown at or below it.
      Params << (O == ">=" || O == "<" ? N.Up : N.Down);
      Whole = A + QLatin1String(Op) + u'?';
    }
  }
  QString Fifteen;
  if (X.SignificantDigits() <= 15) {
    Params << X.ToDouble();
    Fifteen = A + QLatin1String(Op) + u'?';
  } else {
    // With more than 15 significant digits no shown number equals X; the bound moves to its
    // neighbours on the 15-digit grid, whose step is 10^(LeadingPlace - 14).
    const auto [Down, Up] = NeighboursAt(X, LeadingPlace(X) - 14);
    if (Above) {
      Params << Up.ToDouble();
      Fifteen = A + QStringLiteral(" >= ?");
    } else if (Below) {
      Params << Down.ToDouble();
      Fifteen = A + QStringLiteral(" <= ?");
    } else
      Fifteen = O == "=" ? Never : Always;
  }
  // Integer, Whole and Fifteen must keep this order, the order in which their parameters were
  // pushed.
  return QStringLiteral("(CASE typeof(%1) WHEN 'integer' THEN %2 WHEN 'real' THEN "
                        "(CASE WHEN abs(%1) < 1e21 AND %1 = round(%1) THEN %3 ELSE %4 END) END)")
    .arg(V, Integer, Whole, Fifteen);
}
