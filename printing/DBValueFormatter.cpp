#include "printing/DBValueFormatter.h"

#include "platform/DateFormat.h"
#include "printing/ExactNumber.h"
#include "printing/SheetNumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <array>
#include <cmath>
#include <optional>

namespace {

const std::array<TColFormat, TDBValueFormatter::FormatCount>& Formats()
{
  static const std::array<TColFormat, TDBValueFormatter::FormatCount> Table = {{
    {1, QStringLiteral("Standard")},
    {2, QStringLiteral("1000")},
    {2, QStringLiteral("1000,0")},
    {2, QStringLiteral("1000,00")},
    {2, QStringLiteral("1000,000")},
    {2, QStringLiteral("1.000")},
    {2, QStringLiteral("1.000,0")},
    {2, QStringLiteral("1.000,00")},
    {2, QStringLiteral("1.000,000")},
    {3, QStringLiteral("Trim: \"  xxx  \" -> \"xxx\"")},
    {3, QStringLiteral("LTrim: \"  xxx  \" -> \"xxx  \"")},
    {3, QStringLiteral("RTrim: \"  xxx  \" -> \"  xxx\"")},
    {3, QStringLiteral("LTrimSpace: \"  xxx\" -> \"xxx \"")},
    {3, QStringLiteral("RTrimSpace: \"xxx  \" -> \" xxx\"")},
  }};
  return Table;
}

// Blanks and control characters, as trimming removes them.
bool IsBlank(QChar C) { return C.unicode() <= 32; }

QString TrimLeft(const QString& S)
{
  qsizetype i = 0;
  while (i < S.size() && IsBlank(S[i]))
    ++i;
  return S.mid(i);
}

QString TrimRight(const QString& S)
{
  qsizetype n = S.size();
  while (n > 0 && IsBlank(S[n - 1]))
    --n;
  return S.left(n);
}

QLocale UserLocale(bool Grouping)
{
  QLocale L;
  L.setNumberOptions(Grouping ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
  return L;
}

// Up to 15 significant digits, as the platform's general float text; a whole
// number keeps every digit it was written with (a 16-digit article number
// from a spreadsheet prints whole, not as "1E+15").
QString GeneralFloatText(double V)
{
  if (std::isfinite(V) && V == std::trunc(V) && std::fabs(V) < 1e21)
    return UserLocale(false).toString(V, 'f', QLocale::FloatingPointShortest);
  return UserLocale(false).toString(WithinFifteenDigits(V), 'g', 15);
}

// Whether a number cell is formatted from its decimal digits rather than
// as a double: integers, exact numbers and whole doubles keep every digit
// under a format.
bool FormatsAsDigits(const QVariant& Value)
{
  if (Value.typeId() == QMetaType::Double || Value.typeId() == QMetaType::Float) {
    const double V = Value.toDouble();
    return std::isfinite(V) && V == std::trunc(V) && std::fabs(V) < 1e21;
  }
  return IsNumberValue(Value);
}

// The number of a value for a number format: a number cell, or a text that
// reads as a number (under the user's locale, else in the C form). Nothing
// for any other value: a format that does not fit it is not applied.
std::optional<double> ToFloat(const QVariant& Value)
{
  if (IsNumberValue(Value))
    return Value.toDouble();
  if (Value.typeId() != QMetaType::QString)
    return std::nullopt; // dates, yes/no and others keep their own text
  const QString Text = Value.toString().trimmed();
  bool Ok = false;
  double V = QLocale().toDouble(Text, &Ok);
  if (!Ok)
    V = QLocale::c().toDouble(Text, &Ok);
  if (!Ok)
    return std::nullopt;
  return V;
}

// NaN and the infinities as databases write them.
QString NotFiniteText(double V)
{
  if (std::isnan(V))
    return QStringLiteral("NaN");
  return V < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// The system's time with its hours, minutes and seconds, without the time
// zone the long format of most languages adds ("13:45:30", "1:45:30 PM").
QString TimeText(const QTime& Time)
{
  const QLocale L;
  const QString Long = L.timeFormat(QLocale::LongFormat);
  QString Format;
  bool Quoted = false;
  for (qsizetype i = 0; i < Long.size(); ++i) {
    const QChar C = Long[i];
    if (C == u'\'')
      Quoted = !Quoted;
    if (Quoted || C != u't')
      Format += C;
  }
  // What the zone leaves behind: blanks and brackets at the ends or doubled.
  Format.replace(QStringLiteral("()"), QString()).replace(QStringLiteral("[]"), QString());
  Format = Format.simplified();
  if (Format.isEmpty())
    Format = QStringLiteral("HH:mm:ss");
  return L.toString(Time, Format);
}

} // namespace

const TColFormat& TDBValueFormatter::Format(int Id) const
{
  return Formats()[(Id >= 0 && Id < FormatCount) ? Id : 0];
}

QString TDBValueFormatter::FieldText(const QVariant& Value)
{
  if (Value.isNull())
    return QString();
  switch (Value.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float: {
    const double V = Value.toDouble();
    return std::isfinite(V) ? GeneralFloatText(V) : NotFiniteText(V);
  }
  case QMetaType::Bool: return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case QMetaType::ULongLong: return QString::number(Value.toULongLong());
  case QMetaType::QDate: return platform::ShortDateText(Value.toDate());
  case QMetaType::QTime: return TimeText(Value.toTime());
  case QMetaType::QDateTime: {
    // A date-time at exactly midnight is a day: its text has no time.
    const QDateTime D = Value.toDateTime();
    if (D.time() == QTime(0, 0))
      return platform::ShortDateText(D.date());
    return QLocale().toString(D, platform::ShortDateTimeFormat());
  }
  default:
    if (Value.metaType() == QMetaType::fromType<TExactNumber>())
      return Value.value<TExactNumber>().LocaleText(UserLocale(false), false);
    return Value.toString();
  }
}

QString TDBValueFormatter::FieldText(const QVariant& Value, const QString& SheetFormat)
{
  const QString Shown = sheetformat::NumberText(Value, SheetFormat);
  return Shown.isNull() ? FieldText(Value) : Shown;
}

void TDBValueFormatter::FormatField(const TDBFieldValue& Field, QString& S) const
{
  // No value is no price: never "0,00".
  if (Field.Value.isNull()) {
    S.clear();
    return;
  }
  // A damaged definition may hold any tag; it then shows the plain text.
  const int Id = (Field.Tag >= 0 && Field.Tag < FormatCount) ? Field.Tag : 0;
  uint8_t Kind = Format(Id).Kind;
  // Yes and no read the same under every format.
  if (Field.Value.typeId() == QMetaType::Bool || (Kind == fkNumber && !Field.NumberField))
    Kind = fkStandard;
  switch (Kind) {
  case fkNumber: {
    if (FormatsAsDigits(Field.Value)) {
      const std::optional<TExactNumber> N = ExactOf(Field.Value);
      if (Id >= 1 && Id <= 8) {
        const int Decimals = (Id - 1) % 4;
        const bool Grouping = Id >= 5;
        S = N->LocaleText(UserLocale(Grouping), Grouping, Decimals);
      } else
        S = N->LocaleText(UserLocale(false), false);
      break;
    }
    const std::optional<double> F = ToFloat(Field.Value);
    if (!F) {
      // A text, a date: the value prints as it is; no value stops a print.
      S = FieldText(Field.Value);
      break;
    }
    const double V = *F;
    if (!std::isfinite(V)) {
      S = NotFiniteText(V);
      break;
    }
    if (Id >= 1 && Id <= 8) {
      // From the 15 digits a label shows of the double, as the filter
      // compares it: not every binary digit of 1.5e25, and the largest
      // doubles as a number rather than 0.
      const int Decimals = (Id - 1) % 4;
      const bool Grouping = Id >= 5;
      S = FifteenDigitsOf(V)->LocaleText(UserLocale(Grouping), Grouping, Decimals);
    } else
      S = GeneralFloatText(V);
    break;
  }
  case fkText: {
    const QString Text = FieldText(Field.Value);
    switch (Id) {
    case 9: S = TrimRight(TrimLeft(Text)); break;
    case 10: S = TrimLeft(Text); break;
    case 11: S = TrimRight(Text); break;
    case 12:
      // Exactly one blank after the text; nothing at all for an empty one.
      S = TrimLeft(TrimRight(Text) + QLatin1Char(' '));
      break;
    case 13: S = TrimRight(QLatin1Char(' ') + TrimLeft(Text)); break;
    default: S = Text;
    }
    break;
  }
  default: S = FieldText(Field.Value, Field.SheetFormat);
  }
}

QString TDBValueFormatter::DisplayName(int Id) const
{
  if (Id < 1 || Id > 8)
    return Format(Id).Name;
  // The number formats show a thousand with the user's separators.
  const QLocale L;
  const int Decimals = (Id - 1) % 4;
  QString Name =
    Id >= 5 ? QStringLiteral("1") + L.groupSeparator() + QStringLiteral("000") : QStringLiteral("1000");
  if (Decimals > 0)
    Name += L.decimalPoint() + QString(Decimals, u'0');
  return Name;
}

void TDBValueFormatter::FillList(QList<QPair<QString, int>>& Strings, int Kind) const
{
  Strings.clear();
  for (int Id = 0; Id < FormatCount; ++Id) {
    const TColFormat& F = Formats()[Id];
    if (F.Kind == fkStandard || F.Kind == Kind)
      Strings.append({DisplayName(Id), Id});
  }
}

TDBValueFormatter& GetDBValueFormatter()
{
  static TDBValueFormatter Instance;
  return Instance;
}

bool TDBRecordValues::FieldValue(const QString& Name, QString& Text) const
{
  for (const auto& F : Fields)
    if (F.first.compare(Name, Qt::CaseInsensitive) == 0) {
      Text = TDBValueFormatter::FieldText(F.second.Value, F.second.SheetFormat);
      return true;
    }
  return false;
}

bool TDBRecordValues::FieldText(const QString& Name, QString& Text) const
{
  for (const auto& F : Fields)
    if (F.first.compare(Name, Qt::CaseInsensitive) == 0) {
      GetDBValueFormatter().FormatField(F.second, Text);
      return true;
    }
  return false;
}
