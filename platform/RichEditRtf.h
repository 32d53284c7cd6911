#pragma once

#include "platform/RichEdit.h"
#include "platform/RtfTokenizer.h"

#include <QByteArray>
#include <QTextCharFormat>
#include <QTextDocument>

#include <utility>
#include <vector>

// The RTF reader and writer behind RichEdit.
namespace platform::rtf {

// Fills Doc (emptied first) from Rtf, each merge field as its object
// character. Returns the format in force at the end of the text (the
// insertion format of an empty text).
QTextCharFormat Read(const QByteArray& Rtf, QTextDocument& Doc, const RichTextCodePages& CodePages);

QByteArray Write(const QTextDocument& Doc, const RichTextCodePages& CodePages,
                 const QTextCharFormat& EmptyFormat);

// See RichEdit::IsOwnForm and RichEdit::SplitsPieces.
bool IsOwnForm(const QByteArray& Rtf);
bool SplitsPieces(const std::vector<std::pair<QString, bool>>& Pieces, const RichTextCodePages& CodePages);

// A character format from its RTF meaning; Style uses the drawers' bits
// (bold 1, italic 2, underline 4, strike-out 8).
QTextCharFormat MakeFormat(const QString& Font, int Size, int Style, TColor Color);

} // namespace platform::rtf
