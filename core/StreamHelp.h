#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

// A growable in-memory stream, open for reading and writing from the start.
class TMemoryStream : public QBuffer
{
public:
  TMemoryStream() : QBuffer() { open(QIODevice::ReadWrite); }
  explicit TMemoryStream(const QByteArray& Data) : QBuffer()
  {
    setData(Data);
    open(QIODevice::ReadWrite);
  }
  // Sets the size, keeping the leading bytes; the position is kept when it
  // still lies inside.
  void SetSize(qint64 Size);
  const QByteArray& Bytes() const { return data(); }
};

// A stream that keeps nothing of what is written to it, only how far it
// reaches: what records would take, counted without their copy.
class TByteCounter : public QIODevice
{
public:
  TByteCounter() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  qint64 size() const override { return FEnd; }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 Count) override
  {
    FEnd = qMax(FEnd, pos() + Count);
    return Count;
  }

private:
  qint64 FEnd = 0;
};

// Raw, untagged little-endian values of the fill, gradient, contour, table,
// tree, track-list and data-source records. Every read checks the bytes that
// remain and raises Exception on a short stream; lengths are checked before
// anything is allocated.
void StreamWriteByte(QIODevice& S, uint8_t Value);
uint8_t StreamReadByte(QIODevice& S);
void StreamWriteInt(QIODevice& S, int32_t Value);
int32_t StreamReadInt(QIODevice& S);
void StreamWriteDWord(QIODevice& S, uint32_t Value);
uint32_t StreamReadDWord(QIODevice& S);
void StreamWriteSingle(QIODevice& S, float Value);
float StreamReadSingle(QIODevice& S);

// 8-bit strings: a 4-byte length, then the characters in the document code
// page, or in UTF-8 while a TFullTextRecords lives (CodePage.h).
void StreamWriteString(QIODevice& S, const QString& Text);
// A text the program wrote by itself, in its closest form (CodePage.h).
void StreamWriteOwnString(QIODevice& S, const QString& Text);
void StreamReadString(QIODevice& S, QString& Text);
// The same form with the bytes as they stand.
void StreamWriteAnsiString(QIODevice& S, const QByteArray& Text);
void StreamReadAnsiString(QIODevice& S, QByteArray& Text);

void StreamWriteSubStream(QIODevice& S, TMemoryStream& Source);
void StreamReadSubStream(QIODevice& S, TMemoryStream& Destination);

// Writes exactly Count bytes or raises; reads exactly Count bytes or raises
// (Count is checked against the bytes left before anything is allocated).
void StreamWriteRaw(QIODevice& S, const void* Data, qint64 Count);
void StreamReadRaw(QIODevice& S, void* Data, qint64 Count);
QByteArray StreamReadBytes(QIODevice& S, qint64 Count);
// Bytes left between the position and the end of S.
qint64 StreamBytesLeft(const QIODevice& S);
