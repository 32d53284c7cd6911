#include "core/Numerics.h"

#include "core/CodePage.h"
#include "core/Exception.h"

#include <QLocale>

#include <cstdio>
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

TNumberType NumberTypeOf(int TypeId)
{
  switch (TypeId) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::Short:
  case QMetaType::Long: return TNumberType::Signed;
  case QMetaType::UInt:
  case QMetaType::ULongLong:
  case QMetaType::UShort:
  case QMetaType::ULong: return TNumberType::Unsigned;
  case QMetaType::Double:
  case QMetaType::Float: return TNumberType::Float;
  default: return TNumberType::None;
  }
}

// ---------------------------------------------------------------------------
// Format

namespace {

[[noreturn]] void FormatError(const QString& Pattern)
{
  throw Exception(QStringLiteral("Format \"%1\" invalid or incompatible with argument").arg(Pattern));
}

bool IsInteger(const QVariant& V)
{
  const TNumberType T = NumberTypeOf(V.typeId());
  return T == TNumberType::Signed || T == TNumberType::Unsigned;
}

bool IsWide(const QVariant& V) { return V.metaType().sizeOf() > 4; }

bool IsFloat(const QVariant& V) { return NumberTypeOf(V.typeId()) == TNumberType::Float; }

// Decimal digits of a value, rounded the way the printed numbers of the
// program have always been: from 18 significant digits, halves away from zero.
struct Decimal
{
  QByteArray Digits; // no leading zeros; empty for zero
  int Exponent = 0;  // value = 0.Digits * 10^Exponent
  bool Negative = false;
};

Decimal ToDecimal(long double X)
{
  Decimal d;
  d.Negative = std::signbit(X);
  if (X == 0)
    return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(X));
  // "d.ddddddddddddddddde[+-]xx"
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9')
      d.Digits.append(*p);
  d.Exponent = std::atoi(p + 1) + 1;
  while (d.Digits.endsWith('0'))
    d.Digits.chop(1);
  return d;
}

// Keeps Count significant digits, halves rounded away from zero.
void RoundTo(Decimal& D, int Count)
{
  if (Count >= D.Digits.size())
    return;
  if (Count < 0) {
    D.Digits.clear();
    return;
  }
  const bool up = D.Digits[Count] >= '5';
  D.Digits.truncate(Count);
  if (up) {
    int i = Count - 1;
    while (i >= 0 && D.Digits[i] == '9')
      D.Digits[i--] = '0';
    if (i < 0) {
      D.Digits.prepend('1');
      D.Digits.truncate(qMax(Count, 1));
      ++D.Exponent;
    } else {
      ++D.Digits[i];
    }
  }
  while (D.Digits.endsWith('0'))
    D.Digits.chop(1);
}

QChar DigitAt(const Decimal& D, int I)
{
  return I >= 0 && I < D.Digits.size() ? QLatin1Char(D.Digits[I]) : QLatin1Char('0');
}

QString Sign(const Decimal& D) { return D.Negative && !D.Digits.isEmpty() ? QStringLiteral("-") : QString(); }

// "E+003": the sign always, at least three exponent digits.
QString ExponentText(int E, bool PlusSign)
{
  QString s = QStringLiteral("E");
  if (E < 0)
    s += QLatin1Char('-');
  else if (PlusSign)
    s += QLatin1Char('+');
  return s + QString::number(std::abs(E)).rightJustified(3, QLatin1Char('0'));
}

QString Scientific(long double X, int Precision, bool Trim)
{
  const QLocale loc;
  Decimal d = ToDecimal(X);
  RoundTo(d, Precision);
  QString m(DigitAt(d, 0));
  QString frac;
  for (int i = 1; i < Precision; ++i)
    frac += DigitAt(d, i);
  if (Trim)
    while (frac.endsWith(QLatin1Char('0')))
      frac.chop(1);
  if (!frac.isEmpty())
    m += loc.decimalPoint() + frac;
  const int e = d.Digits.isEmpty() ? 0 : d.Exponent - 1;
  return Sign(d) + m + ExponentText(e, !Trim);
}

QString Fixed(long double X, int Decimals, bool Thousands)
{
  const QLocale loc;
  Decimal d = ToDecimal(X);
  if (d.Exponent > 18)
    return Scientific(X, 18, false);
  RoundTo(d, d.Exponent + Decimals);
  QString whole;
  for (int i = 0; i < d.Exponent; ++i)
    whole += DigitAt(d, i);
  if (whole.isEmpty())
    whole = QStringLiteral("0");
  if (Thousands)
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
      whole.insert(i, loc.groupSeparator());
  QString s = Sign(d) + whole;
  if (Decimals > 0) {
    s += loc.decimalPoint();
    for (int i = 0; i < Decimals; ++i)
      s += DigitAt(d, d.Exponent + i);
  }
  return s;
}

QString General(long double X, int Precision)
{
  const QLocale loc;
  Decimal d = ToDecimal(X);
  RoundTo(d, Precision);
  if (d.Digits.isEmpty())
    return QStringLiteral("0");
  if (d.Exponent > Precision || d.Exponent < -4)
    return Scientific(X, Precision, true);
  QString whole = QStringLiteral("0");
  QString frac;
  if (d.Exponent > 0) {
    whole.clear();
    for (int i = 0; i < d.Exponent; ++i)
      whole += DigitAt(d, i);
    for (qsizetype i = d.Exponent; i < d.Digits.size(); ++i)
      frac += DigitAt(d, i);
  } else {
    frac = QString(-d.Exponent, QLatin1Char('0')) + QString::fromLatin1(d.Digits);
  }
  return Sign(d) + whole + (frac.isEmpty() ? QString() : loc.decimalPoint() + frac);
}

QString FloatText(QChar Type, long double X, int Precision)
{
  if (std::isnan(X))
    return QStringLiteral("NAN");
  if (std::isinf(X))
    return X < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  switch (Type.unicode()) {
  case 'e': return Scientific(X, Precision < 0 ? 15 : qBound(1, Precision, 18), false);
  case 'f': return Fixed(X, Precision < 0 ? 2 : qMin(Precision, 18), false);
  case 'n': return Fixed(X, Precision < 0 ? 2 : qMin(Precision, 18), true);
  case 'g': return General(X, Precision < 0 ? 15 : qBound(1, Precision, 18));
  default: // 'm'
    return QLocale().toCurrencyString(static_cast<double>(X), QString(), Precision);
  }
}

// Digits of an unsigned magnitude, padded with zeros to at least MinDigits.
QString Digits(quint64 Value, int Base, int MinDigits)
{
  QString s = QString::number(Value, Base).toUpper();
  return MinDigits > s.size() ? s.rightJustified(MinDigits, QLatin1Char('0')) : s;
}

} // namespace

QString Format(const QString& Pattern, const QVariantList& Args)
{
  QString out;
  qsizetype argIndex = 0;
  const qsizetype n = Pattern.size();
  qsizetype i = 0;

  const auto nextArg = [&]() -> const QVariant& {
    if (argIndex < 0 || argIndex >= Args.size())
      FormatError(Pattern);
    return Args[argIndex++];
  };
  // A number, or "*" taking it from the next argument; -1 when neither.
  const auto readNumber = [&]() -> int {
    if (i < n && Pattern[i] == QLatin1Char('*')) {
      ++i;
      const QVariant& v = nextArg();
      // Bounded like a written number: a width is never worth megabytes.
      if (!IsInteger(v) || v.toLongLong() > 100000)
        FormatError(Pattern);
      return qMax(0, v.toInt());
    }
    if (i >= n || !Pattern[i].isDigit())
      return -1;
    qint64 v = 0;
    while (i < n && Pattern[i].isDigit()) {
      v = v * 10 + Pattern[i++].digitValue();
      if (v > 100000)
        FormatError(Pattern);
    }
    return static_cast<int>(v);
  };

  while (i < n) {
    const QChar c = Pattern[i++];
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    if (i < n && Pattern[i] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      ++i;
      continue;
    }
    bool left = false;
    int width = readNumber();
    if (width >= 0 && i < n && Pattern[i] == QLatin1Char(':')) {
      argIndex = width;
      width = -1;
      ++i;
    }
    if (width < 0) {
      if (i < n && Pattern[i] == QLatin1Char('-')) {
        left = true;
        ++i;
      }
      width = readNumber();
    }
    int precision = -1;
    if (i < n && Pattern[i] == QLatin1Char('.')) {
      ++i;
      precision = qMax(readNumber(), 0);
    }
    if (i >= n)
      FormatError(Pattern);
    const QChar type = Pattern[i++].toLower();
    const QVariant& arg = nextArg();

    QString text;
    switch (type.unicode()) {
    case 'd':
    case 'u':
    case 'x': {
      if (!IsInteger(arg))
        FormatError(Pattern);
      const bool isUnsigned = arg.typeId() == QMetaType::ULongLong || arg.typeId() == QMetaType::ULong ||
                              arg.typeId() == QMetaType::UInt || arg.typeId() == QMetaType::UShort;
      const qint64 sv = arg.toLongLong();
      const quint64 uv =
        isUnsigned ? arg.toULongLong() : (IsWide(arg) ? static_cast<quint64>(sv) : static_cast<quint32>(sv));
      if (type == QLatin1Char('d') && !isUnsigned && sv < 0)
        text = QLatin1Char('-') + Digits(0 - static_cast<quint64>(sv), 10, precision);
      else
        text = Digits(uv, type == QLatin1Char('x') ? 16 : 10, precision);
      break;
    }
    case 'e':
    case 'f':
    case 'g':
    case 'n':
    case 'm': {
      long double x;
      if (IsFloat(arg))
        x = arg.toDouble();
      else if (IsInteger(arg))
        x = arg.toLongLong();
      else
        FormatError(Pattern);
      text = FloatText(type, x, precision);
      break;
    }
    case 's': {
      if (arg.typeId() == QMetaType::QString || arg.typeId() == QMetaType::QChar)
        text = arg.toString();
      else if (arg.typeId() == QMetaType::QByteArray)
        text = AnsiToUnicode(arg.toByteArray());
      else
        FormatError(Pattern);
      if (precision >= 0 && precision < text.size())
        text.truncate(precision);
      break;
    }
    case 'p': {
      quint64 v;
      if (arg.typeId() == QMetaType::VoidStar)
        v = reinterpret_cast<quintptr>(arg.value<void*>());
      else if (IsInteger(arg))
        v = arg.toULongLong();
      else
        FormatError(Pattern);
      text = Digits(v, 16, 8);
      break;
    }
    default: FormatError(Pattern);
    }
    if (width > text.size())
      text = left ? text.leftJustified(width) : text.rightJustified(width);
    out += text;
  }
  return out;
}

QString LayoutFloatToStr(double Value)
{
  QString t = QLocale::c().toString(Value, 'g', 15);
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  return t;
}

double RoundDecimals(double X, int Digits)
{
  if (!std::isfinite(X))
    return X;
  Decimal d = ToDecimal(X);
  RoundTo(d, 15);
  RoundTo(d, d.Exponent + Digits);
  if (d.Digits.isEmpty())
    return 0.0;
  const QByteArray text = (d.Negative ? "-0." : "0.") + d.Digits + 'e' + QByteArray::number(d.Exponent);
  return text.toDouble();
}
