#include "core/NumberEntry.h"

#include "core/Numerics.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

bool IsBlank(QChar C) { return C == u' ' || C == u'\t'; }
bool IsDigit(QChar C) { return C >= u'0' && C <= u'9'; }

} // namespace

bool TextToInt(const QString& Text, int& Value, int& ErrorPos)
{
  const qsizetype N = Text.size();
  qsizetype I = 0;
  while (I < N && IsBlank(Text[I]))
    ++I;
  bool Negative = false;
  if (I < N && (Text[I] == u'+' || Text[I] == u'-')) {
    Negative = Text[I] == u'-';
    ++I;
  }
  const qsizetype FirstDigit = I;
  // Collected negatively so that the smallest int fits.
  long long Acc = 0;
  while (I < N && IsDigit(Text[I])) {
    Acc = Acc * 10 - (Text[I].unicode() - u'0');
    if (Acc < std::numeric_limits<int>::min() || (!Negative && -Acc > std::numeric_limits<int>::max())) {
      ErrorPos = int(I) + 1;
      return false;
    }
    ++I;
  }
  if (I == FirstDigit || I < N) {
    ErrorPos = int(I) + 1;
    return false;
  }
  Value = int(Negative ? Acc : -Acc);
  ErrorPos = 0;
  return true;
}

bool TextToFloat(const QString& Text, QChar DecimalSep, double& Value, int& ErrorPos)
{
  const qsizetype N = Text.size();
  qsizetype I = 0;
  while (I < N && IsBlank(Text[I]))
    ++I;
  QString Plain; // the number in C notation
  if (I < N && (Text[I] == u'+' || Text[I] == u'-'))
    Plain += Text[I++];
  int Digits = 0;
  while (I < N && IsDigit(Text[I])) {
    Plain += Text[I++];
    ++Digits;
  }
  if (I < N && Text[I] == DecimalSep) {
    Plain += u'.';
    ++I;
    while (I < N && IsDigit(Text[I])) {
      Plain += Text[I++];
      ++Digits;
    }
  }
  if (Digits == 0) {
    ErrorPos = int(I) + 1;
    return false;
  }
  if (I < N && (Text[I] == u'E' || Text[I] == u'e')) {
    Plain += u'e';
    ++I;
    if (I < N && (Text[I] == u'+' || Text[I] == u'-'))
      Plain += Text[I++];
    int ExpDigits = 0;
    while (I < N && IsDigit(Text[I])) {
      Plain += Text[I++];
      ++ExpDigits;
    }
    if (ExpDigits == 0) {
      ErrorPos = int(I) + 1;
      return false;
    }
  }
  while (I < N && IsBlank(Text[I]))
    ++I;
  if (I < N) {
    ErrorPos = int(I) + 1;
    return false;
  }
  bool Ok = false;
  const double D = QLocale::c().toDouble(Plain, &Ok);
  if (!Ok || !std::isfinite(D)) {
    ErrorPos = 1;
    return false;
  }
  Value = D;
  ErrorPos = 0;
  return true;
}

QString FloatToText(double Value) { return Format(QStringLiteral("%g"), {Value}); }

QChar LocaleDecimalSeparator()
{
  const QString Sep = QLocale().decimalPoint();
  return Sep.isEmpty() ? QChar(u'.') : Sep[0];
}

bool IsDecimalSign(QChar C) { return C == u'.' || C == u',' || C == LocaleDecimalSeparator(); }

bool TextToFloatEitherSign(const QString& Text, double& Value, int& ErrorPos)
{
  const QChar Sep = LocaleDecimalSeparator();
  QString Read = Text;
  for (QChar& C : Read)
    if (IsDecimalSign(C))
      C = Sep;
  return TextToFloat(Read, Sep, Value, ErrorPos);
}
