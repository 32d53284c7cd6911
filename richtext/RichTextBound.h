#pragma once

#include "core/Localizer.h"

#include <QLocale>
#include <QString>

// Longest rich text a text figure or a table cell may carry: a longer one
// is refused whole, by the reader and wherever a text is made, and it is
// not written.
constexpr qsizetype MaxRichTextLength = 2000000;

// Why a rich text of Size bytes cannot be taken ("IDS_RTFTOOLONGMADE");
// empty when it can.
inline QString RichTextRefusal(qsizetype Size)
{
  if (Size <= MaxRichTextLength)
    return QString();
  const QLocale Locale;
  return FormatLangText(QStringLiteral("IDS_RTFTOOLONGMADE"),
                        {Locale.toString(qint64(Size)), Locale.toString(qint64(MaxRichTextLength))});
}

// The reader's reason for a rich text of Size bytes ("IDS_RTFTOOLONG").
inline QString RichTextTooLongRead(qsizetype Size)
{
  return FormatLangText(QStringLiteral("IDS_RTFTOOLONG"), {qint64(Size), qint64(MaxRichTextLength)});
}
