#include "printing/SheetNumberFormat.h"

#include "printing/ExactNumber.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace sheetformat {

namespace {

// The sections of a format code (positive;negative;zero;text), split at
// the semicolons outside quotes, brackets and escapes.
QStringList Sections(const QString& Format)
{
  QStringList Out;
  QString Cur;
  for (qsizetype i = 0; i < Format.size(); ++i) {
    const QChar C = Format[i];
    if (C == u';') {
      Out << Cur;
      Cur.clear();
      continue;
    }
    Cur += C;
    QChar Close;
    if (C == u'"')
      Close = u'"';
    else if (C == u'[')
      Close = u']';
    else if ((C == u'\\' || C == u'_' || C == u'*') && i + 1 < Format.size()) {
      Cur += Format[++i];
      continue;
    }
    if (!Close.isNull())
      while (++i < Format.size()) {
        Cur += Format[i];
        if (Format[i] == Close)
          break;
      }
  }
  Out << Cur;
  return Out;
}

bool IsColourName(const QString& Inner)
{
  static const char* const Names[] = {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"};
  const QString L = Inner.toLower();
  for (const char* N : Names)
    if (L == QLatin1String(N))
      return true;
  if (L.startsWith(QLatin1String("color"))) {
    bool Ok = false;
    L.mid(5).toInt(&Ok);
    return Ok;
  }
  return false;
}

bool AllOf(const QString& S, QChar C)
{
  for (QChar X : S)
    if (X != C)
      return false;
  return !S.isEmpty();
}

// One section without what only spaces or colours it (padding "_)",
// fills "*-", colours, a locale tag without a symbol, blanks at its ends);
// nothing when it holds what NumberText does not print (a text, a
// currency symbol, a condition).
std::optional<QString> Cleaned(const QString& S)
{
  QString Out;
  for (qsizetype i = 0; i < S.size(); ++i) {
    const QChar C = S[i];
    if (C == u'"') {
      const qsizetype Close = S.indexOf(u'"', i + 1);
      if (Close < 0 || Close > i + 1)
        return std::nullopt; // quoted text
      i = Close;
    } else if (C == u'\\') {
      if (i + 1 >= S.size())
        return std::nullopt;
      const QChar E = S[++i];
      if (E == u'-' || E == u'(' || E == u')')
        Out += E;
      else if (E != u' ')
        return std::nullopt;
    } else if (C == u'_' || C == u'*') {
      ++i;
    } else if (C == u'[') {
      const qsizetype Close = S.indexOf(u']', i + 1);
      if (Close < 0)
        return std::nullopt;
      const QString Inner = S.mid(i + 1, Close - i - 1);
      const QString Lower = Inner.toLower();
      if (AllOf(Lower, u'h') || AllOf(Lower, u'm') || AllOf(Lower, u's'))
        Out += u'[' + Lower + u']';
      else if (Inner.startsWith(u'$')) {
        // [$-407]: a locale alone; [$€-407] names a currency.
        if (Inner.size() > 1 && Inner[1] != u'-')
          return std::nullopt;
      } else if (!IsColourName(Inner))
        return std::nullopt; // a condition, a calendar
      i = Close;
    } else
      Out += C;
  }
  Out = Out.trimmed();
  if (Out.contains(u' '))
    return std::nullopt;
  return Out;
}

// The digits of a number: [#0,]* with a point and [0#]* after it, then %.
struct TDigits
{
  int MinWhole = 0;
  bool Grouping = false;
  bool Point = false;
  int MinDecimals = 0;
  int MaxDecimals = 0;
  bool Percent = false;
};

std::optional<TDigits> DigitsOf(const QString& P)
{
  TDigits D;
  qsizetype i = 0;
  bool Placeholder = false;
  QChar Last;
  for (; i < P.size() && (P[i] == u'#' || P[i] == u'0' || P[i] == u','); ++i) {
    if (P[i] == u'0')
      ++D.MinWhole;
    if (P[i] == u',')
      D.Grouping = true;
    else
      Placeholder = true;
    Last = P[i];
  }
  // A comma after the last digit divides by a thousand.
  if (Last == u',')
    return std::nullopt;
  if (i < P.size() && P[i] == u'.') {
    D.Point = true;
    for (++i; i < P.size() && (P[i] == u'0' || P[i] == u'#'); ++i) {
      if (P[i] == u'0') {
        if (D.MaxDecimals > D.MinDecimals)
          return std::nullopt; // "0.#0"
        ++D.MinDecimals;
      }
      ++D.MaxDecimals;
      Placeholder = true;
    }
  }
  if (i < P.size() && P[i] == u'%') {
    D.Percent = true;
    ++i;
  }
  if (i != P.size() || !Placeholder || D.MaxDecimals > 30)
    return std::nullopt;
  return D;
}

// An elapsed time: the total of its largest unit in brackets, then the
// smaller units, the seconds with up to three decimals.
struct TElapsed
{
  QChar Unit;    // h, m or s
  int Width = 1; // digits the total shows at least
  // The smaller units in order, each with its width (1 or 2).
  QList<QPair<QChar, int>> Parts;
  int Decimals = 0;
};

std::optional<TElapsed> ElapsedOf(const QString& P)
{
  if (!P.startsWith(u'['))
    return std::nullopt;
  const qsizetype Close = P.indexOf(u']');
  if (Close < 2)
    return std::nullopt;
  TElapsed E;
  E.Unit = P[1];
  E.Width = int(Close - 1);
  const QString Order = QStringLiteral("hms");
  if (E.Width > 10 || !Order.contains(E.Unit) || !AllOf(P.mid(1, Close - 1), E.Unit))
    return std::nullopt;
  qsizetype Level = Order.indexOf(E.Unit);
  qsizetype i = Close + 1;
  while (i < P.size() && P[i] == u':') {
    ++i;
    const QChar U = i < P.size() ? P[i] : QChar();
    int W = 0;
    while (i < P.size() && P[i] == U && W < 3) {
      ++W;
      ++i;
    }
    // Minutes after hours, seconds after minutes.
    if (W < 1 || W > 2 || Order.indexOf(U) != Level + 1)
      return std::nullopt;
    E.Parts.append({U, W});
    ++Level;
  }
  if (i < P.size() && P[i] == u'.' && Level == 2) {
    for (++i; i < P.size() && P[i] == u'0'; ++i)
      ++E.Decimals;
    if (E.Decimals == 0 || E.Decimals > 3)
      return std::nullopt;
  }
  if (i != P.size())
    return std::nullopt;
  return E;
}

// The C text of a number with its point moved two places to the right.
QString TimesHundred(QString Text)
{
  qsizetype Point = Text.indexOf(u'.');
  if (Point < 0) {
    Text += QLatin1String(".");
    Point = Text.size() - 1;
  }
  Text.remove(Point, 1);
  while (Text.size() - Point < 2)
    Text += u'0';
  Text.insert(Point + 2, u'.');
  return Text;
}

QString DigitsText(const TExactNumber& Abs, const TDigits& D, const QLocale& L, bool& Zero)
{
  QString C = Abs.CText();
  if (D.Percent)
    C = TimesHundred(C);
  const std::optional<TExactNumber> N = TExactNumber::FromCText(C);
  // Rounded (halves away from zero) to the most decimals shown.
  const QString Rounded = N ? N->LocaleText(QLocale::c(), false, D.MaxDecimals) : C;
  const qsizetype Point = Rounded.indexOf(u'.');
  QString Whole = Point < 0 ? Rounded : Rounded.left(Point);
  QString Decimals = Point < 0 ? QString() : Rounded.mid(Point + 1);
  while (Decimals.size() > D.MinDecimals && Decimals.endsWith(u'0'))
    Decimals.chop(1);
  Zero = true;
  for (const QChar Digit : Whole + Decimals)
    Zero = Zero && Digit == u'0';
  if (Whole == QLatin1String("0") && D.MinWhole == 0)
    Whole.clear(); // "#.00" shows 0.5 as ".50"
  while (Whole.size() < D.MinWhole)
    Whole.prepend(u'0');
  if (D.Grouping)
    for (qsizetype At = Whole.size() - 3; At > 0; At -= 3)
      Whole.insert(At, L.groupSeparator());
  QString Out = Whole;
  if (D.Point)
    Out += L.decimalPoint() + Decimals;
  if (D.Percent)
    Out += L.percent();
  if (Out.isNull())
    Out = QLatin1String(""); // "#" shows zero as nothing
  return Out;
}

QString ElapsedText(double Days, const TElapsed& E, const QLocale& L, bool& Zero)
{
  // The spreadsheet rounds to the least unit it shows of a second, then
  // shows each unit whole.
  int UnitMs = 1000;
  for (int k = 0; k < E.Decimals; ++k)
    UnitMs /= 10;
  const double Units = std::fabs(Days) * 86400000.0 / UnitMs;
  if (!(Units < 9e15))
    return QString();
  const qint64 Ms = std::llround(Units) * UnitMs;
  Zero = Ms == 0;
  const qint64 Seconds = Ms / 1000;
  qint64 Total = 0;
  switch (E.Unit.unicode()) {
  case u'h': Total = Seconds / 3600; break;
  case u'm': Total = Seconds / 60; break;
  default: Total = Seconds;
  }
  QString Out = QString::number(Total).rightJustified(E.Width, u'0');
  for (const auto& [Unit, Width] : E.Parts) {
    const qint64 V = Unit == u'm' ? Seconds / 60 % 60 : Seconds % 60;
    Out += u':' + QString::number(V).rightJustified(Width, u'0');
  }
  if (E.Decimals > 0)
    Out += L.decimalPoint() + QString::number(Ms % 1000).rightJustified(3, u'0').left(E.Decimals);
  return Out;
}

} // namespace

QString ShownPattern(const QString& Format)
{
  const QStringList S = Sections(Format);
  std::optional<QString> First = Cleaned(S[0]);
  if (!First || First->isEmpty() || First->compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
    return QString();
  if (First->startsWith(u'['))
    First = First->toLower(); // "[H]:MM:SS"
  if (!DigitsOf(*First) && !ElapsedOf(*First))
    return QString();
  QString Out = *First;
  if (S.size() >= 2) {
    std::optional<QString> Negative = Cleaned(S[1]);
    if (!Negative)
      return QString();
    if (Negative->contains(u'['))
      Negative = Negative->toLower();
    if (*Negative == u'(' + *First + u')')
      Out += QStringLiteral(";(") + *First + u')';
    else if (*Negative == *First)
      Out += u';' + *First;
    else if (*Negative != u'-' + *First)
      return QString();
  }
  // A section of its own for zero ("-" in accounting) is not shown.
  if (S.size() >= 3) {
    const std::optional<QString> ZeroSection = Cleaned(S[2]);
    if (!ZeroSection || ZeroSection->toLower() != *First)
      return QString();
  }
  return Out;
}

QString NumberText(const QVariant& Value, const QString& Pattern, const QLocale& Locale)
{
  if (Pattern.isEmpty())
    return QString();
  const std::optional<TExactNumber> N = ExactOf(Value);
  if (!N)
    return QString();
  const qsizetype Semicolon = Pattern.indexOf(u';');
  const QString First = Semicolon < 0 ? Pattern : Pattern.left(Semicolon);
  const QString Negative = Semicolon < 0 ? QString() : Pattern.mid(Semicolon + 1);
  bool Zero = false;
  QString Text;
  if (const std::optional<TElapsed> E = ElapsedOf(First))
    Text = ElapsedText(N->ToDouble(), *E, Locale, Zero);
  else if (const std::optional<TDigits> D = DigitsOf(First)) {
    const std::optional<TExactNumber> Abs = N->IsNegative() ? TExactNumber::FromCText(N->CText().mid(1)) : N;
    if (Abs)
      Text = DigitsText(*Abs, *D, Locale, Zero);
  }
  if (Text.isNull() || !N->IsNegative() || Zero)
    return Text;
  if (Negative.startsWith(u'('))
    return u'(' + Text + u')';
  return Negative.isEmpty() ? u'-' + Text : Text;
}

} // namespace sheetformat
