#pragma once

#include "core/StreamHelp.h"

#include <QIODevice>
#include <QString>

#include <cstdint>

// A figure's undo state: a plain memory stream of untagged values, written
// and read with the primitives below in the order of the figure's record.
class TVXUndoStream : public TMemoryStream
{
public:
  using TMemoryStream::TMemoryStream;
};

// Little-endian, nothing between the values. Every read raises Exception on
// a short stream.
void UndoWriteBoolean(QIODevice& S, bool Value);
bool UndoReadBoolean(QIODevice& S);
void UndoWriteInteger(QIODevice& S, int32_t Value);
int32_t UndoReadInteger(QIODevice& S);
void UndoWriteDouble(QIODevice& S, double Value);
double UndoReadDouble(QIODevice& S);
// The same 8 bytes as a Double; kept apart for the records that use it.
void UndoWriteFloat(QIODevice& S, double Value);
double UndoReadFloat(QIODevice& S);
// A signed 32-bit length, then the characters in UTF-8 (every letter is
// kept); a length of 0 or less is the empty string with no bytes after it.
void UndoWriteString(QIODevice& S, const QString& Value);
QString UndoReadString(QIODevice& S);
