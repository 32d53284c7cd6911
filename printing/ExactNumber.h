#pragma once

#include <QDataStream>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

// A number kept digit for digit as its source wrote it, where a double
// would lose digits: a 20-digit card number, a numeric(30,2) amount, a
// decimal of 16 or more significant digits. Data sets hold such values
// beside qint64 and double in number columns, so every digit reaches the
// grid, the labels and a barcode fed from the field.
class TExactNumber
{
public:
  TExactNumber() = default;

  // The number of a text in the C form: an optional sign, digits, an
  // optional point with digits, an optional exponent ("1.5E+3"); blanks
  // around it are allowed. Nothing for any other text, for more than
  // MaxDigits digits (before and after the exponent is applied) and for a
  // number beyond a double's range ("1e399", "1e-400"): no cell holds those
  // as numbers.
  static std::optional<TExactNumber> FromCText(QStringView Text);
  // The value of a whole number.
  static TExactNumber FromInteger(qint64 V);

  // The canonical C form: "-" for a negative number, the digits without
  // leading zeros ("0" before a point), a point and the decimals when
  // there are any (trailing zeros are kept: "1234.50" keeps its scale).
  const QString& CText() const { return FText; }
  bool IsNegative() const { return FText.startsWith(u'-'); }
  bool IsWhole() const { return !FText.contains(u'.'); }
  // The decimals written after the point.
  int Scale() const;
  // The digits from the first to the last that is not 0 ("120.50": 4).
  int SignificantDigits() const;
  // -1, 0 or 1.
  int Sign() const;
  // The number with the other sign (0 stays 0).
  TExactNumber Negated() const;
  // The nearest double (digits beyond a double's are lost here only).
  double ToDouble() const;
  // The value when it is whole and fits 64 bits.
  std::optional<qint64> ToInteger() const;

  // The number in the locale's form: its decimal sign, grouped with its
  // group separator when Grouping is set; with Decimals >= 0 rounded (halves
  // away from zero) or padded to so many decimals, else with the decimals
  // it has.
  QString LocaleText(const QLocale& Locale, bool Grouping, int Decimals = -1) const;

  // The number with at least Decimals decimals, zeros appended ("1.5" to
  // 4: "1.5000", as a column of that scale holds it); itself where it has
  // as many already or the zeros would pass MaxDigits.
  TExactNumber PaddedTo(int Decimals) const;

  // The number times Tenths / 10, exactly; nothing where that is no
  // number FromCText would give.
  std::optional<TExactNumber> TimesTenths(int Tenths) const;

  // -1, 0 or 1 by value ("1.50" equals "1.5").
  static int Compare(const TExactNumber& A, const TExactNumber& B);
  friend bool operator==(const TExactNumber& A, const TExactNumber& B) { return Compare(A, B) == 0; }

  // More digits than any source brings for one number; a longer text is no
  // number (and costs nothing to look at).
  static constexpr int MaxDigits = 400;

private:
  friend QVariant NumberFromCText(QStringView Text);
  QString FText = QStringLiteral("0");
};

// As its C text, so that an exact number crosses a stream inside a
// QVariant (the readers that run in a child process send their cells so).
QDataStream& operator<<(QDataStream& Out, const TExactNumber& N);
QDataStream& operator>>(QDataStream& In, TExactNumber& N);

Q_DECLARE_METATYPE(TExactNumber)

// A number read from its C form as a data set keeps it: a qint64 when it is
// whole and fits, a double for 15 significant digits or fewer (which a
// double and its general text give back), else a TExactNumber. A number
// that no double holds ("1.8e308", "1e-400") stays the text as written
// (trimmed), rather than a 0 or an empty cell. A null QVariant for a text
// that is no number.
QVariant NumberFromCText(QStringView Text);

// Whether V is a number cell (a qint64 or another integer, a double, a
// TExactNumber).
bool IsNumberValue(const QVariant& V);
// The number of a number cell as an exact number (a double by its shortest
// text that gives it back); nothing for other cells and for a double that is
// not finite.
std::optional<TExactNumber> ExactOf(const QVariant& V);
// The double whose 15 significant digits the labels show for V: V itself,
// but where those digits would pass the largest double (1.7976931348623157e308
// rounds to 1.79769313486232e308, which no double holds), the largest number
// of 15 digits a double holds, 1.79769313486231e308, with V's sign: a label
// shows a number, never 0 or an infinity, for the ends of the doubles.
double WithinFifteenDigits(double V);
// That number, every digit of it ("1.79769313486231e308" as 179769313486231
// and 294 zeros); nothing for NaN and the infinities.
std::optional<TExactNumber> FifteenDigitsOf(double V);
// The largest number a cell holds: the largest double, every digit of it.
const TExactNumber& LargestNumber();
// Whether N lies within the doubles, both ends exactly: 0, or from the
// smallest double (2^-1074, about 4.9E-324) up to the largest. FromCText
// takes a number a little past either end, which a double rounds to it
// (1.7976931348623158E+308, 3E-324); it is past them all the same.
bool WithinDoubles(const TExactNumber& N);

// -1, 0 or 1 for two number cells by value, whatever their kinds: whole
// numbers, doubles and exact numbers are compared exactly (a double by the
// value it holds), yes/no as 1 and 0. NaN counts as equal to anything.
int CompareNumberValues(const QVariant& A, const QVariant& B);

// A number cell read once to be compared many times (by a sort): a whole
// number of 64 bits with or without a sign, a double or an exact number.
struct TNumberValue
{
  enum TKind : uint8_t { Signed, Unsigned, Float, Exact } Kind = Signed;
  qint64 I = 0;
  quint64 U = 0;
  double D = 0;
  TExactNumber X;
  bool IsNaN() const { return Kind == Float && D != D; }
};
TNumberValue NumberValueOf(const QVariant& V);
int CompareNumberValues(const TNumberValue& A, const TNumberValue& B);

// A text whose order as plain text is the order of the numbers, for
// comparing numbers exactly where only texts compare exactly (the filter's
// in-memory copy of a file's records): the key of a whole number, of a
// double (as its shortest text) or of an exact number, the infinities at the
// ends. Nothing for NaN and for a cell that is no number.
std::optional<QString> NumberKeyOf(const QVariant& V);
// The key of N times Factor (at least 1), exactly, also where the product
// passes the largest double.
QString ScaledNumberKey(const TExactNumber& N, int Factor);
