/*
 * Tests the tagged binary format of TEtikettFiler. Every typed value is written as a one-byte tag
 * followed by its payload, little-endian in the current layout. Raw Bytes carry no tag. When
 * OldLayout is set, readers switch to 2-byte Integers and 1-byte String lengths, while writers
 * ignore the flag. Damaged input must raise an Exception that names the file, and FakeServices
 * records any message box so the tests can assert that none is shown.
 */
#include "common/DamagedFile.h"
#include "common/FakeServices.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "document/EtikettFiler.h"

#include <gtest/gtest.h>

#include <functional>

namespace document_etikett_filer_test_cases {

namespace {

// Spaces are removed before decoding, so each byte vector can be written as readable groups of hex
// pairs.
QByteArray Hex(const char* Text) { return QByteArray::fromHex(QByteArray(Text).replace(' ', "")); }

// Pairs a case label, a single writer call and the exact bytes that call must produce.
struct WriteCase
{
  const char* Name;
  std::function<void(TEtikettFiler&)> Write;
  const char* Bytes;
};

TEST(EtikettFiler, WritesTaggedValuesInTheCurrentLayout)
{
  // The Byte case expects the value alone with no tag, unlike every other writer here.
  const WriteCase cases[] = {
    {"Boolean true", [](TEtikettFiler& f) { f.WriteBoolean(true); }, "00 01"},
    {"Boolean false", [](TEtikettFiler& f) { f.WriteBoolean(false); }, "00 00"},
    {"Integer -2", [](TEtikettFiler& f) { f.WriteInteger(-2); }, "02 FE FF FF FF"},
    {"Longint -100", [](TEtikettFiler& f) { f.WriteLongint(-100); }, "03 9C FF FF FF"},
    {"Single 1.5", [](TEtikettFiler& f) { f.WriteSingle(1.5f); }, "04 00 00 C0 3F"},
    {"Double 2.0", [](TEtikettFiler& f) { f.WriteDouble(2.0); }, "05 00 00 00 00 00 00 00 40"},
    {"String", [](TEtikettFiler& f) { f.WriteString(QStringLiteral("Ab\u00e4")); },
     "06 03 00 00 00 41 62 E4"},
    {"empty String", [](TEtikettFiler& f) { f.WriteString(QString()); }, "06 00 00 00 00"},
    {"Byte", [](TEtikettFiler& f) { f.WriteByte(24); }, "18"},
  };
  for (const auto& c : cases) {
    TMemoryStream s;
    TEtikettFiler f(nullptr, &s);
    f.OldLayout = true; // writers ignore it
    c.Write(f);
    // Comparing hex text instead of raw arrays makes a failure print both byte sequences in
    // readable form.
    EXPECT_EQ(s.Bytes().toHex(' '), Hex(c.Bytes).toHex(' ')) << c.Name;
  }
}

TEST(EtikettFiler, ReadsBothLayouts)
{
  {
    // The stream mixes value types. Each reader must consume exactly its own bytes, or every later
    // read goes wrong, and the final pos == size check catches any leftover bytes.
    TMemoryStream s(Hex("02 FE FF FF FF 06 02 00 00 00 78 79 00 07 03 9C FF FF FF 04 00 00 C0 3F"));
    TEtikettFiler f(nullptr, &s);
    EXPECT_EQ(f.ReadInteger(), -2);
    EXPECT_EQ(f.ReadString(), QStringLiteral("xy"));
    EXPECT_TRUE(f.ReadBoolean()); // any non-zero byte
    EXPECT_EQ(f.ReadLongint(), -100);
    EXPECT_EQ(f.ReadSingle(), 1.5f);
    EXPECT_EQ(s.pos(), s.size());
  }
  {
    // Old layout: Integer of 2 bytes sign-extended, String with one length byte.
    TMemoryStream s(Hex("02 FE FF 06 03 61 62 63 02 FF 7F 03 FE FF FF FF"));
    TEtikettFiler f(nullptr, &s);
    f.OldLayout = true;
    EXPECT_EQ(f.ReadInteger(), -2);
    // In the old layout an Integer takes the tag plus two bytes, which puts the stream at position
    // 3.
    EXPECT_EQ(s.pos(), 3);
    EXPECT_EQ(f.ReadString(), QStringLiteral("abc"));
    EXPECT_EQ(f.ReadInteger(), 32767);
    EXPECT_EQ(f.ReadLongint(), -2); // Longints keep 4 bytes
    EXPECT_EQ(s.pos(), s.size());
  }
}

// A length of -1 gives an empty string and consumes only the tag and the four length bytes. The
// Integer 5 after it is therefore still read from the right place.
TEST(EtikettFiler, NegativeStringLengthReadsEmpty)
{
  TMemoryStream s(Hex("06 FF FF FF FF 02 05 00 00 00"));
  TEtikettFiler f(nullptr, &s);
  EXPECT_EQ(f.ReadString(), QString());
  EXPECT_EQ(f.ReadInteger(), 5);
}

// With count 0, WriteStream writes tag 08 alone; with count 3 it writes the tag and the three
// bytes. Reading with count 0 truncates dest from "old" to empty and advances one byte. After a
// real read, dest is rewound to position 0.
TEST(EtikettFiler, StreamOfCountZeroIsTheTagAlone)
{
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  TMemoryStream src(QByteArray("abc"));
  w.WriteStream(src, 0);
  w.WriteStream(src, 3);
  w.WriteByte(0x42);
  EXPECT_EQ(out.Bytes(), Hex("08 08 61 62 63 42"));

  out.seek(0);
  TEtikettFiler r(nullptr, &out);
  TMemoryStream dest(QByteArray("old"));
  r.ReadStream(dest, 0);
  EXPECT_EQ(dest.size(), 0);
  EXPECT_EQ(out.pos(), 1);
  r.ReadStream(dest, 3);
  EXPECT_EQ(dest.Bytes(), QByteArray("abc"));
  EXPECT_EQ(dest.pos(), 0);
  EXPECT_EQ(r.ReadByte(), 0x42);
}

// Uses extremes a width or sign error would break: INT32_MIN, -1e300, a negative float and
// non-ASCII characters.
TEST(EtikettFiler, RoundTripsEveryType)
{
  TMemoryStream s;
  TEtikettFiler f(nullptr, &s);
  f.WriteBoolean(true);
  f.WriteInteger(-123456);
  f.WriteLongint(INT32_MIN);
  f.WriteSingle(-0.1f);
  f.WriteDouble(-1e300);
  f.WriteString(QStringLiteral("Gr\u00fc\u00dfe"));
  s.seek(0);
  EXPECT_TRUE(f.ReadBoolean());
  EXPECT_EQ(f.ReadInteger(), -123456);
  EXPECT_EQ(f.ReadLongint(), INT32_MIN);
  EXPECT_EQ(f.ReadSingle(), -0.1f);
  EXPECT_EQ(f.ReadDouble(), -1e300);
  EXPECT_EQ(f.ReadString(), QStringLiteral("Gr\u00fc\u00dfe"));
}

// A wrong tag stops the read with one message naming the file as damaged
// and the byte of the tag; the fixed English text of the type is no
// message of its own, and nothing of the value is consumed.
TEST(EtikettFiler, TagMismatchStopsWithOneDamagedMessage)
{
  struct Case
  {
    const char* Name;
    std::function<void(TEtikettFiler&)> Read;
  };
  const Case cases[] = {
    {"Boolean", [](TEtikettFiler& f) { f.ReadBoolean(); }},
    {"Integer", [](TEtikettFiler& f) { f.ReadInteger(); }},
    {"Longint", [](TEtikettFiler& f) { f.ReadLongint(); }},
    {"Single", [](TEtikettFiler& f) { f.ReadSingle(); }},
    {"Double", [](TEtikettFiler& f) { f.ReadDouble(); }},
    {"String", [](TEtikettFiler& f) { f.ReadString(); }},
    {"Stream",
     [](TEtikettFiler& f) {
       TMemoryStream d;
       f.ReadStream(d, 1);
     }},
  };
  // Tag 07 is not the tag any of these typed readers expects. The stream holds ten bytes, which
  // matches the 10 passed to DamagedAt together with the tag offset 0.
  for (const auto& c : cases) {
    FakeServices fakes;
    TMemoryStream s(Hex("07 00 00 00 00 00 00 00 00 00"));
    TEtikettFiler f(nullptr, &s);
    f.SetFileName(QStringLiteral("/tmp/Kunde.lzq"));
    try {
      c.Read(f);
      ADD_FAILURE() << c.Name << ": no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), DamagedAt(QStringLiteral("/tmp/Kunde.lzq"), 0, 10)) << c.Name;
    }
    // The failure is reported only through the exception; no message box may be shown on the way.
    EXPECT_TRUE(fakes.Messages->Shown.isEmpty()) << c.Name;
    // Position 0 means even the wrong tag byte is left unconsumed.
    EXPECT_EQ(s.pos(), 0) << c.Name;
  }
}

// Truncated values and impossible lengths: an Exception, no message box,
// nothing allocated beyond the bytes that are there.
TEST(EtikettFiler, DamagedValuesRaiseWithoutMessageBoxes)
{
  struct Case
  {
    const char* Name;
    const char* Bytes;
    bool Old;
    std::function<void(TEtikettFiler&)> Read;
  };
  // Each case is either short by at least one byte or declares a length or count larger than what
  // is left. The huge String declares 0x7FFFFFFF characters but holds one, so it must be rejected
  // before any allocation that size.
  const Case cases[] = {
    {"empty stream", "", false, [](TEtikettFiler& f) { f.ReadByte(); }},
    {"tag only", "05", false, [](TEtikettFiler& f) { f.ReadDouble(); }},
    {"short Double", "05 00 00 00 00 00 00 F0", false, [](TEtikettFiler& f) { f.ReadDouble(); }},
    {"short Integer", "02 01 00", false, [](TEtikettFiler& f) { f.ReadInteger(); }},
    {"short old Integer", "02 01", true, [](TEtikettFiler& f) { f.ReadInteger(); }},
    {"String past the end", "06 05 00 00 00 61 62", false, [](TEtikettFiler& f) { f.ReadString(); }},
    {"huge String", "06 FF FF FF 7F 61", false, [](TEtikettFiler& f) { f.ReadString(); }},
    {"old String past the end", "06 C8 61 62 63", true, [](TEtikettFiler& f) { f.ReadString(); }},
    {"String without length", "06 01 00", false, [](TEtikettFiler& f) { f.ReadString(); }},
    {"Stream past the end", "08 01 02", false,
     [](TEtikettFiler& f) {
       TMemoryStream d;
       f.ReadStream(d, 3);
     }},
    {"negative Stream count", "08 01 02", false,
     [](TEtikettFiler& f) {
       TMemoryStream d;
       f.ReadStream(d, -1);
     }},
  };
  for (const auto& c : cases) {
    // A fresh FakeServices per case makes Texts() hold only the messages of that one case.
    FakeServices fakes;
    TMemoryStream s(Hex(c.Bytes));
    TEtikettFiler f(nullptr, &s);
    f.OldLayout = c.Old;
    EXPECT_THROW(c.Read(f), Exception) << c.Name;
    EXPECT_TRUE(fakes.Messages->Texts().isEmpty()) << c.Name;
  }
}

// Without SetFileName the filer has no file to name and falls back to the generic IDS_DAMAGEDDATA
// text.
TEST(EtikettFiler, DamagedClipboardDataIsNamedWithoutAFile)
{
  FakeServices fakes;
  TMemoryStream s(Hex("05 00"));
  TEtikettFiler f(nullptr, &s);
  try {
    f.ReadDouble();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), GetLangText(QStringLiteral("IDS_DAMAGEDDATA")));
  }
}

} // namespace
} // namespace document_etikett_filer_test_cases
