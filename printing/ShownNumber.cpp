#include "printing/ShownNumber.h"

#include "printing/SheetNumberFormat.h"

#include <QLocale>

#include <cmath>

int ShownDecimals(const TDataField& Field)
{
  const int Id = Field.Tag;
  return Id >= 1 && Id <= 8 ? (Id - 1) % 4 : -1;
}

TExactNumber RoundedNumber(const TExactNumber& N, int Decimals)
{
  if (Decimals < 0 || N.Scale() <= Decimals)
    return N;
  return TExactNumber::FromCText(N.LocaleText(QLocale::c(), false, Decimals)).value_or(N);
}

namespace {

// A double as the labels write it: 15 significant digits.
std::optional<TExactNumber> FifteenDigits(double V)
{
  if (!std::isfinite(V))
    return std::nullopt;
  // A whole number keeps every digit, as the labels print it.
  if (V == std::trunc(V) && std::fabs(V) < 1e21)
    return ExactOf(QVariant(V));
  return FifteenDigitsOf(V);
}

} // namespace

std::optional<TExactNumber> ShownNumber(const QVariant& Value, int Decimals, const QString& SheetPattern)
{
  if (!Value.isValid() || Value.typeId() == QMetaType::Bool)
    return std::nullopt;
  std::optional<TExactNumber> N;
  if (IsNumberValue(Value)) {
    // A format of the program's own replaces the sheet's on the label.
    if (!SheetPattern.isEmpty() && Decimals < 0) {
      if (const std::optional<TExactNumber> S = sheetformat::ShownValue(Value, SheetPattern))
        return S;
      // "########" (a negative duration) is no number.
      if (sheetformat::ShowsHashes(Value, SheetPattern))
        return std::nullopt;
    }
    if (Value.typeId() == QMetaType::Double || Value.typeId() == QMetaType::Float)
      N = FifteenDigits(Value.toDouble());
    else
      N = ExactOf(Value);
  } else if (Value.typeId() == QMetaType::QString) {
    // As a number format reads a text for the label: the user's form, else
    // the C form.
    const QString Text = Value.toString().trimmed();
    bool Ok = false;
    double V = QLocale().toDouble(Text, &Ok);
    if (!Ok)
      V = QLocale::c().toDouble(Text, &Ok);
    if (Ok)
      N = FifteenDigits(V);
  }
  if (!N)
    return std::nullopt;
  return RoundedNumber(*N, Decimals);
}

namespace {

// The fewest decimals, at most 15, that write a double (A > 0) as a number
// of at most 15 significant digits that gives it back, found as NumberKeyOf
// finds them; -1 for a double that has none.
int FewestDecimals(double A)
{
  double Scale = 1;
  for (int k = 0; k <= 15; ++k, Scale *= 10) {
    const double X = A * Scale;
    if (X >= 1e15)
      return -1;
    if (std::round(X) / Scale == A)
      return k;
  }
  return -1;
}

// Whether a number cell is shown as it is: a whole number; a double below
// 10^15 that is whole, or that at most 15 significant digits write (so
// that the 15 digits shown are those) with no more decimals than are
// shown.
bool ShownAsItIs(const QVariant& Value, int Decimals)
{
  switch (Value.typeId()) {
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::ULongLong:
  case QMetaType::UInt: return true;
  case QMetaType::Double: break;
  default: return false;
  }
  // Beyond 15 digits before the point a double's key and its shown number
  // are made from different texts of it (its every digit, its shortest).
  const double A = std::fabs(Value.toDouble());
  if (!(A < 1e15))
    return false;
  if (A == std::trunc(A))
    return true;
  const int Written = FewestDecimals(A);
  return Written >= 0 && (Decimals < 0 || Written <= Decimals);
}

} // namespace

std::optional<QString> ShownNumberKey(const QVariant& Value, int Decimals, const QString& SheetPattern)
{
  if (SheetPattern.isEmpty() && ShownAsItIs(Value, Decimals))
    return NumberKeyOf(Value);
  if (const std::optional<TExactNumber> Shown = ShownNumber(Value, Decimals, SheetPattern))
    return NumberKeyOf(QVariant::fromValue(*Shown));
  return std::nullopt;
}

int ElapsedTicksPerSecond(QChar Unit)
{
  switch (Unit.unicode()) {
  case u'h': return ElapsedTicks / 3600;
  case u'm': return ElapsedTicks / 60;
  default: return ElapsedTicks;
  }
}

std::optional<QString> ShownElapsedKey(const QVariant& Value, const QString& SheetPattern)
{
  // A time by the seconds it shows (a negative one shows "########" and is
  // none); every other number, and a time shown plain, as a number of the
  // unit.
  const QChar Unit = IsNumberValue(Value) ? sheetformat::ElapsedUnitOf(Value, SheetPattern) : QChar();
  if (!Unit.isNull())
    if (const std::optional<TExactNumber> Seconds = sheetformat::ShownValue(Value, SheetPattern))
      return ScaledNumberKey(*Seconds, ElapsedTicksPerSecond(Unit));
  const std::optional<TExactNumber> Shown = ShownNumber(Value, -1, SheetPattern);
  if (!Shown)
    return std::nullopt;
  return ScaledNumberKey(*Shown, ElapsedTicks);
}
