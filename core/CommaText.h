#pragma once

#include <QString>
#include <QStringList>

// The class library's comma text, the one form the program writes lists of
// texts in (the label stock's settings, a filter's criteria) and the one
// reader of it.

// Items separated by commas; an item holding a blank, a comma, a double
// quote or a control character in double quotes, inner quotes doubled. A
// list of one empty item is "\"\"".
QString CommaText(const QStringList& Items);

// Comma text read back. Blanks outside quotes also end an item; a comma at
// the end gives an empty last item; a quote left open runs to the end. The
// text ends at a zero character, as an 8-bit string does: what follows it
// is not read (a caller that must not lose it looks for one first).
QStringList ReadCommaText(const QString& Text);
