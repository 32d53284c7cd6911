#pragma once

#include "core/Localizer.h"
#include "richtext/RTFBasicDrawer.h"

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

// Why a rich text of more tokens (words, blanks, paragraph ends) than a
// drawer takes (TRTFBasicDrawer::MaxTokens) is refused where it is made
// ("IDS_RTFTOOMANYTOKENSMADE") and where it is read
// ("IDS_RTFTOOMANYTOKENS"): drawn, it would lose its end.
inline QString RichTextTokensRefusal()
{
  const QString Max = QLocale().toString(TRTFBasicDrawer::MaxTokens);
  return FormatLangText(QStringLiteral("IDS_RTFTOOMANYTOKENSMADE"), {Max, Max});
}
inline QString RichTextTokensRead()
{
  const QString Max = QLocale().toString(TRTFBasicDrawer::MaxTokens);
  return FormatLangText(QStringLiteral("IDS_RTFTOOMANYTOKENS"), {Max, Max});
}
// The same for an arc text, whose every character is a token
// ("IDS_ARCTEXTTOOMANYCHARSMADE", "IDS_ARCTEXTTOOMANYCHARS").
inline QString ArcTextCharactersRefusal()
{
  const QString Max = QLocale().toString(TRTFBasicDrawer::MaxTokens);
  return FormatLangText(QStringLiteral("IDS_ARCTEXTTOOMANYCHARSMADE"), {Max, Max});
}
inline QString ArcTextCharactersRead()
{
  const QString Max = QLocale().toString(TRTFBasicDrawer::MaxTokens);
  return FormatLangText(QStringLiteral("IDS_ARCTEXTTOOMANYCHARS"), {Max, Max});
}

// Why Rtf cannot be the text of a text figure (or a table cell): longer
// than a rich text may be, or of more words than its drawer takes; empty
// when it can.
inline QString RichTextFigureRefusal(const QByteArray& Rtf)
{
  if (const QString Why = RichTextRefusal(Rtf.size()); !Why.isEmpty())
    return Why;
  return TRTFBasicDrawer::FitsTokens(Rtf) ? QString() : RichTextTokensRefusal();
}
// The same for an arc text, whose drawer takes every character alone.
inline QString ArcTextFigureRefusal(const QByteArray& Rtf)
{
  if (const QString Why = RichTextRefusal(Rtf.size()); !Why.isEmpty())
    return Why;
  if (!TRTFBasicDrawer::FitsTokens(Rtf, true))
    return ArcTextCharactersRefusal();
  // Its text is also read as words (a hyphen ends one), which the figure
  // takes only within the same bound.
  return TRTFBasicDrawer::FitsTokens(Rtf) ? QString() : RichTextTokensRefusal();
}
