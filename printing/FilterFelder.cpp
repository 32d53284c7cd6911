#include "printing/FilterFelder.h"

#include "printing/ShownNumber.h"
#include "printing/ShownNumberBounds.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/NumberEntry.h"
#include "platform/Services.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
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

// A stored text as a message names it: cut, as one of megabytes (damage, or
// made so) would freeze the program laying out the box, and one of
// kilobytes make a box taller than the screen.
constexpr qsizetype FilterMessageChars = 200;

QString FilterMessagePart(const QString& Text)
{
  if (Text.size() <= FilterMessageChars)
    return Text;
  qsizetype n = FilterMessageChars;
  if (Text[n - 1].isHighSurrogate())
    --n;
  return Text.left(n) + QChar(0x2026);
}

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
  return StoredTextToNumber(Text, Value);
}

bool StoredTextToNumber(const QString& Text, TExactNumber& Value)
{
  // Either decimal sign, as in the number fields of the dialogs.
  QString C = Text;
  for (QChar& Ch : C)
    if (IsDecimalSign(Ch))
      Ch = u'.';
  // Past either end of the doubles no cell's number lies, also where a
  // double would round the value to that end.
  const std::optional<TExactNumber> N = TExactNumber::FromCText(C);
  if (!N || !WithinDoubles(*N))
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

QString DoubleQuotes(const QString& Text)
{
  QString S = Text;
  S.replace(u'"', QStringLiteral("\"\""));
  return S;
}

QStringList SplitAt(const QString& Text, QChar Separator) { return Text.split(Separator); }

// --- Field list ----------------------------------------------------------------

TFilterFelder::TFilterFelder() { Clear(); }

void TFilterFelder::Clear()
{
  FItems.clear();
  FItems.append(TItem());
}

void TFilterFelder::AddField(const QString& Name, const QString& SQLName, uint8_t Kind, int FieldIndex,
                             TFieldType Type, bool ShownTexts, QChar Elapsed, bool OtherKinds)
{
  if (FItems.isEmpty())
    FItems.append(TItem());
  FItems.append(TItem{Name, SQLName, Kind, FieldIndex, Type, ShownTexts, OtherKinds, Elapsed});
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

std::unique_ptr<TCustomFilterOP> TFilterFelder::NewOP(const QString& Name) const
{
  const int i = IndexOfName(Name);
  return i < 0 ? NewFilterOP(TFilterKind::fkNoData) : NewFilterOP(FItems[i].Kind, FItems[i].Elapsed);
}

void FillFilterFelder(TFilterFelder& Felder, const QList<TDataField>& Fields)
{
  Felder.Clear();
  for (int i = 0; i < Fields.size(); ++i) {
    const TDataField& F = Fields[i];
    const uint8_t Kind = FilterKindOf(F.DataType);
    // An elapsed time the labels show while no format of the user's
    // replaces the sheet's.
    if (Kind != TFilterKind::fkNoData)
      Felder.AddField(F.Name, u'[' + F.Name + u']', Kind, i, F.DataType,
                      F.ShownTextsCompared && Kind != TFilterKind::fkText,
                      ShownDecimals(F) < 0 ? F.ElapsedUnit : QChar(), F.ShownTextsCompared);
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

int LanguageCodePage(int Language)
{
  // deu eng fra ita spa por pol ung cze ned fin cro ser rum gre rus
  static constexpr int CodePages[LanguageCount] = {1252, 1252, 1252, 1252, 1252, 1252, 1250, 1250,
                                                   1250, 1252, 1252, 1250, 1250, 1250, 1253, 1251};
  return Language >= 0 && Language < LanguageCount ? CodePages[Language] : 1252;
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
  // Saved on a system of another code page, the word was read here in this
  // one ("größer" as "grцЯer" on a Russian system): each language's words
  // as the bytes its systems write, read as this system reads them (a byte
  // this code page lacks reads alike on both sides).
  for (int Language = 0; Language < All.size() && Language < LanguageCount; ++Language) {
    const int CodePage = LanguageCodePage(Language);
    if (CodePage == DocumentCodePage())
      continue;
    for (qsizetype i = 0; i < All[Language].size(); ++i) {
      const QString& Word = All[Language][i];
      if (!Word.isEmpty() && Word.size() == Text.size() && CodePageHolds(Word, CodePage) &&
          AnsiToUnicode(UnicodeToAnsi(Word, CodePage)) == Text)
        return int(i) + 1;
    }
  }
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
  const QString& Shown = Column.TextName();
  static const char* const Ops[] = {nullptr, nullptr, nullptr, " = ?", " <> ?",
                                    " > ?",  " >= ?", " <= ?", " < ?"};
  switch (C) {
  case 1:
  case 11: Params << LikeLiteral(V) + u'%'; return Shown + (C == 1 ? Like : NotLike);
  case 2:
  case 12: Params << u'%' + LikeLiteral(V) + u'%'; return Shown + (C == 2 ? Like : NotLike);
  default: Params << V; return Shown + QLatin1String(Ops[C]);
  }
}

TFilterNumOP::TFilterNumOP(QChar Elapsed) : FElapsed(Elapsed)
{
  SetComparisons({"IDS_gleich", "IDS_nichtgleich", "IDS_ungefähr", "IDS_größer", "IDS_größergleich",
                  "IDS_kleinergleich", "IDS_kleiner", "IDS_istleer", "IDS_istnichtleer"});
}

bool TFilterNumOP::IsValidValue(const QString& Value) const
{
  TExactNumber V;
  return FilterTextToNumber(Value, V) || (!FElapsed.isNull() && ElapsedTextToSeconds(Value, FElapsed, V));
}

bool TFilterNumOP::KeyFilter(QChar& Key) const
{
  // A point or a comma is the decimal sign and shows as the locale's,
  // except the user's group sign: typed as it is, a thousand grouped the
  // user's way ("1,000" in English) is seen and refused when the cell is
  // left, where made a decimal sign it was read as 1.
  if (IsDecimalSign(Key)) {
    const QString Group = QLocale().groupSeparator();
    if (Group.size() != 1 || Key != Group[0])
      Key = LocaleDecimalSeparator();
    return true;
  }
  // An elapsed time as its labels show it: "36:00".
  if (Key.unicode() < 32 || Key == u'-' || (Key >= u'0' && Key <= u'9') ||
      (Key == u':' && !FElapsed.isNull()))
    return true;
  Key = QChar(0);
  return false;
}

QString TFilterNumOP::GetErrorText() const
{
  if (FElapsed.isNull())
    return GetLangText(QStringLiteral("IDS_BittegebenSieeineZahlein"));
  // The time as the column shows it, in its first unit.
  const char* Example = FElapsed == u'h' ? "36:00" : FElapsed == u'm' ? "90:30" : "45";
  return FormatLangText(QStringLiteral("IDS_BittegebenSieeineDauerein"), {QLatin1String(Example)});
}

QString TFilterNumOP::GetErrorText(const QString& Value) const
{
  // A number that no number of a source can be (beyond the largest double,
  // or of more digits than any source brings) is told so, not asked for.
  static const QRegularExpression Written(QStringLiteral("^[+-]?[0-9]*[.,]?[0-9]*$"));
  const QString V = Value.trimmed();
  TExactNumber N;
  if (V.contains(QRegularExpression(QStringLiteral("[0-9]"))) && Written.match(V).hasMatch() &&
      !LooksGrouped(V) && !StoredTextToNumber(V, N))
    return GetLangText(QStringLiteral("IDS_ZahlJenseits"));
  return GetErrorText();
}

bool TFilterNumOP::ShownValue(const QString& Stored, QString& Shown) const
{
  TExactNumber N;
  if (FElapsed.isNull() || !Stored.contains(u':') || !ElapsedTextToSeconds(Stored, FElapsed, N))
    return ShownNumberValue(Stored, Shown);
  Shown = Stored;
  for (QChar& c : Shown)
    if (c == u'.' || c == u',')
      c = LocaleDecimalSeparator();
  return true;
}

TExactNumber TFilterNumOP::ToNumber(const QString& Value) const
{
  TExactNumber V;
  if (!FilterTextToNumber(Value, V))
    throw Exception(GetErrorText() + QStringLiteral(": ") + FilterMessagePart(Value.trimmed()));
  return V;
}

TFilterNumOP::TCompared TFilterNumOP::ValueFor(const QString& Value, QChar Unit) const
{
  TExactNumber Seconds;
  if (!Unit.isNull()) {
    // A time of Unit by its seconds, exactly; a number of any form (one
    // of more decimals or digits than a time has) as so many units.
    if (ElapsedTextToSeconds(Value, Unit, Seconds))
      return {Seconds, ElapsedTicksPerSecond(Unit)};
    return {ToNumber(Value), ElapsedTicks};
  }
  // Typed for the times a format of the user's now prints as days.
  if (!FElapsed.isNull() && Value.contains(u':') && ElapsedTextToSeconds(Value, FElapsed, Seconds))
    return {*FifteenDigitsOf(Seconds.ToDouble() / 86400)};
  return {ToNumber(Value)};
}

namespace {

// The bounds of "ungefähr": ten per cent either side, -10 .. 10 around 0.
std::pair<TExactNumber, TExactNumber> Approximately(const TExactNumber& N)
{
  if (N.Sign() == 0)
    return {TExactNumber::FromInteger(-10), TExactNumber::FromInteger(10)};
  // A bound beyond what a number holds is the end of the numbers: next to
  // the largest double, "ungefähr" keeps it.
  const TExactNumber End = N.Sign() > 0 ? LargestNumber() : LargestNumber().Negated();
  TExactNumber Lo = N.TimesTenths(9).value_or(N), Hi = N.TimesTenths(11).value_or(End);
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
  const TExactNumber N = ValueFor(V, QChar()).N;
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
  const TCompared Typed = ValueFor(V, Column.Elapsed);
  const TExactNumber& N = Typed.N;
  const int Factor = Typed.Factor;
  // The value as the labels show it; a value that is no number is null
  // there and satisfies no comparison, "nicht gleich" included.
  const QString& A = Column.ComparedName();
  // Every digit compares: as keys in a copy that holds them, as SQLite's
  // numbers, else as the database's exact decimals (a number also where
  // the column holds whole numbers or texts).
  const TNumberBound Bound = [&](const char* Op, const TExactNumber& X) -> QString {
    if (Column.NumberKeys) {
      Params << (Factor == 1 ? *NumberKeyOf(QVariant::fromValue(X)) : ScaledNumberKey(X, Factor));
      return A + QLatin1String(Op) + u'?';
    }
    if (Column.Doubles)
      return DoubleBound(A, Col, Op, X, Params);
    Params << X.CText();
    return A + QLatin1String(Op) + QStringLiteral("CAST(? AS NUMERIC)");
  };
  // Each bound appends its parameter: the first is made first.
  auto Both = [](const QString& First, const char* Join, const QString& Second) {
    return u'(' + First + QLatin1String(Join) + Second + u')';
  };
  if (Column.Decimals >= 0 && !Column.NumberKeys) {
    const auto [Lo, Hi] = Approximately(N);
    const int Scale = std::max({N.Scale(), Lo.Scale(), Hi.Scale(), Column.Decimals + 1});
    const std::optional<TUnits> UN = UnitsOf(N, Scale), ULo = UnitsOf(Lo, Scale), UHi = UnitsOf(Hi, Scale);
    if (UN && ULo && UHi) {
      const TShownGrid G(Bound, Column.Decimals, Scale);
      const bool OnGrid = G.Floor(*UN) == *UN;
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
  if (C == 3) {
    const auto [Lo, Hi] = Approximately(N);
    const QString From = Bound(" >= ", Lo);
    return Both(From, " AND ", Bound(" <= ", Hi));
  }
  static const char* const Ops[] = {nullptr, " = ", " <> ", nullptr, " > ", " >= ", " <= ", " < "};
  return Bound(Ops[C], N);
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
  // The signs of the user's dates, and "-" of the form that names the day
  // on every system (2024-04-03).
  if (Key.unicode() < 32 || (Key >= u'0' && Key <= u'9') || Key == u'-' || FilterDateSigns().contains(Key) ||
      (Key == u' ' && FilterDateBlanks()))
    return true;
  Key = QChar(0);
  return false;
}

QString TFilterDatumOP::GetErrorText() const { return GetLangText(QStringLiteral("IDS_GültigesDatum")); }

QDate TFilterDatumOP::ToDate(const QString& Value) const
{
  QDate D;
  if (!FilterTextToDate(Value, D))
    throw Exception(GetErrorText() + QStringLiteral(": ") + FilterMessagePart(Value.trimmed()));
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
  // A bound beyond the days the source holds (the day after 31.12.9999,
  // the month before January of the year 1) is no bound: every value lies
  // on its side.
  auto Holds = [&](const QDate& Day) {
    return Day >= QDate(1, 1, 1) && (!Column.LastDay.isValid() || Day <= Column.LastDay);
  };
  // On a column with times a day means all of it: from its midnight to the
  // next day's.
  const QDate Next = DateTime ? D.addDays(1) : D;
  auto One = [&](const char* Op, const QDate& Value) {
    Params << Value;
    return Col + QLatin1String(Op);
  };
  const QString Dated = Col + QStringLiteral(" IS NOT NULL");
  switch (C) {
  case 1:
    if (!DateTime)
      return One(" = ?", D);
    if (!Holds(Next))
      return One(" >= ?", D);
    Params << D << Next;
    return u'(' + Col + QStringLiteral(" >= ? AND ") + Col + QStringLiteral(" < ?)");
  case 2:
    if (!DateTime)
      return One(" <> ?", D);
    if (!Holds(Next))
      return One(" < ?", D);
    Params << D << Next;
    return u'(' + Col + QStringLiteral(" < ? OR ") + Col + QStringLiteral(" >= ?)");
  case 3: {
    const QDate Lo = D.addMonths(-1), Hi = DateTime ? D.addMonths(1).addDays(1) : D.addMonths(1);
    const char* const Below = DateTime ? " < ?" : " <= ?";
    if (!Holds(Lo))
      return Holds(Hi) ? One(Below, Hi) : Dated;
    if (!Holds(Hi))
      return One(" >= ?", Lo);
    Params << Lo << Hi;
    return u'(' + Col + QStringLiteral(" >= ? AND ") + Col + QLatin1String(Below) + u')';
  }
  case 4:
    if (!DateTime)
      return One(" > ?", D);
    return Holds(Next) ? One(" >= ?", Next) : QStringLiteral("1 = 0");
  case 5: return One(" >= ?", D);
  case 6:
    if (!DateTime)
      return One(" <= ?", D);
    return Holds(Next) ? One(" < ?", Next) : Dated;
  case 7: return One(" < ?", D);
  default: return QString();
  }
}

std::unique_ptr<TCustomFilterOP> NewFilterOP(uint8_t Kind, QChar Elapsed)
{
  switch (Kind) {
  case TFilterKind::fkText: return std::make_unique<TFilterStringOP>();
  case TFilterKind::fkNumber: return std::make_unique<TFilterNumOP>(Elapsed);
  case TFilterKind::fkDate: return std::make_unique<TFilterDatumOP>();
  default: return std::make_unique<TFilterNoDataOP>();
  }
}

// --- Rows ----------------------------------------------------------------------

namespace {

// Whether the field called Name offers the comparisons only texts have.
bool OffersTextComparisons(const TFilterFelder& Felder, const QString& Name)
{
  const int i = Felder.IndexOfName(Name);
  return i > 0 && Felder.Item(i).ShownTexts && Felder.Item(i).Kind != TFilterKind::fkText;
}

// Whether the row of a field of another kind compares by OP: a row stored
// so, whose field's values its source compares as OP's kind.
bool ComparesAsOtherKind(const TFilterFelder& Felder, const QString& Name, const TCustomFilterOP& OP)
{
  const int i = Felder.IndexOfName(Name);
  return i > 0 && Felder.Item(i).OtherKinds && OP.Kind() != TFilterKind::fkNoData &&
         OP.Kind() != Felder.Item(i).Kind;
}

// The comparisons of the field called Name for Comparison (a text of the
// current language): its kind's, or those of texts for a comparison only
// texts have where the field offers them, or else Current's where the row
// compares by another kind (ComparesAsOtherKind) and it has Comparison.
std::unique_ptr<TCustomFilterOP> FilterOPFor(const TFilterFelder& Felder, const QString& Name,
                                             const QString& Comparison,
                                             const TCustomFilterOP* Current = nullptr)
{
  std::unique_ptr<TCustomFilterOP> OP = Felder.NewOP(Name);
  if (OP->IndexOf(Comparison) == 0 && OffersTextComparisons(Felder, Name))
    if (auto Text = std::make_unique<TFilterStringOP>(); TFilterStringOP::TextOnly(Text->IndexOf(Comparison)))
      return Text;
  if (OP->IndexOf(Comparison) == 0 && Current && Current->IndexOf(Comparison) > 0 &&
      ComparesAsOtherKind(Felder, Name, *Current))
    return NewFilterOP(Current->Kind());
  return OP;
}

} // namespace

QStringList TFilterRows::Offered(int Row) const
{
  const QString& Field = FRows[size_t(Row)].Field;
  const std::unique_ptr<TCustomFilterOP> OP = NewFilterOP(Felder.KindOf(Field));
  QStringList List;
  for (int i = 0; i < OP->Count(); ++i)
    List << OP->GetText(i);
  if (OffersTextComparisons(Felder, Field)) {
    const TFilterStringOP Text;
    for (int i = 1; i < Text.Count(); ++i)
      if (TFilterStringOP::TextOnly(i))
        List << Text.GetText(i);
  }
  // "ungefähr" of a number filter on a column of texts since.
  if (const TCustomFilterOP& Own = *FRows[size_t(Row)].OP; ComparesAsOtherKind(Felder, Field, Own))
    for (int i = 1; i < Own.Count(); ++i)
      if (!List.contains(Own.GetText(i)))
        List << Own.GetText(i);
  return List;
}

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
      R.OP = FilterOPFor(Felder, Text, R.Comparison);
      if (R.OP->IndexOf(R.Comparison) == 0) {
        R.Comparison.clear();
        R.Value.clear();
      } else if (!R.Value.isEmpty() && !R.OP->IsValidValue(R.Value))
        R.Value.clear();
    }
    break;
  }
  case 1: {
    R.Comparison = Text;
    // "enthält" on a number compares the text the label shows; "gleich"
    // the number again.
    if (std::unique_ptr<TCustomFilterOP> OP = FilterOPFor(Felder, R.Field, Text, R.OP.get());
        OP->Kind() != R.OP->Kind()) {
      R.OP = std::move(OP);
      if (!R.Value.isEmpty() && !R.OP->IsValidValue(R.Value))
        R.Value.clear();
    }
    break;
  }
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

namespace {

// The date comparison a text comparison of a column now of dates makes:
// "gleich 2024-04-03" is "genau am" that day, "größer" "nach dem"; 0 for a
// comparison only texts have.
int DateComparisonOfText(int TextComparison)
{
  static constexpr int Dates[] = {0, 0, 0, 1, 2, 4, 5, 6, 7};
  return TextComparison >= 0 && TextComparison < int(std::size(Dates)) ? Dates[TextComparison] : 0;
}

} // namespace

void TFilterRows::GetSqlConditions(const TSqlFields& Fields, QStringList& Conditions,
                                   QVariantList& Params) const
{
  for (const TRow& R : FRows) {
    const int i = Felder.IndexOfName(R.Field);
    if (i <= 0 || Felder.Item(i).FieldIndex < 0)
      continue;
    const TFilterFelder::TItem& F = Felder.Item(i);
    const TCustomFilterOP* OP = R.OP.get();
    QString Comparison = R.Comparison, Value = R.Value;
    auto Add = [&](const TSqlColumn& Col) {
      QVariantList P;
      const QString C = OP->GetSqlCondition(Col, Comparison, Value, P);
      if (!C.trimmed().isEmpty()) {
        Conditions << C;
        Params << P;
      }
    };
    // A filter that cannot compare so is named, not left out.
    auto Refuse = [&] {
      throw Exception(FormatLangText(
        QStringLiteral("IDS_DQ_FILTERVERGLEICHART"),
        {FilterMessagePart(R.Field) + QStringLiteral(" \"") + FilterMessagePart(R.Comparison) + u'"'}));
    };
    // A text comparison of a day on a column now of dates compares that
    // day: the labels show it in the user's form, no longer as it was
    // written ("2024-04-03").
    const TFilterDatumOP Dates;
    QDate Day;
    if (OP->Kind() == TFilterKind::fkText && F.Kind == TFilterKind::fkDate &&
        DateComparisonOfText(OP->IndexOf(R.Comparison)) > 0 && TextValueDate(R.Value, Day)) {
      OP = &Dates;
      Comparison = Dates.GetText(DateComparisonOfText(R.OP->IndexOf(R.Comparison)));
      Value = Day.toString(Qt::ISODate);
    }
    // A text comparison of numbers or dates compares the texts their labels
    // show, where the source has them.
    if (OP->Kind() == TFilterKind::fkText && F.Kind != TFilterKind::fkText) {
      const QString Shown = Fields.ShownText ? Fields.ShownText(F.FieldIndex) : QString();
      if (Shown.isEmpty())
        Refuse();
      Add(TSqlColumn{Shown});
      continue;
    }
    // A number or date comparison of values of another kind compares those
    // whose labels read as its numbers or dates, where the source has them
    // and any does.
    if (OP->Kind() != F.Kind && OP->Kind() != TFilterKind::fkNoData) {
      const QString As = Fields.AsKind ? Fields.AsKind(F.FieldIndex, OP->Kind()) : QString();
      if (As.isEmpty())
        Refuse();
      // A day means all of it, for the values with a time among them.
      TSqlColumn Col{As, OP->Kind() == TFilterKind::fkDate};
      Col.NumberKeys = Fields.NumberKeys && OP->Kind() == TFilterKind::fkNumber;
      Col.Doubles = Fields.Doubles && OP->Kind() == TFilterKind::fkNumber && !Col.NumberKeys;
      Col.LastDay = Fields.LastDay;
      Add(Col);
      continue;
    }
    // A time of day alone is compared on the day 0 of the sources that
    // keep one (30.12.1899), as the labels show it: a day means all of it.
    TSqlColumn Col{Fields.Column(F.FieldIndex), F.Type == TFieldType::DateTime || F.Type == TFieldType::Time,
                   Fields.NumberKeys && F.Kind == TFilterKind::fkNumber};
    if (Fields.Compared && F.Type != TFieldType::Boolean)
      Col.Compared = Fields.Compared(F.FieldIndex);
    if (Fields.Decimals && F.Kind == TFilterKind::fkNumber)
      Col.Decimals = Fields.Decimals(F.FieldIndex);
    Col.Doubles = Fields.Doubles && F.Kind == TFilterKind::fkNumber && !Col.NumberKeys;
    Col.LastDay = Fields.LastDay;
    if (Fields.Text && F.Kind == TFilterKind::fkText)
      Col.Text = Fields.Text(F.FieldIndex);
    if (Fields.Elapsed && F.Kind == TFilterKind::fkNumber)
      Col.Elapsed = Fields.Elapsed(F.FieldIndex);
    // Yes and no compare as 1 and 0, in databases that keep them as
    // numbers and in those with a type of their own (keys hold them so).
    if (F.Type == TFieldType::Boolean && !Col.NumberKeys)
      Col.Name = QStringLiteral("(CASE WHEN %1 THEN 1 WHEN NOT %1 THEN 0 END)").arg(Col.Name);
    Add(Col);
  }
}

QString JoinCriteriaParts(const QStringList& Parts)
{
  bool Escape = false;
  for (const QString& P : Parts)
    Escape = Escape || P.contains(u'|');
  if (!Escape)
    return Parts.join(u'|');
  QStringList Escaped;
  for (QString P : Parts) {
    P.replace(u'\\', QStringLiteral("\\\\"));
    P.replace(u'|', QStringLiteral("\\|"));
    Escaped << P;
  }
  return Escaped.join(u'|');
}

std::optional<QStringList> CriteriaParts(const QString& Text)
{
  constexpr qsizetype Count = 3 * TFilterRows::RowCount;
  const QStringList Plain = SplitAt(Text, u'|');
  if (Plain.size() == Count)
    return Plain;
  // Only a text with a separator in a part is written escaped, so it
  // splits into more parts than the rows have.
  if (Plain.size() < Count)
    return std::nullopt;
  QStringList Parts;
  QString Part;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    if (c == u'\\' && i + 1 < Text.size() && (Text[i + 1] == u'\\' || Text[i + 1] == u'|'))
      Part += Text[++i];
    else if (c == u'|') {
      Parts << Part;
      Part.clear();
    } else
      Part += c;
  }
  Parts << Part;
  if (Parts.size() != Count)
    return std::nullopt;
  return Parts;
}

QString TFilterRows::GetKinds() const
{
  QString Kinds;
  bool Any = false;
  for (const TRow& R : FRows) {
    const uint8_t Kind = R.Field.isEmpty() ? uint8_t(TFilterKind::fkNoData) : R.OP->Kind();
    Kinds += QChar(u'0' + Kind);
    Any = Any || Kind != TFilterKind::fkNoData;
  }
  return Any ? Kinds : QString();
}

QString TFilterRows::GetNumberSigns() const
{
  for (const TRow& R : FRows)
    if (!R.Field.isEmpty() && R.OP->Kind() == TFilterKind::fkText &&
        Felder.KindOf(R.Field) == TFilterKind::fkNumber)
      return UserNumberSigns();
  return QString();
}

QString TFilterRows::GetCriteria() const
{
  QStringList Parts;
  for (const TRow& R : FRows) {
    // A date in a form that names the same day on every system.
    const QString Value = R.OP->Kind() == TFilterKind::fkDate ? StoredDateValue(R.Value) : R.Value;
    Parts << R.Field << R.OP->StoredText(R.Comparison) << Value;
  }
  return JoinCriteriaParts(Parts);
}

bool TFilterRows::SetCriteria(const QString& Text, const QString& Kinds, const QString& Signs)
{
  const std::optional<QStringList> Read = CriteriaParts(Text);
  if (!Read)
    return false;
  const QStringList& Parts = *Read;
  Missing.clear();
  UnknownComparisons.clear();
  UnreadValues.clear();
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
    const uint8_t Kind = Felder.KindOf(R.Field);
    R.OP = Felder.NewOP(R.Field);
    // The comparison in the words of the language now chosen, as the kind
    // it was saved for compares.
    if (!R.Field.isEmpty() && !R.Comparison.isEmpty()) {
      const QChar Saved = i < Kinds.size() ? Kinds[i] : QChar();
      const bool Told = Saved >= u'1' && Saved <= u'3';
      uint8_t Written = Told ? uint8_t(Saved.unicode() - u'0') : Kind;
      // Kept before the kinds were: a word only texts have was one of texts.
      if (!Told && Kind != TFilterKind::fkText && R.OP->IndexInAnyLanguage(R.Comparison) == 0 &&
          TFilterStringOP::TextOnly(TFilterStringOP().IndexInAnyLanguage(R.Comparison)))
        Written = TFilterKind::fkText;
      std::unique_ptr<TCustomFilterOP> OP = NewFilterOP(Written);
      const int C = OP->IndexInAnyLanguage(R.Comparison);
      const bool Empty =
        OP->KeyOf(C) == QStringLiteral("IDS_istleer") || OP->KeyOf(C) == QStringLiteral("IDS_istnichtleer");
      if (C > 0 && (Written == Kind || Empty)) {
        // Emptiness is the same test for every kind.
        R.Comparison = GetLangText(OP->KeyOf(C));
      } else if (C > 0 && ComparesAsOtherKind(Felder, R.Field, *OP)) {
        // As it compared before: "menge gleich 42" of numbers keeps the
        // label "42" of a column of texts since.
        R.OP = std::move(OP);
        R.Comparison = R.OP->GetText(C);
      } else {
        bool Known = C > 0;
        for (const uint8_t K : {TFilterKind::fkText, TFilterKind::fkNumber, TFilterKind::fkDate})
          Known = Known || NewFilterOP(K)->IndexInAnyLanguage(R.Comparison) > 0;
        UnknownComparisons.append({R.Field, R.Comparison, Known});
      }
    }
    // A number or a date as the user writes it here; one that cannot be
    // read stays as stored and is named where a comparison needs it.
    if (R.Value.trimmed().isEmpty())
      continue;
    // A text of the labels' numbers, written with the signs of the system
    // that saved it, with this one's.
    if (R.OP->Kind() == TFilterKind::fkText && Kind == TFilterKind::fkNumber && !Signs.isEmpty())
      R.Value = WithUserNumberSigns(R.Value, Signs);
    QString Shown;
    bool Read = true;
    if (R.OP->Kind() == TFilterKind::fkDate)
      Read = ShownDateValue(R.Value, Shown);
    else if (R.OP->Kind() == TFilterKind::fkNumber)
      Read = static_cast<const TFilterNumOP&>(*R.OP).ShownValue(R.Value, Shown);
    else
      continue;
    if (Read)
      R.Value = Shown;
    else if (const int C = R.OP->IndexOf(R.Comparison); C > 0 && C < 8)
      UnreadValues.append({i + 1, R.Field, R.Comparison, R.Value});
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

QString MakeCriteriaText(bool AllCriteria, const QString& RowCriteria, const QString& Kinds,
                         const QString& Signs)
{
  QStringList Items{AllCriteria ? QStringLiteral("1") : QStringLiteral("0"), RowCriteria};
  if (!Kinds.isEmpty() || !Signs.isEmpty())
    Items << Kinds;
  if (!Signs.isEmpty())
    Items << Signs;
  return CommaText(Items);
}

void RefuseCriteriaLength(qsizetype Length)
{
  const QLocale L;
  throw Exception(FormatLangText(QStringLiteral("IDS_DQ_FILTERZULANG"),
                                 {L.toString(qint64(Length)), L.toString(qint64(MaxCriteriaLength))}));
}

bool ReadCriteriaText(const QString& Text, bool& AllCriteria, QString& RowCriteria, QString* Kinds,
                      QString* Signs)
{
  // Comma text ends at a zero character: the rows after one would be lost
  // without a word.
  if (Text.isEmpty() || Text.contains(QChar(u'\0')))
    return false;
  QStringList Items = ReadCommaText(Text);
  while (Items.size() < 4)
    Items << QString();
  bool Ok = false;
  const int First = Items[0].trimmed().toInt(&Ok);
  if (!Ok)
    return false;
  AllCriteria = First != 0;
  RowCriteria = Items[1];
  if (Kinds)
    *Kinds = Items[2];
  // Two signs at most, neither a digit nor a letter: anything else is
  // damage, and no sign is taken.
  if (Signs) {
    bool Damaged = Items[3].size() > 2;
    for (const QChar c : std::as_const(Items[3]))
      Damaged = Damaged || c.isLetterOrNumber();
    *Signs = Damaged ? QString() : Items[3];
  }
  return true;
}

bool ShownNumberValue(const QString& Stored, QString& Shown)
{
  // Stored as typed on the system that wrote it: either decimal sign, no
  // grouping ("1.000" typed in English is one).
  TExactNumber N;
  if (!StoredTextToNumber(Stored, N))
    return false;
  Shown = Stored;
  for (QChar& c : Shown)
    if (c == u'.' || c == u',')
      c = LocaleDecimalSeparator();
  return true;
}

QString UserNumberSigns()
{
  QString Signs(LocaleDecimalSeparator());
  if (const QString Group = QLocale().groupSeparator(); Group.size() == 1 && Group[0] != Signs[0])
    Signs += Group[0];
  return Signs;
}

QString WithUserNumberSigns(const QString& Value, const QString& From)
{
  const QString To = UserNumberSigns();
  if (From.isEmpty() || From == To)
    return Value;
  auto Digit = [&](qsizetype i) { return i >= 0 && i < Value.size() && Value[i].isDigit(); };
  QString Out = Value;
  for (qsizetype i = 0; i < Value.size(); ++i) {
    if (Value[i].isLetterOrNumber() || (!Digit(i - 1) && !Digit(i + 1)))
      continue;
    // A sign of the system that wrote it as this one writes it: its
    // decimal sign, its group sign (as it is where this one has none).
    const qsizetype k = From.indexOf(Value[i]);
    if (k == 0)
      Out[i] = To[0];
    else if (k == 1 && To.size() > 1)
      Out[i] = To[1];
  }
  return Out;
}

bool ElapsedTextToSeconds(const QString& Text, QChar Unit, TExactNumber& Seconds)
{
  const QString Order = QStringLiteral("hms");
  const qsizetype First = Order.indexOf(Unit);
  if (First < 0 || LooksGrouped(Text))
    return false;
  QString T = Text.trimmed();
  const bool Negative = T.startsWith(u'-');
  if (Negative)
    T.remove(0, 1);
  const QStringList Parts = T.split(u':');
  if (Parts.size() > Order.size() - First)
    return false;
  // Whole seconds of every part but the last, then the last with its
  // decimals: exact, in units of 10^-Decimals seconds.
  static const QRegularExpression Whole(QStringLiteral("^([0-9]{1,15})$"));
  static const QRegularExpression Last(QStringLiteral("^([0-9]{1,15})(?:[.,]([0-9]{1,9}))?$"));
  constexpr qint64 Factors[] = {3600, 60, 1};
  __int128 Total = 0;
  int Decimals = 0;
  for (qsizetype i = 0; i < Parts.size(); ++i) {
    const bool IsLast = i + 1 == Parts.size();
    const QRegularExpressionMatch M = (IsLast ? Last : Whole).match(Parts[i]);
    if (!M.hasMatch())
      return false;
    const qint64 Number = M.captured(1).toLongLong();
    // The smaller units go up to 59, as the labels show them.
    if (i > 0 && (Number > 59 || M.captured(1).size() > 2))
      return false;
    const qint64 Factor = Factors[First + i];
    Total += __int128(Number) * Factor;
    if (IsLast && M.hasCaptured(2)) {
      const QString Fraction = M.captured(2);
      Decimals = int(Fraction.size());
      __int128 Scale = 1;
      for (int k = 0; k < Decimals; ++k)
        Scale *= 10;
      Total = Total * Scale + __int128(Fraction.toLongLong()) * Factor;
    }
  }
  QString Digits;
  for (__int128 U = Total; Digits.isEmpty() || U > 0; U /= 10)
    Digits.prepend(QChar(u'0' + int(U % 10)));
  if (Decimals > 0) {
    if (Digits.size() <= Decimals)
      Digits.prepend(QString(Decimals - Digits.size() + 1, u'0'));
    Digits.insert(Digits.size() - Decimals, u'.');
  }
  const std::optional<TExactNumber> N =
    TExactNumber::FromCText((Negative ? QStringLiteral("-") : QString()) + Digits);
  if (!N)
    return false;
  Seconds = *N;
  return true;
}

QString StoredKindsNamed(const QString& Criteria, const QString& Condition)
{
  bool All = true;
  QString RowText, Kinds;
  if (Condition.isEmpty() || !ReadCriteriaText(Criteria, All, RowText, &Kinds) || !Kinds.isEmpty())
    return Criteria;
  const std::optional<QStringList> Parts = CriteriaParts(RowText);
  if (!Parts)
    return Criteria;
  // The rows of one field were all of the kind the field had.
  const TFilterStringOP Texts;
  QHash<QString, uint8_t> KindOf;
  for (int i = 0; i < TFilterRows::RowCount; ++i) {
    const QString& Field = (*Parts)[3 * i];
    if (Field.isEmpty() || KindOf.contains(Field))
      continue;
    const QString Name = u'[' + Field + u']';
    uint8_t Kind = TFilterKind::fkNoData;
    // A text comparison as it was written, with its value quoted.
    for (int k = i; k < TFilterRows::RowCount && Kind == TFilterKind::fkNoData; ++k) {
      if ((*Parts)[3 * k] != Field)
        continue;
      const int C = Texts.IndexInAnyLanguage((*Parts)[3 * k + 1]);
      const QString Text =
        C > 0 ? Texts.GetCondition(Name, Texts.GetText(C), (*Parts)[3 * k + 2]) : QString();
      if (!Text.trimmed().isEmpty() && Condition.contains(Text))
        Kind = TFilterKind::fkText;
    }
    // A date between "#", a number bare after the sign.
    const QString Quoted = QRegularExpression::escape(Name);
    if (Kind == TFilterKind::fkNoData &&
        QRegularExpression(Quoted + QStringLiteral("\\s*(?:<>|>=|<=|=|>|<)\\s*#"))
          .match(Condition)
          .hasMatch())
      Kind = TFilterKind::fkDate;
    else if (Kind == TFilterKind::fkNoData &&
             QRegularExpression(Quoted + QStringLiteral("(?:<>|>=|<=|=|>|<)[-0-9]"))
               .match(Condition)
               .hasMatch())
      Kind = TFilterKind::fkNumber;
    KindOf.insert(Field, Kind);
  }
  bool Any = false;
  for (int i = 0; i < TFilterRows::RowCount; ++i) {
    const uint8_t Kind = KindOf.value((*Parts)[3 * i], TFilterKind::fkNoData);
    Kinds += QChar(u'0' + Kind);
    Any = Any || Kind != TFilterKind::fkNoData;
  }
  return Any ? MakeCriteriaText(All, RowText, Kinds) : Criteria;
}

// --- The filter of a data source -------------------------------------------------

TFilterModel::TFilterModel(const QString& Criteria, const QList<TDataField>& Fields)
{
  FillFilterFelder(Rows.Felder, Fields);
  QString RowCriteria, Kinds, Signs;
  // Left out, the filter would let every record through without a word.
  // Only the flag without rows ("1") filters nothing.
  if (!ReadCriteriaText(Criteria, AllCriteria, RowCriteria, &Kinds, &Signs) ||
      (!RowCriteria.isEmpty() && !Rows.SetCriteria(RowCriteria, Kinds, Signs))) {
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_FILTERUNLESBAR"), {FilterMessagePart(Criteria)}));
  }
  // Each stored text cut as above.
  QStringList Why;
  if (!Rows.Missing.isEmpty()) {
    QStringList Names;
    for (const QString& Name : std::as_const(Rows.Missing))
      Names << FilterMessagePart(Name);
    Why << FormatLangText(QStringLiteral("IDS_DQ_FILTERFELD"), {Names.join(QStringLiteral(", "))});
  }
  // A word no language has, and one the field's kind of values has not.
  for (const bool OtherKind : {false, true}) {
    QStringList Words;
    for (const TFilterRows::TUnknownComparison& U : std::as_const(Rows.UnknownComparisons))
      if (U.OtherKind == OtherKind)
        Words << FilterMessagePart(U.Field) + QStringLiteral(" \"") + FilterMessagePart(U.Comparison) + u'"';
    if (!Words.isEmpty())
      Why << FormatLangText(OtherKind ? QStringLiteral("IDS_DQ_FILTERVERGLEICHART")
                                      : QStringLiteral("IDS_DQ_FILTERVERGLEICH"),
                            {Words.join(QStringLiteral(", "))});
  }
  for (const TFilterRows::TUnreadValue& U : std::as_const(Rows.UnreadValues))
    Why << FormatLangText(QStringLiteral("IDS_DQ_FILTERWERT"),
                          {U.Row, FilterMessagePart(U.Field) + u' ' + FilterMessagePart(U.Comparison) +
                                    QStringLiteral(" \"") + FilterMessagePart(U.Value) + u'"'});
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
