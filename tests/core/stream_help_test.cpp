/*
 * Tests binary stream helpers that read and write little-endian bytes, 32-bit integers, floats,
 * length-prefixed strings and length-prefixed sub-streams on any QIODevice. TMemoryStream serves
 * as the in-memory device, and its Bytes() exposes what was written. Write tests compare exact
 * bytes, and a round trip reads back the same sequence in order. Damaged input must throw
 * Exception and leave the caller's destination unchanged. GenerousDevice shows that a stored
 * length is checked against the device's size before any read.
 */
#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/StreamHelp.h"

#include <gtest/gtest.h>

#include <functional>

namespace core_stream_help_test_cases {

namespace {

QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

struct WriteCase
{
  const char* Name;
  std::function<void(QIODevice&)> Write;
  QByteArray Bytes;
};

// Byte layouts written out by hand: little-endian, no tags.
TEST(StreamHelp, WritesExactBytes)
{
  const WriteCase cases[] = {
    {"byte", [](QIODevice& s) { StreamWriteByte(s, 0xAB); }, Hex("AB")},
    {"int 1", [](QIODevice& s) { StreamWriteInt(s, 1); }, Hex("01000000")},
    {"int -1", [](QIODevice& s) { StreamWriteInt(s, -1); }, Hex("FFFFFFFF")},
    {"int", [](QIODevice& s) { StreamWriteInt(s, 0x12345678); }, Hex("78563412")},
    {"dword", [](QIODevice& s) { StreamWriteDWord(s, 0xEFFBFB); }, Hex("FBFBEF00")},
    {"single 1.0", [](QIODevice& s) { StreamWriteSingle(s, 1.0f); }, Hex("0000803F")},
    {"single -2.5", [](QIODevice& s) { StreamWriteSingle(s, -2.5f); }, Hex("000020C0")},
    {"string abc", [](QIODevice& s) { StreamWriteString(s, QStringLiteral("abc")); }, Hex("03000000616263")},
    {"empty string", [](QIODevice& s) { StreamWriteString(s, QString()); }, Hex("00000000")},
    {"string in code page", [](QIODevice& s) { StreamWriteString(s, QStringLiteral(u"\u20ACx")); },
     Hex("02000000" "8078")},
    {"ansi string", [](QIODevice& s) { StreamWriteAnsiString(s, QByteArray("\xFF\x00", 2)); },
     Hex("02000000FF00")},
  };
  for (const auto& c : cases) {
    TMemoryStream s;
    c.Write(s);
    // Both sides are compared as spaced hex so a failure shows readable bytes.
    EXPECT_EQ(s.Bytes().toHex(' '), c.Bytes.toHex(' ')) << c.Name;
  }
}

TEST(StreamHelp, ReadsBackWhatItWrote)
{
  TMemoryStream s;
  StreamWriteByte(s, 1);
  StreamWriteInt(s, -123456);
  StreamWriteDWord(s, 0xFFFFFFFEu);
  StreamWriteSingle(s, 0.1f);
  StreamWriteString(s, QStringLiteral(u"Gr\u00FC\u00DFe"));
  StreamWriteString(s, QString());
  s.seek(0);
  EXPECT_EQ(StreamReadByte(s), 1);
  EXPECT_EQ(StreamReadInt(s), -123456);
  EXPECT_EQ(StreamReadDWord(s), 0xFFFFFFFEu);
  // Exact float equality holds because the four bytes are stored unchanged.
  EXPECT_EQ(StreamReadSingle(s), 0.1f);
  QString t;
  StreamReadString(s, t);
  EXPECT_EQ(t, QStringLiteral(u"Gr\u00FC\u00DFe"));
  StreamReadString(s, t);
  EXPECT_TRUE(t.isEmpty());
  // An empty string is only its zero count, so nothing remains after it.
  EXPECT_EQ(StreamBytesLeft(s), 0);
}

TEST(StreamHelp, NegativeStringLengthReadsEmpty)
{
  // The count reads as -2.
  TMemoryStream s(Hex("FEFFFFFF" "4142"));
  QString t = QStringLiteral("old");
  StreamReadString(s, t);
  EXPECT_TRUE(t.isEmpty());
  // Only the 4-byte count is consumed. The following bytes stay unread, and the old text is
  // cleared.
  EXPECT_EQ(s.pos(), 4);
}

TEST(StreamHelp, SubStreamPositions)
{
  TMemoryStream source;
  source.write(Hex("00112233445566778899"));
  // The sub-stream writer copies all of the source even when its position is at the end.
  ASSERT_EQ(source.pos(), 10); // at its end: the whole source is still written

  TMemoryStream s;
  s.write(QByteArray(100, '\x7F'));
  StreamWriteSubStream(s, source);
  StreamWriteInt(s, 0x01020304); // whatever follows
  // The sub-stream is the count 0x0A (10) followed by the source's bytes.
  EXPECT_EQ(s.Bytes().mid(100, 14), Hex("0A000000" "00112233445566778899"));
  // The total is 100 + 4 + 10 + 4 = 118.
  EXPECT_EQ(s.size(), 118);

  s.seek(100);
  // The reader replaces these old contents instead of appending to them.
  TMemoryStream dest(QByteArray("previous contents"));
  StreamReadSubStream(s, dest);
  // Reading stops at 100 + 4 + 10 = 114, so the next int starts right there.
  EXPECT_EQ(s.pos(), 114);
  EXPECT_EQ(dest.Bytes(), Hex("00112233445566778899"));
  EXPECT_EQ(dest.pos(), 10); // left at its end
  EXPECT_EQ(StreamReadInt(s), 0x01020304);
}

TEST(StreamHelp, EmptySubStream)
{
  TMemoryStream empty;
  TMemoryStream s;
  // An empty source writes only its zero count.
  StreamWriteSubStream(s, empty);
  EXPECT_EQ(s.Bytes(), Hex("00000000"));
  s.write("tail");
  s.seek(0);
  TMemoryStream dest(QByteArray("xyz"));
  StreamReadSubStream(s, dest);
  // Only the count is consumed. "tail" stays unread and dest is emptied.
  EXPECT_EQ(s.pos(), 4);
  EXPECT_EQ(dest.size(), 0);
}

// Damaged streams: every read raises, allocates nothing and leaves the
// caller's value alone.
TEST(StreamHelp, ShortOrOversizedStreamsRaise)
{
  // FFFFFF7F is 0x7FFFFFFF, FFFFFFFF is 4 GB as an unsigned count, and 00000080 is 0x80000000.
  // Each of these lengths exceeds the bytes present, so each read must throw.
  const struct
  {
    const char* Name;
    QByteArray Bytes;
    std::function<void(QIODevice&)> Read;
  } cases[] = {
    {"byte of nothing", QByteArray(), [](QIODevice& s) { StreamReadByte(s); }},
    {"int of 3 bytes", Hex("010203"), [](QIODevice& s) { StreamReadInt(s); }},
    {"dword of 2 bytes", Hex("0102"), [](QIODevice& s) { StreamReadDWord(s); }},
    {"single of 1 byte", Hex("01"), [](QIODevice& s) { StreamReadSingle(s); }},
    {"string longer than the rest", Hex("05000000616263"), [](QIODevice& s) {
       QString t;
       StreamReadString(s, t);
     }},
    {"2 GB string in 10 bytes", Hex("FFFFFF7F616263646566"), [](QIODevice& s) {
       QString t;
       StreamReadString(s, t);
     }},
    {"4 GB sub-stream in 10 bytes", Hex("FFFFFFFF616263646566"), [](QIODevice& s) {
       TMemoryStream d;
       StreamReadSubStream(s, d);
     }},
    {"2 GB sub-stream", Hex("00000080616263646566"), [](QIODevice& s) {
       TMemoryStream d;
       StreamReadSubStream(s, d);
     }},
    {"raw read past the end", Hex("0102"), [](QIODevice& s) { StreamReadBytes(s, 3); }},
    {"negative raw count", Hex("0102"), [](QIODevice& s) { StreamReadBytes(s, -1); }},
  };
  for (const auto& c : cases) {
    TMemoryStream s(c.Bytes);
    EXPECT_THROW(c.Read(s), Exception) << c.Name;
  }
}

// A device that claims 10 bytes but would hand out any number asked for: a
// reader that trusted the stored length would allocate and fill 2 GB here
// instead of raising.
class GenerousDevice : public QIODevice
{
public:
  // Unbuffered makes QIODevice pass each read straight to readData.
  explicit GenerousDevice(const QByteArray& Head) : FHead(Head) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  qint64 size() const override { return 10; }

protected:
  qint64 readData(char* Data, qint64 MaxSize) override
  {
    // Hands out FHead first, then pads with 'x' for any count asked.
    for (qint64 i = 0; i < MaxSize; ++i)
      Data[i] = FPos < FHead.size() ? FHead[FPos++] : 'x';
    return MaxSize;
  }
  // Every write fails.
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  QByteArray FHead;
  qsizetype FPos = 0;
};

TEST(StreamHelp, ClaimedLengthIsCheckedBeforeReading)
{
  // The count 0x7FFFFFFF must be rejected against size() == 10 before any bytes are read.
  GenerousDevice d(Hex("FFFFFF7F"));
  QString t;
  EXPECT_THROW(StreamReadString(d, t), Exception);
  EXPECT_TRUE(t.isEmpty());
}

TEST(StreamHelp, FailedReadKeepsTheDestination)
{
  TMemoryStream s(Hex("FFFFFF7F616263646566"));
  TMemoryStream dest(QByteArray("keep"));
  EXPECT_THROW(StreamReadSubStream(s, dest), Exception);
  // The failed read leaves dest's old bytes in place.
  EXPECT_EQ(dest.Bytes(), QByteArray("keep"));
}

TEST(StreamHelp, WriteToAReadOnlyDeviceRaises)
{
  QByteArray data;
  QBuffer b(&data);
  b.open(QIODevice::ReadOnly);
  // The write fails on a read-only QBuffer, and the helper turns that into an Exception.
  EXPECT_THROW(StreamWriteInt(b, 1), Exception);
}

TEST(StreamHelp, SetSizeKeepsLeadingBytes)
{
  TMemoryStream s(QByteArray("abcdef"));
  s.seek(5);
  // Shrinking cuts the bytes to "abc" and pulls the position back from 5 to the new end, 3.
  s.SetSize(3);
  EXPECT_EQ(s.Bytes(), QByteArray("abc"));
  EXPECT_EQ(s.pos(), 3);
  s.SetSize(5);
  EXPECT_EQ(s.size(), 5);
}

} // namespace
} // namespace core_stream_help_test_cases
