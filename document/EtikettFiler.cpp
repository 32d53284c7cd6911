/*
 * Reads and writes the tagged document format: each typed value is a tag byte followed by its
 * little-endian bytes, and every typed read checks its tag through ExpectTag first. Reads come
 * either from the stream or from a span of bytes in memory set by SetSpan. The span's position
 * (FSpanPos) and the stream's are kept in step lazily: Stream() seeks the stream to the span
 * position before handing it out, and TakeStreamPosition takes the stream's position back before
 * the next span read. Damaged raises the exception that stops a read. Geometry, string lengths,
 * figure counts and nesting are bounded the same way on reading and on writing.
 */
#include "document/EtikettFiler.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "document/Figure.h"
#include "document/FigureRegistry.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"

#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

TEtikettFiler::TEtikettFiler(TDocumentContext* Child, QIODevice* Stream) : FChild(Child), FStream(Stream) {}

TEtikettFiler::~TEtikettFiler() = default;

// Const, yet it moves the stream through mutable fields: the first call after span reads seeks to
// FSpanPos, so a record that reads the stream directly goes on at the right byte; FStreamOut then
// says the stream's position counts.
QIODevice& TEtikettFiler::Stream() const
{
  if (!FStream)
    throw Exception(QStringLiteral("The document filer has no stream."));
  if (FSpan && !FStreamOut) {
    FStream->seek(FSpanPos);
    FStreamOut = true;
  }
  return *FStream;
}

// FSpan points into Bytes, so Bytes must outlive the span; the whole array is in memory, hence
// base 0 and size equal to the total.
void TEtikettFiler::SetSpan(const QByteArray& Bytes)
{
  FSpan = Bytes.constData();
  FSpanBase = 0;
  FSpanSize = FSpanTotal = Bytes.size();
  FPieces = nullptr;
  FSpanPos = 0;
  FStreamOut = true; // the stream's position is where reading starts
}

// FSpanSize is an absolute end position: a piece of 4096 bytes at file position 100 covers
// positions 100 to 4196.
void TEtikettFiler::SetSpan(platform::FilePieces& File)
{
  qint64 Size = 0;
  FSpan = File.Piece(File.pos(), 1, Size);
  if (!FSpan)
    return; // nothing to read: read through the stream
  FPieces = &File;
  FSpanBase = File.pos();
  FSpanSize = FSpanBase + Size;
  FSpanTotal = File.size();
  FSpanPos = 0;
  FStreamOut = true;
}

// Positions are clamped to 0..FSpanTotal; with pieces, base and size are set equal, so the span is
// empty and the next ReadRaw fetches a fresh piece at that position through ReadPieces.
void TEtikettFiler::TakeStreamPosition() const
{
  if (FStreamOut) {
    FSpanPos = std::clamp<qint64>(FStream->pos(), 0, FSpanTotal);
    FStreamOut = false;
    // The stream may have read another piece: asked for again.
    if (FPieces)
      FSpanBase = FSpanSize = FSpanPos;
  }
}

qint64 TEtikettFiler::BytesLeft() const
{
  if (!FSpan)
    return StreamBytesLeft(Stream());
  TakeStreamPosition();
  return FSpanTotal - FSpanPos;
}

// Runs of PieceBytes or more go straight to the file and leave the span empty; shorter ones fetch
// the piece at FSpanPos holding at least Count bytes, which becomes the span for the small reads
// that follow.
bool TEtikettFiler::ReadPieces(void* Data, qint64 Count)
{
  if (Count < 0 || Count > FSpanTotal - FSpanPos)
    return false;
  if (Count >= platform::FilePieces::PieceBytes) {
    const bool Read = FPieces->ReadAt(FSpanPos, static_cast<char*>(Data), Count);
    FSpanPos += Count;
    FSpanBase = FSpanSize = FSpanPos;
    return Read;
  }
  qint64 Size = 0;
  const char* Piece = FPieces->Piece(FSpanPos, Count, Size);
  if (!Piece || Size < Count)
    return false;
  FSpan = Piece;
  FSpanBase = FSpanPos;
  FSpanSize = FSpanPos + Size;
  std::memcpy(Data, Piece, size_t(Count));
  FSpanPos += Count;
  return true;
}

qint64 TEtikettFiler::ReadPosition() const
{
  if (!FSpan)
    return FStream ? FStream->pos() : 0;
  TakeStreamPosition();
  return FSpanPos;
}

QString TEtikettFiler::DamagedMessage() const
{
  if (FFileName.isEmpty())
    return GetLangText(QStringLiteral("IDS_DAMAGEDDATA"));
  return FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {FFileName});
}

// A file names where it stops being readable: the byte and the bytes the
// file has. Clipboard data has no name and no place to point at.
void TEtikettFiler::Damaged() const
{
  if (FFileName.isEmpty() || !FStream)
    throw Exception(DamagedMessage());
  const QLocale Locale;
  const qint64 At = ReadPosition();
  Damaged(FormatLangText(QStringLiteral("IDS_DAMAGEDAT"),
                         {Locale.toString(At), Locale.toString(At + BytesLeft())}));
}

void TEtikettFiler::Damaged(const QString& Reason) const
{
  throw Exception(DamagedMessage() + QStringLiteral("\r\n\r\n") + Reason);
}

// Memory serves Count only when it lies within FSpanBase..FSpanSize from FSpanPos; beyond that a
// whole-array span is damaged, and a piece span reads on through ReadPieces. On the stream, Count
// is checked against the bytes left before reading, so a damaged length never starts a read.
void TEtikettFiler::ReadRaw(void* Data, qint64 Count)
{
  if (FSpan) {
    TakeStreamPosition();
    if (Count < 0 || Count > FSpanSize - FSpanPos || FSpanPos < FSpanBase) {
      if (!FPieces || !ReadPieces(Data, Count))
        Damaged();
      return;
    }
    std::memcpy(Data, FSpan + (FSpanPos - FSpanBase), size_t(Count));
    FSpanPos += Count;
    return;
  }
  QIODevice& s = Stream();
  if (Count < 0 || Count > StreamBytesLeft(s) || s.read(static_cast<char*>(Data), Count) != Count)
    Damaged();
}

// Goes through Stream() so a span's position is carried to the stream before the write.
void TEtikettFiler::WriteRaw(const void* Data, qint64 Count) { StreamWriteRaw(Stream(), Data, Count); }

// The read stops the whole operation instead of going on from the wrong
// byte; the damaged-file message names the byte of the tag (the fixed
// English text of the type is no message for a user).
bool TEtikettFiler::ExpectTag(uint8_t Tag, const char* Mismatch)
{
  (void)Mismatch;
  if (ReadTag() == Tag)
    return true;
  if (Silent)
    return false;
  // Steps back one byte so the damaged position names the tag itself: a tag read at 500 leaves the
  // position at 501, reported as 500.
  if (FSpan) {
    TakeStreamPosition();
    --FSpanPos;
  } else if (FStream && FStream->pos() > 0) {
    FStream->seek(FStream->pos() - 1);
  }
  Damaged();
}

void TEtikettFiler::WriteByte(uint8_t Value) { WriteRaw(&Value, 1); }

uint8_t TEtikettFiler::ReadByte()
{
  uint8_t v = 0;
  ReadRaw(&v, 1);
  return v;
}

void TEtikettFiler::WriteTag(uint8_t Tag) { WriteByte(Tag); }

uint8_t TEtikettFiler::ReadTag() { return ReadByte(); }

void TEtikettFiler::WriteBoolean(bool Value)
{
  WriteTag(ftBoolean);
  WriteByte(Value ? 1 : 0);
}

bool TEtikettFiler::ReadBoolean()
{
  if (!ExpectTag(ftBoolean, "No Boolean"))
    return false;
  // Any nonzero byte reads as true.
  return ReadByte() != 0;
}

void TEtikettFiler::WriteInteger(int32_t Value)
{
  WriteTag(ftInteger);
  const int32_t le = qToLittleEndian(Value);
  WriteRaw(&le, 4);
}

int32_t TEtikettFiler::ReadInteger()
{
  if (!ExpectTag(ftInteger, "no Integer Found"))
    return 0;
  // The old layout's 2-byte value is sign-extended into the result: bytes FF FF give -1.
  if (OldLayout) {
    int16_t v = 0;
    ReadRaw(&v, 2);
    return qFromLittleEndian(v);
  }
  int32_t v = 0;
  ReadRaw(&v, 4);
  return qFromLittleEndian(v);
}

void TEtikettFiler::WriteLongint(int32_t Value)
{
  WriteTag(ftLongint);
  const int32_t le = qToLittleEndian(Value);
  WriteRaw(&le, 4);
}

int32_t TEtikettFiler::ReadLongint()
{
  if (!ExpectTag(ftLongint, "no Longint found"))
    return 0;
  int32_t v = 0;
  ReadRaw(&v, 4);
  return qFromLittleEndian(v);
}

void TEtikettFiler::WriteSingle(float Value)
{
  WriteTag(ftSingle);
  uint32_t bits;
  std::memcpy(&bits, &Value, 4);
  bits = qToLittleEndian(bits);
  WriteRaw(&bits, 4);
}

float TEtikettFiler::ReadSingle()
{
  if (!ExpectTag(ftSingle, "no Single found"))
    return 0;
  uint32_t bits = 0;
  ReadRaw(&bits, 4);
  bits = qFromLittleEndian(bits);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

void TEtikettFiler::WriteDouble(double Value)
{
  WriteTag(ftDouble);
  uint64_t bits;
  std::memcpy(&bits, &Value, 8);
  bits = qToLittleEndian(bits);
  WriteRaw(&bits, 8);
}

// Loading the bytes of a signalling NaN or a denormal does not trap here
// (floating-point exceptions stay masked for plain moves), so no guard is
// needed around the read.
double TEtikettFiler::ReadDouble()
{
  if (!ExpectTag(ftDouble, "no Double found"))
    return 0;
  uint64_t bits = 0;
  ReadRaw(&bits, 8);
  bits = qFromLittleEndian(bits);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// The bytes are consumed before the test; NaN and infinities fail isfinite, and 2e6 is beyond
// MaxGeometry (1e6).
double TEtikettFiler::ReadGeometry()
{
  const double v = ReadDouble();
  if (!std::isfinite(v) || std::fabs(v) > MaxGeometry)
    Damaged();
  return v;
}

namespace {

// The value is shown to 6 significant digits, the bound as a whole number.
[[noreturn]] void GeometryBeyond(double Value)
{
  const QLocale Locale;
  throw Exception(FormatLangText(QStringLiteral("IDS_GEOMETRYBEYOND"),
                                 {Locale.toString(Value, 'g', 6),
                                  Locale.toString(TEtikettFiler::MaxGeometry, 'f', 0)}));
}

} // namespace

// The same test as ReadGeometry, so every value written reads back without Damaged.
void TEtikettFiler::WriteGeometry(double Value)
{
  if (!std::isfinite(Value) || std::fabs(Value) > MaxGeometry)
    GeometryBeyond(Value);
  WriteDouble(Value);
}

void TEtikettFiler::WriteGeometrySingle(float Value)
{
  if (!std::isfinite(Value) || std::fabs(Value) > MaxGeometry)
    GeometryBeyond(Value);
  WriteSingle(Value);
}

float TEtikettFiler::ReadGeometrySingle()
{
  const float v = ReadSingle();
  if (!std::isfinite(v) || std::fabs(v) > MaxGeometry)
    Damaged();
  return v;
}

void TEtikettFiler::WriteString(const QString& Value) { WriteAnsiString(RecordTextToBytes(Value)); }

void TEtikettFiler::WriteOwnString(const QString& Value) { WriteAnsiString(OwnRecordTextToBytes(Value)); }

QString TEtikettFiler::ReadString() { return RecordBytesToText(ReadAnsiString()); }

// The tag is already written when a short Source raises; Count 0 or less writes the tag alone.
void TEtikettFiler::WriteStream(QIODevice& Source, qint64 Count)
{
  WriteTag(ftStream);
  if (Count <= 0)
    return;
  if (Count > StreamBytesLeft(Source))
    throw Exception(GetLangText(QStringLiteral("IDS_STREAMWRITEERROR")));
  const QByteArray b = Source.read(Count);
  if (b.size() != Count)
    throw Exception(GetLangText(QStringLiteral("IDS_STREAMWRITEERROR")));
  WriteRaw(b.constData(), Count);
}

// Swapping in the counter and clearing FSpan makes Stream() return the counter without seeking;
// Restore puts both back even when Write throws.
qint64 TEtikettFiler::CountWritten(const std::function<void()>& Write)
{
  TByteCounter Counter;
  QIODevice* Previous = FStream;
  const char* PreviousSpan = FSpan;
  FStream = &Counter;
  FSpan = nullptr;
  struct Restore
  {
    TEtikettFiler& F;
    QIODevice* S;
    const char* Span;
    ~Restore()
    {
      F.FStream = S;
      F.FSpan = Span;
    }
  } restore{*this, Previous, PreviousSpan};
  Write();
  return Counter.size();
}

// The count must be known before the Longint that precedes the bytes, hence two runs of Write; a
// second run that writes 1010 bytes after counting 1000 raises after writing them. A count beyond
// INT32_MAX cannot fit the Longint.
void TEtikettFiler::WriteCountedStream(const std::function<void(QIODevice&)>& Write)
{
  TByteCounter Counter;
  Write(Counter);
  const qint64 n = Counter.size();
  if (n > INT32_MAX)
    throw Exception(GetLangText(QStringLiteral("IDS_STREAMWRITEERROR")));
  WriteLongint(int32_t(n));
  WriteTag(ftStream);
  QIODevice& S = Stream();
  const qint64 Start = S.pos();
  Write(S);
  if (S.pos() - Start != n)
    throw Exception(GetLangText(QStringLiteral("IDS_STREAMWRITEERROR")));
}

void TEtikettFiler::ReadStream(TMemoryStream& Dest, qint64 Count)
{
  if (!ExpectTag(ftStream, "no Stream found"))
    return;
  // Checked before the buffer is made, so a damaged count never allocates more than the data
  // holds; Dest's whole buffer is replaced.
  if (Count < 0 || Count > BytesLeft())
    Damaged();
  QByteArray b(Count, Qt::Uninitialized);
  ReadRaw(b.data(), Count);
  Dest.buffer() = b;
  Dest.seek(0);
}

bool TEtikettFiler::ReadFigure(std::unique_ptr<TFigure>& Figure)
{
  return ReadFigureRecord(ReadByte(), Figure);
}

// FigureCodeEnd ends a list; FigureCodeBase gives true with a null Figure. An unknown code returns
// false for silent readers, raises for a file (naming the code byte, one before the read position)
// and otherwise shows a message box.
bool TEtikettFiler::ReadFigureRecord(uint8_t code, std::unique_ptr<TFigure>& Figure)
{
  Figure.reset();
  if (code == FigureCodeEnd)
    return false;
  if (code == FigureCodeBase)
    return true;
  const TFigureClass* cls = FindFigureClass(code);
  if (!cls) {
    InvalidElement = 1;
    if (Silent)
      return false;
    // A file says it in its one message, with the byte of the code.
    if (!FFileName.isEmpty() && FStream) {
      const QLocale Locale;
      const qint64 At = ReadPosition() - 1;
      Damaged(GetLangText(QStringLiteral("IDS_INVALIDELEMENT")) + QStringLiteral("\r\n\r\n") +
              FormatLangText(QStringLiteral("IDS_DAMAGEDAT"),
                             {Locale.toString(At), Locale.toString(ReadPosition() + BytesLeft())}));
    }
    platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_INVALIDELEMENT")), QString(),
                                    platform::MsgType::Error, platform::mbOK);
    return false;
  }
  // Groups nest through here; a file cannot make the reader recurse without
  // end.
  if (FNesting >= MaxNesting)
    Damaged(GroupsTooDeepText());
  // Each figure costs its memory: a file of many small records is stopped
  // before it takes more than a document may hold.
  CountFiguresRead(1);
  // Leave undoes the increment even when ReadData throws, so a failed read leaves FNesting as it
  // was.
  ++FNesting;
  struct Leave
  {
    int& N;
    ~Leave() { --N; }
  } leave{FNesting};
  std::unique_ptr<TFigure> f = cls->Create(FChild);
  f->ReadData(*this);
  // A class with Convert may replace the figure it read with another one.
  if (cls->Convert)
    f = cls->Convert(std::move(f), FChild);
  Figure = std::move(f);
  return true;
}

// With FigureRoom 100 and 99 read, Count 2 exceeds the 1 left and raises, while Count 1 passes.
// Clipboard data raises TFiguresBeyondRoom naming the document's limit; a file raises Damaged
// naming FigureRoom.
void TEtikettFiler::CountFiguresRead(qint64 Count)
{
  if (FigureRoom >= 0 && Count > FigureRoom - FiguresRead) {
    if (FFileName.isEmpty())
      throw TFiguresBeyondRoom(
        FormatLangText(QStringLiteral("IDS_FIGURESTOOMANY"), {QLocale().toString(DocumentFigureLimit())}));
    Damaged(FormatLangText(QStringLiteral("IDS_FILEFIGURESTOOMANY"), {QLocale().toString(FigureRoom)}));
  }
  FiguresRead += Count;
}

QString TEtikettFiler::GroupsTooDeepText()
{
  return FormatLangText(QStringLiteral("IDS_GROUPSTOODEEP"), {MaxGroupDepth});
}

// The test runs before the increment, so at most MaxNesting records are open at once; when it
// throws, no destructor runs and the nesting is unchanged. FiguresWritten only grows.
TEtikettFiler::TFigureRecord::TFigureRecord(TEtikettFiler& Filer) : FFiler(Filer)
{
  if (FFiler.FWriteNesting >= MaxNesting)
    throw Exception(GroupsTooDeepText());
  ++FFiler.FWriteNesting;
  ++FFiler.FiguresWritten;
}

TEtikettFiler::TFigureRecord::~TFigureRecord() { --FFiler.FWriteNesting; }

void TEtikettFiler::WriteAnsiString(const QByteArray& Value)
{
  // What the reader refuses is not written.
  if (Value.size() > MaxStringLength) {
    const QLocale Locale;
    throw Exception(FormatLangText(QStringLiteral("IDS_STRINGTOOLONG"),
                                   {Locale.toString(Value.size()), Locale.toString(MaxStringLength)}));
  }
  WriteTag(ftString);
  const int32_t le = qToLittleEndian(static_cast<int32_t>(Value.size()));
  // The length follows the tag as 4 little-endian bytes, as ReadAnsiString expects in the current
  // layout.
  WriteRaw(&le, 4);
  WriteRaw(Value.constData(), Value.size());
}

QByteArray TEtikettFiler::ReadAnsiString()
{
  if (!ExpectTag(ftString, "no String found"))
    return QByteArray();
  qint64 n;
  // The old layout's length is one byte, so at most 255.
  if (OldLayout) {
    n = ReadByte();
  } else {
    int32_t v = 0;
    ReadRaw(&v, 4);
    n = qFromLittleEndian(v);
  }
  // A zero or negative length reads as an empty value with no further bytes consumed.
  if (n <= 0)
    return QByteArray();
  // Both bounds are checked before allocating, so a damaged length never asks for more memory than
  // MaxStringLength or the bytes that remain.
  if (n > MaxStringLength || n > BytesLeft())
    Damaged();
  QByteArray b(n, Qt::Uninitialized);
  ReadRaw(b.data(), n);
  return b;
}
