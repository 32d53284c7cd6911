// Texts of Access 2000 and later as Access stored them: UTF-16, compressed
// or not, with characters beyond 16 bits. The database library's text of
// them turns each such character into "??"; the table of a file written by
// Access 2010 (tests/data/mdb/testEmoticonsV2010.accdb) names each text's
// character by its code point beside it, the oracle of every record.
#include "common/FakeServices.h"

#include "printing/DataSources.h"
#include "printing/IsolatedRead.h"
#include "printing/SourceConnection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace printing_access_texts_test_cases {

using namespace datasource;

// Every one of the 80 texts, to its last character, in the kind of a text
// column, read in the reader's child process as the program reads it and
// once more in this process.
TEST(AccessTexts, CharactersBeyondSixteenBitsReachTheRecords)
{
  FakeServices Fakes;
  const QString File = QStringLiteral(QUIRA_TEST_DATA "/mdb/testEmoticonsV2010.accdb");
  for (const bool InProcess : {false, true}) {
    SCOPED_TRACE(InProcess ? "in this process" : "in the child process");
    SetReadsInProcess(InProcess);
    auto C = OpenSourceConnection(dskAccess, File, QString(), nullptr);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Tables(), QStringList{QStringLiteral("data")});
    TDataSet D;
    C->Run(TQuerySpec{QStringLiteral("data"), QString(), 0}, D, nullptr);
    SetReadsInProcess(false);
    ASSERT_EQ(D.FieldCount(), 2);
    EXPECT_EQ(D.Fields[1].Name, QStringLiteral("data"));
    EXPECT_EQ(int(D.Fields[1].DataType), int(TFieldType::String));
    ASSERT_EQ(D.RecordCount(), 80);
    QList<qint64> Keys;
    for (int r = 0; r < D.RecordCount(); ++r) {
      const qint64 Key = D.Cell(r, 0).toLongLong();
      Keys << Key;
      const char32_t Emoji = char32_t(Key);
      const QString Expected = QStringLiteral("a") + QString::fromUcs4(&Emoji, 1) + QStringLiteral("a");
      EXPECT_EQ(D.Cell(r, 1).toString().toStdString(), Expected.toStdString())
        << "record " << r + 1 << ", U+" << std::hex << Key;
      EXPECT_EQ(D.DisplayText(r, 1).toStdString(), Expected.toStdString()) << "record " << r + 1;
    }
    // The characters beyond 16 bits, all of them different.
    std::sort(Keys.begin(), Keys.end());
    EXPECT_EQ(std::unique(Keys.begin(), Keys.end()), Keys.end());
    EXPECT_GT(Keys.front(), 0xFFFF);
    EXPECT_LE(Keys.back(), 0x10FFFF);
  }
}

} // namespace printing_access_texts_test_cases
