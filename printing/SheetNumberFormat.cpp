#include "printing/SheetNumberFormat.h"

#include "core/Localizer.h"
#include "printing/ExactNumber.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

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

bool IsColourName(QStringView Inner)
{
  static const char* const Names[] = {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"};
  for (const char* N : Names)
    if (Inner.compare(QLatin1String(N), Qt::CaseInsensitive) == 0)
      return true;
  if (Inner.size() > 5 && Inner.left(5).compare(QLatin1String("color"), Qt::CaseInsensitive) == 0) {
    bool Ok = false;
    (void)Inner.mid(5).toInt(&Ok);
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

// --- Decimal digits ----------------------------------------------------------

// A number without its sign as decimal digits: Digits without leading or
// trailing zeros (empty for zero), the point after the first PointAt of
// them (PointAt may lie before the first digit or after the last).
struct TDecimal
{
  QString Digits;
  int PointAt = 0;
  bool IsZero() const { return Digits.isEmpty(); }
};

TDecimal DecimalOfCText(const QString& C)
{
  const qsizetype Point = C.indexOf(u'.');
  TDecimal D;
  D.Digits = Point < 0 ? C : C.left(Point) + C.mid(Point + 1);
  D.PointAt = int(Point < 0 ? C.size() : Point);
  qsizetype Lead = 0;
  while (Lead < D.Digits.size() && D.Digits[Lead] == u'0')
    ++Lead;
  D.Digits.remove(0, Lead);
  D.PointAt -= int(Lead);
  while (D.Digits.endsWith(u'0'))
    D.Digits.chop(1);
  if (D.Digits.isEmpty())
    D.PointAt = 0;
  return D;
}

// A number cell without its sign: a double with the 15 significant digits a
// spreadsheet keeps of it, other numbers with every digit they hold.
bool AbsOf(const QVariant& V, TDecimal& Out, bool& Negative)
{
  if (V.typeId() == QMetaType::Bool)
    return false;
  if (V.typeId() == QMetaType::Double || V.typeId() == QMetaType::Float) {
    const double X = V.toDouble();
    if (!std::isfinite(X))
      return false;
    Negative = X < 0;
    Out = TDecimal();
    if (X == 0)
      return true;
    const QString E = QString::number(std::fabs(X), 'e', 14); // "1.23450000000000e+04"
    const qsizetype At = E.indexOf(u'e');
    Out = DecimalOfCText(E.left(At));
    Out.PointAt += E.mid(At + 1).toInt();
    return true;
  }
  const std::optional<TExactNumber> N = ExactOf(V);
  if (!N)
    return false;
  QString C = N->CText();
  Negative = C.startsWith(u'-');
  if (Negative)
    C.remove(0, 1);
  Out = DecimalOfCText(C);
  Negative = Negative && !Out.IsZero();
  return true;
}

// The whole digits (without leading zeros, empty for none) and exactly
// Decimals decimals of D, rounded halves away from zero.
void Rounded(const TDecimal& D, int Decimals, QString& Whole, QString& Fraction)
{
  QString A = D.Digits;
  int Point = D.PointAt;
  if (Point < 1) {
    A.prepend(QString(1 - Point, u'0'));
    Point = 1;
  }
  const int Keep = Point + Decimals;
  if (A.size() < Keep + 1)
    A += QString(Keep + 1 - A.size(), u'0');
  const bool Up = A[Keep] >= u'5';
  A.truncate(Keep);
  if (Up) {
    int i = Keep - 1;
    for (; i >= 0 && A[i] == u'9'; --i)
      A[i] = u'0';
    if (i >= 0)
      A[i] = QChar(A[i].unicode() + 1);
    else {
      A.prepend(u'1');
      ++Point;
    }
  }
  Whole = A.left(Point);
  qsizetype Lead = 0;
  while (Lead < Whole.size() && Whole[Lead] == u'0')
    ++Lead;
  Whole.remove(0, Lead);
  Fraction = A.mid(Point);
}

// --- Compiled sections ---------------------------------------------------------

struct TToken
{
  enum TKind : uint8_t { Lit, Digit, Point, Comma, Percent, Exponent, Slash, FixedDenominator, General, HalfDay };
  TKind Kind = Lit;
  // The placeholder of a digit (0, # or ?), the letter of an exponent.
  QChar Ch;
  // A literal's text; the sign rule of an exponent ("+" or "-"); a fixed
  // denominator's digits; "AM/PM" or "A/P" as written.
  QString Text;
};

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

// One section of a format, ready to show numbers.
struct TSection
{
  enum TForm : uint8_t { Literal, Fixed, Scientific, Fraction, General, Elapsed, HalfDay };
  TForm Form = Literal;
  // A condition on the number that chooses the section.
  enum TCondition : uint8_t { None, Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };
  TCondition Condition = None;
  double Bound = 0;
  bool Holds(double V) const
  {
    switch (Condition) {
    case Less: return V < Bound;
    case LessOrEqual: return V <= Bound;
    case Greater: return V > Bound;
    case GreaterOrEqual: return V >= Bound;
    case Equal: return V == Bound;
    case NotEqual: return V != Bound;
    case None: break;
    }
    return false;
  }
  // Whether the condition holds for negative numbers alone ([<0]): its
  // section shows them without their sign, as a section for negatives does.
  bool OnlyNegatives() const
  {
    return (Condition == Less && Bound <= 0) || (Condition == LessOrEqual && Bound < 0) ||
           (Condition == Equal && Bound < 0);
  }
  // It names a colour; Bare is the section without its colours.
  bool Colour = false;
  QString Bare;
  std::vector<TToken> Tokens;
  // Fixed and scientific: the placeholders before and after the point.
  int Whole = 0;
  int Decimals = 0;
  bool Grouping = false;
  // Powers of 100 (percent signs) and of 1000 (commas after the digits).
  int Percent = 0;
  int Thousands = 0;
  // Fraction: the tokens of the whole part's placeholders, the numerator's
  // and the denominator's (or its fixed value), and where the fraction's
  // own text begins.
  std::vector<int> WholeAt, NumeratorAt, DenominatorAt;
  int FixedDenominator = 0;
  int FractionFrom = 0, FractionTo = 0;
  // Elapsed: the text before it and the time.
  QString Prefix;
  TElapsed Time;
};

// The elapsed time of a section ("[h]:mm:ss", "-[h]:mm"): its colours,
// paddings, fills and locale tags left out.
std::optional<TSection> ElapsedSection(const QString& S)
{
  QString Clean;
  for (qsizetype i = 0; i < S.size(); ++i) {
    const QChar C = S[i];
    if (C == u'"') {
      const qsizetype Close = S.indexOf(u'"', i + 1);
      const qsizetype End = Close < 0 ? S.size() : Close;
      Clean += S.mid(i + 1, End - i - 1);
      i = End;
    } else if (C == u'\\') {
      if (i + 1 < S.size())
        Clean += S[++i];
    } else if (C == u'_' || C == u'*') {
      ++i;
    } else if (C == u'[') {
      const qsizetype Close = S.indexOf(u']', i + 1);
      if (Close < 0)
        return std::nullopt;
      const QStringView Inner = QStringView(S).mid(i + 1, Close - i - 1);
      if (IsElapsedBracket(Inner))
        Clean += u'[' + Inner.toString().toLower() + u']';
      else if (!IsColourName(Inner) && !(Inner.startsWith(u'$') && (Inner.size() == 1 || Inner[1] == u'-')))
        return std::nullopt;
      i = Close;
    } else
      Clean += C;
  }
  Clean = Clean.trimmed();
  const qsizetype Open = Clean.indexOf(u'[');
  if (Open < 0)
    return std::nullopt;
  const std::optional<TElapsed> E = ElapsedOf(Clean.mid(Open).toLower());
  if (!E)
    return std::nullopt;
  TSection Out;
  Out.Form = TSection::Elapsed;
  Out.Prefix = Clean.left(Open);
  Out.Time = *E;
  return Out;
}

constexpr qsizetype MaxFormatLength = 255;

bool IsPlaceholder(QChar C) { return C == u'0' || C == u'#' || C == u'?'; }

// A section of a number's format; nothing for what the program cannot show
// as the spreadsheet does.
std::optional<TSection> CompileSection(const QString& S)
{
  TSection Out;
  bool Elapsed = false;
  auto& T = Out.Tokens;
  const auto Literal = [&](const QString& Text) {
    if (!T.empty() && T.back().Kind == TToken::Lit)
      T.back().Text += Text;
    else
      T.push_back(TToken{TToken::Lit, QChar(), Text});
  };
  for (qsizetype i = 0; i < S.size(); ++i) {
    // No format in use has more parts: what each number costs to show stays
    // small.
    if (T.size() > 256)
      return std::nullopt;
    const QChar C = S[i];
    if (C == u'[') {
      const qsizetype Close = S.indexOf(u']', i + 1);
      if (Close < 0)
        return std::nullopt;
      const QStringView Inner = QStringView(S).mid(i + 1, Close - i - 1);
      if (IsColourName(Inner)) {
        Out.Colour = true;
        i = Close;
        continue;
      }
      if (Inner.startsWith(u'$')) {
        // [$€-407]: a currency symbol; [$-407] a locale alone.
        const qsizetype Dash = Inner.indexOf(u'-');
        Literal(Inner.mid(1, Dash < 0 ? -1 : Dash - 1).toString());
      } else if (IsElapsedBracket(Inner))
        Elapsed = true;
      else if (!Inner.isEmpty() && (Inner[0] == u'<' || Inner[0] == u'>' || Inner[0] == u'=')) {
        // A condition: [<=9999999], [>100], [<>0].
        if (Out.Condition != TSection::None)
          return std::nullopt;
        qsizetype Op = 1;
        if (Inner.size() > 1 && (Inner[1] == u'=' || (Inner[0] == u'<' && Inner[1] == u'>')))
          Op = 2;
        const QStringView Op2 = Inner.left(Op);
        Out.Condition = Op2 == u"<"    ? TSection::Less
                        : Op2 == u"<=" ? TSection::LessOrEqual
                        : Op2 == u">"  ? TSection::Greater
                        : Op2 == u">=" ? TSection::GreaterOrEqual
                        : Op2 == u"="  ? TSection::Equal
                        : Op2 == u"<>" ? TSection::NotEqual
                                       : TSection::None;
        bool Ok = false;
        Out.Bound = Inner.mid(Op).trimmed().toDouble(&Ok);
        if (!Ok || Out.Condition == TSection::None)
          return std::nullopt;
      } else
        return std::nullopt; // a calendar, a number system
      Out.Bare += S.mid(i, Close - i + 1);
      i = Close;
      continue;
    }
    Out.Bare += C;
    if (C == u'"') {
      const qsizetype Close = S.indexOf(u'"', i + 1);
      const qsizetype End = Close < 0 ? S.size() : Close;
      Out.Bare += S.mid(i + 1, End - i);
      Literal(S.mid(i + 1, End - i - 1));
      i = End;
    } else if (C == u'\\' || C == u'_' || C == u'*') {
      if (i + 1 >= S.size())
        continue;
      Out.Bare += S[++i];
      if (C == u'\\')
        Literal(S[i]);
      else if (C == u'_')
        Literal(QStringLiteral(" ")); // room for a character: one blank
      // A fill repeats its character across the cell: left out.
    } else if (IsPlaceholder(C))
      T.push_back(TToken{TToken::Digit, C, QString()});
    else if (C == u'.')
      T.push_back(TToken{TToken::Point, C, QString()});
    else if (C == u',')
      T.push_back(TToken{TToken::Comma, C, QString()});
    else if (C == u'%')
      T.push_back(TToken{TToken::Percent, C, QString()});
    else if ((C == u'E' || C == u'e') && i + 1 < S.size() && (S[i + 1] == u'+' || S[i + 1] == u'-')) {
      Out.Bare += S[++i];
      T.push_back(TToken{TToken::Exponent, C, QString(S[i])});
    } else if (C == u'/') {
      T.push_back(TToken{TToken::Slash, C, QString()});
      qsizetype k = i + 1;
      while (k < S.size() && S[k].isDigit() && (k > i + 1 || S[k] != u'0'))
        ++k;
      if (k > i + 1) {
        T.push_back(TToken{TToken::FixedDenominator, QChar(), S.mid(i + 1, k - i - 1)});
        Out.Bare += S.mid(i + 1, k - i - 1);
        i = k - 1;
      }
    } else if ((C == u'G' || C == u'g') &&
               QStringView(S).mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
      T.push_back(TToken{TToken::General, C, QString()});
      Out.Bare += S.mid(i + 1, 6);
      i += 6;
    } else if ((C == u'A' || C == u'a') &&
               (QStringView(S).mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0 ||
                QStringView(S).mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0)) {
      // Half a day alone: a date or a time beside it is no number's.
      const qsizetype N =
        QStringView(S).mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0 ? 5 : 3;
      T.push_back(TToken{TToken::HalfDay, C, S.mid(i, N)});
      Out.Bare += S.mid(i + 1, N - 1);
      i += N - 1;
    } else if (C == u'@')
      return std::nullopt; // a text's place
    else if (C.isLetter() && C.unicode() < 128) {
      // Letters outside quotes are dates and times, or the elapsed time's.
      if (!Elapsed)
        return std::nullopt;
      Literal(C);
    } else
      Literal(C);
  }
  if (Elapsed)
    return ElapsedSection(S);

  int Digits = 0, Exponents = 0, Slashes = 0, Generals = 0, Points = 0, HalfDays = 0;
  for (const TToken& K : T) {
    HalfDays += K.Kind == TToken::HalfDay;
    Digits += K.Kind == TToken::Digit;
    Exponents += K.Kind == TToken::Exponent;
    Generals += K.Kind == TToken::General;
    Points += K.Kind == TToken::Point;
    Out.Percent += K.Kind == TToken::Percent;
  }
  if (Digits > 100 || Exponents > 1 || Generals > 1 || Out.Percent > 3)
    return std::nullopt;
  if (HalfDays > 0) {
    if (Digits > 0 || Generals > 0 || Points > 0 || Exponents > 0 || Out.Percent > 0)
      return std::nullopt;
    Out.Form = TSection::HalfDay;
    return Out;
  }
  // A slash between placeholders is a fraction's; any other shows itself.
  for (size_t k = 0; k < T.size(); ++k)
    if (T[k].Kind == TToken::Slash) {
      const bool Fraction = k > 0 && T[k - 1].Kind == TToken::Digit && k + 1 < T.size() &&
                            (T[k + 1].Kind == TToken::Digit || T[k + 1].Kind == TToken::FixedDenominator);
      if (Fraction)
        ++Slashes;
      else
        T[k] = TToken{TToken::Lit, QChar(), QStringLiteral("/")};
    }
  if (Generals > 0) {
    if (Digits > 0 || Slashes > 0 || Exponents > 0 || Points > 0 || Out.Percent > 0)
      return std::nullopt;
    Out.Form = TSection::General;
    return Out;
  }
  if (Digits == 0) {
    if (Points > 0 || Exponents > 0 || Out.Percent > 0)
      return std::nullopt;
    Out.Form = TSection::Literal;
    return Out;
  }

  if (Slashes > 0) {
    if (Slashes > 1 || Points > 0 || Exponents > 0 || Out.Percent > 0)
      return std::nullopt;
    Out.Form = TSection::Fraction;
    int Slash = 0;
    while (T[size_t(Slash)].Kind != TToken::Slash)
      ++Slash;
    int k = Slash - 1;
    for (; k >= 0 && T[size_t(k)].Kind == TToken::Digit; --k)
      Out.NumeratorAt.insert(Out.NumeratorAt.begin(), k);
    for (int j = k; j >= 0; --j)
      if (T[size_t(j)].Kind == TToken::Digit)
        Out.WholeAt.insert(Out.WholeAt.begin(), j);
      else if (T[size_t(j)].Kind == TToken::Comma)
        T[size_t(j)] = TToken{TToken::Lit, QChar(), QStringLiteral(",")};
    // The fraction's text starts after the whole part's last placeholder.
    Out.FractionFrom = Out.WholeAt.empty() ? Out.NumeratorAt.front() : Out.WholeAt.back() + 1;
    for (size_t j = size_t(Slash) + 1; j < T.size() && T[j].Kind == TToken::Digit; ++j)
      Out.DenominatorAt.push_back(int(j));
    Out.FractionTo = Out.DenominatorAt.empty() ? Slash + 1 : Out.DenominatorAt.back();
    if (T[size_t(Slash) + 1].Kind == TToken::FixedDenominator) {
      bool Ok = false;
      Out.FixedDenominator = T[size_t(Slash) + 1].Text.toInt(&Ok);
      if (!Ok || Out.FixedDenominator < 1 || Out.FixedDenominator > 99999)
        return std::nullopt;
    } else if (Out.DenominatorAt.size() > 4)
      return std::nullopt;
    for (size_t j = size_t(Slash) + 1; j < T.size(); ++j)
      if (T[j].Kind == TToken::Digit &&
          std::find(Out.DenominatorAt.begin(), Out.DenominatorAt.end(), int(j)) == Out.DenominatorAt.end())
        return std::nullopt; // digits after the denominator
    return Out;
  }

  Out.Form = Exponents > 0 ? TSection::Scientific : TSection::Fixed;
  // The placeholders of the whole part, the point, the decimals, and in a
  // scientific format the exponent's; commas group between the whole
  // part's placeholders and scale by a thousand after them.
  bool AfterPoint = false, AfterExponent = false;
  int LastWhole = -1, FirstWhole = -1;
  for (size_t k = 0; k < T.size(); ++k) {
    const TToken& K = T[k];
    if (K.Kind == TToken::Point && !AfterExponent && !AfterPoint)
      AfterPoint = true;
    else if (K.Kind == TToken::Point)
      T[k] = TToken{TToken::Lit, QChar(), QStringLiteral(".")};
    else if (K.Kind == TToken::Exponent)
      AfterExponent = true;
    else if (K.Kind == TToken::Digit && !AfterPoint && !AfterExponent) {
      ++Out.Whole;
      LastWhole = int(k);
      if (FirstWhole < 0)
        FirstWhole = int(k);
    } else if (K.Kind == TToken::Digit && !AfterExponent)
      ++Out.Decimals;
  }
  if (Out.Decimals > 30)
    return std::nullopt;
  bool DigitBefore = false;
  for (size_t k = 0; k < T.size(); ++k) {
    if (T[k].Kind != TToken::Comma) {
      DigitBefore = DigitBefore || T[k].Kind == TToken::Digit;
      continue;
    }
    const bool WholeAfter = int(k) < LastWhole;
    if (!DigitBefore)
      T[k] = TToken{TToken::Lit, QChar(), QStringLiteral(",")};
    else if (WholeAfter)
      Out.Grouping = Out.Form == TSection::Fixed;
    else
      ++Out.Thousands;
  }
  if (Out.Thousands > 5)
    return std::nullopt;
  if (Out.Form == TSection::Scientific) {
    Out.Thousands = 0;
    int ExponentDigits = 0;
    bool Seen = false;
    for (const TToken& K : T) {
      Seen = Seen || K.Kind == TToken::Exponent;
      ExponentDigits += Seen && K.Kind == TToken::Digit;
    }
    if (ExponentDigits == 0 || Out.Whole == 0 || Out.Percent > 0)
      return std::nullopt;
  }
  // Grouping with text between the whole part's digits: no such format is
  // in use.
  if (Out.Grouping)
    for (int k = FirstWhole; k < LastWhole; ++k)
      if (T[size_t(k)].Kind == TToken::Lit)
        return std::nullopt;
  return Out;
}

struct TFormat
{
  bool Ok = false;
  std::vector<TSection> Sections;
};

thread_local qint64 CompiledCount = 0;

std::shared_ptr<const TFormat> Compile(const QString& Format)
{
  ++CompiledCount;
  auto Out = std::make_shared<TFormat>();
  QStringList S = Sections(Format);
  // The fourth section shows texts, as does a last one with "@" ("0;@");
  // more are no format.
  if (S.size() > 4)
    return Out;
  if (S.size() > 1 && S.size() < 4 && HasTextPlace(S.back()))
    S.removeLast();
  for (qsizetype k = 0; k < std::min<qsizetype>(S.size(), 3); ++k) {
    std::optional<TSection> C = CompileSection(S[k]);
    if (!C)
      return Out;
    Out->Sections.push_back(std::move(*C));
  }
  Out->Ok = true;
  return Out;
}

// Each pattern compiled once, for as many as a record set names (a sheet
// of thousands of formats shows each cell without compiling its format
// anew); their characters bound what the patterns keep.
std::shared_ptr<const TFormat> Compiled(const QString& Pattern)
{
  constexpr qsizetype MaxPatterns = 0x10000;
  constexpr qsizetype MaxChars = qsizetype(1) << 21;
  thread_local QHash<QString, std::shared_ptr<const TFormat>> Cache;
  thread_local qsizetype Chars = 0;
  auto It = Cache.constFind(Pattern);
  if (It != Cache.constEnd())
    return *It;
  if (Cache.size() >= MaxPatterns || Chars + Pattern.size() > MaxChars) {
    Cache.clear();
    Chars = 0;
  }
  std::shared_ptr<const TFormat> F = Compile(Pattern);
  Cache.insert(Pattern, F);
  Chars += Pattern.size();
  return F;
}

// --- Showing -------------------------------------------------------------------

QChar Empty(QChar Placeholder) { return Placeholder == u'0' ? u'0' : Placeholder == u'?' ? u' ' : QChar(); }

// The whole digits placed into Count placeholders from the right; the
// digits beyond them go before the first. Each entry is the text of one
// placeholder.
std::vector<QString> PlaceWhole(const QString& Whole, const std::vector<QChar>& Placeholders)
{
  const int N = int(Placeholders.size());
  std::vector<QString> Out(static_cast<size_t>(N));
  const int Extra = std::max(0, int(Whole.size()) - N);
  for (int j = 0; j < N; ++j) {
    const int At = int(Whole.size()) - N + j;
    const QChar E = Empty(Placeholders[size_t(j)]);
    Out[size_t(j)] = At >= 0 ? QString(Whole[At]) : E.isNull() ? QString() : QString(E);
  }
  if (N > 0)
    Out[0].prepend(Whole.left(Extra));
  return Out;
}

// The decimals in their placeholders: trailing zeros of "#" show nothing,
// of "?" a blank.
std::vector<QString> PlaceDecimals(const QString& Fraction, const std::vector<QChar>& Placeholders)
{
  std::vector<QString> Out(Placeholders.size());
  bool Trailing = true;
  for (int k = int(Placeholders.size()) - 1; k >= 0; --k) {
    const QChar D = Fraction[k];
    const QChar P = Placeholders[size_t(k)];
    if (Trailing && D == u'0' && P != u'0')
      Out[size_t(k)] = P == u'?' ? QStringLiteral(" ") : QString();
    else {
      Trailing = false;
      Out[size_t(k)] = QString(D);
    }
  }
  return Out;
}

QString Grouped(const QString& Whole, const QLocale& L)
{
  QString Out;
  int Count = 0;
  for (qsizetype i = Whole.size() - 1; i >= 0; --i) {
    if (Whole[i].isDigit()) {
      if (Count > 0 && Count % 3 == 0)
        Out.prepend(L.groupSeparator());
      ++Count;
    }
    Out.prepend(Whole[i]);
  }
  return Out;
}

QString LiteralsText(const TSection& S, const QLocale& L)
{
  QString Out;
  for (const TToken& K : S.Tokens)
    if (K.Kind == TToken::Lit)
      Out += K.Text;
    else if (K.Kind == TToken::Percent)
      Out += L.percent();
  return Out;
}

QString FixedText(const TSection& S, TDecimal D, const QLocale& L)
{
  D.PointAt += 2 * S.Percent - 3 * S.Thousands;
  QString Whole, Fraction;
  Rounded(D, S.Decimals, Whole, Fraction);
  std::vector<QChar> WholePh, DecimalPh;
  bool AfterPoint = false;
  for (const TToken& K : S.Tokens)
    if (K.Kind == TToken::Point)
      AfterPoint = true;
    else if (K.Kind == TToken::Digit)
      (AfterPoint ? DecimalPh : WholePh).push_back(K.Ch);
  const std::vector<QString> W = PlaceWhole(Whole, WholePh);
  const std::vector<QString> F = PlaceDecimals(Fraction, DecimalPh);
  QString GroupedWhole;
  if (S.Grouping) {
    for (const QString& Part : W)
      GroupedWhole += Part;
    GroupedWhole = Grouped(GroupedWhole, L);
  }
  QString Out;
  size_t Wi = 0, Fi = 0;
  AfterPoint = false;
  for (const TToken& K : S.Tokens)
    switch (K.Kind) {
    case TToken::Lit: Out += K.Text; break;
    case TToken::Percent: Out += L.percent(); break;
    case TToken::Point:
      // No whole placeholder (".00"): the whole digits stand before it.
      if (WholePh.empty())
        Out += Whole;
      Out += L.decimalPoint();
      AfterPoint = true;
      break;
    case TToken::Digit:
      if (AfterPoint)
        Out += F[Fi++];
      else if (S.Grouping) {
        if (Wi++ == 0)
          Out += GroupedWhole;
      } else
        Out += W[Wi++];
      break;
    default: break;
    }
  return Out;
}

// The mantissa of a scientific section: its whole digits and decimals,
// rounded to the decimals the section shows, and the exponent.
struct TMantissa
{
  QString Whole, Fraction;
  int Exponent = 0;
};

TMantissa MantissaOf(const TSection& S, const TDecimal& D)
{
  std::vector<QChar> WholePh;
  int DecimalCount = 0;
  int Part = 0; // 0 whole, 1 decimals, 2 exponent
  for (const TToken& K : S.Tokens)
    if (K.Kind == TToken::Point && Part == 0)
      Part = 1;
    else if (K.Kind == TToken::Exponent)
      Part = 2;
    else if (K.Kind == TToken::Digit && Part == 0)
      WholePh.push_back(K.Ch);
    else if (K.Kind == TToken::Digit && Part == 1)
      ++DecimalCount;
  // "##0.0E+0": the exponent a multiple of the whole placeholders.
  const bool Engineering =
    WholePh.size() > 1 && std::find(WholePh.begin(), WholePh.end(), u'#') != WholePh.end();
  const int Period = Engineering ? int(WholePh.size()) : 1;
  const auto FloorDiv = [](int A, int B) { return A >= 0 ? A / B : -((-A + B - 1) / B); };
  TMantissa M;
  M.Exponent = D.IsZero() ? 0 : FloorDiv(D.PointAt - 1, Period) * Period;
  for (int Pass = 0; Pass < 2; ++Pass) {
    TDecimal X = D;
    X.PointAt -= M.Exponent;
    Rounded(X, DecimalCount, M.Whole, M.Fraction);
    // 9.99 rounded to 10.0: one period further.
    if (M.Whole.size() <= Period)
      break;
    M.Exponent += Period;
  }
  return M;
}

QString ScientificText(const TSection& S, const TDecimal& D, const QLocale& L)
{
  std::vector<QChar> WholePh, DecimalPh, ExponentPh;
  int Part = 0; // 0 whole, 1 decimals, 2 exponent
  QChar Letter;
  QString SignRule;
  for (const TToken& K : S.Tokens)
    if (K.Kind == TToken::Point && Part == 0)
      Part = 1;
    else if (K.Kind == TToken::Exponent) {
      Part = 2;
      Letter = K.Ch;
      SignRule = K.Text;
    } else if (K.Kind == TToken::Digit)
      (Part == 0 ? WholePh : Part == 1 ? DecimalPh : ExponentPh).push_back(K.Ch);
  const TMantissa M = MantissaOf(S, D);
  const QString &Whole = M.Whole, &Fraction = M.Fraction;
  const int Exponent = M.Exponent;
  const std::vector<QString> W = PlaceWhole(Whole, WholePh);
  const std::vector<QString> F = PlaceDecimals(Fraction, DecimalPh);
  int MinExponentDigits = 0;
  for (QChar P : ExponentPh)
    MinExponentDigits += P == u'0';
  QString ExponentText = QString::number(std::abs(Exponent)).rightJustified(MinExponentDigits, u'0');
  ExponentText.prepend(Exponent < 0       ? QStringLiteral("-")
                       : SignRule == u'+' ? QStringLiteral("+")
                                          : QString());
  QString Out;
  size_t Wi = 0, Fi = 0;
  Part = 0;
  for (const TToken& K : S.Tokens)
    switch (K.Kind) {
    case TToken::Lit: Out += K.Text; break;
    case TToken::Point:
      if (Part == 0) {
        Out += L.decimalPoint();
        Part = 1;
      }
      break;
    case TToken::Exponent:
      Out += Letter + ExponentText;
      Part = 2;
      break;
    case TToken::Digit:
      if (Part == 0)
        Out += W[Wi++];
      else if (Part == 1)
        Out += F[Fi++];
      break;
    default: break;
    }
  return Out;
}

// The spreadsheet's fraction: a fixed denominator takes the nearest
// numerator; else the last convergent of the number's continued fraction
// whose denominator has no more digits than the format gives (0.03 in
// "??/??" is 1/33, not the nearer 2/67).
struct TFractionParts
{
  double Whole = 0;
  qint64 Num = 0, Den = 1;
};

// The whole part, numerator and denominator a fraction section shows of D;
// nothing for a number too large for it.
std::optional<TFractionParts> FractionOf(const TSection& S, const TDecimal& D)
{
  const double V =
    D.IsZero()
      ? 0.0
      : (D.Digits.left(17) + u'e' + QString::number(D.PointAt - std::min<int>(17, int(D.Digits.size()))))
          .toDouble();
  const bool HasWhole = !S.WholeAt.empty();
  // An improper fraction's numerator stays within 64 bits.
  if (!(V < (HasWhole ? 1e15 : 1e14)))
    return std::nullopt;
  double Whole = HasWhole ? std::floor(V) : 0;
  const double Part = V - Whole;
  qint64 Num = 0, Den = 1;
  if (S.FixedDenominator > 0) {
    Den = S.FixedDenominator;
    Num = std::llround(Part * double(Den));
  } else {
    qint64 Max = 1;
    for (size_t k = 0; k < S.DenominatorAt.size(); ++k)
      Max *= 10;
    --Max;
    // Convergents P/Q: each from the next term A and the two before.
    qint64 P2 = 0, Q2 = 1, P1 = 1, Q1 = 0;
    double B = Part;
    for (int k = 0; k < 64; ++k) {
      const double A = std::floor(B);
      if (k > 0 && A > double(Max))
        break;
      const qint64 Q = qint64(A) * Q1 + Q2;
      if (Q > Max)
        break;
      const qint64 P = qint64(A) * P1 + P2;
      Num = P;
      Den = Q;
      const double Rest = B - A;
      if (Rest < 1e-10)
        break;
      B = 1 / Rest;
      P2 = P1, Q2 = Q1, P1 = P, Q1 = Q;
    }
  }
  if (HasWhole && Num >= Den) {
    Whole += double(Num / Den);
    Num %= Den;
  }
  if (!(std::fabs(Whole) < 1e15))
    return std::nullopt;
  return TFractionParts{Whole, Num, Den};
}

QString FractionText(const TSection& S, const TDecimal& D)
{
  const std::optional<TFractionParts> Parts = FractionOf(S, D);
  if (!Parts)
    return QString();
  const double Whole = Parts->Whole;
  const qint64 Num = Parts->Num, Den = Parts->Den;
  const bool HasWhole = !S.WholeAt.empty();
  const QString WholeDigits = Whole == 0 ? QString() : QString::number(qint64(Whole));
  const auto Ph = [&](const std::vector<int>& At) {
    std::vector<QChar> P;
    for (int k : At)
      P.push_back(S.Tokens[size_t(k)].Ch);
    return P;
  };
  std::vector<QString> W;
  if (HasWhole) {
    W = PlaceWhole(WholeDigits, Ph(S.WholeAt));
    // A number that rounds to no fraction and no whole shows its zero,
    // whatever the placeholder.
    if (Num == 0 && WholeDigits.isEmpty()) {
      bool Shown = false;
      for (const QString& X : W)
        Shown = Shown || X.contains(u'0');
      if (!Shown)
        W.back() += u'0';
    }
  }
  // Without a whole part zero is "0/1"; with one, the fraction is blank.
  const bool Blank = HasWhole && Num == 0;
  const std::vector<QString> N = PlaceWhole(QString::number(Num), Ph(S.NumeratorAt));
  // The denominator's digits from the left, blanks after them.
  std::vector<QString> Dn(S.DenominatorAt.size());
  const QString DenDigits = QString::number(Den);
  for (size_t k = 0; k < Dn.size(); ++k) {
    const QChar P = S.Tokens[size_t(S.DenominatorAt[k])].Ch;
    Dn[k] = k < size_t(DenDigits.size()) ? QString(DenDigits[qsizetype(k)])
            : P == u'?'                  ? QStringLiteral(" ")
                                         : QString();
  }
  if (!Dn.empty() && DenDigits.size() > qsizetype(Dn.size()))
    Dn.back() += DenDigits.mid(qsizetype(Dn.size()));
  QString Out;
  size_t Wi = 0, Ni = 0, Di = 0;
  for (int k = 0; k < int(S.Tokens.size()); ++k) {
    const TToken& K = S.Tokens[size_t(k)];
    QString Piece;
    switch (K.Kind) {
    case TToken::Lit: Piece = K.Text; break;
    case TToken::Slash: Piece = QStringLiteral("/"); break;
    case TToken::FixedDenominator: Piece = K.Text; break;
    case TToken::Digit:
      if (Wi < S.WholeAt.size() && S.WholeAt[Wi] == k)
        Piece = W[Wi++];
      else if (Ni < S.NumeratorAt.size() && S.NumeratorAt[Ni] == k)
        Piece = N[Ni++];
      else if (Di < Dn.size())
        Piece = Dn[Di++];
      break;
    default: break;
    }
    if (Blank && k >= S.FractionFrom && k <= S.FractionTo)
      Piece = QString(Piece.size(), u' ');
    Out += Piece;
  }
  return Out;
}

QString GeneralText(const TDecimal& D, const QLocale& L)
{
  if (D.IsZero())
    return QStringLiteral("0");
  if (D.PointAt > 21 || D.PointAt < -15) {
    QLocale G = L;
    G.setNumberOptions(QLocale::OmitGroupSeparator);
    return G.toString((D.Digits + u'e' + QString::number(D.PointAt - D.Digits.size())).toDouble(), 'g', 15);
  }
  QString Whole, Fraction;
  Rounded(D, std::max(0, int(D.Digits.size()) - D.PointAt), Whole, Fraction);
  QString Out = Whole.isEmpty() ? QStringLiteral("0") : Whole;
  if (!Fraction.isEmpty())
    Out += L.decimalPoint() + Fraction;
  return Out;
}

// The milliseconds of Days (>= 0) as the spreadsheet rounds them: to the
// least unit it shows of a second; -1 beyond what it shows.
qint64 ElapsedMs(double Days, const TElapsed& E)
{
  int UnitMs = 1000;
  for (int k = 0; k < E.Decimals; ++k)
    UnitMs /= 10;
  const double Units = std::fabs(Days) * 86400000.0 / UnitMs;
  if (!(Units < 9e15))
    return -1;
  return std::llround(Units) * UnitMs;
}

// The spreadsheet rounds to the least unit it shows of a second, then shows
// each unit whole.
QString ElapsedText(double Days, const TElapsed& E, const QLocale& L)
{
  const qint64 Ms = ElapsedMs(Days, E);
  if (Ms < 0)
    return QString();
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

QString SectionText(const TSection& S, const TDecimal& D, double Value, const QLocale& L)
{
  // A section that shows nothing for the number (a blank zero section,
  // "#" of a number that rounds to 0) shows an empty cell, not the number:
  // the text is empty, not null.
  const auto Shown = [](QString T) { return T.isNull() ? QStringLiteral("") : T; };
  switch (S.Form) {
  case TSection::Literal: return Shown(LiteralsText(S, L));
  case TSection::Fixed: return Shown(FixedText(S, D, L));
  case TSection::Scientific: return ScientificText(S, D, L);
  case TSection::Fraction: return FractionText(S, D);
  case TSection::Elapsed: {
    const QString T = ElapsedText(Value, S.Time, L);
    return T.isNull() ? T : S.Prefix + T;
  }
  case TSection::HalfDay: {
    // Before or after noon, by the time rounded to the second.
    const bool Pm = std::llround((Value - std::floor(Value)) * 86400.0) % 86400 >= 43200;
    QString Out;
    for (const TToken& K : S.Tokens)
      if (K.Kind != TToken::HalfDay)
        Out += K.Text;
      else if (K.Text.size() == 5) // "AM/PM" in its own case
        Out += Pm ? K.Text.mid(3) : K.Text.left(2);
      else
        Out += Pm ? K.Text.mid(2) : K.Text.left(1);
    return Out;
  }
  case TSection::General: {
    QString Out;
    for (const TToken& K : S.Tokens)
      Out += K.Kind == TToken::General ? GeneralText(D, L) : K.Text;
    return Out;
  }
  }
  return QString();
}

} // namespace

bool IsElapsedBracket(QStringView Inner)
{
  if (Inner.isEmpty())
    return false;
  const QChar U = Inner[0].toLower();
  if (U != u'h' && U != u'm' && U != u's')
    return false;
  for (QChar C : Inner)
    if (C.toLower() != U)
      return false;
  return true;
}

bool HasTextPlace(QStringView S)
{
  for (qsizetype i = 0; i < S.size(); ++i) {
    if (S[i] == u'"') {
      i = S.indexOf(u'"', i + 1);
      if (i < 0)
        return false;
    } else if (S[i] == u'\\' || S[i] == u'_' || S[i] == u'*')
      ++i;
    else if (S[i] == u'@')
      return true;
  }
  return false;
}

QString ShownPattern(const QString& Format)
{
  const QString Trimmed = Format.trimmed();
  if (Trimmed.isEmpty() || Trimmed.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
    return QString();
  // The spreadsheet makes no longer format; a longer one would cost every
  // number its length.
  if (Format.size() > MaxFormatLength)
    return QString();
  const std::shared_ptr<const TFormat> F = Compiled(Format);
  if (!F->Ok)
    return QString();
  return Format;
}

QString YesNoPattern() { return QStringLiteral("[yes/no]"); }

qint64 CompiledPatterns() { return CompiledCount; }

namespace {

// The section of F that shows Value (of magnitude D), by the value's sign
// before rounding, as the spreadsheet chooses it; Minus tells whether the
// section's text takes a minus. A section of its own shows a negative
// without its sign, unless it differs from the first by its colour alone.
size_t SectionFor(const TFormat& F, const QVariant& Value, const TDecimal& D, bool Negative, bool& Minus)
{
  const std::vector<TSection>& S = F.Sections;
  size_t At = 0;
  Minus = Negative;
  if (S[0].Condition != TSection::None || (S.size() >= 2 && S[1].Condition != TSection::None)) {
    // Conditions choose: the first section whose condition holds, else
    // the third when both have one, else the second.
    const double V = Value.toDouble();
    const bool Both = S[0].Condition != TSection::None && S.size() >= 2 && S[1].Condition != TSection::None;
    const size_t Padded[3] = {0, S.size() >= 2 ? size_t(1) : 0, S.size() >= 3 ? size_t(2) : 0};
    At = S[0].Holds(V) ? 0 : S.size() >= 2 && S[1].Holds(V) ? Padded[1] : Padded[Both ? 2 : 1];
    // A debit never prints as a credit: the minus stays unless the
    // section is one for negatives alone.
    Minus = Negative && !S[At].OnlyNegatives();
  } else if (Negative && S.size() >= 2) {
    At = 1;
    Minus = S[1].Colour && S[1].Bare == S[0].Bare;
  } else if (D.IsZero() && S.size() >= 3)
    At = 2;
  return At;
}

// The compiled format of Pattern and the magnitude of Value for it;
// nothing where NumberText shows Value plain.
std::shared_ptr<const TFormat> FormatFor(const QVariant& Value, const QString& Pattern, TDecimal& D,
                                         bool& Negative)
{
  if (Pattern.isEmpty() || Pattern == YesNoPattern() || !AbsOf(Value, D, Negative))
    return nullptr;
  std::shared_ptr<const TFormat> F = Compiled(Pattern);
  if (!F->Ok || F->Sections.empty())
    return nullptr;
  return F;
}

} // namespace

QString NumberText(const QVariant& Value, const QString& Pattern, const QLocale& Locale)
{
  if (Pattern == YesNoPattern()) {
    if (Value.typeId() != QMetaType::Bool)
      return QString();
    return GetLangText(Value.toBool() ? QStringLiteral("IDS_XLS_WAHR") : QStringLiteral("IDS_XLS_FALSCH"));
  }
  TDecimal D;
  bool Negative = false;
  const std::shared_ptr<const TFormat> F = FormatFor(Value, Pattern, D, Negative);
  if (!F)
    return QString();
  bool Minus = false;
  const TSection& S = F->Sections[SectionFor(*F, Value, D, Negative, Minus)];
  // A negative time is no time: the spreadsheet fills its cell with "#".
  // An elapsed unit alone ("[h]", "[ss]") counts as a number does and
  // keeps its sign.
  const bool LoneUnit = S.Form == TSection::Elapsed && S.Time.Parts.isEmpty() && S.Time.Decimals == 0;
  if (Negative && ((S.Form == TSection::Elapsed && !LoneUnit) || S.Form == TSection::HalfDay))
    return QStringLiteral("########");
  const QString Text = SectionText(S, D, std::fabs(Value.toDouble()), Locale);
  if (Text.isNull())
    return Text;
  return Minus ? u'-' + Text : Text;
}

std::optional<TExactNumber> ShownValue(const QVariant& Value, const QString& Pattern)
{
  TDecimal D;
  bool Negative = false;
  const std::shared_ptr<const TFormat> F = FormatFor(Value, Pattern, D, Negative);
  if (!F)
    return std::nullopt;
  bool Minus = false;
  const TSection& S = F->Sections[SectionFor(*F, Value, D, Negative, Minus)];
  // The digits shown, and the power of ten that brings them back to the
  // value's own scale.
  QString Digits;
  int Shift = 0;
  switch (S.Form) {
  case TSection::Fixed: {
    // A percentage at its decimals plus two (12.3% is 0.123); a number
    // scaled by thousands as the digits it shows.
    TDecimal X = D;
    X.PointAt += 2 * S.Percent - 3 * S.Thousands;
    QString Whole, Fraction;
    Rounded(X, S.Decimals, Whole, Fraction);
    Digits =
      (Whole.isEmpty() ? QStringLiteral("0") : Whole) + (Fraction.isEmpty() ? QString() : u'.' + Fraction);
    Shift = -2 * S.Percent;
    break;
  }
  case TSection::Scientific: {
    const TMantissa M = MantissaOf(S, D);
    Digits = (M.Whole.isEmpty() ? QStringLiteral("0") : M.Whole) +
             (M.Fraction.isEmpty() ? QString() : u'.' + M.Fraction);
    Shift = M.Exponent;
    break;
  }
  case TSection::Fraction: {
    // The value the fraction shows (1/8 is 0.125), at the 15 digits of a
    // number.
    const std::optional<TFractionParts> P = FractionOf(S, D);
    if (!P)
      return std::nullopt;
    Digits = QString::number(P->Whole + double(P->Num) / double(P->Den), 'g', 15);
    break;
  }
  case TSection::Elapsed: {
    // The seconds the time shows, down to its least unit ("[h]:mm" of 36
    // hours and 20 minutes and 40 seconds is 130800): a negative one fills
    // the cell with "#" and is none.
    if (Negative && !(S.Time.Parts.isEmpty() && S.Time.Decimals == 0))
      return std::nullopt;
    const qint64 Ms = ElapsedMs(Value.toDouble(), S.Time);
    if (Ms < 0)
      return std::nullopt;
    const QChar Least = S.Time.Parts.isEmpty() ? S.Time.Unit : S.Time.Parts.last().first;
    const qint64 Unit = S.Time.Decimals > 0 ? 1 : Least == u'h' ? 3600000 : Least == u'm' ? 60000 : 1000;
    const qint64 Shown = Ms / Unit * Unit;
    Digits = QString::number(Shown / 1000);
    if (Shown % 1000 != 0)
      Digits += u'.' + QString::number(Shown % 1000).rightJustified(3, u'0');
    break;
  }
  default:
    // The general format shows the number as it is; texts, times of the
    // day and half days show no number.
    return std::nullopt;
  }
  if (Shift != 0)
    Digits += u'e' + QString::number(Shift);
  std::optional<TExactNumber> N = TExactNumber::FromCText(Digits);
  // With the number's own sign, whatever the section shows of it.
  if (N && Negative && N->Sign() != 0)
    N = TExactNumber::FromCText(u'-' + N->CText());
  return N;
}

bool ShowsHashes(const QVariant& Value, const QString& Pattern)
{
  TDecimal D;
  bool Negative = false;
  const std::shared_ptr<const TFormat> F = FormatFor(Value, Pattern, D, Negative);
  if (!F || !Negative)
    return false;
  bool Minus = false;
  const TSection& S = F->Sections[SectionFor(*F, Value, D, Negative, Minus)];
  return (S.Form == TSection::Elapsed && !(S.Time.Parts.isEmpty() && S.Time.Decimals == 0)) ||
         S.Form == TSection::HalfDay;
}

QChar ElapsedUnit(const QString& Pattern)
{
  if (Pattern.isEmpty() || Pattern == YesNoPattern())
    return QChar();
  const std::shared_ptr<const TFormat> F = Compiled(Pattern);
  if (!F->Ok || F->Sections.empty() || F->Sections[0].Form != TSection::Elapsed)
    return QChar();
  return F->Sections[0].Time.Unit;
}

QChar ElapsedUnitOf(const QVariant& Value, const QString& Pattern)
{
  if (Pattern.isEmpty() || Pattern == YesNoPattern())
    return QChar();
  TDecimal D;
  bool Negative = false;
  const std::shared_ptr<const TFormat> F = FormatFor(Value, Pattern, D, Negative);
  if (!F)
    return QChar();
  bool Minus = false;
  const TSection& S = F->Sections[SectionFor(*F, Value, D, Negative, Minus)];
  return S.Form == TSection::Elapsed ? S.Time.Unit : QChar();
}

} // namespace sheetformat
