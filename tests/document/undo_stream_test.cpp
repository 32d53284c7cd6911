/*
 * Writes booleans, integers, doubles, floats and strings to an in-memory undo stream with no type
 * tags, checks the exact bytes, then reads them back in the same order until the stream is used
 * up. It also checks that a negative string length reads as empty, and that a stream too short for
 * a value raises Exception.
 */
#include "document/UndoStream.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

namespace document_undo_stream_test_cases {

namespace {

// Spaces are stripped, so expected bytes can be written in readable groups.
QByteArray Hex(const char* Text) { return QByteArray::fromHex(QByteArray(Text).replace(' ', "")); }

TEST(UndoStream, WritesUntaggedValues)
{
  TVXUndoStream s;
  UndoWriteBoolean(s, true);
  UndoWriteInteger(s, -2);
  UndoWriteDouble(s, 2.0);
  UndoWriteFloat(s, -1.5);
  UndoWriteString(s, QString());
  UndoWriteString(s, QStringLiteral("\u00e4b"));
  // Undo steps keep every letter: UTF-8, whatever the code page.
  UndoWriteString(s, QStringLiteral("\u0421\u0447"));
  EXPECT_EQ(s.Bytes().toHex(' '), Hex("01 FE FF FF FF 00 00 00 00 00 00 00 40 00 00 00 00 00 00 F8 BF"
                                      " 00 00 00 00 03 00 00 00 C3 A4 62 04 00 00 00 D0 A1 D1 87")
                                    .toHex(' '));
  // Values must be read in the order they were written, since nothing in the stream marks a
  // value's type.
  s.seek(0);
  EXPECT_TRUE(UndoReadBoolean(s));
  EXPECT_EQ(UndoReadInteger(s), -2);
  EXPECT_EQ(UndoReadDouble(s), 2.0);
  EXPECT_EQ(UndoReadFloat(s), -1.5);
  EXPECT_EQ(UndoReadString(s), QString());
  EXPECT_EQ(UndoReadString(s), QStringLiteral("\u00e4b"));
  EXPECT_EQ(UndoReadString(s), QStringLiteral("\u0421\u0447"));
  EXPECT_EQ(s.pos(), s.size());
}

TEST(UndoStream, NegativeLengthIsEmptyAndConsumesNothingMore)
{
  TVXUndoStream s(Hex("FF FF FF FF 07 00 00 00"));
  EXPECT_EQ(UndoReadString(s), QString());
  // Only the four length bytes are consumed, so the integer after them still reads as 7.
  EXPECT_EQ(s.pos(), 4);
  EXPECT_EQ(UndoReadInteger(s), 7);
}

TEST(UndoStream, ShortStreamsRaise)
{
  const char* cases[] = {"", "01 00 00", "05 00 00 00 61 62"};
  for (const char* bytes : cases) {
    TVXUndoStream a(Hex(bytes)), b(Hex(bytes)), c(Hex(bytes));
    if (!QByteArray(bytes).isEmpty()) {
      EXPECT_THROW(UndoReadString(a), Exception) << bytes;
    }
    EXPECT_THROW(UndoReadDouble(b), Exception) << bytes;
  }
  TVXUndoStream empty;
  EXPECT_THROW(UndoReadBoolean(empty), Exception);
}

} // namespace
} // namespace document_undo_stream_test_cases
