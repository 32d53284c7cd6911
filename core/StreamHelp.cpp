/*
 * Writes and reads fixed-width little-endian values and length-prefixed byte strings on any
 * QIODevice. Every helper is built on StreamWriteRaw and StreamReadRaw, which move exactly the
 * requested count or raise an Exception with a localized message. Reads compare the count with
 * StreamBytesLeft first, so a bad length fails before any buffer is allocated. Strings go through
 * the code-page conversions, and sub-streams copy a TMemoryStream's whole content behind a 4-byte
 * length.
 */
#include "core/StreamHelp.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"

#include <QtEndian>

#include <cstring>

void TMemoryStream::SetSize(qint64 Size)
{
  // The position is saved first because resizing may leave it past the end; qMin then puts it at
  // the new end, e.g. position 10 after SetSize(4) becomes 4.
  const qint64 pos = this->pos();
  buffer().resize(Size);
  seek(qMin(pos, Size));
}

// Clamped to zero, so a position beyond the end counts as nothing left rather than a negative
// count.
qint64 StreamBytesLeft(const QIODevice& S) { return qMax<qint64>(0, S.size() - S.pos()); }

void StreamWriteRaw(QIODevice& S, const void* Data, qint64 Count)
{
  if (Count <= 0)
    return;
  if (S.write(static_cast<const char*>(Data), Count) != Count)
    throw Exception(GetLangText(QStringLiteral("IDS_STREAMWRITEERROR")));
}

void StreamReadRaw(QIODevice& S, void* Data, qint64 Count)
{
  if (Count <= 0)
    return;
  // Checking the bytes left first makes a short stream fail before any read; a read that still
  // returns fewer bytes raises as well.
  if (Count > StreamBytesLeft(S) || S.read(static_cast<char*>(Data), Count) != Count)
    throw Exception(GetLangText(QStringLiteral("IDS_STREAMREADERROR")));
}

QByteArray StreamReadBytes(QIODevice& S, qint64 Count)
{
  if (Count < 0 || Count > StreamBytesLeft(S))
    throw Exception(GetLangText(QStringLiteral("IDS_STREAMREADERROR")));
  // Leaving the bytes uninitialized is enough because StreamReadRaw fills all Count of them or
  // throws.
  QByteArray b(Count, Qt::Uninitialized);
  StreamReadRaw(S, b.data(), Count);
  return b;
}

void StreamWriteByte(QIODevice& S, uint8_t Value) { StreamWriteRaw(S, &Value, 1); }

uint8_t StreamReadByte(QIODevice& S)
{
  uint8_t v;
  StreamReadRaw(S, &v, 1);
  return v;
}

void StreamWriteInt(QIODevice& S, int32_t Value)
{
  // The bytes go out in little-endian order whatever the host's order.
  const int32_t le = qToLittleEndian(Value);
  StreamWriteRaw(S, &le, 4);
}

int32_t StreamReadInt(QIODevice& S)
{
  int32_t v;
  StreamReadRaw(S, &v, 4);
  return qFromLittleEndian(v);
}

void StreamWriteDWord(QIODevice& S, uint32_t Value)
{
  const uint32_t le = qToLittleEndian(Value);
  StreamWriteRaw(S, &le, 4);
}

uint32_t StreamReadDWord(QIODevice& S)
{
  uint32_t v;
  StreamReadRaw(S, &v, 4);
  return qFromLittleEndian(v);
}

void StreamWriteSingle(QIODevice& S, float Value)
{
  uint32_t bits;
  // memcpy takes the float's bit pattern without aliasing it, and the bits are then written as a
  // little-endian DWord.
  std::memcpy(&bits, &Value, 4);
  StreamWriteDWord(S, bits);
}

float StreamReadSingle(QIODevice& S)
{
  const uint32_t bits = StreamReadDWord(S);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

void StreamWriteAnsiString(QIODevice& S, const QByteArray& Text)
{
  StreamWriteInt(S, static_cast<int32_t>(Text.size()));
  StreamWriteRaw(S, Text.constData(), Text.size());
}

void StreamReadAnsiString(QIODevice& S, QByteArray& Text)
{
  const int32_t n = StreamReadInt(S);
  // A zero or negative length reads as an empty string, with no further bytes consumed.
  Text = n > 0 ? StreamReadBytes(S, n) : QByteArray();
}

void StreamWriteString(QIODevice& S, const QString& Text)
{
  StreamWriteAnsiString(S, RecordTextToBytes(Text));
}

void StreamWriteOwnString(QIODevice& S, const QString& Text)
{
  StreamWriteAnsiString(S, OwnRecordTextToBytes(Text));
}

void StreamReadString(QIODevice& S, QString& Text)
{
  QByteArray b;
  StreamReadAnsiString(S, b);
  Text = RecordBytesToText(b);
}

void StreamWriteSubStream(QIODevice& S, TMemoryStream& Source)
{
  const QByteArray& b = Source.Bytes();
  StreamWriteDWord(S, static_cast<uint32_t>(b.size()));
  StreamWriteRaw(S, b.constData(), b.size());
  // The source is left positioned at its end.
  Source.seek(Source.size());
}

void StreamReadSubStream(QIODevice& S, TMemoryStream& Destination)
{
  const uint32_t n = StreamReadDWord(S);
  const QByteArray b = StreamReadBytes(S, static_cast<qint64>(n));
  // The destination's buffer is replaced, not appended to, and left positioned at its end, so
  // reading it back needs a seek to 0 first.
  Destination.buffer() = b;
  Destination.seek(Destination.size());
}
