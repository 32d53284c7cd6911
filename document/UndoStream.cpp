#include "document/UndoStream.h"

#include "core/CodePage.h"

#include <cstring>

void UndoWriteBoolean(QIODevice& S, bool Value) { StreamWriteByte(S, Value ? 1 : 0); }

bool UndoReadBoolean(QIODevice& S) { return StreamReadByte(S) != 0; }

void UndoWriteInteger(QIODevice& S, int32_t Value) { StreamWriteInt(S, Value); }

int32_t UndoReadInteger(QIODevice& S) { return StreamReadInt(S); }

void UndoWriteDouble(QIODevice& S, double Value)
{
  uint64_t bits;
  std::memcpy(&bits, &Value, 8);
  StreamWriteDWord(S, static_cast<uint32_t>(bits));
  StreamWriteDWord(S, static_cast<uint32_t>(bits >> 32));
}

// Plain loads never trap on odd bit patterns, so the value is taken as it is.
double UndoReadDouble(QIODevice& S)
{
  const uint64_t lo = StreamReadDWord(S);
  const uint64_t hi = StreamReadDWord(S);
  const uint64_t bits = lo | (hi << 32);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void UndoWriteFloat(QIODevice& S, double Value) { UndoWriteDouble(S, Value); }

double UndoReadFloat(QIODevice& S) { return UndoReadDouble(S); }

// Undo steps never leave the program: they keep every letter.
void UndoWriteString(QIODevice& S, const QString& Value) { StreamWriteAnsiString(S, Value.toUtf8()); }

QString UndoReadString(QIODevice& S)
{
  const int32_t n = StreamReadInt(S);
  if (n <= 0)
    return QString();
  return QString::fromUtf8(StreamReadBytes(S, n));
}
