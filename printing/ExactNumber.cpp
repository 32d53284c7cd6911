#include "printing/ExactNumber.h"

#include <QByteArray>

#include <cmath>
#include <limits>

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

} // namespace

std::optional<TExactNumber> TExactNumber::FromCText(QStringView Text)
{
  Text = Text.trimmed();
  if (Text.isEmpty() || Text.size() > MaxDigits + 16)
    return std::nullopt;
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
    return std::nullopt;
  long Exponent = 0;
  if (i < Text.size() && (Text[i] == u'e' || Text[i] == u'E')) {
    ++i;
    bool ExpNegative = false;
    if (i < Text.size() && (Text[i] == u'+' || Text[i] == u'-')) {
      ExpNegative = Text[i] == u'-';
      ++i;
    }
    const qsizetype ExpStart = i;
    while (i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9') {
      if (Exponent > MaxDigits * 10)
        return std::nullopt;
      Exponent = Exponent * 10 + (Text[i++].unicode() - u'0');
    }
    if (i == ExpStart)
      return std::nullopt;
    if (ExpNegative)
      Exponent = -Exponent;
  }
  if (i != Text.size())
    return std::nullopt;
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
  if (Whole.size() + Decimals.size() > MaxDigits)
    return std::nullopt;
  TExactNumber N;
  N.FText = JoinExact(Negative, Whole, Decimals);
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

double TExactNumber::ToDouble() const { return FText.toLatin1().toDouble(); }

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

int TExactNumber::Compare(const TExactNumber& A, const TExactNumber& B)
{
  const ExactNumberParts X = SplitExact(A.FText);
  const ExactNumberParts Y = SplitExact(B.FText);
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
  const std::optional<TExactNumber> N = TExactNumber::FromCText(Text);
  if (!N)
    return QVariant();
  if (N->IsWhole())
    if (const std::optional<qint64> I = N->ToInteger())
      return QVariant::fromValue(*I);
  // Up to 15 significant digits a double gives back, also in the general
  // float text that prints it.
  QString Digits = N->CText();
  Digits.remove(u'-').remove(u'.');
  qsizetype First = 0, Last = Digits.size();
  while (First < Last && Digits[First] == u'0')
    ++First;
  while (Last > First && Digits[Last - 1] == u'0')
    --Last;
  const double D = N->ToDouble();
  if (Last - First <= 15 && std::isfinite(D))
    return D;
  return QVariant::fromValue(*N);
}

bool IsNumberValue(const QVariant& V)
{
  switch (V.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::Double:
  case QMetaType::Float: return true;
  default: return V.metaType() == QMetaType::fromType<TExactNumber>();
  }
}

std::optional<TExactNumber> ExactOf(const QVariant& V)
{
  if (V.metaType() == QMetaType::fromType<TExactNumber>())
    return V.value<TExactNumber>();
  switch (V.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float: {
    const double D = V.toDouble();
    if (!std::isfinite(D))
      return std::nullopt;
    return TExactNumber::FromCText(QString::number(D, 'g', QLocale::FloatingPointShortest));
  }
  case QMetaType::ULongLong:
  case QMetaType::ULong: return TExactNumber::FromCText(QString::number(V.toULongLong()));
  default:
    if (IsNumberValue(V))
      return TExactNumber::FromInteger(V.toLongLong());
    return std::nullopt;
  }
}

int CompareNumberValues(const QVariant& A, const QVariant& B)
{
  const bool AExact = A.metaType() == QMetaType::fromType<TExactNumber>();
  const bool BExact = B.metaType() == QMetaType::fromType<TExactNumber>();
  const bool AFloat = A.typeId() == QMetaType::Double || A.typeId() == QMetaType::Float;
  const bool BFloat = B.typeId() == QMetaType::Double || B.typeId() == QMetaType::Float;
  if (!AExact && !BExact && !AFloat && !BFloat) {
    const qint64 x = A.toLongLong(), y = B.toLongLong();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  const std::optional<TExactNumber> X = ExactOf(A), Y = ExactOf(B);
  if (X && Y)
    return TExactNumber::Compare(*X, *Y);
  // An infinity or NaN: by the doubles (NaN counts as equal to anything).
  const double x = A.toDouble(), y = B.toDouble();
  return x < y ? -1 : x > y ? 1 : 0;
}
