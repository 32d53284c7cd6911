/*
 * Writes and reads comma text: CommaText quotes every item that ReadCommaText would otherwise
 * split, and ReadCommaText splits on commas and on blanks outside quotes.
 */
#include "core/CommaText.h"

QString CommaText(const QStringList& Items)
{
  // An empty text would read back as no items at all.
  if (Items.size() == 1 && Items[0].isEmpty())
    return QStringLiteral("\"\"");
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
    if (Quote) {
      QString Q = S;
      Q.replace(u'"', QStringLiteral("\"\""));
      Out += u'"' + Q + u'"';
    } else {
      Out += S;
    }
  }
  return Out;
}

QStringList ReadCommaText(const QString& Text)
{
  QStringList Out;
  // Going on past a zero character would meet one that neither ends an
  // item nor belongs to one, and never move on.
  const qsizetype Zero = Text.indexOf(QChar(u'\0'));
  const qsizetype n = Zero >= 0 ? Zero : Text.size();
  // Characters 1..32 count as blanks between items.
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
      // Only a comma that is the very last character adds an empty item: 'a,' reads as 'a' and '',
      // but 'a, ' gives only 'a'.
      if (i + 1 == n)
        Out << QString();
      do
        ++i;
      while (Blank(i));
    }
  }
  return Out;
}
