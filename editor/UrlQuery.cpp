/*
 * Reads parameters from a link's query. GetQueryParam takes the text after the first '?', at most
 * 5000 characters, and lets ParseQueryParam find the first pair with the wanted name and decode
 * '+' and "%XX" in its value; HexToInt turns the two characters after a '%' into a character code.
 * GetQueryParamInt reads the result as a decimal and falls back to its default.
 */
#include "editor/UrlQuery.h"

namespace {

constexpr int MaxQueryLength = 5000;

} // namespace

int HexToInt(const QString& Text, int Count)
{
  // Count caps how many characters are looked at, blanks included.
  const int n = qMin(Count, int(Text.size()));
  int i = 0;
  while (i < n && Text[i] == QLatin1Char(' '))
    ++i;
  unsigned value = 0;
  for (; i < n && Text[i].isLetterOrNumber(); ++i) {
    const char16_t c = Text[i].unicode();
    // Letters use their low four bits plus 9: 'A' (0x41) and 'a' (0x61) give 10, 'F' gives 15.
    // Reading stops at the first character that is neither a letter nor a digit.
    const unsigned digit = (c >= u'0' && c <= u'9') ? unsigned(c - u'0') : (c & 0x0F) + 9;
    // Unsigned: a long run of letters wraps instead of overflowing.
    value = value * 16 + digit;
  }
  return int(value);
}

bool ParseQueryParam(const QString& Query, const QString& Name, QString& Value)
{
  Value.clear();
  qsizetype start = 0;
  // The <= lets an empty last pair after a trailing '&' be tested, and an empty Query is tested as
  // one empty pair; start moves past the end after the last pair.
  while (start <= Query.size()) {
    qsizetype end = Query.indexOf(QLatin1Char('&'), start);
    if (end < 0)
      end = Query.size();
    const QStringView pair = QStringView(Query).mid(start, end - start);
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    // A pair without '=' is skipped; the name must match whole, ignoring case.
    if (eq >= 0 && pair.left(eq).compare(Name, Qt::CaseInsensitive) == 0) {
      const QStringView raw = pair.mid(eq + 1);
      for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('+')) {
          Value += QLatin1Char(' ');
        } else if (c == QLatin1Char('%') && i + 2 < raw.size()) {
          // Only with both hexadecimal characters present; a '%' near the end
          // stays as it is.
          Value += QChar(char16_t(HexToInt(raw.mid(i + 1, 2).toString(), 2)));
          // Skips the two hexadecimal characters just used.
          i += 2;
        } else {
          Value += c;
        }
      }
      return true;
    }
    start = end + 1;
  }
  return false;
}

void GetQueryParam(const QString& Url, const QString& Name, const QString& Default, QString& Value)
{
  Value = Default;
  const qsizetype q = Url.indexOf(QLatin1Char('?'));
  if (q < 0)
    return;
  // ParseQueryParam clears Value first, so once a '?' is present a missing parameter gives an
  // empty Value, not Default.
  ParseQueryParam(Url.mid(q + 1, MaxQueryLength), Name, Value);
}

int GetQueryParamInt(const QString& Url, const QString& Name, int Default)
{
  QString v;
  // Default is passed as text so that a URL without '?' reads it back; an empty or non-numeric
  // value fails toInt and also gives Default.
  GetQueryParam(Url, Name, QString::number(Default), v);
  bool ok = false;
  const int n = v.trimmed().toInt(&ok);
  return ok ? n : Default;
}
