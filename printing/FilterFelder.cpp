#include "printing/FilterFelder.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/NumberEntry.h"
#include "platform/Services.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>

// --- Small routines ------------------------------------------------------------

uint8_t FilterKindOf(TFieldType Type)
{
  if (IsTextField(Type))
    return TFilterKind::fkText;
  if (IsNumberField(Type) || Type == TFieldType::Boolean)
    return TFilterKind::fkNumber;
  if (IsDateField(Type))
    return TFilterKind::fkDate;
  return TFilterKind::fkNoData;
}

namespace {

// "1.000" in German (or "1,000" in English) is a thousand written with the
// user's group separator: read as one with either decimal sign, the filter
// would look for 1. Such a text is no number here, rather than a wrong one.
bool LooksGrouped(const QString& Text)
{
  static const QRegularExpression Grouped(QStringLiteral("^[+-]?[1-9][0-9]{0,2}(.)[0-9]{3}$"));
  const QRegularExpressionMatch M = Grouped.match(Text.trimmed());
  const QString Group = QLocale().groupSeparator();
  return M.hasMatch() && !Group.isEmpty() && M.captured(1) == Group.left(1);
}

} // namespace

bool FilterTextToNumber(const QString& Text, TExactNumber& Value)
{
  if (LooksGrouped(Text))
    return false;
  // Either decimal sign, as in the number fields of the dialogs.
  QString C = Text;
  for (QChar& Ch : C)
    if (IsDecimalSign(Ch))
      Ch = u'.';
  const std::optional<TExactNumber> N = TExactNumber::FromCText(C);
  if (!N)
    return false;
  Value = *N;
  return true;
}

QString FilterNumberText(double Value)
{
  if (Value == 0)
    return QStringLiteral("0");
  QString S = QString::number(Value, 'g', 15);
  const qsizetype E = S.indexOf(u'e');
  if (E < 0)
    return S;
  // The exponent as "E20" / "E-5".
  const int Exponent = S.mid(E + 1).toInt();
  return S.left(E) + u'E' + QString::number(Exponent);
}

QString FilterNumberText(const TExactNumber& Value)
{
  if (Value.SignificantDigits() <= 15)
    return FilterNumberText(Value.ToDouble());
  QString S = Value.CText();
  if (!Value.IsWhole()) {
    while (S.endsWith(u'0'))
      S.chop(1);
    if (S.endsWith(u'.'))
      S.chop(1);
  }
  return S;
}

namespace {

// The order of day, month and year in the user's short date format, and
// whether day and month are written with two digits.
struct TDateOrder
{
  char Order[3] = {'d', 'M', 'y'};
  QChar Separator = u'.';
  bool TwoDigitDay = true;
  bool TwoDigitMonth = true;
};

TDateOrder UserDateOrder()
{
  const QString F = QLocale().dateFormat(QLocale::ShortFormat);
  TDateOrder O;
  int n = 0;
  bool SeparatorFound = false;
  for (qsizetype i = 0; i < F.size(); ++i) {
    const QChar c = F[i];
    if (c == u'd' || c == u'M' || c == u'y') {
      qsizetype Run = 1;
      while (i + Run < F.size() && F[i + Run] == c)
        ++Run;
      if (n < 3)
        O.Order[n++] = char(c.unicode());
      if (c == u'd')
        O.TwoDigitDay = Run >= 2;
      if (c == u'M')
        O.TwoDigitMonth = Run >= 2;
      i += Run - 1;
    } else if (!SeparatorFound && n > 0 && !c.isLetter() && c != u'\'') {
      O.Separator = c;
      SeparatorFound = true;
    }
  }
  if (n != 3)
    return TDateOrder();
  return O;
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

} // namespace

QChar FilterDateSeparator() { return UserDateOrder().Separator; }

bool FilterTextToDate(const QString& Text, QDate& Date)
{
  const TDateOrder O = UserDateOrder();
  QStringList Parts = Text.trimmed().split(O.Separator);
  // "5.3." is day and month.
  if (Parts.size() == 3 && Parts.last().isEmpty())
    Parts.removeLast();
  if (Parts.size() < 2 || Parts.size() > 3)
    return false;
  const int ThisYear = platform::Clock().Now().date().year();
  int Day = 0, Month = 0, Year = ThisYear;
  bool YearGiven = false;
  int k = 0;
  for (char Which : O.Order) {
    if (Which == 'y' && Parts.size() == 2)
      continue; // day and month alone: this year
    if (k >= Parts.size())
      return false;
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
      YearGiven = P.size() <= 2;
      break;
    }
  }
  if (YearGiven) {
    // Two digits: the year within fifty years of this one.
    Year += ThisYear - ThisYear % 100;
    if (Year < ThisYear - 50)
      Year += 100;
    else if (Year > ThisYear + 50)
      Year -= 100;
  }
  if (Year < 1 || !QDate::isValid(Year, Month, Day))
    return false;
  Date = QDate(Year, Month, Day);
  return true;
}

QString FilterDateText(const QDate& Date)
{
  if (!Date.isValid())
    return QString();
  const TDateOrder O = UserDateOrder();
  QStringList Parts;
  for (char Which : O.Order) {
    switch (Which) {
    case 'd':
      Parts << (O.TwoDigitDay ? QStringLiteral("%1").arg(Date.day(), 2, 10, QLatin1Char('0'))
                              : QString::number(Date.day()));
      break;
    case 'M':
      Parts << (O.TwoDigitMonth ? QStringLiteral("%1").arg(Date.month(), 2, 10, QLatin1Char('0'))
                                : QString::number(Date.month()));
      break;
    default: Parts << QStringLiteral("%1").arg(Date.year(), 4, 10, QLatin1Char('0')); break;
    }
  }
  return Parts.join(O.Separator);
}

QString JetDateLiteral(const QDate& Date)
{
  return QStringLiteral("#%1/%2/%3#").arg(Date.month()).arg(Date.day()).arg(Date.year());
}

QString DoubleQuotes(const QString& Text)
{
  QString S = Text;
  S.replace(u'"', QStringLiteral("\"\""));
  return S;
}

QStringList SplitAt(const QString& Text, QChar Separator) { return Text.split(Separator); }

QString CommaText(const QStringList& Items)
{
  QString Out;
  for (qsizetype i = 0; i < Items.size(); ++i) {
    const QString& S = Items[i];
    bool Quote = false;
    for (QChar c : S)
      if (c.unicode() <= u' ' || c == u'"' || c == u',') {
        Quote = true;
        break;
      }
    if (i > 0)
      Out += u',';
    Out += Quote ? u'"' + DoubleQuotes(S) + u'"' : S;
  }
  return Out;
}

QStringList ReadCommaText(const QString& Text)
{
  QStringList Out;
  const qsizetype n = Text.size();
  auto Blank = [&](qsizetype i) { return i < n && Text[i].unicode() >= 1 && Text[i].unicode() <= u' '; };
  qsizetype i = 0;
  while (Blank(i))
    ++i;
  while (i < n) {
    QString S;
    if (Text[i] == u'"') {
      ++i;
      while (i < n) {
        if (Text[i] == u'"') {
          if (i + 1 < n && Text[i + 1] == u'"') {
            S += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        S += Text[i++];
      }
    } else {
      const qsizetype Start = i;
      while (i < n && Text[i].unicode() > u' ' && Text[i] != u',')
        ++i;
      S = Text.mid(Start, i - Start);
    }
    Out << S;
    while (Blank(i))
      ++i;
    if (i < n && Text[i] == u',') {
      do
        ++i;
      while (Blank(i));
    }
  }
  return Out;
}

// --- Field list ----------------------------------------------------------------

TFilterFelder::TFilterFelder() { Clear(); }

void TFilterFelder::Clear()
{
  FItems.clear();
  FItems.append(TItem());
}

void TFilterFelder::AddField(const QString& Name, const QString& SQLName, uint8_t Kind, int FieldIndex,
                             TFieldType Type)
{
  if (FItems.isEmpty())
    FItems.append(TItem());
  FItems.append(TItem{Name, SQLName, Kind, FieldIndex, Type});
}

int TFilterFelder::IndexOfName(const QString& Name) const
{
  for (int i = 0; i < FItems.size(); ++i)
    if (FItems[i].Name == Name)
      return i;
  return -1;
}

QString TFilterFelder::NameLike(const QString& Name) const
{
  if (IndexOfName(Name) >= 0)
    return Name;
  for (const TItem& I : FItems)
    if (I.Name.compare(Name, Qt::CaseInsensitive) == 0)
      return I.Name;
  return QString();
}

uint8_t TFilterFelder::KindOf(const QString& Name) const
{
  const int i = IndexOfName(Name);
  return i < 0 ? uint8_t(TFilterKind::fkNoData) : FItems[i].Kind;
}

QString TFilterFelder::SQLNameOf(const QString& Name) const
{
  const int i = IndexOfName(Name);
  return i < 0 ? QString() : FItems[i].SQLName;
}

void FillFilterFelder(TFilterFelder& Felder, const QList<TDataField>& Fields)
{
  Felder.Clear();
  for (int i = 0; i < Fields.size(); ++i) {
    const TDataField& F = Fields[i];
    const uint8_t Kind = FilterKindOf(F.DataType);
    if (Kind != TFilterKind::fkNoData)
      Felder.AddField(F.Name, u'[' + F.Name + u']', Kind, i, F.DataType);
  }
}

// --- Comparisons ---------------------------------------------------------------

namespace {

bool Blank(const QString& Value) { return Value.trimmed().isEmpty(); }

// "ist leer" takes an empty text and null alike in every source: a database
// may hold '' where a file source has nothing, and the labels print both as
// nothing. The cast lets a number or date column ask the same.
QString EmptyValueSql(const QString& Col)
{
  return u'(' + Col + QStringLiteral(" IS NULL OR CAST(") + Col + QStringLiteral(" AS TEXT) = '')");
}

QString FilledValueSql(const QString& Col)
{
  return u'(' + Col + QStringLiteral(" IS NOT NULL AND CAST(") + Col + QStringLiteral(" AS TEXT) <> '')");
}

// A LIKE pattern that takes the value literally ('\' escapes).
QString LikeLiteral(const QString& Value)
{
  QString S;
  S.reserve(Value.size());
  for (QChar c : Value) {
    if (c == u'\\' || c == u'%' || c == u'_')
      S += u'\\';
    S += c;
  }
  return S;
}

const QString Like = QStringLiteral(" LIKE ? ESCAPE '\\'");
const QString NotLike = QStringLiteral(" NOT LIKE ? ESCAPE '\\'");

} // namespace

TCustomFilterOP::TCustomFilterOP() : FList{QString()}, FKeys{QString()} {}

void TCustomFilterOP::SetComparisons(std::initializer_list<const char*> Keys)
{
  FList = FKeys = QStringList{QString()};
  for (const char* K : Keys) {
    FKeys << QString::fromUtf8(K);
    FList << GetLangText(FKeys.constLast());
  }
}

int TCustomFilterOP::IndexOf(const QString& Text) const
{
  if (Text.isEmpty())
    return 0;
  const qsizetype i = FList.indexOf(Text);
  return i < 0 ? 0 : int(i);
}

int TCustomFilterOP::IndexInAnyLanguage(const QString& Text) const
{
  if (const int i = IndexOf(Text); i > 0 || Text.isEmpty() || FKeys.size() < 2)
    return i;
  // The criteria keep the words of the language the filter was made in.
  // No word stands for two comparisons in the languages' texts; were one
  // ever to, German and English would be asked first.
  const QList<QStringList>& All = Localizer().TextsOfEveryLanguage(FKeys.mid(1));
  for (int Language = 0; Language < All.size(); ++Language)
    if (const qsizetype i = All[Language].indexOf(Text); i >= 0)
      return int(i) + 1;
  return 0;
}

QString TCustomFilterOP::StoredText(const QString& Text) const
{
  const int i = IndexOf(Text);
  if (i <= 0 || CodePageHolds(Text))
    return Text;
  constexpr int English = 1;
  const QString Word = Localizer().TextsOfEveryLanguage(FKeys.mid(1)).value(English).value(i - 1);
  return Word.isEmpty() || !CodePageHolds(Word) ? Text : Word;
}

QString TCustomFilterOP::GetCondition(const QString&, const QString&, const QString&) const
{
  return QString();
}

QString TCustomFilterOP::GetSqlCondition(const TSqlColumn&, const QString&, const QString&,
                                         QVariantList&) const
{
  return QString();
}

TFilterStringOP::TFilterStringOP()
{
  SetComparisons({"IDS_beginntmit", "IDS_enthält", "IDS_gleich", "IDS_nichtgleich", "IDS_größer",
                  "IDS_größergleich", "IDS_kleinergleich", "IDS_kleiner", "IDS_istleer", "IDS_istnichtleer",
                  "IDS_beginntnichtmit", "IDS_enthältnicht"});
}

QString TFilterStringOP::GetCondition(const QString& F, const QString& ComparisonText, const QString& V) const
{
  const int C = IndexOf(ComparisonText);
  if (C == 9)
    return QStringLiteral(" isNull(") + F + QStringLiteral(") ");
  if (C == 10)
    return QStringLiteral(" not isNull(") + F + QStringLiteral(") ");
  if (C == 0 || Blank(V))
    return QString();
  const QString W = DoubleQuotes(V);
  const QChar Q = u'"';
  switch (C) {
  case 1: return F + QStringLiteral(" like ") + Q + W + u'%' + Q;
  case 2: return F + QStringLiteral(" like ") + Q + u'%' + W + u'%' + Q;
  case 3: return F + QStringLiteral(" = ") + Q + W + Q;
  case 4: return F + QStringLiteral(" <> ") + Q + W + Q;
  case 5: return F + QStringLiteral(" > ") + Q + W + Q;
  case 6: return F + QStringLiteral(" >= ") + Q + W + Q;
  case 7: return F + QStringLiteral(" <= ") + Q + W + Q;
  case 8: return F + QStringLiteral(" < ") + Q + W + Q;
  case 11: return F + QStringLiteral(" not like ") + Q + W + u'%' + Q;
  case 12: return F + QStringLiteral(" not like ") + Q + u'%' + W + u'%' + Q;
  default: return QString();
  }
}

QString TFilterStringOP::GetSqlCondition(const TSqlColumn& Column, const QString& ComparisonText,
                                         const QString& ValueText, QVariantList& Params) const
{
  const QString& Col = Column.Name;
  const int C = IndexOf(ComparisonText);
  if (C == 9)
    return EmptyValueSql(Col);
  if (C == 10)
    return FilledValueSql(Col);
  if (C == 0 || Blank(ValueText))
    return QString();
  // Composed: the records of file sources are composed when read (a
  // database or server compares with its own stored texts as they are).
  const QString V = ValueText.normalized(QString::NormalizationForm_C);
  static const char* const Ops[] = {nullptr, nullptr, nullptr, " = ?", " <> ?",
                                    " > ?",  " >= ?", " <= ?", " < ?"};
  switch (C) {
  case 1:
  case 11: Params << LikeLiteral(V) + u'%'; return Col + (C == 1 ? Like : NotLike);
  case 2:
  case 12: Params << u'%' + LikeLiteral(V) + u'%'; return Col + (C == 2 ? Like : NotLike);
  default: Params << V; return Col + QLatin1String(Ops[C]);
  }
}

TFilterNumOP::TFilterNumOP()
{
  SetComparisons({"IDS_gleich", "IDS_nichtgleich", "IDS_ungefähr", "IDS_größer", "IDS_größergleich",
                  "IDS_kleinergleich", "IDS_kleiner", "IDS_istleer", "IDS_istnichtleer"});
}

bool TFilterNumOP::IsValidValue(const QString& Value) const
{
  TExactNumber V;
  return FilterTextToNumber(Value, V);
}

bool TFilterNumOP::KeyFilter(QChar& Key) const
{
  // A point or a comma is the decimal sign and shows as the locale's.
  if (IsDecimalSign(Key)) {
    Key = LocaleDecimalSeparator();
    return true;
  }
  if (Key.unicode() < 32 || Key == u'-' || (Key >= u'0' && Key <= u'9'))
    return true;
  Key = QChar(0);
  return false;
}

QString TFilterNumOP::GetErrorText() const
{
  return GetLangText(QStringLiteral("IDS_BittegebenSieeineZahlein"));
}

TExactNumber TFilterNumOP::ToNumber(const QString& Value) const
{
  TExactNumber V;
  if (!FilterTextToNumber(Value, V))
    throw Exception(GetErrorText() + QStringLiteral(": ") + Value.trimmed());
  return V;
}

namespace {

// The bounds of "ungefähr": ten per cent either side, -10 .. 10 around 0.
std::pair<TExactNumber, TExactNumber> Approximately(const TExactNumber& N)
{
  if (N.Sign() == 0)
    return {TExactNumber::FromInteger(-10), TExactNumber::FromInteger(10)};
  // A bound beyond what a number holds is the number itself.
  TExactNumber Lo = N.TimesTenths(9).value_or(N), Hi = N.TimesTenths(11).value_or(N);
  if (N.Sign() < 0)
    std::swap(Lo, Hi);
  return {Lo, Hi};
}

} // namespace

QString TFilterNumOP::GetCondition(const QString& F, const QString& ComparisonText, const QString& V) const
{
  const int C = IndexOf(ComparisonText);
  if (C == 8)
    return QStringLiteral("isNull(") + F + u')';
  if (C == 9)
    return QStringLiteral("not isNull(") + F + u')';
  if (C == 0 || Blank(V))
    return QString();
  const TExactNumber N = ToNumber(V);
  const QString T = FilterNumberText(N);
  switch (C) {
  case 1: return F + u'=' + T;
  case 2: return F + QStringLiteral("<>") + T;
  case 3: {
    const auto [Lo, Hi] = Approximately(N);
    return u'(' + F + QStringLiteral(">=") + FilterNumberText(Lo) + QStringLiteral(" and ") + F +
           QStringLiteral("<=") + FilterNumberText(Hi) + u')';
  }
  case 4: return F + u'>' + T;
  case 5: return F + QStringLiteral(">=") + T;
  case 6: return F + QStringLiteral("<=") + T;
  case 7: return F + u'<' + T;
  default: return QString();
  }
}

namespace {

// Numbers on the grid of the decimals the labels show, as whole counts of
// units of 10^-Scale (exact while they fit 38 digits).
using TUnits = __int128;

std::optional<TUnits> UnitsOf(const TExactNumber& N, int Scale)
{
  if (N.Scale() > Scale)
    return std::nullopt;
  QString Digits = N.PaddedTo(Scale).CText();
  if (N.PaddedTo(Scale).Scale() != Scale)
    return std::nullopt;
  Digits.remove(u'.');
  const bool Negative = Digits.startsWith(u'-');
  if (Negative)
    Digits.remove(0, 1);
  if (Digits.size() > 37)
    return std::nullopt;
  TUnits U = 0;
  for (const QChar C : std::as_const(Digits))
    U = U * 10 + (C.unicode() - u'0');
  return Negative ? -U : U;
}

QString UnitsText(TUnits U, int Scale)
{
  const bool Negative = U < 0;
  if (Negative)
    U = -U;
  QString Digits;
  do {
    Digits.prepend(QChar(u'0' + int(U % 10)));
    U /= 10;
  } while (U > 0);
  if (Scale > 0) {
    if (Digits.size() <= Scale)
      Digits.prepend(QString(Scale - Digits.size() + 1, u'0'));
    Digits.insert(Digits.size() - Scale, u'.');
  }
  return Negative ? u'-' + Digits : Digits;
}

TUnits GridFloorDiv(TUnits A, TUnits B)
{
  const TUnits Q = A / B;
  return (A % B != 0 && A < 0) ? Q - 1 : Q;
}

// Number comparisons where the labels round to Decimals: "shown >= G" and
// "shown <= G" of a grid value G as bounds on the unrounded value A
// (halves away from zero: 2.675 shows 2.68, -2.675 shows -2.68).
class TShownGrid
{
public:
  TShownGrid(const QString& A, const QString& P, int Decimals, int Scale, QVariantList& Params)
    : FA(A), FP(P), FScale(Scale), FParams(Params)
  {
    FStep = 1;
    for (int i = Decimals; i < Scale; ++i)
      FStep *= 10;
  }
  TUnits Step() const { return FStep; }
  TUnits Floor(TUnits U) const { return GridFloorDiv(U, FStep) * FStep; }
  TUnits Ceil(TUnits U) const { return -Floor(-U); }
  QString AtLeast(TUnits G) const { return Bound(G > 0 ? " >= " : " > ", G - FStep / 2); }
  QString AtMost(TUnits G) const { return Bound(G >= 0 ? " < " : " <= ", G + FStep / 2); }
  // The negation of AtLeast and AtMost, for a value that is a number.
  QString Below(TUnits G) const { return Bound(G > 0 ? " < " : " <= ", G - FStep / 2); }
  QString Above(TUnits G) const { return Bound(G >= 0 ? " >= " : " > ", G + FStep / 2); }

private:
  QString Bound(const char* Op, TUnits U) const
  {
    FParams << UnitsText(U, FScale);
    return FA + QLatin1String(Op) + FP;
  }
  QString FA, FP;
  int FScale;
  TUnits FStep = 1;
  QVariantList& FParams;
};

} // namespace

QString TFilterNumOP::GetSqlCondition(const TSqlColumn& Column, const QString& ComparisonText,
                                      const QString& V, QVariantList& Params) const
{
  const QString& Col = Column.Name;
  const int C = IndexOf(ComparisonText);
  if (C == 8)
    return EmptyValueSql(Col);
  if (C == 9)
    return FilledValueSql(Col);
  if (C == 0 || Blank(V))
    return QString();
  const TExactNumber N = ToNumber(V);
  // The value as the labels show it; a value that is no number is null
  // there and satisfies no comparison, "nicht gleich" included.
  const QString& A = Column.ComparedName();
  // Every digit compares: as keys in a copy that holds them, else as the
  // database's exact decimals (a number also where the column holds whole
  // numbers or texts).
  const QString P = Column.NumberKeys ? QStringLiteral("?") : QStringLiteral("CAST(? AS NUMERIC)");
  if (Column.Decimals >= 0 && !Column.NumberKeys) {
    const auto [Lo, Hi] = Approximately(N);
    const int Scale = std::max({N.Scale(), Lo.Scale(), Hi.Scale(), Column.Decimals + 1});
    const std::optional<TUnits> UN = UnitsOf(N, Scale), ULo = UnitsOf(Lo, Scale), UHi = UnitsOf(Hi, Scale);
    if (UN && ULo && UHi) {
      const TShownGrid G(A, P, Column.Decimals, Scale, Params);
      const bool OnGrid = G.Floor(*UN) == *UN;
      // Each bound appends its parameter: the first is made first.
      auto Both = [](const QString& First, const char* Join, const QString& Second) {
        return u'(' + First + QLatin1String(Join) + Second + u')';
      };
      switch (C) {
      case 1: {
        if (!OnGrid)
          return QStringLiteral("1 = 0");
        const QString From = G.AtLeast(*UN);
        return Both(From, " AND ", G.AtMost(*UN));
      }
      case 2: {
        if (!OnGrid)
          return A + QStringLiteral(" IS NOT NULL");
        const QString Below = G.Below(*UN);
        return Both(Below, " OR ", G.Above(*UN));
      }
      case 3: {
        const QString From = G.AtLeast(G.Ceil(*ULo));
        return Both(From, " AND ", G.AtMost(G.Floor(*UHi)));
      }
      case 4: return G.AtLeast(G.Floor(*UN) + G.Step());
      case 5: return G.AtLeast(G.Ceil(*UN));
      case 6: return G.AtMost(G.Floor(*UN));
      case 7: return G.AtMost(G.Ceil(*UN) - G.Step());
      default: return QString();
      }
    }
  }
  auto Param = [&](const TExactNumber& X) {
    if (Column.NumberKeys)
      Params << *NumberKeyOf(QVariant::fromValue(X));
    else
      Params << X.CText();
  };
  if (C == 3) {
    const auto [Lo, Hi] = Approximately(N);
    Param(Lo);
    Param(Hi);
    return u'(' + A + QStringLiteral(" >= ") + P + QStringLiteral(" AND ") + A + QStringLiteral(" <= ") + P +
           u')';
  }
  static const char* const Ops[] = {nullptr, " = ", " <> ", nullptr, " > ", " >= ", " <= ", " < "};
  Param(N);
  return A + QLatin1String(Ops[C]) + P;
}

TFilterDatumOP::TFilterDatumOP()
{
  SetComparisons({"IDS_genauam", "IDS_nichtam", "IDS_ungefähr", "IDS_nachdem", "IDS_genauodernachdem",
                  "IDS_genauodervordem", "IDS_vordem", "IDS_istleer", "IDS_istnichtleer"});
}

bool TFilterDatumOP::IsValidValue(const QString& Value) const
{
  QDate D;
  return FilterTextToDate(Value, D);
}

bool TFilterDatumOP::KeyFilter(QChar& Key) const
{
  if (Key.unicode() < 32 || (Key >= u'0' && Key <= u'9') || Key == FilterDateSeparator())
    return true;
  Key = QChar(0);
  return false;
}

QString TFilterDatumOP::GetErrorText() const { return GetLangText(QStringLiteral("IDS_GültigesDatum")); }

QDate TFilterDatumOP::ToDate(const QString& Value) const
{
  QDate D;
  if (!FilterTextToDate(Value, D))
    throw Exception(GetErrorText() + QStringLiteral(": ") + Value.trimmed());
  return D;
}

QString TFilterDatumOP::GetCondition(const QString& F, const QString& ComparisonText, const QString& V) const
{
  const int C = IndexOf(ComparisonText);
  if (C == 8)
    return QStringLiteral("isNull(") + F + u')';
  if (C == 9)
    return QStringLiteral("not isNull(") + F + u')';
  if (C == 0 || Blank(V))
    return QString();
  const QDate D = ToDate(V);
  const QString L = JetDateLiteral(D);
  switch (C) {
  case 1: return F + QStringLiteral(" = ") + L;
  case 2: return F + QStringLiteral(" <> ") + L;
  case 3:
    return u'(' + F + QStringLiteral(">=") + JetDateLiteral(D.addMonths(-1)) + QStringLiteral(" and ") + F +
           QStringLiteral("<=") + JetDateLiteral(D.addMonths(1)) + u')';
  case 4: return F + QStringLiteral(" > ") + L;
  case 5: return F + QStringLiteral(" >= ") + L;
  case 6: return F + QStringLiteral(" <= ") + L;
  case 7: return F + QStringLiteral(" < ") + L;
  default: return QString();
  }
}

QString TFilterDatumOP::GetSqlCondition(const TSqlColumn& Column, const QString& ComparisonText,
                                        const QString& V, QVariantList& Params) const
{
  const QString& Stored = Column.Name;
  const bool DateTime = Column.DateTime;
  const int C = IndexOf(ComparisonText);
  if (C == 8)
    return EmptyValueSql(Stored);
  if (C == 9)
    return FilledValueSql(Stored);
  if (C == 0 || Blank(V))
    return QString();
  const QDate D = ToDate(V);
  // A value that is no date ("unbekannt") is null there: no comparison
  // chooses it.
  const QString& Col = Column.ComparedName();
  // On a column with times a day means all of it: from its midnight to the
  // next day's.
  const QDate Next = DateTime ? D.addDays(1) : D;
  auto One = [&](const char* Op, const QDate& Value) {
    Params << Value;
    return Col + QLatin1String(Op);
  };
  switch (C) {
  case 1:
    if (!DateTime)
      return One(" = ?", D);
    Params << D << Next;
    return u'(' + Col + QStringLiteral(" >= ? AND ") + Col + QStringLiteral(" < ?)");
  case 2:
    if (!DateTime)
      return One(" <> ?", D);
    Params << D << Next;
    return u'(' + Col + QStringLiteral(" < ? OR ") + Col + QStringLiteral(" >= ?)");
  case 3: {
    const QDate Lo = D.addMonths(-1), Hi = D.addMonths(1);
    Params << Lo << (DateTime ? Hi.addDays(1) : Hi);
    return u'(' + Col + QStringLiteral(" >= ? AND ") + Col +
           (DateTime ? QStringLiteral(" < ?)") : QStringLiteral(" <= ?)"));
  }
  case 4: return DateTime ? One(" >= ?", Next) : One(" > ?", D);
  case 5: return One(" >= ?", D);
  case 6: return DateTime ? One(" < ?", Next) : One(" <= ?", D);
  case 7: return One(" < ?", D);
  default: return QString();
  }
}

std::unique_ptr<TCustomFilterOP> NewFilterOP(uint8_t Kind)
{
  switch (Kind) {
  case TFilterKind::fkText: return std::make_unique<TFilterStringOP>();
  case TFilterKind::fkNumber: return std::make_unique<TFilterNumOP>();
  case TFilterKind::fkDate: return std::make_unique<TFilterDatumOP>();
  default: return std::make_unique<TFilterNoDataOP>();
  }
}

// --- Rows ----------------------------------------------------------------------

TFilterRows::TFilterRows()
{
  for (TRow& R : FRows)
    R.OP = NewFilterOP(TFilterKind::fkNoData);
}

QString TFilterRows::Cell(int Row, int Column) const
{
  const TRow& R = FRows[size_t(Row)];
  return Column == 0 ? R.Field : Column == 1 ? R.Comparison : R.Value;
}

void TFilterRows::SetCell(int Row, int Column, const QString& Text)
{
  if (Row < 0 || Row >= RowCount || Column < 0 || Column > 2)
    return;
  TRow& R = FRows[size_t(Row)];
  switch (Column) {
  case 0: {
    const bool Changed = R.Field != Text;
    R.Field = Text;
    if (Changed) {
      R.OP = NewFilterOP(Felder.KindOf(Text));
      if (R.OP->IndexOf(R.Comparison) == 0) {
        R.Comparison.clear();
        R.Value.clear();
      } else if (!R.Value.isEmpty() && !R.OP->IsValidValue(R.Value))
        R.Value.clear();
    }
    break;
  }
  case 1: R.Comparison = Text; break;
  default: R.Value = Text; break;
  }
  if (Text.isEmpty()) {
    if (Column < 1)
      R.Comparison.clear();
    if (Column < 2)
      R.Value.clear();
  }
}

void TFilterRows::ClearRows()
{
  for (TRow& R : FRows) {
    R.Field.clear();
    R.Comparison.clear();
    R.Value.clear();
    R.OP = NewFilterOP(TFilterKind::fkNoData);
  }
}

void TFilterRows::GetConditions(QStringList& Conditions) const
{
  for (const TRow& R : FRows) {
    const QString C = R.OP->GetCondition(Felder.SQLNameOf(R.Field), R.Comparison, R.Value);
    if (!C.trimmed().isEmpty())
      Conditions << C;
  }
}

void TFilterRows::GetSqlConditions(const TSqlFields& Fields, QStringList& Conditions,
                                   QVariantList& Params) const
{
  for (const TRow& R : FRows) {
    const int i = Felder.IndexOfName(R.Field);
    if (i <= 0 || Felder.Item(i).FieldIndex < 0)
      continue;
    const TFilterFelder::TItem& F = Felder.Item(i);
    TSqlColumn Col{Fields.Column(F.FieldIndex), F.Type == TFieldType::DateTime,
                   Fields.NumberKeys && F.Kind == TFilterKind::fkNumber};
    if (Fields.Compared && F.Type != TFieldType::Boolean)
      Col.Compared = Fields.Compared(F.FieldIndex);
    if (Fields.Decimals && F.Kind == TFilterKind::fkNumber)
      Col.Decimals = Fields.Decimals(F.FieldIndex);
    // Yes and no compare as 1 and 0, in databases that keep them as
    // numbers and in those with a type of their own (keys hold them so).
    if (F.Type == TFieldType::Boolean && !Col.NumberKeys)
      Col.Name = QStringLiteral("(CASE WHEN %1 THEN 1 WHEN NOT %1 THEN 0 END)").arg(Col.Name);
    QVariantList P;
    const QString C = R.OP->GetSqlCondition(Col, R.Comparison, R.Value, P);
    if (!C.trimmed().isEmpty()) {
      Conditions << C;
      Params << P;
    }
  }
}

QString TFilterRows::GetCriteria() const
{
  QStringList Parts;
  for (const TRow& R : FRows)
    Parts << R.Field << R.OP->StoredText(R.Comparison) << R.Value;
  return Parts.join(u'|');
}

bool TFilterRows::SetCriteria(const QString& Text)
{
  const QStringList Parts = SplitAt(Text, u'|');
  if (Parts.size() != 3 * RowCount)
    return false;
  Missing.clear();
  UnknownComparisons.clear();
  for (int i = 0; i < RowCount; ++i) {
    TRow& R = FRows[size_t(i)];
    R.Field = Parts[3 * i];
    R.Comparison = Parts[3 * i + 1];
    R.Value = Parts[3 * i + 2];
    // A column whose name the source now writes in other letters.
    if (const QString Like = Felder.NameLike(R.Field); !Like.isEmpty())
      R.Field = Like;
    if (Felder.IndexOfName(R.Field) < 0) {
      if (!R.Field.isEmpty() && !Missing.contains(R.Field))
        Missing << R.Field;
      R.Field.clear();
      R.Comparison.clear();
      R.Value.clear();
    }
    R.OP = NewFilterOP(Felder.KindOf(R.Field));
    // The comparison in the words of the language now chosen.
    if (!R.Field.isEmpty() && !R.Comparison.isEmpty() && R.OP->IndexOf(R.Comparison) == 0) {
      if (const int C = R.OP->IndexInAnyLanguage(R.Comparison); C > 0)
        R.Comparison = R.OP->GetText(C);
      else
        UnknownComparisons.append({R.Field, R.Comparison});
    }
  }
  return true;
}

QString JoinConditions(const QStringList& Conditions, bool AllCriteria)
{
  return Conditions.join(AllCriteria ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

QString JoinSqlConditions(const QStringList& Conditions, bool AllCriteria)
{
  if (Conditions.isEmpty())
    return QString();
  QStringList Bracketed;
  for (const QString& C : Conditions)
    Bracketed << u'(' + C + u')';
  return u'(' + Bracketed.join(AllCriteria ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + u')';
}

QString MakeCriteriaText(bool AllCriteria, const QString& RowCriteria)
{
  return CommaText({AllCriteria ? QStringLiteral("1") : QStringLiteral("0"), RowCriteria});
}

bool ReadCriteriaText(const QString& Text, bool& AllCriteria, QString& RowCriteria)
{
  if (Text.isEmpty())
    return false;
  QStringList Items = ReadCommaText(Text);
  while (Items.size() < 3)
    Items << QString();
  bool Ok = false;
  const int First = Items[0].trimmed().toInt(&Ok);
  if (!Ok)
    return false;
  AllCriteria = First != 0;
  RowCriteria = Items[1];
  return true;
}

// --- The filter of a data source -------------------------------------------------

TFilterModel::TFilterModel(const QString& Criteria, const QList<TDataField>& Fields)
{
  FillFilterFelder(Rows.Felder, Fields);
  QString RowCriteria;
  if (ReadCriteriaText(Criteria, AllCriteria, RowCriteria))
    Rows.SetCriteria(RowCriteria);
  // Left out, the condition would let every record through without a word.
  QStringList Why;
  if (!Rows.Missing.isEmpty())
    Why << FormatLangText(QStringLiteral("IDS_DQ_FILTERFELD"), {Rows.Missing.join(QStringLiteral(", "))});
  if (!Rows.UnknownComparisons.isEmpty()) {
    QStringList Words;
    for (const TFilterRows::TUnknownComparison& U : std::as_const(Rows.UnknownComparisons))
      Words << U.Field + QStringLiteral(" \"") + U.Comparison + u'"';
    Why << FormatLangText(QStringLiteral("IDS_DQ_FILTERVERGLEICH"), {Words.join(QStringLiteral(", "))});
  }
  if (!Why.isEmpty())
    throw Exception(Why.join(QStringLiteral("\n\n")));
}

QString TFilterModel::StoredCondition() const
{
  QStringList C;
  Rows.GetConditions(C);
  return JoinConditions(C, AllCriteria);
}

QString TFilterModel::SqlCondition(const TSqlFields& Fields, QVariantList& Params) const
{
  QStringList C;
  Rows.GetSqlConditions(Fields, C, Params);
  return JoinSqlConditions(C, AllCriteria);
}

void RegisterFilterModel()
{
  SetRecordFilterFactory([](const QString& Criteria, const QList<TDataField>& Fields) {
    return std::unique_ptr<TRecordFilter>(std::make_unique<TFilterModel>(Criteria, Fields));
  });
}
