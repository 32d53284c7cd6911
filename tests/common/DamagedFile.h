#pragma once

#include "core/Localizer.h"

#include <QLocale>
#include <QString>

// The message of a document file the reader stops in: the file could not
// be loaded, and from which byte of how many its content cannot be read.
inline QString DamagedAt(const QString& FileName, qint64 At, qint64 Size)
{
  const QLocale Locale;
  return FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {FileName}) + QStringLiteral("\r\n\r\n") +
         FormatLangText(QStringLiteral("IDS_DAMAGEDAT"), {Locale.toString(At), Locale.toString(Size)});
}

// Whether Message is the damaged-file message of FileName with a reason
// below it.
inline bool IsDamagedFileMessage(const QString& Message, const QString& FileName)
{
  return Message.startsWith(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {FileName}) +
                            QStringLiteral("\r\n\r\n")) &&
         Message.size() > FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {FileName}).size() + 4;
}
