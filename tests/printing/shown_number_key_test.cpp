// The key a file source's filter copy holds for a number is the key of the
// number the labels show (ShownNumber), also where it is made without the
// detour through that number's text: numbers at the edges of 15 digits, of
// the decimals shown and of a double's whole numbers, and 100,000 random
// ones.
#include "printing/ExactNumber.h"
#include "printing/ShownNumber.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRandomGenerator>

#include <cmath>

namespace printing_shown_number_key_test_cases {

namespace {

// The key as its definition makes it: the shown number, then its key.
std::optional<QString> KeyOfShown(const QVariant& V, int Decimals)
{
  const std::optional<TExactNumber> N = ShownNumber(V, Decimals);
  return N ? NumberKeyOf(QVariant::fromValue(*N)) : std::nullopt;
}

std::string Described(const QVariant& V, int Decimals)
{
  return QStringLiteral("%1 (%2) at %3 decimals")
    .arg(V.typeId() == QMetaType::Double ? QString::number(V.toDouble(), 'g', 17) : V.toString(),
         QString::fromLatin1(V.typeName()))
    .arg(Decimals)
    .toStdString();
}

} // namespace

TEST(ShownNumberKey, IsTheKeyOfTheNumberShown)
{
  const QLocale Saved;
  QLocale::setDefault(QLocale::c());
  const double Tiny = 5e-324;
  const struct
  {
    QVariant Value;
    int Decimals;
  } Cases[] = {
    {qint64(0), -1},
    {qint64(-5), 2},
    {qint64(9007199254740993), -1},
    {QVariant::fromValue(quint64(18446744073709551615ULL)), 0},
    {0.0, -1},
    {-0.0, 2},
    {0.1 + 0.2, -1},
    {0.1 + 0.2, 2},
    {2.675, 2},
    {2.675, 3},
    {1.005, 2},
    {-2.5, 0},
    {1e-7, -1},
    {1.5e-7, 7},
    {1.5e-7, 8},
    {123.456, 1},
    {123.456, 3},
    {1e15, -1},
    {1e20, 2},
    {1e21, -1},
    {1.5e21, 2},
    {123456789012345678.0, -1},
    {3.14159265358979, -1},
    {3.141592653589793, -1},
    {0.30000000000000004, -1},
    {9.999999999999999e22, -1},
    {1.7976931348623157e308, -1},
    {Tiny, -1},
    {std::nan(""), -1},
    {HUGE_VAL, 2},
    {-HUGE_VAL, -1},
    {QVariant::fromValue(*TExactNumber::FromCText(u"12.50")), 2},
    {QVariant::fromValue(*TExactNumber::FromCText(u"12.505")), 2},
    {QStringLiteral("1234.5"), 2},
    {QStringLiteral("n/a"), -1},
    {QVariant(), -1},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(ShownNumberKey(C.Value, C.Decimals), KeyOfShown(C.Value, C.Decimals))
      << Described(C.Value, C.Decimals);

  // Decimals of 1 to 17 digits at any place, and doubles of any bits
  // within a wide range, at the decimals a column may show.
  QRandomGenerator Rng(20260);
  const int Shown[] = {-1, 0, 1, 2, 4};
  int Differ = 0;
  for (int i = 0; i < 100000 && Differ < 10; ++i) {
    double D;
    if (i % 2 == 0) {
      const int Digits = 1 + int(Rng.bounded(17));
      const double Mantissa = std::floor(Rng.generateDouble() * std::pow(10.0, Digits));
      D = Mantissa / std::pow(10.0, int(Rng.bounded(12)));
    } else {
      D = std::ldexp(0.5 + Rng.generateDouble() / 2, int(Rng.bounded(140)) - 70);
    }
    if (Rng.bounded(2))
      D = -D;
    const int Decimals = Shown[Rng.bounded(5)];
    const QVariant V(D);
    if (ShownNumberKey(V, Decimals) != KeyOfShown(V, Decimals)) {
      ++Differ;
      ADD_FAILURE() << Described(V, Decimals);
    }
  }
  QLocale::setDefault(Saved);
}

} // namespace printing_shown_number_key_test_cases
