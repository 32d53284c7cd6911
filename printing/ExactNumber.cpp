#include "printing/ExactNumber.h"

#include "core/Numerics.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

// QVariant's own conversions (toDouble, toString) of an exact number, for
// code that only needs its value roughly or its C text.
const bool ExactNumberConvertersRegistered = [] {
  QMetaType::registerConverter<TExactNumber, double>([](const TExactNumber& N) { return N.ToDouble(); });
  QMetaType::registerConverter<TExactNumber, QString>([](const TExactNumber& N) { return N.CText(); });
  return true;
}();

// The digits of the whole part and of the decimals of a canonical text.
struct ExactNumberParts
{
  bool Negative = false;
  QStringView Whole;
  QStringView Decimals;
};

ExactNumberParts SplitExact(const QString& Text)
{
  ExactNumberParts P;
  QStringView S(Text);
  if (S.startsWith(u'-')) {
    P.Negative = true;
    S = S.mid(1);
  }
  const qsizetype Dot = S.indexOf(u'.');
  P.Whole = Dot < 0 ? S : S.left(Dot);
  P.Decimals = Dot < 0 ? QStringView() : S.mid(Dot + 1);
  return P;
}

bool ExactAllZeros(QStringView S)
{
  for (QChar C : S)
    if (C != u'0')
      return false;
  return true;
}

// The canonical text of a sign, whole digits and decimals (the decimals'
// trailing zeros kept).
QString JoinExact(bool Negative, QString Whole, const QString& Decimals)
{
  qsizetype Lead = 0;
  while (Lead + 1 < Whole.size() && Whole[Lead] == u'0')
    ++Lead;
  Whole.remove(0, Lead);
  if (Whole.isEmpty())
    Whole = QStringLiteral("0");
  if (ExactAllZeros(Whole) && ExactAllZeros(Decimals))
    Negative = false; // no "-0"
  QString Out = Negative ? QStringLiteral("-") : QString();
  Out += Whole;
  if (!Decimals.isEmpty())
    Out += u'.' + Decimals;
  return Out;
}

// Whole and decimal digits with the decimals rounded to Decimals places,
// halves away from zero (the sign does not matter for that).
void RoundExactDigits(QString& Whole, QString& Decimals, int Places)
{
  if (Decimals.size() <= Places) {
    Decimals += QString(Places - Decimals.size(), u'0');
    return;
  }
  const bool Up = Decimals[Places] >= u'5';
  Decimals.truncate(Places);
  if (!Up)
    return;
  QString Digits = Whole + Decimals;
  qsizetype i = Digits.size() - 1;
  for (; i >= 0; --i) {
    if (Digits[i] == u'9')
      Digits[i] = u'0';
    else {
      Digits[i] = QChar(Digits[i].unicode() + 1);
      break;
    }
  }
  if (i < 0)
    Digits.prepend(u'1');
  Whole = Digits.left(Digits.size() - Places);
  Decimals = Digits.right(Places);
}

// The double of a canonical text; false where no double holds the number
// (beyond its range, or so small that it would be 0).
bool CanonicalToDouble(QStringView Canon, double& D)
{
  std::array<char, TExactNumber::MaxDigits + 8> Buf;
  if (Canon.size() > qsizetype(Buf.size()))
    return false;
  for (qsizetype i = 0; i < Canon.size(); ++i)
    Buf[size_t(i)] = char(Canon[i].unicode());
  const auto R = std::from_chars(Buf.data(), Buf.data() + Canon.size(), D);
  return R.ec == std::errc();
}

// -1, 0 or 1 for two canonical texts by value, of any length.
int CompareCanonical(const QString& A, const QString& B)
{
  const ExactNumberParts X = SplitExact(A);
  const ExactNumberParts Y = SplitExact(B);
  const bool XZero = ExactAllZeros(X.Whole) && ExactAllZeros(X.Decimals);
  const bool YZero = ExactAllZeros(Y.Whole) && ExactAllZeros(Y.Decimals);
  const int XSign = XZero ? 0 : X.Negative ? -1 : 1;
  const int YSign = YZero ? 0 : Y.Negative ? -1 : 1;
  if (XSign != YSign)
    return XSign < YSign ? -1 : 1;
  if (XSign == 0)
    return 0;
  // Magnitudes: the longer whole part is larger (no leading zeros), then
  // digit by digit with the shorter decimals padded by zeros.
  int Mag = 0;
  if (X.Whole.size() != Y.Whole.size())
    Mag = X.Whole.size() < Y.Whole.size() ? -1 : 1;
  else if (const int c = X.Whole.compare(Y.Whole); c != 0)
    Mag = c < 0 ? -1 : 1;
  else {
    const qsizetype n = std::max(X.Decimals.size(), Y.Decimals.size());
    for (qsizetype k = 0; k < n && Mag == 0; ++k) {
      const QChar a = k < X.Decimals.size() ? X.Decimals[k] : QChar(u'0');
      const QChar b = k < Y.Decimals.size() ? Y.Decimals[k] : QChar(u'0');
      if (a != b)
        Mag = a < b ? -1 : 1;
    }
  }
  return XSign > 0 ? Mag : -Mag;
}

// The value a finite double holds, every digit of it, as a canonical text
// (0.1 is 0.1000000000000000055511151231257827...).
QString ExactDoubleText(double D)
{
  // 1074 decimals reach the smallest double; 309 digits the largest.
  std::array<char, 1400> Buf;
  const auto R = std::to_chars(Buf.data(), Buf.data() + Buf.size(), D, std::chars_format::fixed, 1074);
  std::string_view T(Buf.data(), size_t(R.ptr - Buf.data()));
  while (T.back() == '0')
    T.remove_suffix(1);
  if (T.back() == '.')
    T.remove_suffix(1);
  return QString::fromLatin1(T.data(), qsizetype(T.size()));
}

enum class TCText : uint8_t { NoNumber, OutOfRange, Number };

// A C text read into its canonical form and its double.
TCText ReadCText(QStringView Text, QString& Canon, double& D)
{
  Text = Text.trimmed();
  if (Text.isEmpty() || Text.size() > TExactNumber::MaxDigits + 16)
    return TCText::NoNumber;
  qsizetype i = 0;
  bool Negative = false;
  if (Text[i] == u'+' || Text[i] == u'-') {
    Negative = Text[i] == u'-';
    ++i;
  }
  QString Whole, Decimals;
  while (i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9')
    Whole += Text[i++];
  if (i < Text.size() && Text[i] == u'.') {
    ++i;
    while (i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9')
      Decimals += Text[i++];
  }
  if (Whole.isEmpty() && Decimals.isEmpty())
    return TCText::NoNumber;
  long Exponent = 0;
  bool Huge = false;
  if (i < Text.size() && (Text[i] == u'e' || Text[i] == u'E')) {
    ++i;
    bool ExpNegative = false;
    if (i < Text.size() && (Text[i] == u'+' || Text[i] == u'-')) {
      ExpNegative = Text[i] == u'-';
      ++i;
    }
    const qsizetype ExpStart = i;
    for (; i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9'; ++i)
      if (Exponent <= TExactNumber::MaxDigits * 10)
        Exponent = Exponent * 10 + (Text[i].unicode() - u'0');
      else
        Huge = true;
    if (i == ExpStart)
      return TCText::NoNumber;
    if (ExpNegative)
      Exponent = -Exponent;
  }
  if (i != Text.size())
    return TCText::NoNumber;
  if (Huge)
    return TCText::OutOfRange;
  // Move the point by the exponent.
  if (Exponent > 0) {
    const int Move = int(std::min<long>(Exponent, Decimals.size()));
    Whole += Decimals.left(Move);
    Decimals.remove(0, Move);
    Whole += QString(int(Exponent - Move), u'0');
  } else if (Exponent < 0) {
    const long Move = -Exponent;
    if (Move > Whole.size())
      Whole.prepend(QString(int(Move - Whole.size()), u'0'));
    Decimals.prepend(Whole.right(int(Move)));
    Whole.chop(int(Move));
  }
  if (Whole.size() + Decimals.size() > TExactNumber::MaxDigits)
    return TCText::OutOfRange;
  Canon = JoinExact(Negative, Whole, Decimals);
  // Qt's own conversion gives 0 for a number beyond a double's range.
  return CanonicalToDouble(Canon, D) ? TCText::Number : TCText::OutOfRange;
}

} // namespace

std::optional<TExactNumber> TExactNumber::FromCText(QStringView Text)
{
  TExactNumber N;
  double D = 0;
  if (ReadCText(Text, N.FText, D) != TCText::Number)
    return std::nullopt;
  return N;
}

TExactNumber TExactNumber::FromInteger(qint64 V)
{
  TExactNumber N;
  N.FText = QString::number(V);
  return N;
}

int TExactNumber::Scale() const
{
  const qsizetype Dot = FText.indexOf(u'.');
  return Dot < 0 ? 0 : int(FText.size() - Dot - 1);
}

int TExactNumber::SignificantDigits() const
{
  qsizetype First = 0, Last = FText.size();
  while (First < Last && (FText[First] == u'0' || FText[First] == u'-' || FText[First] == u'.'))
    ++First;
  while (Last > First && (FText[Last - 1] == u'0' || FText[Last - 1] == u'.'))
    --Last;
  const qsizetype Point = FText.indexOf(u'.', First);
  return int(Last - First - (Point >= 0 && Point < Last ? 1 : 0));
}

int TExactNumber::Sign() const
{
  for (QChar C : FText)
    if (C >= u'1' && C <= u'9')
      return IsNegative() ? -1 : 1;
  return 0;
}

double TExactNumber::ToDouble() const
{
  double D = 0;
  if (CanonicalToDouble(FText, D))
    return D;
  // Made by FromCText, the number fits; the nearest double in any case.
  const bool Large = !FText.startsWith(QStringLiteral("0")) && !FText.startsWith(QStringLiteral("-0"));
  const double Magnitude = Large ? std::numeric_limits<double>::infinity() : 0.0;
  return IsNegative() ? -Magnitude : Magnitude;
}

TExactNumber TExactNumber::PaddedTo(int Decimals) const
{
  const int Scale = this->Scale();
  if (Scale >= Decimals)
    return *this;
  return FromCText(FText + (IsWhole() ? QStringLiteral(".") : QString()) + QString(Decimals - Scale, u'0'))
    .value_or(*this);
}

std::optional<TExactNumber> TExactNumber::TimesTenths(int Tenths) const
{
  const ExactNumberParts P = SplitExact(FText);
  QString Digits = P.Whole.toString() + P.Decimals.toString();
  int Carry = 0;
  for (qsizetype i = Digits.size() - 1; i >= 0; --i) {
    const int V = (Digits[i].unicode() - u'0') * Tenths + Carry;
    Digits[i] = QChar(u'0' + V % 10);
    Carry = V / 10;
  }
  if (Carry > 0)
    Digits.prepend(QString::number(Carry));
  // One more decimal than the number had.
  const qsizetype Scale = P.Decimals.size() + 1;
  if (Digits.size() < Scale + 1)
    Digits.prepend(QString(Scale + 1 - Digits.size(), u'0'));
  Digits.insert(Digits.size() - Scale, u'.');
  return FromCText((P.Negative ? QStringLiteral("-") : QString()) + Digits);
}

std::optional<qint64> TExactNumber::ToInteger() const
{
  if (!IsWhole())
    return std::nullopt;
  bool Ok = false;
  const qint64 V = FText.toLongLong(&Ok);
  return Ok ? std::optional<qint64>(V) : std::nullopt;
}

QString TExactNumber::LocaleText(const QLocale& Locale, bool Grouping, int Decimals) const
{
  const ExactNumberParts P = SplitExact(FText);
  QString Whole = P.Whole.toString();
  QString Dec = P.Decimals.toString();
  if (Decimals >= 0)
    RoundExactDigits(Whole, Dec, Decimals);
  // Canonical again: rounding may have made "-0.00".
  const QString Canon = JoinExact(P.Negative, Whole, Dec);
  const ExactNumberParts R = SplitExact(Canon);
  const QString Zero = Locale.zeroDigit();
  auto LocalDigits = [&](QStringView Digits) {
    if (Zero == QLatin1String("0"))
      return Digits.toString();
    QString Out;
    for (QChar C : Digits)
      Out += Locale.toString(int(C.unicode() - u'0'));
    return Out;
  };
  QString Out;
  if (R.Negative)
    Out += Locale.negativeSign();
  const QString W = LocalDigits(R.Whole);
  if (Grouping && !(Locale.numberOptions() & QLocale::OmitGroupSeparator)) {
    const qsizetype N = R.Whole.size();
    for (qsizetype k = 0; k < N; ++k) {
      if (k > 0 && (N - k) % 3 == 0)
        Out += Locale.groupSeparator();
      Out += LocalDigits(R.Whole.mid(k, 1));
    }
  } else
    Out += W;
  if (!R.Decimals.isEmpty())
    Out += Locale.decimalPoint() + LocalDigits(R.Decimals);
  return Out;
}

TExactNumber TExactNumber::Negated() const
{
  TExactNumber N;
  N.FText = IsNegative() ? FText.mid(1) : Sign() == 0 ? FText : u'-' + FText;
  return N;
}

int TExactNumber::Compare(const TExactNumber& A, const TExactNumber& B)
{
  return CompareCanonical(A.FText, B.FText);
}

QDataStream& operator<<(QDataStream& Out, const TExactNumber& N) { return Out << N.CText(); }

QDataStream& operator>>(QDataStream& In, TExactNumber& N)
{
  QString Text;
  In >> Text;
  if (const std::optional<TExactNumber> Read = TExactNumber::FromCText(Text))
    N = *Read;
  else
    In.setStatus(QDataStream::ReadCorruptData);
  return In;
}

QVariant NumberFromCText(QStringView Text)
{
  TExactNumber N;
  double D = 0;
  switch (ReadCText(Text, N.FText, D)) {
  case TCText::NoNumber: return QVariant();
  case TCText::OutOfRange: return Text.trimmed().toString();
  case TCText::Number: break;
  }
  if (N.IsWhole())
    if (const std::optional<qint64> I = N.ToInteger())
      return QVariant::fromValue(*I);
  // Up to 15 significant digits a double gives back, also in the general
  // float text that prints it; a subnormal double holds fewer.
  if (N.SignificantDigits() <= 15 && (std::isnormal(D) || D == 0))
    return D;
  return QVariant::fromValue(N);
}

bool IsNumberValue(const QVariant& V)
{
  return NumberTypeOf(V.typeId()) != TNumberType::None || V.metaType() == QMetaType::fromType<TExactNumber>();
}

double WithinFifteenDigits(double V)
{
  // The largest double whose 15-digit text is itself; every double beyond
  // it shows these digits or those of 1.79769313486232e308.
  constexpr double Largest = 1.79769313486231e308;
  return std::fabs(V) > Largest && std::isfinite(V) ? std::copysign(Largest, V) : V;
}

std::optional<TExactNumber> FifteenDigitsOf(double V)
{
  if (!std::isfinite(V))
    return std::nullopt;
  return TExactNumber::FromCText(QString::number(WithinFifteenDigits(V), 'g', 15));
}

const TExactNumber& LargestNumber()
{
  static const TExactNumber Largest =
    *TExactNumber::FromCText(QString::number(std::numeric_limits<double>::max(), 'f', 0));
  return Largest;
}

bool WithinDoubles(const TExactNumber& N)
{
  if (N.Sign() == 0)
    return true;
  const QString Magnitude = N.IsNegative() ? N.CText().mid(1) : N.CText();
  // Every digit of the smallest double: 751 of them, more than a number
  // holds, so compared as texts.
  static const QString Smallest = ExactDoubleText(std::numeric_limits<double>::denorm_min());
  return CompareCanonical(Magnitude, LargestNumber().CText()) <= 0 &&
         CompareCanonical(Magnitude, Smallest) >= 0;
}

std::optional<TExactNumber> ExactOf(const QVariant& V)
{
  if (V.metaType() == QMetaType::fromType<TExactNumber>())
    return V.value<TExactNumber>();
  switch (NumberTypeOf(V.typeId())) {
  case TNumberType::Float: {
    const double D = V.toDouble();
    if (!std::isfinite(D))
      return std::nullopt;
    return TExactNumber::FromCText(QString::number(D, 'g', QLocale::FloatingPointShortest));
  }
  case TNumberType::Unsigned: return TExactNumber::FromCText(QString::number(V.toULongLong()));
  case TNumberType::Signed: return TExactNumber::FromInteger(V.toLongLong());
  case TNumberType::None: break;
  }
  return std::nullopt;
}

TNumberValue NumberValueOf(const QVariant& V)
{
  TNumberValue C;
  const int Type = V.typeId();
  switch (Type) {
  // The common kinds straight from the variant.
  case QMetaType::LongLong: C.I = *static_cast<const qlonglong*>(V.constData()); return C;
  case QMetaType::Double:
    C.Kind = TNumberValue::Float;
    C.D = *static_cast<const double*>(V.constData());
    return C;
  case QMetaType::Bool: C.I = V.toBool() ? 1 : 0; return C;
  default: break;
  }
  switch (NumberTypeOf(Type)) {
  case TNumberType::Signed: C.I = V.toLongLong(); break;
  case TNumberType::Unsigned:
    C.Kind = TNumberValue::Unsigned;
    C.U = V.toULongLong();
    break;
  case TNumberType::Float:
    C.Kind = TNumberValue::Float;
    C.D = V.toDouble();
    break;
  case TNumberType::None:
    if (V.metaType() == QMetaType::fromType<TExactNumber>()) {
      C.Kind = TNumberValue::Exact;
      C.X = V.value<TExactNumber>();
    }
    break;
  }
  return C;
}

namespace {

template <class T>
int Order(const T& A, const T& B)
{
  return A < B ? -1 : B < A ? 1 : 0;
}

// A whole number against a double, exactly: by the double's whole part,
// then by its fraction.
int CompareSignedDouble(qint64 I, double D)
{
  constexpr double Two63 = 9223372036854775808.0;
  if (std::isnan(D))
    return 0;
  if (D >= Two63)
    return -1;
  if (D < -Two63)
    return 1;
  const qint64 Whole = qint64(D); // exact: |D| < 2^63
  if (I != Whole)
    return I < Whole ? -1 : 1;
  const double Fraction = D - double(Whole); // exact as well
  return Fraction > 0 ? -1 : Fraction < 0 ? 1 : 0;
}

int CompareUnsignedDouble(quint64 U, double D)
{
  constexpr double Two64 = 18446744073709551616.0;
  if (std::isnan(D))
    return 0;
  if (D >= Two64)
    return -1;
  if (D < 0)
    return 1;
  const quint64 Whole = quint64(D);
  if (U != Whole)
    return U < Whole ? -1 : 1;
  return D > double(Whole) ? -1 : 0;
}

int CompareSignedUnsigned(qint64 I, quint64 U) { return I < 0 ? -1 : Order(quint64(I), U); }

// An exact number against a double by the value the double holds: by the
// nearest double first, digit by digit only where the two meet.
int CompareExactDouble(const TExactNumber& X, double D)
{
  if (std::isnan(D))
    return 0;
  const double Near = X.ToDouble();
  if (Near != D)
    return Near < D ? -1 : 1;
  return CompareCanonical(X.CText(), ExactDoubleText(D));
}

// An exact number against any other cell.
int CompareExact(const TExactNumber& X, const TNumberValue& B)
{
  switch (B.Kind) {
  case TNumberValue::Signed: return TExactNumber::Compare(X, TExactNumber::FromInteger(B.I));
  case TNumberValue::Unsigned: return CompareCanonical(X.CText(), QString::number(B.U));
  case TNumberValue::Float: return CompareExactDouble(X, B.D);
  case TNumberValue::Exact: break;
  }
  return TExactNumber::Compare(X, B.X);
}

} // namespace

int CompareNumberValues(const TNumberValue& X, const TNumberValue& Y)
{
  using K = TNumberValue;
  switch (X.Kind) {
  case K::Signed:
    switch (Y.Kind) {
    case K::Signed: return Order(X.I, Y.I);
    case K::Unsigned: return CompareSignedUnsigned(X.I, Y.U);
    case K::Float: return CompareSignedDouble(X.I, Y.D);
    case K::Exact: return -CompareExact(Y.X, X);
    }
    break;
  case K::Unsigned:
    switch (Y.Kind) {
    case K::Signed: return -CompareSignedUnsigned(Y.I, X.U);
    case K::Unsigned: return Order(X.U, Y.U);
    case K::Float: return CompareUnsignedDouble(X.U, Y.D);
    case K::Exact: return -CompareExact(Y.X, X);
    }
    break;
  case K::Float:
    switch (Y.Kind) {
    case K::Signed: return -CompareSignedDouble(Y.I, X.D);
    case K::Unsigned: return -CompareUnsignedDouble(Y.U, X.D);
    case K::Float: return X.D < Y.D ? -1 : X.D > Y.D ? 1 : 0;
    case K::Exact: return -CompareExact(Y.X, X);
    }
    break;
  case K::Exact: return CompareExact(X.X, Y);
  }
  return 0;
}

int CompareNumberValues(const QVariant& A, const QVariant& B)
{
  return CompareNumberValues(NumberValueOf(A), NumberValueOf(B));
}

namespace {

// The key of a number written in the C form (sign, digits, point, digits,
// exponent), from its significant digits D and its exponent E (the value
// is 0.D times 10^E): "2" for 0; "3", E + 5000 in four digits and D for a
// positive number; "1", 4999 - E and D with every digit turned (9 - d) and
// "~" after it for a negative one, so that a longer D of the same start is
// smaller. The infinities are "0" and "4".
QString KeyOfCText(std::string_view T)
{
  bool Negative = false;
  size_t i = 0;
  if (i < T.size() && (T[i] == '-' || T[i] == '+'))
    Negative = T[i++] == '-';
  // The digits stay where they are written: only their first and last
  // significant ones and the point are looked for.
  const size_t From = i;
  long Point = -1;
  long Count = 0;
  for (; i < T.size() && ((T[i] >= '0' && T[i] <= '9') || T[i] == '.'); ++i)
    if (T[i] == '.')
      Point = Count;
    else
      ++Count;
  const std::string_view Written = T.substr(From, i - From);
  if (Point < 0)
    Point = Count;
  if (i + 1 < T.size() && (T[i] == 'e' || T[i] == 'E')) {
    long Exponent = 0;
    std::from_chars(T.data() + i + (T[i + 1] == '+' ? 2 : 1), T.data() + T.size(), Exponent);
    Point += Exponent;
  }
  // Digit positions (counted without the point) of the first and after the
  // last significant digit.
  long First = 0, Last = 0, At = 0;
  bool Seen = false;
  for (const char C : Written) {
    if (C == '.')
      continue;
    if (C != '0') {
      if (!Seen)
        First = At;
      Seen = true;
      Last = At + 1;
    }
    ++At;
  }
  if (!Seen)
    return QStringLiteral("2");
  const long E = Point - First + 5000;
  QString Key(qsizetype(Last - First) + 5 + (Negative ? 1 : 0), Qt::Uninitialized);
  QChar* Out = Key.data();
  *Out++ = Negative ? u'1' : u'3';
  const long Exponent = Negative ? 9999 - E : E;
  for (long Unit = 1000; Unit > 0; Unit /= 10)
    *Out++ = QChar(u'0' + int(Exponent / Unit % 10));
  At = 0;
  for (const char C : Written) {
    if (C == '.')
      continue;
    if (At >= First && At < Last)
      *Out++ = Negative ? QChar(u'9' - (C - '0')) : QChar(u'0' + (C - '0'));
    ++At;
  }
  if (Negative)
    *Out++ = u'~';
  return Key;
}

// The shortest decimal text of a finite double that is a number of at most
// 15 significant digits with at most 15 decimals, as most numbers of the
// sources are ("12.5"), found without the general conversion: the fewest
// decimals k for which the nearest whole number m to D * 10^k gives D back
// as m / 10^k (two such numbers of 15 digits never give the same double).
// Written into Out (40 characters); 0 for any other double.
size_t ShortDecimalText(double D, char* Out)
{
  const double A = std::fabs(D);
  if (!(A < 1e15))
    return 0;
  double Scale = 1;
  for (int k = 0; k <= 15; ++k, Scale *= 10) {
    const double X = A * Scale;
    if (X >= 1e15)
      return 0;
    const double M = std::round(X);
    if (M / Scale != A)
      continue;
    char Digits[24];
    const auto R = std::to_chars(Digits, Digits + sizeof Digits, static_cast<unsigned long long>(M));
    const int N = int(R.ptr - Digits);
    size_t Len = 0;
    if (std::signbit(D) && M != 0)
      Out[Len++] = '-';
    if (N <= k) {
      Out[Len++] = '0';
      Out[Len++] = '.';
      for (int z = 0; z < k - N; ++z)
        Out[Len++] = '0';
      for (int d = 0; d < N; ++d)
        Out[Len++] = Digits[d];
    } else {
      for (int d = 0; d < N; ++d) {
        if (d == N - k)
          Out[Len++] = '.';
        Out[Len++] = Digits[d];
      }
    }
    return Len;
  }
  return 0;
}

} // namespace

QString ScaledNumberKey(const TExactNumber& N, int Factor)
{
  // The digits times Factor, from the last up; the point stays where it
  // is.
  std::string T = N.CText().toStdString();
  const uint64_t By = uint64_t(std::max(Factor, 1));
  uint64_t Carry = 0;
  for (size_t i = T.size(); i-- > 0;) {
    if (T[i] < '0' || T[i] > '9')
      continue;
    const uint64_t V = uint64_t(T[i] - '0') * By + Carry;
    T[i] = char('0' + V % 10);
    Carry = V / 10;
  }
  const size_t Lead = T.empty() || T[0] != '-' ? 0 : 1;
  if (Carry > 0)
    T.insert(Lead, std::to_string(Carry));
  return KeyOfCText(T);
}

std::optional<QString> NumberKeyOf(const QVariant& V)
{
  if (V.metaType() == QMetaType::fromType<TExactNumber>())
    return KeyOfCText(V.value<TExactNumber>().CText().toStdString());
  switch (NumberTypeOf(V.typeId())) {
  case TNumberType::Signed: return KeyOfCText(std::to_string(V.toLongLong()));
  case TNumberType::Unsigned: return KeyOfCText(std::to_string(V.toULongLong()));
  case TNumberType::Float: {
    const double D = V.toDouble();
    if (std::isnan(D))
      return std::nullopt;
    if (std::isinf(D))
      return D < 0 ? QStringLiteral("0") : QStringLiteral("4");
    // By the shortest text that gives the double back: the number as the
    // source wrote it and the user types it.
    std::array<char, 40> Buf;
    if (const size_t Len = ShortDecimalText(D, Buf.data()); Len > 0)
      return KeyOfCText(std::string_view(Buf.data(), Len));
    const auto R = std::to_chars(Buf.data(), Buf.data() + Buf.size(), D);
    return KeyOfCText(std::string_view(Buf.data(), size_t(R.ptr - Buf.data())));
  }
  case TNumberType::None: break;
  }
  return std::nullopt;
}
