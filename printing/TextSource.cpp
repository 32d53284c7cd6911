#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "platform/DateFormat.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"
#include "printing/TextDecoder.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace datasource {

namespace {

// "01067" is a postal code, not the number 1067.
bool LeadingZero(QStringView S)
{
  const qsizetype i = (!S.isEmpty() && (S[0] == u'-' || S[0] == u'+')) ? 1 : 0;
  return S.size() > i + 1 && S[i] == u'0' && S[i + 1].isDigit();
}

bool IsAsciiDigit(QChar C) { return C >= u'0' && C <= u'9'; }

// The order in which a short date names day, month and year.
enum class TSlashDateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

class TDateTimeFormat;

// How the values of a text write numbers and dates: the decimal sign chosen
// for the file, the system's group separator beside it, and the system's
// order of day, month and year for dates with slashes, as the system's
// short date has them.
struct TTextConventions
{
  QChar Decimal = u'.';
  // Null: numbers are not grouped.
  QChar Group;
  // The group separator is a blank of some kind (a narrow or no-break
  // space): any blank but a tab groups.
  bool BlankGroup = false;
  TSlashDateOrder SlashOrder = TSlashDateOrder::MonthDayYear;
  // The dates of the file's "DateTimeFormat"; null: as the system writes
  // them.
  const TDateTimeFormat* Dates = nullptr;
  // The symbol beside amounts of currency columns.
  QString Currency;
};

TSlashDateOrder SlashDateOrderOf(const QLocale& Locale)
{
  // Without regional settings (the C locale, whose short date names the
  // month) dates are read month first, as the POSIX date is written.
  if (Locale.language() == QLocale::C)
    return TSlashDateOrder::MonthDayYear;
  const QString F = platform::ShortDateFormat(Locale);
  qsizetype d = -1, m = -1, y = -1;
  bool quoted = false;
  for (qsizetype i = 0; i < F.size(); ++i) {
    const QChar c = F[i];
    if (c == u'\'')
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (c == u'd' && d < 0)
      d = i;
    else if (c == u'M' && m < 0)
      m = i;
    else if (c == u'y' && y < 0)
      y = i;
  }
  if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
    return TSlashDateOrder::YearMonthDay;
  if (m >= 0 && d >= 0 && m < d)
    return TSlashDateOrder::MonthDayYear;
  return TSlashDateOrder::DayMonthYear;
}

// The conventions of a file read with the decimal sign Decimal on the
// system of Locale. The decimal sign never groups: where the system groups
// with the sign chosen as the file's decimal sign (an English file with
// "1.5" on a German system), the other of point and comma groups.
TTextConventions TextConventionsFor(QChar Decimal, const QLocale& Locale)
{
  TTextConventions C;
  C.Decimal = Decimal;
  const QString g =
    (Locale.numberOptions() & QLocale::OmitGroupSeparator) ? QString() : Locale.groupSeparator();
  C.Group = g.size() == 1 ? g[0] : QChar();
  if (C.Group == Decimal)
    C.Group = Decimal == u'.' ? QChar(u',') : Decimal == u',' ? QChar(u'.') : QChar();
  C.BlankGroup = C.Group.category() == QChar::Separator_Space;
  C.SlashOrder = SlashDateOrderOf(Locale);
  return C;
}

bool IsTextGroupSeparator(QChar Ch, const TTextConventions& C)
{
  return !C.Group.isNull() && (Ch == C.Group || (C.BlankGroup && Ch.category() == QChar::Separator_Space));
}

// The C form of a number written by the conventions ("1.234,5" with a comma
// as decimal sign gives "1234.5"): a sign, digits, either ungrouped or in
// groups of three after a first group of one to three, the decimal sign
// with its digits, an exponent. False for any other text; Whole tells
// whether it has neither decimals nor an exponent.
bool TextNumberCText(QStringView S, const TTextConventions& C, QString& Out, bool& Whole)
{
  if (LeadingZero(S) || S.size() > TExactNumber::MaxDigits) {
    Out.resize(0);
    return false;
  }
  // The C form is never longer than the text: written into its room at
  // once, not a character at a time.
  const qsizetype n = S.size();
  Out.resize(n);
  QChar* const begin = Out.data();
  QChar* o = begin;
  const auto done = [&](bool Ok) {
    Out.resize(Ok ? o - begin : 0);
    return Ok;
  };
  qsizetype i = 0;
  if (i < n && (S[i] == u'-' || S[i] == u'+')) {
    if (S[i] == u'-')
      *o++ = u'-';
    ++i;
  }
  qsizetype digits = 0, run = 0;
  bool grouped = false;
  while (i < n) {
    if (IsAsciiDigit(S[i])) {
      *o++ = S[i++];
      ++digits;
      ++run;
    } else if (IsTextGroupSeparator(S[i], C) && run > 0 && i + 1 < n && IsAsciiDigit(S[i + 1])) {
      // The first group has one to three digits and no leading zero, each
      // later one three.
      if (grouped ? run != 3 : (run > 3 || (run == 1 && S[i - 1] == u'0')))
        return done(false);
      grouped = true;
      run = 0;
      ++i;
    } else
      break;
  }
  if (grouped && run != 3)
    return done(false);
  Whole = true;
  if (i < n && S[i] == C.Decimal) {
    *o++ = u'.';
    ++i;
    Whole = false;
    while (i < n && IsAsciiDigit(S[i])) {
      *o++ = S[i++];
      ++digits;
    }
  }
  if (digits == 0)
    return done(false);
  if (i < n && (S[i] == u'e' || S[i] == u'E')) {
    *o++ = u'e';
    ++i;
    Whole = false;
    if (i < n && (S[i] == u'-' || S[i] == u'+'))
      *o++ = S[i++];
    qsizetype e = 0;
    while (i < n && IsAsciiDigit(S[i])) {
      *o++ = S[i++];
      ++e;
    }
    if (e == 0)
      return done(false);
  }
  return done(i == n);
}

// The cell of a number text: a whole number as above, any other as
// NumberFromCText keeps it (every digit a double cannot hold), one that no
// double holds as the file writes it; null for a text that is no number.
QVariant TextNumberCell(QStringView S, const TTextConventions& C, bool WholeOnly = false)
{
  QString c;
  bool whole = false;
  if (!TextNumberCText(S, C, c, whole) || (WholeOnly && !whole))
    return QVariant();
  const QVariant v = whole ? WholeNumberCell(c) : NumberFromCText(c);
  return v.typeId() == QMetaType::QString ? QVariant(S.trimmed().toString()) : v;
}

// Reads 1..Max ASCII digits at I; -1 when there are none.
int Digits(const QString& S, qsizetype& I, int Min, int Max)
{
  int v = 0, n = 0;
  while (I < S.size() && n < Max && S[I] >= u'0' && S[I] <= u'9') {
    v = v * 10 + (S[I].unicode() - u'0');
    ++I;
    ++n;
  }
  return n >= Min ? v : -1;
}

// A year of two digits, as the system reads it: 1930 to 2029.
int CenturyOf(int TwoDigits) { return TwoDigits < 30 ? 2000 + TwoDigits : 1900 + TwoDigits; }

// The "DateTimeFormat" of a file's settings, in the letters of the text
// driver: d, dd (day), m, mm (month; after an hour the minutes), mmm,
// mmmm (the month's name), yy, yyyy (year), h, hh, n, nn, s, ss (time),
// ddd, dddd (the weekday's name, passed over); text in quotes or after a
// backslash, and any other character, stands as written; a blank stands
// for any number of blanks; "/" and ":" also take the system's date and
// time separators.
class TDateTimeFormat
{
public:
  explicit TDateTimeFormat(const QString& Format)
  {
    const QString F = Format.trimmed();
    bool afterHour = false;
    for (qsizetype i = 0; i < F.size();) {
      const QChar c = F[i].toLower();
      qsizetype run = 1;
      while (i + run < F.size() && F[i + run].toLower() == c)
        ++run;
      TPart P;
      if (c == u'd')
        P.Kind = run <= 2 ? TKind::Day : TKind::Weekday;
      else if (c == u'm')
        P.Kind = run >= 3 ? TKind::MonthName : afterHour ? TKind::Minute : TKind::Month;
      else if (c == u'y')
        P.Kind = run <= 2 ? TKind::Year2 : TKind::Year4;
      else if (c == u'h')
        P.Kind = TKind::Hour;
      else if (c == u'n')
        P.Kind = TKind::Minute;
      else if (c == u's')
        P.Kind = TKind::Second;
      else {
        run = 1;
        P.Kind = TKind::Literal;
        if (c == u'"') {
          const qsizetype end = F.indexOf(u'"', i + 1);
          P.Text = F.mid(i + 1, end < 0 ? -1 : end - i - 1);
          run = end < 0 ? F.size() - i : end - i + 1;
        } else if (c == u'\\' && i + 1 < F.size()) {
          P.Text = F.mid(i + 1, 1);
          run = 2;
        } else if (F[i].isSpace()) {
          P.Kind = TKind::Blank;
          while (i + run < F.size() && F[i + run].isSpace())
            ++run;
        } else
          P.Text = F.mid(i, 1);
      }
      P.Letters = int(run);
      if (P.Kind == TKind::Hour)
        afterHour = true;
      else if (P.Kind != TKind::Literal && P.Kind != TKind::Blank)
        afterHour = false;
      FParts.push_back(P);
      i += run;
    }
    // A number followed at once by another one has as many digits as its
    // letters ("yyyymmdd").
    for (size_t k = 0; k + 1 < FParts.size(); ++k)
      FParts[k].Fixed = Numeric(FParts[k].Kind) && Numeric(FParts[k + 1].Kind);
    // Whether a date part is left from each part on: a value that ends
    // early is judged at once, not by a walk over the rest of the format.
    FDateFrom.assign(FParts.size() + 1, false);
    for (size_t k = FParts.size(); k-- > 0;)
      FDateFrom[k] = FDateFrom[k + 1] || IsDatePart(FParts[k].Kind);
    const QLocale L;
    FDateSeparator = FirstSeparator(platform::ShortDateFormat(L));
    FTimeSeparator = FirstSeparator(L.timeFormat(QLocale::ShortFormat));
    // The months' names in English and in the system's language, short and
    // long ("Dec", "December", "Dez", "Dezember").
    static const char* const English[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    for (int m = 1; m <= 12; ++m) {
      const QString E = QLatin1String(English[m - 1]);
      for (QString N :
           {E, E.left(3), L.monthName(m, QLocale::LongFormat), L.monthName(m, QLocale::ShortFormat),
            L.standaloneMonthName(m, QLocale::LongFormat), L.standaloneMonthName(m, QLocale::ShortFormat)}) {
        if (N.endsWith(u'.'))
          N.chop(1);
        if (N.size() >= 3)
          FMonths.emplace_back(N, m);
      }
    }
  }

  // The date and time of S; false when S is not written so. HasTime tells
  // whether a time was written; a value may end before the format's time.
  bool Parse(QStringView S, QDate& D, QTime& T, bool& HasTime) const
  {
    S = S.trimmed();
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    qsizetype i = 0;
    bool dateLeft = false;
    for (size_t k = 0; k < FParts.size(); ++k) {
      const TPart& P = FParts[k];
      if (i == S.size()) {
        // What is left of the format may only be its time.
        dateLeft = FDateFrom[k];
        break;
      }
      switch (P.Kind) {
      case TKind::Literal:
        if (S.mid(i).startsWith(P.Text, Qt::CaseInsensitive))
          i += P.Text.size();
        else if (!(P.Text == QLatin1String("/") && Separator(S, i, FDateSeparator)) &&
                 !(P.Text == QLatin1String(":") && Separator(S, i, FTimeSeparator)))
          return false;
        break;
      case TKind::Blank:
        if (!S[i].isSpace())
          return false;
        while (i < S.size() && S[i].isSpace())
          ++i;
        break;
      case TKind::MonthName:
      case TKind::Weekday: {
        const qsizetype from = i;
        while (i < S.size() && S[i].isLetter())
          ++i;
        if (P.Kind == TKind::Weekday)
          break;
        month = MonthOfName(S.mid(from, i - from));
        if (month < 0)
          return false;
        break;
      }
      default: {
        const qsizetype from = i;
        // No part has more than four digits: more would overflow and pass
        // an absurd number as an hour.
        const qsizetype most = std::min<qsizetype>(
          MaxPartDigits, P.Fixed ? P.Letters : P.Kind == TKind::Year4 || P.Kind == TKind::Year2 ? 4 : 2);
        int v = 0;
        while (i < S.size() && i - from < most && S[i] >= u'0' && S[i] <= u'9')
          v = v * 10 + (S[i++].unicode() - u'0');
        const qsizetype n = i - from;
        if (n == 0 || (P.Fixed && n != P.Letters))
          return false;
        switch (P.Kind) {
        case TKind::Day: day = v; break;
        case TKind::Month: month = v; break;
        case TKind::Year2:
        case TKind::Year4:
          // Two digits are a year of the system's century window, four
          // the year itself.
          if (n != 2 && n != 4)
            return false;
          year = n == 2 ? CenturyOf(v) : v;
          break;
        case TKind::Hour: hour = v; break;
        case TKind::Minute: minute = v; break;
        case TKind::Second: second = v; break;
        default: break;
        }
      }
      }
    }
    if (i != S.size() || dateLeft || year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
      return false;
    D = QDate(year, month, day);
    HasTime = hour >= 0 || minute >= 0 || second >= 0;
    if (!HasTime)
      return true;
    if (!QTime::isValid(std::max(hour, 0), std::max(minute, 0), std::max(second, 0)))
      return false;
    T = QTime(std::max(hour, 0), std::max(minute, 0), std::max(second, 0));
    return true;
  }

private:
  enum class TKind { Day, Month, MonthName, Year2, Year4, Hour, Minute, Second, Weekday, Literal, Blank };
  struct TPart
  {
    TKind Kind = TKind::Literal;
    QString Text;
    int Letters = 1;
    bool Fixed = false;
  };
  static bool Numeric(TKind K)
  {
    return K == TKind::Day || K == TKind::Month || K == TKind::Year2 || K == TKind::Year4 ||
           K == TKind::Hour || K == TKind::Minute || K == TKind::Second;
  }
  static bool IsDatePart(TKind K)
  {
    return K == TKind::Day || K == TKind::Month || K == TKind::MonthName || K == TKind::Year2 ||
           K == TKind::Year4;
  }
  // The first character of a system's format that is no letter, quote or
  // blank: its separator.
  static QChar FirstSeparator(const QString& Format)
  {
    for (const QChar c : Format)
      if (!c.isLetter() && c != u'\'' && !c.isSpace())
        return c;
    return QChar();
  }
  // The system's separator at I, taken.
  static bool Separator(QStringView S, qsizetype& I, QChar Sep)
  {
    if (Sep.isNull() || S[I] != Sep)
      return false;
    ++I;
    return true;
  }
  // The month of a name; -1 for none.
  int MonthOfName(QStringView Name) const
  {
    for (const auto& [N, M] : FMonths)
      if (Name.compare(N, Qt::CaseInsensitive) == 0)
        return M;
    return -1;
  }
  static constexpr qsizetype MaxPartDigits = 4;
  std::vector<TPart> FParts;
  std::vector<bool> FDateFrom;
  QChar FDateSeparator, FTimeSeparator;
  std::vector<std::pair<QString, int>> FMonths;
};

// Dates as "yyyy-MM-dd", "d.M.yyyy" or with slashes in the order of the
// system's short date ("d/M/yyyy", "M/d/yyyy" or "yyyy/M/d"), optionally
// followed by a time "H:mm" or "H:mm:ss" after a blank or 'T'. Parsed by
// hand: the library's format parser costs microseconds per value.
bool ParseDateText(const QString& S, TSlashDateOrder SlashOrder, QDate& D, QTime& T, bool& HasTime,
                   bool TwoDigitYear = false)
{
  qsizetype i = 0;
  int y = -1, m = -1, d = -1;
  const int first = Digits(S, i, 1, 4);
  if (first < 0 || i >= S.size())
    return false;
  const QChar sep = S[i];
  const bool yearFirst = sep == u'-' || (sep == u'/' && SlashOrder == TSlashDateOrder::YearMonthDay);
  if (yearFirst && i == 4) {
    y = first;
    ++i;
    m = Digits(S, i, 1, 2);
    if (i >= S.size() || S[i] != sep)
      return false;
    ++i;
    d = Digits(S, i, 1, 2);
  } else if ((sep == u'.' || (sep == u'/' && !yearFirst)) && i <= 2) {
    ++i;
    const int second = Digits(S, i, 1, 2);
    if (i >= S.size() || S[i] != sep)
      return false;
    ++i;
    const qsizetype start = i;
    y = Digits(S, i, 2, 4);
    // A year of two digits only where the column is declared a date.
    if (i - start == 2 && TwoDigitYear)
      y = CenturyOf(y);
    else if (i - start != 4)
      return false;
    // Dates with points are always day first.
    const bool monthFirst = sep == u'/' && SlashOrder == TSlashDateOrder::MonthDayYear;
    d = monthFirst ? second : first;
    m = monthFirst ? first : second;
  } else
    return false;
  if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
    return false;
  D = QDate(y, m, d);
  HasTime = false;
  if (i == S.size())
    return true;
  if (S[i] != u' ' && S[i] != u'T')
    return false;
  ++i;
  const int h = Digits(S, i, 1, 2);
  if (h < 0 || i >= S.size() || S[i] != u':')
    return false;
  ++i;
  const int min = Digits(S, i, 2, 2);
  int sec = 0;
  if (i < S.size() && S[i] == u':') {
    ++i;
    sec = Digits(S, i, 2, 2);
  }
  if (min < 0 || sec < 0 || i != S.size() || !QTime::isValid(h, min, sec))
    return false;
  T = QTime(h, min, sec);
  HasTime = true;
  return true;
}

// A date, with or without a time, as the file writes it: by its
// "DateTimeFormat" (or "yyyy-MM-dd", which no one reads otherwise), else
// as the system writes dates. TwoDigitYear: in a column declared a date,
// "24.12.04" too.
bool ReadDateText(const QString& S, const TTextConventions& C, QDate& D, QTime& T, bool& HasTime,
                  bool TwoDigitYear = false)
{
  if (C.Dates) {
    if (C.Dates->Parse(S, D, T, HasTime))
      return true;
    if (S.size() < 5 || S[4] != u'-')
      return false;
  }
  return ParseDateText(S, C.SlashOrder, D, T, HasTime, TwoDigitYear);
}

bool ParseDate(const QString& S, const TTextConventions& C, QDate& D)
{
  QTime t;
  bool hasTime = false;
  return ReadDateText(S, C, D, t, hasTime) && !hasTime;
}

bool ParseDateTime(const QString& S, const TTextConventions& C, QDateTime& D)
{
  QDate d;
  QTime t;
  bool hasTime = false;
  if (!ReadDateText(S, C, d, t, hasTime))
    return false;
  D = WallClock(d, t);
  return true;
}

// A declared number may carry leading zeros ("007,50"); null when the text
// is no number (or, WholeOnly, no whole one).
QVariant DeclaredNumber(QString S, const TTextConventions& C, bool WholeOnly)
{
  const qsizetype i = (!S.isEmpty() && (S[0] == u'-' || S[0] == u'+')) ? 1 : 0;
  while (S.size() > i + 1 && S[i] == u'0' && S[i + 1].isDigit())
    S.remove(i, 1);
  return TextNumberCell(S, C, WholeOnly);
}

bool BitValue(const QString& S, bool& Value)
{
  static const char* const Yes[] = {"true", "1", "-1", "yes", "ja", "wahr", "on"};
  static const char* const No[] = {"false", "0", "no", "nein", "falsch", "off"};
  for (const char* Y : Yes)
    if (S.compare(QLatin1String(Y), Qt::CaseInsensitive) == 0)
      return Value = true, true;
  for (const char* N : No)
    if (S.compare(QLatin1String(N), Qt::CaseInsensitive) == 0)
      return Value = false, true;
  return false;
}

// An amount of a currency column: the number beside the currency symbol
// ("12,50 €", "€ 12,50", "-€12.50"), written with at least two decimals
// (a currency keeps its cents: "12,5" is 12,50); null for any other text.
QVariant DeclaredAmount(const QString& S, const TTextConventions& C)
{
  QString n = S.trimmed();
  const QString& sym = C.Currency;
  if (!sym.isEmpty()) {
    if (n.endsWith(sym, Qt::CaseInsensitive))
      n = n.chopped(sym.size()).trimmed();
    else {
      const qsizetype i = n.startsWith(u'-') || n.startsWith(u'+') ? 1 : 0;
      const QStringView rest = QStringView(n).mid(i).trimmed();
      if (rest.startsWith(sym, Qt::CaseInsensitive))
        n = n.left(i) + rest.mid(sym.size()).trimmed().toString();
    }
  }
  const qsizetype i = (!n.isEmpty() && (n[0] == u'-' || n[0] == u'+')) ? 1 : 0;
  while (n.size() > i + 1 && n[i] == u'0' && n[i + 1].isDigit())
    n.remove(i, 1);
  QString c;
  bool whole = false;
  if (!TextNumberCText(n, C, c, whole) || c.contains(u'e'))
    return DeclaredNumber(n, C, false);
  const qsizetype dot = c.indexOf(u'.');
  const qsizetype decimals = dot < 0 ? 0 : c.size() - dot - 1;
  if (dot < 0)
    c += u'.';
  if (decimals < 2)
    c += QString(2 - decimals, u'0');
  const std::optional<TExactNumber> N = TExactNumber::FromCText(c);
  return N ? QVariant::fromValue(*N) : QVariant();
}

// Converts a value to the type its column's line declares. A value that is
// not of that type keeps its text: false tells so, and the reader names
// it. A date with a time becomes a date and time; AnyTime tells whether
// one had a time.
bool ConvertDeclared(QVariant& v, const TTextColumn& Decl, const TTextConventions& C, bool& AnyTime)
{
  if (!v.isValid())
    return true;
  const QString s = v.toString();
  if (s.isEmpty()) {
    v = QVariant();
    return true;
  }
  QVariant read;
  switch (Decl.Type) {
  case TFieldType::Integer: read = DeclaredNumber(s, C, true); break;
  case TFieldType::Float: read = DeclaredNumber(s, C, false); break;
  case TFieldType::Currency: read = DeclaredAmount(s, C); break;
  case TFieldType::Date: {
    QDate d;
    QTime t;
    bool hasTime = false;
    if (ReadDateText(s, C, d, t, hasTime, true)) {
      read = hasTime ? QVariant(WallClock(d, t)) : QVariant(d);
      AnyTime = AnyTime || hasTime;
    }
    break;
  }
  case TFieldType::Boolean: {
    bool b = false;
    if (BitValue(s, b))
      read = b;
    break;
  }
  default:
    if (Decl.Width > 0 && s.size() > Decl.Width)
      v = s.left(Decl.Width);
    return true;
  }
  if (!read.isValid())
    return false;
  v = std::move(read);
  return true;
}

// The type of a column whose texts decide it: a number or a date only when
// every text that is there converts. Whole numbers of any length make an
// integer column: a 20-digit card number beside 64-bit ones keeps it one.
class TInferredType
{
public:
  // Whether a later text can still change the type.
  bool Open() const { return FInt || FNum || FDate || FDateTime; }
  void See(const QVariant& v, const TTextConventions& C)
  {
    const QString s = v.toString();
    if (s.isEmpty())
      return;
    FAny = true;
    if (FInt || FNum) {
      bool whole = false;
      // A number beyond what a cell keeps ("1e500", 310 digits) makes no
      // number: the column stays text and keeps the value as written.
      // Without an exponent only a long text can be one.
      const bool number =
        TextNumberCText(s, C, FBuffer, whole) &&
        ((!FBuffer.contains(u'e') && FBuffer.size() <= 300) || TExactNumber::FromCText(FBuffer).has_value());
      FInt = FInt && number && whole;
      FNum = FNum && number;
      if (FNum) {
        const qsizetype dot = FBuffer.indexOf(u'.');
        const int scale = FBuffer.contains(u'e') ? -1 : dot < 0 ? 0 : int(FBuffer.size() - dot - 1);
        FScale = FScale == -2 || FScale == scale ? scale : -1;
      }
    }
    QDate dt;
    QDateTime dtt;
    if ((FDate || FDateTime) && !ParseDate(s, C, dt)) {
      FDate = false;
      if (FDateTime && !ParseDateTime(s, C, dtt))
        FDateTime = false;
    }
  }
  TFieldType Type() const
  {
    if (!FAny)
      return TFieldType::String;
    if (FInt)
      return TFieldType::Integer;
    if (FNum)
      return TFieldType::Float;
    if (FDate)
      return TFieldType::Date;
    if (FDateTime)
      return TFieldType::DateTime;
    return TFieldType::String;
  }
  // The decimals every number of a decimal column is written with ("12,00",
  // "1.234,50"): the column keeps them, as a dBase column keeps its scale;
  // -1 when the numbers differ in them.
  int Decimals() const { return Type() == TFieldType::Float && FScale > 0 ? FScale : -1; }

private:
  bool FInt = true, FNum = true, FDate = true, FDateTime = true, FAny = false;
  // The decimals of the numbers so far: -2 before the first, -1 when they
  // differ or one has an exponent.
  int FScale = -2;
  QString FBuffer;
};

// Whether the double of a number in the C form, written with decimals and
// without an exponent, shows as it is written: without a last 0 among
// its decimals (which the exact number keeps: "12,50"), with at most 15
// significant digits and not so small that its general text takes an
// exponent. Such a number costs less kept and compared as a double.
bool DoubleShowsDecimals(QStringView CText)
{
  if (CText.isEmpty() || CText.back() == u'0')
    return false;
  const QStringView digits = CText.startsWith(u'-') ? CText.sliced(1) : CText;
  if (digits.startsWith(u"0.0000"))
    return false;
  qsizetype significant = 0;
  bool leading = true;
  for (const QChar ch : digits) {
    if (ch == u'.')
      continue;
    if (leading && ch == u'0')
      continue;
    leading = false;
    ++significant;
  }
  return significant <= 15;
}

// Converts a text to the type found for its column; an empty text is null.
// The numbers of a column of written decimals keep them.
void ConvertInferred(QVariant& v, TFieldType T, int Decimals, const TTextConventions& C)
{
  const QString s = v.toString();
  if (s.isEmpty()) {
    v = QVariant();
    return;
  }
  switch (T) {
  case TFieldType::Integer:
  case TFieldType::Float:
    if (Decimals > 0) {
      QString c;
      bool whole = false;
      if (!TextNumberCText(s, C, c, whole)) {
        v = QVariant();
        break;
      }
      if (DoubleShowsDecimals(c)) {
        // The C form is ASCII: read without the locale machinery.
        char ascii[32];
        const qsizetype n = std::min<qsizetype>(c.size(), qsizetype(sizeof ascii));
        for (qsizetype k = 0; k < n; ++k)
          ascii[k] = char(c[k].unicode());
        double d = 0;
        const auto [end, error] = std::from_chars(ascii, ascii + n, d);
        if (error == std::errc() && end == ascii + c.size()) {
          v = d;
          break;
        }
      }
      const std::optional<TExactNumber> N = TExactNumber::FromCText(c);
      v = N ? QVariant::fromValue(*N) : QVariant();
    } else
      v = TextNumberCell(s, C);
    break;
  case TFieldType::Date: {
    QDate d;
    ParseDate(s, C, d);
    v = d;
    break;
  }
  case TFieldType::DateTime: {
    QDate d;
    QDateTime dt;
    if (ParseDate(s, C, d))
      dt = WallClock(d, QTime(0, 0));
    else
      ParseDateTime(s, C, dt);
    v = dt;
    break;
  }
  default: break;
  }
}

} // namespace

QVariant WholeNumberCell(QStringView CText)
{
  // Plain digits with or without a minus, as most cells are, without the
  // locale machinery.
  if (!CText.isEmpty() && CText.size() <= 19) {
    char ascii[20];
    bool plain = true;
    for (qsizetype k = 0; k < CText.size() && plain; ++k) {
      const char16_t c = CText[k].unicode();
      plain = (c >= u'0' && c <= u'9') || (k == 0 && c == u'-');
      ascii[k] = char(c);
    }
    qint64 v = 0;
    if (plain) {
      const auto [end, error] = std::from_chars(ascii, ascii + CText.size(), v);
      if (error == std::errc() && end == ascii + CText.size())
        return v;
    }
  }
  bool ok = false;
  const qint64 v = CText.toLongLong(&ok);
  if (ok)
    return v;
  const std::optional<TExactNumber> N = TExactNumber::FromCText(CText);
  if (!N)
    return NumberFromCText(CText); // no double holds it: kept as written
  return N->IsWhole() ? QVariant::fromValue(*N) : QVariant();
}

TFieldType InferColumn(std::vector<QVariant>& Column, QChar DecimalSymbol)
{
  const TTextConventions C = TextConventionsFor(DecimalSymbol, QLocale());
  TInferredType T;
  for (const QVariant& v : Column) {
    if (!T.Open())
      break;
    T.See(v, C);
  }
  const TFieldType Type = T.Type();
  for (QVariant& v : Column)
    ConvertInferred(v, Type, T.Decimals(), C);
  return Type;
}

namespace {

// The text of a source, decoded a piece at a time as the splitters come to
// it. Only the text from the first character still needed on is held: a
// long file costs its records and a piece, not its whole text beside them,
// and a long line no more than the value being read.
class TTextPieces
{
public:
  // Bytes gives the next bytes of the text, none at its end; Total is how
  // many there are.
  TTextPieces(std::function<QByteArray()> Bytes, qint64 Total, int CodePage)
    : FBytes(std::move(Bytes)), FTotal(Total), FDecoder(CodePage)
  {}
  // Whether the text reaches position I (counted from its start).
  bool Has(qsizetype I)
  {
    while (I >= FBase + FText.size())
      if (!More())
        return false;
    return true;
  }
  // The character at I, after Has(I); no earlier than the last Keep.
  QChar At(qsizetype I) const { return FText[I - FBase]; }
  // N characters from I, after Has(I + N - 1); valid until the next Has.
  QStringView Mid(qsizetype I, qsizetype N) const { return QStringView(FText).mid(I - FBase, N); }
  // How many characters from I on, of those held now (after Has(I)), are
  // none of A, B and the line ends.
  qsizetype Run(qsizetype I, QChar A, QChar B) const
  {
    const QChar* const from = FText.constData() + (I - FBase);
    const QChar* const end = FText.constData() + FText.size();
    const QChar* p = from;
    while (p < end && *p != A && *p != B && *p != u'\r' && *p != u'\n')
      ++p;
    return p - from;
  }
  // Nothing before I is asked for again.
  void Keep(qsizetype I) { FKeep = std::max(FKeep, I); }
  // Bytes decoded so far, of all there are.
  qint64 Done() const { return FDone; }
  qint64 Total() const { return FTotal; }
  const TTextDecoder& Decoder() const { return FDecoder; }

private:
  bool More()
  {
    while (!FAtEnd) {
      const QByteArray b = FBytes();
      QString t;
      if (b.isEmpty()) {
        FAtEnd = true;
        t = FDecoder.Finish();
      } else {
        FDone += b.size();
        t = FDecoder.Decode(b);
      }
      if (t.isEmpty())
        continue;
      const qsizetype drop = std::min(FKeep - FBase, FText.size());
      FText.remove(0, drop);
      FBase += drop;
      if (FText.isEmpty())
        FText = std::move(t);
      else
        FText += t;
      return true;
    }
    return false;
  }

  std::function<QByteArray()> FBytes;
  qint64 FTotal;
  TTextDecoder FDecoder;
  bool FAtEnd = false;
  qint64 FDone = 0;
  // The text held, from position FBase on.
  QString FText;
  qsizetype FBase = 0;
  qsizetype FKeep = 0;
};

// The types of a text's columns, found as its rows are split: a declared
// column's values are converted before they are kept, the others are
// looked at while they are still texts at hand.
class TColumnTyping
{
public:
  TColumnTyping(const TTextOptions& O, const TTextConventions& C) : FOptions(O), FConventions(C) {}

  bool Declared(size_t Column) const
  {
    return Column < FOptions.Columns.size() && FOptions.Columns[Column].Typed;
  }

  void Row(std::vector<QVariant>& Row)
  {
    if (Row.size() > FInferred.size()) {
      FInferred.resize(Row.size());
      FAnyTime.resize(Row.size(), 0);
      FirstForeign.resize(Row.size());
    }
    for (size_t c = 0; c < Row.size(); ++c) {
      QVariant& v = Row[c];
      if (!v.isValid())
        continue;
      if (Declared(c)) {
        bool t = false;
        if (!ConvertDeclared(v, FOptions.Columns[c], FConventions, t)) {
          ++Foreign;
          if (FirstForeign[c].isNull())
            FirstForeign[c] = v.toString();
        }
        FAnyTime[c] = FAnyTime[c] || t;
      } else if (FInferred[c].Open())
        FInferred[c].See(v, FConventions);
    }
  }

  // The type of a column of Columns and the decimals its numbers keep.
  TFieldType Type(size_t Column) const
  {
    if (!Declared(Column))
      return Column < FInferred.size() ? FInferred[Column].Type() : TFieldType::String;
    const TFieldType T = FOptions.Columns[Column].Type;
    return T == TFieldType::Date && AnyTime(Column) ? TFieldType::DateTime : T;
  }
  int Decimals(size_t Column) const
  {
    return !Declared(Column) && Column < FInferred.size() ? FInferred[Column].Decimals() : -1;
  }
  bool AnyTime(size_t Column) const { return Column < FAnyTime.size() && FAnyTime[Column]; }

  // The values of declared columns that are not of their type: how many,
  // and the first of each column.
  qint64 Foreign = 0;
  std::vector<QString> FirstForeign;

private:
  const TTextOptions& FOptions;
  const TTextConventions& FConventions;
  std::vector<TInferredType> FInferred;
  std::vector<char> FAnyTime;
};

// The rows of a text source as they are split. Each row keeps the cells
// it holds, its empty fields at the end left off: a header of many columns
// over lines that name only the first few costs what the lines hold.
class TTextRows
{
public:
  TRecordStore Records;
  // What is known of the columns' types, told of each row before it is
  // kept.
  TColumnTyping* Typing = nullptr;
  // The first line, when it names the fields.
  std::vector<QVariant> Header;
  bool TakeHeader = false;
  // The most fields a line had; a fixed-length text has its declared
  // columns.
  size_t Columns = 0;
  // The text the rows come from: what they cost so far tells early what
  // the whole file might; null where the rows are kept whatever that tells.
  const TTextPieces* Source = nullptr;
  // Whether the file was read once only to count what it takes, because the
  // cost of its first part in proportion to its size passed the bound.
  bool Counted() const { return FCounting; }

  void AddRow(std::vector<QVariant>& Row)
  {
    Columns = std::max(Columns, Row.size());
    if (TakeHeader) {
      Header = std::move(Row);
      TakeHeader = false;
    } else {
      if (Typing)
        Typing->Row(Row);
      ++FRows;
      if (FCounting) {
        FCells += std::max<qint64>(1, KeptCellCount(Row));
        FCountedBytes += Records.CostOf(Row);
        Row.clear();
      } else {
        Records.Append(Row);
        // A row counts at least one cell: lines of bare separators too.
        FCells += std::max(1, Records.Width(Records.Rows() - 1));
      }
      if (FCells > MaxCells)
        throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
      if (FCounting) {
        const qint64 limit = TRecordStore::ByteLimit();
        if (FCountedBytes > limit)
          throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPEICHER"), {limit >> 20}));
      } else if ((FRows & 0x3FF) == 0)
        CountWhereTheWholeMightNotFit();
    }
    Row.clear();
  }

  // Every 16,384 records (a header line is none) the reader's progress is
  // told, and may stop the reading. A file read twice, once counting and
  // once keeping its records, shows each reading as half of the way.
  void Step(TReadProgress* Progress, qint64 Done, qint64 Total) const
  {
    if (!Progress || FRows == 0 || (FRows & 0x3FFF) != 0)
      return;
    const qint64 shown = FCounting ? Done / 2 : Again ? Total / 2 + Done / 2 : Done;
    if (!Progress->Step(shown, Total))
      throw EAbort();
  }
  // This reading follows one that counted.
  bool Again = false;

private:
  static qint64 KeptCellCount(const std::vector<QVariant>& Row)
  {
    qsizetype last = qsizetype(Row.size());
    while (last > 0 && !Row[size_t(last - 1)].isValid())
      --last;
    qsizetype first = 0;
    while (first < last && !Row[size_t(first)].isValid())
      ++first;
    return last - first;
  }

  // Once a part of the file is read, the records it gave, in proportion to
  // the file's size, tell what the whole might cost. Where that passes the
  // bound, the whole cannot be known to fit: the records read so far are
  // let go and the rest is only counted, so that a file which does not fit
  // is refused before its values take the memory, and one whose first part
  // is denser than the rest (many short fields, then long values) is not
  // refused for what it does not take.
  void CountWhereTheWholeMightNotFit()
  {
    if (!Source || Source->Total() <= 0 || Source->Done() <= 0 || Source->Done() < Source->Total() / 32)
      return;
    const qint64 limit = TRecordStore::ByteLimit();
    if (double(Records.Bytes()) * double(Source->Total()) / double(Source->Done()) <= double(limit))
      return;
    FCountedBytes = Records.Bytes();
    Records = TRecordStore();
    FCounting = true;
  }

  qint64 FRows = 0;
  qint64 FCells = 0;
  bool FCounting = false;
  // What the rows would take, counted and let go.
  qint64 FCountedBytes = 0;
};

// The longest value a text may hold, in characters.
constexpr qsizetype MaxTextValue = qsizetype(MaxValueMB) << 20;

[[noreturn]] void ValueTooLong(qint64 Line)
{
  throw Exception(FormatLangText(QStringLiteral("IDS_DQ_ZEILEZULANG"), {Line, MaxValueMB}));
}

// Past a first line "sep=;", which names the field delimiter; 0 when the
// text has none.
qsizetype SkipSeparatorLine(TTextPieces& Text, QChar& Delimiter)
{
  QString first;
  qsizetype k = 0;
  for (; k <= MaxSeparatorLine && Text.Has(k) && Text.At(k) != u'\r' && Text.At(k) != u'\n'; ++k)
    first += Text.At(k);
  const QChar sep = SeparatorLineChar(first);
  if (sep.isNull())
    return 0;
  Delimiter = sep;
  if (Text.Has(k) && Text.At(k) == u'\r')
    ++k;
  if (Text.Has(k) && Text.At(k) == u'\n')
    ++k;
  return k;
}

// Splits delimited text; true when a quote was never closed. Such a quote is
// taken for a stray character: it is dropped and the rest of its line is
// read as unquoted fields, so the records after it stay as they were.
bool SplitDelimited(TTextPieces& Text, const TTextOptions& O, TTextRows& Out, TReadProgress* Progress)
{
  QChar d = O.Delimiter;
  const QChar q = O.TextDelimiter;
  std::vector<QVariant> row;
  QString field;
  bool quoted = false, inQuotes = false, lineHasData = false, damaged = false;
  // Once a quote was found unclosed, no quoted field runs past its line:
  // each later stray quote costs one line, not the rest of the file.
  bool strayQuotes = false;
  qsizetype quoteAt = -1;
  qsizetype i = SkipSeparatorLine(Text, d);
  // The line the reader is on and the one its record began on, for the
  // user; a line end inside quotes counts.
  qint64 line = i > 0 ? 2 : 1, rowLine = line, quoteLine = line;

  auto add = [&](QChar c) {
    if (field.size() >= MaxTextValue)
      ValueTooLong(rowLine);
    field += c;
  };
  auto endField = [&]() {
    const QStringView value = quoted ? QStringView(field) : QStringView(field).trimmed();
    if (row.size() >= size_t(MaxColumns))
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPALTEN"), {MaxColumns}));
    // A copy of the value's length; the field keeps its room for the next
    // unless a long value took much. An empty field is null, as every
    // empty value of a source is.
    row.push_back(value.isEmpty() ? QVariant() : QVariant(value.toString()));
    if (field.capacity() > (qsizetype(1) << 16))
      field = QString();
    field.resize(0);
    quoted = false;
  };
  auto endRow = [&]() {
    endField();
    // Blank lines carry no record.
    if (!lineHasData && row.size() == 1 && !row[0].isValid())
      row.clear();
    else
      Out.AddRow(row);
    lineHasData = false;
  };

  for (;;) {
    // Outside quotes nothing read is read again: the text held is what
    // the field being read still needs, not its whole line.
    if (!inQuotes)
      Text.Keep(i);
    const bool more = Text.Has(i);
    if (!more && !inQuotes)
      break;
    // A quote is never closed when the text ends inside it, when its line
    // ends once quotes were found stray, and when what it holds grows past
    // the longest value: one stray quote early in a large file is no value
    // of 16 MB.
    if (!more || (inQuotes && ((strayQuotes && (Text.At(i) == u'\r' || Text.At(i) == u'\n')) ||
                               field.size() >= MaxTextValue))) {
      // The quote at quoteAt is never closed: read on from there without it.
      damaged = strayQuotes = true;
      i = quoteAt + 1;
      line = quoteLine;
      inQuotes = quoted = false;
      field.resize(0);
      continue;
    }
    const QChar c = Text.At(i);
    if (inQuotes) {
      if (c == q) {
        if (Text.Has(i + 1) && Text.At(i + 1) == q) {
          add(q);
          ++i;
        } else
          inQuotes = false;
      } else if (c == u'\r' || c == u'\n') {
        if (c == u'\n' || !(Text.Has(i + 1) && Text.At(i + 1) == u'\n'))
          ++line;
        add(c);
      } else {
        // The characters up to the quote or the line's end at once, no
        // more than the longest value holds (the quote is then taken for
        // a stray one above).
        const qsizetype n = std::min(Text.Run(i, q, q), MaxTextValue - field.size());
        field += Text.Mid(i, n);
        i += n;
        continue;
      }
      ++i;
      continue;
    }
    if (!q.isNull() && c == q && QStringView(field).trimmed().isEmpty() && !quoted) {
      field.resize(0);
      inQuotes = quoted = lineHasData = true;
      quoteAt = i;
      quoteLine = line;
    } else if (c == d) {
      endField();
      lineHasData = true;
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && Text.Has(i + 1) && Text.At(i + 1) == u'\n')
        ++i;
      endRow();
      rowLine = ++line;
      Out.Step(Progress, Text.Done(), Text.Total());
    } else {
      // The characters up to the next separator, quote or line end at once.
      const qsizetype n = std::max<qsizetype>(Text.Run(i, d, q), 1);
      if (field.size() + n > MaxTextValue)
        ValueTooLong(rowLine);
      const QStringView run = Text.Mid(i, n);
      field += run;
      if (!lineHasData)
        lineHasData = std::any_of(run.begin(), run.end(), [](QChar Ch) { return !Ch.isSpace(); });
      i += n;
      continue;
    }
    ++i;
  }
  if (lineHasData || !field.isEmpty() || !row.empty())
    endRow();
  return damaged;
}

// Splits a fixed-length text at the widths of its declared columns. What a
// line holds past its last column is read over, not held.
void SplitFixed(TTextPieces& Text, const TTextOptions& O, TTextRows& Out, TReadProgress* Progress)
{
  Out.Columns = O.Columns.size();
  qsizetype width = 0;
  for (const TTextColumn& c : O.Columns)
    width += c.Width;
  std::vector<QVariant> row;
  // The columns of a line longer than they are, copied once they are read.
  QString columns;
  qsizetype at = 0;
  while (Text.Has(at)) {
    bool copied = false;
    qsizetype end = at;
    for (; Text.Has(end) && Text.At(end) != u'\r' && Text.At(end) != u'\n'; ++end) {
      if (!copied && end - at == width) {
        columns = Text.Mid(at, width).toString();
        copied = true;
      }
      if (copied)
        Text.Keep(end);
    }
    const qsizetype next =
      end + (Text.Has(end + 1) && Text.At(end) == u'\r' && Text.At(end + 1) == u'\n' ? 2 : 1);
    const QStringView line = copied ? QStringView(columns) : Text.Mid(at, end - at);
    at = next;
    if (!line.trimmed().isEmpty()) {
      // The columns past the line's end are empty: a short line under many
      // columns costs the cells it holds.
      qsizetype from = 0;
      for (size_t c = 0; c < O.Columns.size() && from < line.size(); ++c) {
        const QStringView v = line.mid(from, O.Columns[c].Width).trimmed();
        row.push_back(v.isEmpty() ? QVariant() : QVariant(v.toString()));
        from += O.Columns[c].Width;
      }
      Out.AddRow(row);
      Out.Step(Progress, Text.Done(), Text.Total());
    }
    Text.Keep(at);
  }
}

// What the user is told of a text that proved not to be in the character
// set it was read as.
QStringList CharacterSetNotes(const TTextDecoder& Decoder, const QString& Name)
{
  QStringList notes;
  const QString file = QDir::toNativeSeparators(Name);
  if (Decoder.ForeignBytes() > 0)
    notes << FormatLangText(QStringLiteral("IDS_DQ_KEINUTF8"), {file, Decoder.ForeignBytes()});
  if (Decoder.BrokenUnits() > 0)
    notes << FormatLangText(QStringLiteral("IDS_DQ_KEINUTF16"), {file, Decoder.BrokenUnits()});
  return notes;
}

// Reads the text that OpenText gives (from its start, as often as it is
// called).
void ReadPieces(const std::function<std::unique_ptr<TTextPieces>()>& OpenText, const TTextOptions& O,
                TDataSet& Out, TReadProgress* Progress, const QString& Name)
{
  Out.Clear();
  // A fixed-length file whose columns lack a width cannot be split (read
  // as delimited it would be one column of whole lines); a date format is
  // walked for every value.
  if (const QString fault = TextOptionsFault(O); !fault.isEmpty())
    throw Exception(fault);
  // Numbers and dates as the system writes them, with the file's decimal
  // sign, its date format and its currency symbol.
  TTextConventions conventions = TextConventionsFor(O.DecimalSymbol, QLocale());
  std::optional<TDateTimeFormat> dates;
  if (!O.DateTimeFormat.isEmpty())
    conventions.Dates = &dates.emplace(O.DateTimeFormat);
  conventions.Currency = O.CurrencySymbol.isNull() ? QLocale().currencySymbol() : O.CurrencySymbol;
  // The declared columns are converted and the types of the others found
  // as the rows come; a second walk over the cells of the columns whose
  // type that decides converts them.
  std::unique_ptr<TTextPieces> text;
  std::optional<TColumnTyping> typed;
  std::optional<TTextRows> rows;
  bool damaged = false;
  const auto split = [&](bool Again) {
    text = OpenText();
    typed.emplace(O, conventions);
    rows.emplace();
    rows->TakeHeader = O.ColNameHeader;
    rows->Typing = &*typed;
    // A second reading keeps every record up to the bound itself.
    rows->Source = Again ? nullptr : text.get();
    rows->Again = Again;
    if (O.FixedLength)
      SplitFixed(*text, O, *rows, Progress);
    else
      damaged = SplitDelimited(*text, O, *rows, Progress);
  };
  split(false);
  // Counted whole within the bound: read again, keeping the records.
  if (rows->Counted())
    split(true);
  TTextPieces& Text = *text;
  TColumnTyping& typing = *typed;
  TTextRows& table = *rows;
  TRecordStore& records = table.Records;

  // Field names: the declared ones, else the first row, else F1, F2, ...
  QStringList given;
  for (size_t c = 0; c < table.Columns; ++c) {
    QString name = c < O.Columns.size() ? O.Columns[c].Name : QString();
    if (name.isEmpty() && c < table.Header.size())
      name = table.Header[c].toString().trimmed();
    given.append(name);
  }
  const QStringList names = UniqueColumnNames(given);
  std::vector<TFieldType> types(table.Columns);
  std::vector<int> decimals(table.Columns, -1);
  // The columns whose cells are converted once more: texts that proved to
  // be numbers or dates, declared dates of which some have a time.
  std::vector<char> convert(table.Columns, 0);
  bool anyConvert = false;
  for (size_t c = 0; c < table.Columns; ++c) {
    types[c] = typing.Type(c);
    decimals[c] = typing.Decimals(c);
    convert[c] = typing.Declared(c)
                   ? types[c] == TFieldType::DateTime && O.Columns[c].Type == TFieldType::Date
                   : types[c] != TFieldType::String;
    anyConvert = anyConvert || convert[c];
    TDataField f;
    f.Name = names[int(c)];
    f.DataType = types[c];
    f.Decimals = decimals[c];
    Out.Fields.append(f);
  }
  if (anyConvert)
    records.ForEachCellOf(convert, [&](int Field, QVariant& v) {
      const size_t c = size_t(Field);
      if (!typing.Declared(c))
        ConvertInferred(v, types[c], decimals[c], conventions);
      else if (v.typeId() == QMetaType::QDate)
        v = WallClock(v.toDate(), QTime(0, 0));
    });
  Out.AdoptRecords(std::move(records));
  Out.Incomplete = damaged;
  Out.Warnings = CharacterSetNotes(Text.Decoder(), Name);
  if (typing.Foreign > 0) {
    QStringList columns;
    for (size_t c = 0; c < table.Columns && c < typing.FirstForeign.size(); ++c)
      if (!typing.FirstForeign[c].isNull()) {
        QString value = typing.FirstForeign[c];
        if (value.size() > 40)
          value = value.left(40) + QChar(0x2026);
        columns << FormatLangText(QStringLiteral("IDS_DQ_TYPFALSCH_SPALTE"),
                                  {names[int(c)], O.Columns[c].TypeWord, value});
      }
    Out.Warnings << FormatLangText(
      QStringLiteral("IDS_DQ_TYPFALSCH"),
      {QDir::toNativeSeparators(Name), typing.Foreign, columns.join(QStringLiteral("; "))});
  }
  Out.First();
}

} // namespace

QChar SeparatorLineChar(QStringView Line)
{
  if (Line.size() < 5 || Line.size() > MaxSeparatorLine || !Line.startsWith(u"sep=", Qt::CaseInsensitive))
    return QChar();
  const QChar sep = Line[4];
  if (sep == u'\r' || sep == u'\n')
    return QChar();
  // A spreadsheet may write it as a row of empty cells after it.
  for (const QChar c : Line.mid(5))
    if (c != sep && c != u' ')
      return QChar();
  return sep;
}

void ReadText(QByteArray Data, const TTextOptions& O, TDataSet& Out, TReadProgress* Progress,
              qsizetype PieceBytes)
{
  PieceBytes = std::max<qsizetype>(PieceBytes, 1);
  ReadPieces(
    [&] {
      auto at = std::make_shared<qsizetype>(0);
      return std::make_unique<TTextPieces>(
        [&Data, at, PieceBytes] {
          const QByteArray b = Data.mid(*at, PieceBytes);
          *at += b.size();
          return b;
        },
        Data.size(), O.CodePage);
    },
    O, Out, Progress, QString());
}

void ReadTextFile(const QString& File, TDataSet& Out, TReadProgress* Progress)
{
  // Read a piece at a time, never more than the file said it held when it
  // was opened: the file's bytes and text are not held whole beside the
  // records.
  const std::unique_ptr<QIODevice> f = OpenFileForReading(File);
  const qint64 size = f->size();
  if (size > MaxFileBytes)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
  const TTextOptions O = TextOptionsForFile(File);
  if (const QString fault = TextOptionsFault(O); !fault.isEmpty())
    throw Exception(
      SchemaIniFailure(QFileInfo(File).absoluteDir().filePath(QStringLiteral("schema.ini")), fault));
  const auto cannotRead = [&] {
    return Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) +
                     QStringLiteral("\r\n\r\n") + f->errorString());
  };
  qint64 done = 0;
  ReadPieces(
    [&] {
      // A second reading starts at the file's beginning again.
      if (done > 0 && !f->seek(0))
        throw cannotRead();
      done = 0;
      return std::make_unique<TTextPieces>(
        [&] {
          QByteArray b(qsizetype(std::min<qint64>(TextPieceBytes, size - done)), Qt::Uninitialized);
          const qint64 n = b.isEmpty() ? 0 : f->read(b.data(), b.size());
          if (n < 0)
            throw cannotRead();
          b.truncate(qsizetype(n));
          done += n;
          return b;
        },
        size, O.CodePage);
    },
    O, Out, Progress, File);
}

} // namespace datasource
