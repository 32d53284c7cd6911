// The dates a filter's cells take and show: read and written in the
// user's short date format (its order, signs and words), ISO dates, and the
// forms a filter stores them in.
#include "printing/FilterFelder.h"

#include "platform/Services.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace {

// The user's short date format as the filter reads and writes it: the
// order of day, month and year, whether day and month take two digits, the
// signs between them and what stands after the last ("2024. 04. 03." in
// Hungarian, "3.4.24." in Serbian).
struct TDateOrder
{
  char Order[3] = {'d', 'M', 'y'};
  QString Between[2] = {QStringLiteral("."), QStringLiteral(".")};
  QString After;
  // Every sign that may stand between the numbers (letters and blanks of
  // the format are left out when a date is read).
  QString Signs = QStringLiteral(".");
  // The format's words ("г" in Bulgarian), skipped when a date is read.
  QString Words;
  bool Blanks = false;
  bool TwoDigitDay = true;
  bool TwoDigitMonth = true;
};

bool BlankChar(QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; }

TDateOrder UserDateOrder()
{
  const QString F = QLocale().dateFormat(QLocale::ShortFormat);
  TDateOrder O;
  int n = 0;
  QString Literal[4];
  for (qsizetype i = 0; i < F.size(); ++i) {
    const QChar c = F[i];
    if (c == u'd' || c == u'M' || c == u'y') {
      qsizetype Run = 1;
      while (i + Run < F.size() && F[i + Run] == c)
        ++Run;
      if (n < 3)
        O.Order[n] = char(c.unicode());
      ++n;
      if (c == u'd')
        O.TwoDigitDay = Run >= 2;
      if (c == u'M')
        O.TwoDigitMonth = Run >= 2;
      i += Run - 1;
    } else if (c == u'\'') {
      // A quoted text ("'г'."): kept for writing, skipped when read.
      const qsizetype End = F.indexOf(u'\'', i + 1);
      const qsizetype Stop = End < 0 ? F.size() : End;
      if (n <= 3)
        Literal[n] += F.mid(i + 1, Stop - i - 1);
      i = Stop;
    } else if (n <= 3)
      Literal[n] += c;
  }
  if (n != 3)
    return TDateOrder();
  O.Between[0] = Literal[1];
  O.Between[1] = Literal[2];
  O.After = Literal[3];
  O.Signs.clear();
  for (const QString& L : {Literal[1], Literal[2], Literal[3]})
    for (QChar c : L) {
      if (c.isLetter())
        O.Words += c;
      else if (BlankChar(c))
        O.Blanks = O.Blanks || c.isSpace();
      else if (!c.isDigit() && !O.Signs.contains(c))
        O.Signs += c;
    }
  if (O.Signs.isEmpty())
    O.Signs = QStringLiteral(".");
  return O;
}

// The numbers of a date as the user writes it: digits (of any script)
// separated by one of the format's signs, blanks and the format's words
// around them; a sign may end the text ("5.3.", "2024. 04. 03.").
bool DateNumbers(const QString& Text, const TDateOrder& O, QList<QString>& Numbers)
{
  Numbers.clear();
  QString Digits;
  bool SignSeen = true; // before the first number
  for (QChar c : Text) {
    if (c.isDigit()) {
      if (Digits.isEmpty() && !SignSeen)
        return false; // two numbers with only blanks between them
      Digits += QChar(u'0' + c.digitValue());
      SignSeen = false;
    } else if (O.Signs.contains(c)) {
      if (!Digits.isEmpty())
        Numbers << Digits;
      else if (SignSeen)
        return false; // a sign with no number before it
      Digits.clear();
      SignSeen = true;
    } else if (BlankChar(c) || O.Words.contains(c)) {
      if (!Digits.isEmpty()) {
        Numbers << Digits;
        Digits.clear();
      }
    } else
      return false;
  }
  if (!Digits.isEmpty())
    Numbers << Digits;
  return Numbers.size() >= 2 && Numbers.size() <= 3;
}

// Strict positive integer of up to Digits digits.
bool SmallNumber(const QString& S, int Digits, int& Value)
{
  if (S.isEmpty() || S.size() > Digits)
    return false;
  int V = 0;
  for (QChar c : S) {
    if (c < u'0' || c > u'9')
      return false;
    V = V * 10 + (c.unicode() - u'0');
  }
  Value = V;
  return true;
}

// Two digits: the year within fifty years of this one.
int NearYear(int Year, int ThisYear)
{
  Year += ThisYear - ThisYear % 100;
  if (Year < ThisYear - 50)
    Year += 100;
  else if (Year > ThisYear + 50)
    Year -= 100;
  return Year;
}

// "2024-04-03", which names the day on every system.
bool IsoDate(const QString& Text, QDate& Date)
{
  static const QRegularExpression Iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
  const QRegularExpressionMatch M = Iso.match(Text);
  if (!M.hasMatch())
    return false;
  const QDate D(M.captured(1).toInt(), M.captured(2).toInt(), M.captured(3).toInt());
  if (!D.isValid() || D.year() < 1)
    return false;
  Date = D;
  return true;
}

// "--04-03": day and month alone, as a stored filter keeps them.
bool IsoDayMonth(const QString& Text, int& Month, int& Day)
{
  static const QRegularExpression Iso(QStringLiteral("^\\s*--(\\d{2})-(\\d{2})\\s*$"));
  const QRegularExpressionMatch M = Iso.match(Text);
  if (!M.hasMatch())
    return false;
  Month = M.captured(1).toInt();
  Day = M.captured(2).toInt();
  return QDate::isValid(2000, Month, Day);
}

// A date in the user's form; Year 0 when only day and month are written.
bool ReadUserDate(const QString& Text, int& Day, int& Month, int& Year)
{
  const TDateOrder O = UserDateOrder();
  QList<QString> Parts;
  if (!DateNumbers(Text, O, Parts))
    return false;
  Day = Month = Year = 0;
  int k = 0;
  for (char Which : O.Order) {
    if (Which == 'y' && Parts.size() == 2)
      continue; // day and month alone: this year
    const QString& P = Parts[k++];
    switch (Which) {
    case 'd':
      if (!SmallNumber(P, 2, Day))
        return false;
      break;
    case 'M':
      if (!SmallNumber(P, 2, Month))
        return false;
      break;
    default:
      if (!SmallNumber(P, 4, Year))
        return false;
      if (P.size() <= 2)
        Year = NearYear(Year, platform::Clock().Now().date().year());
      if (Year < 1)
        return false;
      break;
    }
  }
  return QDate::isValid(Year == 0 ? 2000 : Year, Month, Day);
}

QString TwoDigits(int Value) { return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0')); }

// Day and month (and the year when it is not 0) in the user's form.
QString UserDateText(int Day, int Month, int Year)
{
  const TDateOrder O = UserDateOrder();
  QStringList Parts;
  for (char Which : O.Order) {
    switch (Which) {
    case 'd': Parts << (O.TwoDigitDay ? TwoDigits(Day) : QString::number(Day)); break;
    case 'M': Parts << (O.TwoDigitMonth ? TwoDigits(Month) : QString::number(Month)); break;
    default:
      Parts << (Year == 0 ? QString() : QStringLiteral("%1").arg(Year, 4, 10, QLatin1Char('0')));
      break;
    }
  }
  QString S;
  if (Year != 0)
    return Parts[0] + O.Between[0] + Parts[1] + O.Between[1] + Parts[2] + O.After;
  // Without the year: the format's signs beside it left out, a point kept
  // after the last number ("05.03." in German, "3/5" in English).
  const int Y = O.Order[0] == 'y' ? 0 : O.Order[1] == 'y' ? 1 : 2;
  if (Y == 0)
    S = Parts[1] + O.Between[1] + Parts[2] + O.After;
  else if (Y == 1)
    S = Parts[0] + O.Between[0] + Parts[2] + O.After;
  else
    S = Parts[0] + O.Between[0] + Parts[1];
  if (Y == 2 && O.Between[1].trimmed() == QStringLiteral("."))
    S += u'.';
  return S;
}

} // namespace

QString FilterDateSigns() { return UserDateOrder().Signs; }

bool FilterDateBlanks() { return UserDateOrder().Blanks; }

QChar FilterDateSeparator() { return UserDateOrder().Signs.at(0); }

bool FilterTextToDate(const QString& Text, QDate& Date)
{
  if (IsoDate(Text, Date))
    return true;
  int Day = 0, Month = 0, Year = 0;
  if (!ReadUserDate(Text, Day, Month, Year))
    return false;
  if (Year == 0)
    Year = platform::Clock().Now().date().year();
  if (!QDate::isValid(Year, Month, Day))
    return false; // 29 February of a year without it
  Date = QDate(Year, Month, Day);
  return true;
}

bool FilterTextHasYear(const QString& Text)
{
  QDate D;
  if (IsoDate(Text, D))
    return true;
  int Day = 0, Month = 0, Year = 0;
  return ReadUserDate(Text, Day, Month, Year) && Year != 0;
}

bool TextValueDate(const QString& Text, QDate& Date)
{
  if (IsoDate(Text, Date))
    return true;
  // Dates with points are day first on every system, as text files are
  // read.
  static const QRegularExpression Dotted(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
  if (const QRegularExpressionMatch M = Dotted.match(Text); M.hasMatch()) {
    const QDate D(M.captured(3).toInt(), M.captured(2).toInt(), M.captured(1).toInt());
    if (!D.isValid() || D.year() < 1)
      return false;
    Date = D;
    return true;
  }
  int Day = 0, Month = 0, Year = 0;
  if (!ReadUserDate(Text, Day, Month, Year) || Year == 0 || !QDate::isValid(Year, Month, Day))
    return false;
  Date = QDate(Year, Month, Day);
  return true;
}

QString FilterDateText(const QDate& Date)
{
  if (!Date.isValid())
    return QString();
  return UserDateText(Date.day(), Date.month(), Date.year());
}

QString StoredDateValue(const QString& Value)
{
  QDate D;
  if (IsoDate(Value, D))
    return D.toString(Qt::ISODate);
  int Day = 0, Month = 0, Year = 0;
  if (!ReadUserDate(Value, Day, Month, Year))
    return Value;
  if (Year == 0)
    return QStringLiteral("--") + TwoDigits(Month) + u'-' + TwoDigits(Day);
  return QDate(Year, Month, Day).toString(Qt::ISODate);
}

bool ShownDateValue(const QString& Stored, QString& Shown)
{
  QDate D;
  int Day = 0, Month = 0, Year = 0;
  if (IsoDate(Stored, D))
    Shown = FilterDateText(D);
  else if (IsoDayMonth(Stored, Month, Day))
    Shown = UserDateText(Day, Month, 0);
  else if (ReadUserDate(Stored, Day, Month, Year))
    // Written before dates were stored in one form, and not named by the
    // stored condition: read as this system writes dates.
    Shown = UserDateText(Day, Month, Year);
  else
    return false;
  return true;
}

QString JetDateLiteral(const QDate& Date)
{
  return QStringLiteral("#%1/%2/%3#").arg(Date.month()).arg(Date.day()).arg(Date.year());
}

// --- Dates of documents saved before a filter kept its own forms ------------------

namespace {

// The Jet date literals of the stored condition that compare Field, in
// their order.
QList<QDate> JetLiteralsOf(const QString& Condition, const QString& Field)
{
  const QRegularExpression Literal(
    QStringLiteral("\\[") + QRegularExpression::escape(Field) +
    QStringLiteral("\\]\\s*(?:<>|>=|<=|=|>|<)\\s*#(\\d{1,2})/(\\d{1,2})/(\\d{1,4})#"));
  QList<QDate> Out;
  for (QRegularExpressionMatchIterator It = Literal.globalMatch(Condition); It.hasNext();) {
    const QRegularExpressionMatch M = It.next();
    Out << QDate(M.captured(3).toInt(), M.captured(1).toInt(), M.captured(2).toInt());
  }
  return Out;
}

// A date written before dates were stored in one form, in the order of the
// system that wrote it: the one of its readings whose literals (Mine: one,
// two for "ungefähr") the stored condition holds. Empty when none or more
// than one is.
QString NamedByLiterals(const QString& Value, int Comparison, const QList<QDate>& Mine)
{
  static const QRegularExpression Numbers(QStringLiteral("\\d+"));
  QStringList N;
  for (QRegularExpressionMatchIterator It = Numbers.globalMatch(Value); It.hasNext();)
    N << It.next().captured(0);
  if (N.size() < 2 || N.size() > 3 || Mine.isEmpty())
    return QString();
  struct TReading
  {
    QString Day, Month, Year;
  };
  QList<TReading> Readings;
  if (N.size() == 2)
    Readings = {{N[0], N[1], {}}, {N[1], N[0], {}}};
  else
    Readings = {{N[0], N[1], N[2]}, {N[1], N[0], N[2]}, {N[2], N[1], N[0]}};
  QStringList Found;
  for (const TReading& R : Readings) {
    if (R.Day.size() > 2 || R.Month.size() > 2 || R.Year.size() > 4)
      continue;
    const int Day = R.Day.toInt(), Month = R.Month.toInt();
    // The years the literals may hold for it.
    QList<int> Years;
    if (R.Year.size() > 2)
      Years << R.Year.toInt();
    else
      Years << Mine[0].year() << Mine[0].year() + 1;
    for (const int Year : std::as_const(Years)) {
      const QDate D(Year, Month, Day);
      if (!D.isValid())
        continue;
      if (R.Year.size() > 0 && R.Year.size() <= 2 && Year % 100 != R.Year.toInt())
        continue;
      const bool Fits = Comparison == 3
                          ? Mine.size() == 2 && D.addMonths(-1) == Mine[0] && D.addMonths(1) == Mine[1]
                          : D == Mine[0];
      if (!Fits)
        continue;
      const QString Stored =
        R.Year.isEmpty()
          ? QStringLiteral("--%1-%2").arg(Month, 2, 10, QLatin1Char('0')).arg(Day, 2, 10, QLatin1Char('0'))
          : D.toString(Qt::ISODate);
      if (!Found.contains(Stored))
        Found << Stored;
    }
  }
  return Found.size() == 1 ? Found[0] : QString();
}

} // namespace

QString StoredDatesNamed(const QString& Criteria, const QString& Condition)
{
  bool All = true;
  QString RowText, Kinds, Signs;
  if (Condition.isEmpty() || !ReadCriteriaText(Criteria, All, RowText, &Kinds, &Signs))
    return Criteria;
  std::optional<QStringList> Parts = CriteriaParts(RowText);
  if (!Parts)
    return Criteria;
  const TFilterDatumOP Dates;
  QHash<QString, qsizetype> Taken; // literals of each field met so far
  bool Changed = false;
  for (int i = 0; i < TFilterRows::RowCount; ++i) {
    const QString& Field = (*Parts)[3 * i];
    QString& Value = (*Parts)[3 * i + 2];
    if (Field.isEmpty() || Value.trimmed().isEmpty())
      continue;
    const int C = Dates.IndexInAnyLanguage((*Parts)[3 * i + 1]);
    if (C < 1 || C > 7)
      continue;
    const QList<QDate> Literals = JetLiteralsOf(Condition, Field);
    qsizetype& k = Taken[Field];
    const qsizetype n = C == 3 ? 2 : 1;
    if (k + n > Literals.size())
      continue;
    const QList<QDate> Mine = Literals.mid(k, n);
    k += n;
    QDate D;
    int Month = 0, Day = 0;
    if (IsoDate(Value, D) || IsoDayMonth(Value, Month, Day))
      continue;
    if (const QString Named = NamedByLiterals(Value, C, Mine); !Named.isEmpty()) {
      Value = Named;
      Changed = true;
    }
  }
  return Changed ? MakeCriteriaText(All, JoinCriteriaParts(*Parts), Kinds, Signs) : Criteria;
}
