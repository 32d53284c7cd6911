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
  return TExactNumber::FromCText(QString::number(V, 'g', 15));
}

} // namespace

std::optional<TExactNumber> ShownNumber(const QVariant& Value, int Decimals, const QString& SheetPattern)
{
  if (!Value.isValid() || Value.typeId() == QMetaType::Bool)
    return std::nullopt;
  std::optional<TExactNumber> N;
  if (IsNumberValue(Value)) {
    // A format of the program's own replaces the sheet's on the label.
    if (!SheetPattern.isEmpty() && Decimals < 0)
      if (const std::optional<TExactNumber> S = sheetformat::ShownValue(Value, SheetPattern))
        return S;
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
