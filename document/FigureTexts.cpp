#include "document/FigureTexts.h"

#include <QHash>

// Texts in German, as the program shows them before a language is loaded.
QString FigureText(const char* Key)
{
  static const QHash<QString, QString> texts = {
    {QStringLiteral("IDS_UNDOANGLE"), QStringLiteral("Drehen")},
    {QStringLiteral("IDS_UNDOSIZE"), QStringLiteral("Größe ändern")},
    {QStringLiteral("IDS_INVALIDELEMENT"),
     QStringLiteral("Ungültiges Element gefunden. Die Datei ist wahrscheinlich beschädigt.")},
  };
  return texts.value(QString::fromLatin1(Key), QString::fromLatin1(Key));
}
