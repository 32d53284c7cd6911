// The record store keeps every value as it was given: of the same kind and
// value, whether it stands in its cell's word or apart; a value changed in
// place is kept so. What a table costs is bounded in bytes, and the refusal
// names the bound in the user's language; a wide table of one-letter cells
// costs about eight bytes a cell, and a row nothing for the nulls before its
// first value.
#include "DataSourceSupport.h"
#include "common/FakeServices.h"
#include "common/PeakMemory.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/DataSet.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace printing_record_store_test_cases {

namespace {

// Kind and value alike (a NaN equals a NaN, -0.0 only -0.0).
bool Same(const QVariant& A, const QVariant& B)
{
  if (A.isValid() != B.isValid() || A.metaType() != B.metaType())
    return false;
  if (A.typeId() == QMetaType::Double) {
    const double X = A.toDouble(), Y = B.toDouble();
    return std::isnan(X) ? std::isnan(Y) : (X == Y && std::signbit(X) == std::signbit(Y));
  }
  if (A.typeId() == QMetaType::QDateTime)
    return A.toDateTime() == B.toDateTime() && A.toDateTime().timeSpec() == B.toDateTime().timeSpec();
  if (A.typeId() == QMetaType::QString)
    return A.toString() == B.toString() && A.toString().isNull() == B.toString().isNull();
  if (A.metaType() == QMetaType::fromType<TExactNumber>())
    return A.value<TExactNumber>().CText() == B.value<TExactNumber>().CText();
  return A == B;
}

QVariant Exact(const char* Text)
{
  return QVariant::fromValue(*TExactNumber::FromCText(QString::fromLatin1(Text)));
}

// Values of every kind the readers give, at the edges of what a cell's
// word holds.
std::vector<QVariant> Values()
{
  const qint64 Big = (qint64(1) << 60) - 1;
  return {QVariant(),
          QVariant(qint64(0)),
          QVariant(qint64(-1)),
          QVariant(Big),
          QVariant(-Big - 1),
          QVariant(Big + 1),
          QVariant(-Big - 2),
          QVariant(std::numeric_limits<qint64>::max()),
          QVariant(std::numeric_limits<qint64>::min()),
          QVariant(int(7)),
          QVariant(QStringLiteral("a")),
          QVariant(QStringLiteral("Grüße!")),
          QVariant(QStringLiteral("1234567")),
          QVariant(QStringLiteral("12345678")),
          QVariant(QStringLiteral("Да")),
          QVariant(QStringLiteral("Мир")),
          QVariant(QStringLiteral("Миру")),
          QVariant(QStringLiteral("東京都")),
          QVariant(QString::fromUtf8("\xF0\x9F\x98\x80")), // one character, two units
          QVariant(QString(QChar(0))),
          QVariant(QStringLiteral("")),
          QVariant(QString()),
          QVariant(QStringLiteral("ein langer Text mit mehr als sieben Zeichen")),
          QVariant(QStringLiteral("Café „Zur Post“")),
          QVariant(QStringLiteral("Straße 1")),
          QVariant(QString(4095, QChar(u'é'))),
          QVariant(QString(4095, QChar(u'Ж'))),
          QVariant(QString(4096, QChar(u'x'))),
          QVariant(true),
          QVariant(false),
          QVariant(1.5),
          QVariant(0.1),
          QVariant(-0.0),
          QVariant(std::nan("")),
          QVariant(std::numeric_limits<double>::infinity()),
          QVariant(std::numeric_limits<double>::denorm_min()),
          QVariant(QDate(2020, 12, 24)),
          QVariant(QDate(1, 1, 1)),
          QVariant(QDate()),
          QVariant(WallClock(QDate(1925, 3, 15), QTime(8, 5, 0, 1))),
          QVariant(QDateTime(QDate(2021, 3, 28), QTime(2, 30), QTimeZone("Europe/Berlin"))),
          QVariant(QDateTime(QDate(2021, 3, 28), QTime(2, 30), Qt::LocalTime)),
          QVariant(QTime(13, 35)),
          QVariant(QTime(0, 0)),
          QVariant(QTime(23, 59, 59, 999)),
          Exact("12345678901234567890"),
          Exact("-0.10"),
          QVariant(QByteArray("\x00\x01", 2))};
}

TEST(RecordStore, EveryValueComesBackOfItsKind)
{
  const std::vector<QVariant> All = Values();
  TRecordStore S;
  std::vector<QVariant> Row = All;
  S.Append(Row);
  // Each value alone in a row too, and a row of nothing.
  for (const QVariant& V : All) {
    std::vector<QVariant> One{V};
    S.Append(One);
  }
  std::vector<QVariant> None;
  S.Append(None);
  ASSERT_EQ(S.Rows(), int(All.size()) + 2);
  for (size_t i = 0; i < All.size(); ++i) {
    SCOPED_TRACE(testing::Message() << i << " " << All[i].toString().toStdString());
    EXPECT_TRUE(Same(S.Value(0, int(i)), All[i]));
    EXPECT_TRUE(Same(S.Value(int(i) + 1, 0), All[i]));
    EXPECT_FALSE(S.Value(int(i) + 1, 1).isValid());
  }
  EXPECT_EQ(S.Width(int(All.size()) + 1), 0);
  EXPECT_FALSE(S.Value(int(All.size()) + 1, 0).isValid());
}

// A value changed in place, of any kind into any other, is what the store
// gives afterwards; the others stay as they were.
TEST(RecordStore, CellsChangedInPlaceKeepTheirNewValues)
{
  const std::vector<QVariant> All = Values();
  TRecordStore S;
  for (size_t i = 0; i < All.size(); ++i) {
    std::vector<QVariant> Row{QStringLiteral("Anker"), All[i], QVariant(qint64(i))};
    S.Append(Row);
  }
  // Row i's middle cell becomes the value of the row after it, twice over.
  for (int Round = 0; Round < 2; ++Round) {
    int Row = 0;
    S.ForEachCell([&](int Field, QVariant& V) {
      if (Field == 1)
        V = All[(size_t(Row) + 1 + size_t(Round)) % All.size()];
      if (Field == 2)
        ++Row;
    });
  }
  for (size_t i = 0; i < All.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(S.Value(int(i), 0).toString(), QStringLiteral("Anker"));
    EXPECT_TRUE(Same(S.Value(int(i), 1), All[(i + 2) % All.size()]));
    EXPECT_TRUE(Same(S.Value(int(i), 2), QVariant(qint64(i))));
  }
}

// Texts of eight letters and more cost their letters and a cell: one byte
// a letter below 256, two for the others. Those a walk turns into numbers
// give their letters back; the texts that stay read as they were.
TEST(RecordStore, TextsCostTheirLetters)
{
  constexpr int Rows = 20000;
  TRecordStore S;
  for (int r = 0; r < Rows; ++r) {
    // Odd lengths before a wide text: its letters at any place.
    std::vector<QVariant> Row{QString::number(1000000000 + r), QStringLiteral("Köln-Süd %1").arg(r % 10),
                              QStringLiteral("Мюнхен %1").arg(r % 10), QString::number(2000000000 + r)};
    S.Append(Row);
  }
  const qint64 Row = TRecordStore::RowCost + 4 * TRecordStore::CellCost;
  EXPECT_EQ(S.Bytes(), qint64(Rows) * (Row + 10 + 10 + 2 * 8 + 10));
  S.ForEachCell([](int Field, QVariant& V) {
    if (Field == 0 || Field == 3)
      V = QVariant(V.toString().toLongLong());
  });
  EXPECT_EQ(S.Bytes(), qint64(Rows) * (Row + 10 + 2 * 8));
  for (const int r : {0, 1, Rows / 2, Rows - 1}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(S.Value(r, 0), QVariant(qint64(1000000000 + r)));
    EXPECT_EQ(S.Value(r, 1), QVariant(QStringLiteral("Köln-Süd %1").arg(r % 10)));
    EXPECT_EQ(S.Value(r, 2), QVariant(QStringLiteral("Мюнхен %1").arg(r % 10)));
    EXPECT_EQ(S.Value(r, 3), QVariant(qint64(2000000000 + r)));
  }
}

// What the values may cost is bounded: the row that would pass the bound
// is refused with the bound in the user's language, and nothing of it is
// kept.
TEST(RecordStore, ARecordSetBeyondItsBytesIsRefusedByItsSize)
{
  FakeServices Fakes;
  ResetLocalizer();
  const qint64 Before = TRecordStore::SetByteLimit(qint64(3) << 20);
  TRecordStore S;
  const QString Long(200, u'x');
  QString Message;
  int Rows = 0;
  try {
    for (; Rows < 100000; ++Rows) {
      std::vector<QVariant> Row{Long, Long};
      S.Append(Row);
    }
  } catch (const Exception& E) {
    Message = E.Message();
  }
  TRecordStore::SetByteLimit(Before);
  EXPECT_EQ(Message, QStringLiteral(
                       "Die Datenquelle ist zu groß: ihre Werte brauchen mehr als 3 MB Arbeitsspeicher."));
  EXPECT_GT(Rows, 1000);
  EXPECT_EQ(S.Rows(), Rows);
  EXPECT_LE(S.Bytes(), qint64(3) << 20);
  // Within the bound a table of the same cells reads.
  TRecordStore Small;
  std::vector<QVariant> Row{Long, Long};
  EXPECT_NO_THROW(Small.Append(Row));

  Localizer().SetLanguage(1);
  TRecordStore::SetByteLimit(1 << 20);
  TRecordStore T;
  try {
    for (int i = 0; i < 100000; ++i) {
      std::vector<QVariant> R{Long};
      T.Append(R);
    }
  } catch (const Exception& E) {
    Message = E.Message();
  }
  TRecordStore::SetByteLimit(Before);
  Localizer().SetLanguage(0);
  EXPECT_EQ(Message,
            QStringLiteral("The data source is too large: its values need more than 1 MB of memory."));
}

// A row holds its cells from its first value to its last: the nulls
// before the first cost nothing (a sheet whose headings run across every
// column, with one value a row in its last, costs a cell a row), read back
// as null, and every cell is handed on under its own field.
TEST(RecordStore, ARowCostsTheCellsFromItsFirstValueToItsLast)
{
  constexpr int Rows = 1000, Fields = 255;
  TRecordStore S;
  std::vector<QVariant> Heading(Fields, QStringLiteral("Spalte"));
  S.Append(Heading);
  const qint64 HeadingBytes = S.Bytes();
  for (int r = 0; r < Rows; ++r) {
    std::vector<QVariant> Row(Fields);
    Row[Fields - 1] = QVariant(qint64(r));
    S.Append(Row);
  }
  std::vector<QVariant> Mixed{QVariant(), QVariant(), QStringLiteral("a"), QVariant(), 2.5};
  S.Append(Mixed);
  EXPECT_LE(S.Bytes() - HeadingBytes, qint64(Rows + 1) * 32) << "the leading nulls are kept";
  for (int r : {0, 1, Rows / 2, Rows - 1}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(S.Value(r + 1, Fields - 1), QVariant(qint64(r)));
    for (int f : {0, 1, Fields - 2, Fields})
      EXPECT_FALSE(S.Value(r + 1, f).isValid()) << f;
  }
  const int Last = Rows + 1;
  const std::vector<QVariant> Expected{QVariant(), QVariant(), QStringLiteral("a"), QVariant(), 2.5};
  for (int f = 0; f < int(Expected.size()); ++f)
    EXPECT_TRUE(Same(S.Value(Last, f), Expected[size_t(f)])) << f;

  // Every cell under its field, changed in place: the numbers of the last
  // column and the mixed row's 2.5 doubled.
  QList<int> Seen;
  S.ForEachCell([&](int Field, QVariant& V) {
    Seen.append(Field);
    if (V.typeId() == QMetaType::LongLong)
      V = QVariant(V.toLongLong() * 2);
    else if (V.typeId() == QMetaType::Double)
      V = QVariant(V.toDouble() * 2);
  });
  QList<int> Fields0To254;
  for (int f = 0; f < Fields; ++f)
    Fields0To254.append(f);
  EXPECT_EQ(Seen, Fields0To254 + QList<int>(Rows, Fields - 1) + QList<int>({2, 3, 4}));
  EXPECT_EQ(S.Value(Rows, Fields - 1), QVariant(qint64(2 * (Rows - 1))));
  EXPECT_EQ(S.Value(Last, 4), QVariant(5.0));
  EXPECT_EQ(S.Value(Last, 2), QVariant(QStringLiteral("a")));
}

// A dBase table of 255 one-byte columns (5 MB) and a text file of the
// same one-letter cells take about eight bytes a cell, not the 64 of a
// value with a text of its own.
TEST(RecordStore, WideTablesOfShortCellsCostAboutEightBytesACell)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int Records = 20000, Columns = 255;
  HandBytes H;
  const int Header = 32 + 32 * Columns + 1;
  H.Byte(0x03).Byte(124).Byte(1).Byte(1).Int(Records);
  H.Byte(uint8_t(Header & 0xFF))
    .Byte(uint8_t(Header >> 8))
    .Byte(uint8_t((Columns + 1) & 0xFF))
    .Byte(uint8_t((Columns + 1) >> 8));
  H.B.resize(29, '\0');
  H.Byte(0x03).Byte(0).Byte(0);
  for (int c = 0; c < Columns; ++c) {
    QByteArray Name = "C" + QByteArray::number(c);
    Name.resize(11, '\0');
    H.Raw(Name).Byte('C').Int(0).Byte(1).Byte(0);
    H.B.append(QByteArray(14, '\0'));
  }
  H.Byte(0x0D);
  const QByteArray Record = ' ' + QByteArray("ab").repeated(Columns).left(Columns);
  for (int r = 0; r < Records; ++r)
    H.Raw(Record);
  const QByteArray Line = QByteArray("a,").repeated(Columns - 1) + "b\n";
  const QByteArray Text = QByteArray("c,").repeated(Columns - 1) + "d\n" + Line.repeated(Records);
  // 5.1 million cells: 40 MB at eight bytes each, 330 MB at 64.
  const long BudgetKb = 64 * 1024;
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  TDataSet D;
                  datasource::ReadDbf(H.B, QByteArray(), D);
                  return D.RecordCount() == Records && D.FieldCount() == Columns &&
                         D.Cell(Records - 1, Columns - 1).toString() == "a" && D.Cell(0, 1).toString() == "b";
                },
                BudgetKb),
              testing::ExitedWithCode(0), "");
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  TDataSet D;
                  datasource::ReadText(Text, datasource::TTextOptions(), D);
                  return D.RecordCount() == Records && D.FieldCount() == Columns &&
                         D.Cell(Records - 1, Columns - 1).toString() == "b";
                },
                BudgetKb + (Text.size() >> 10)),
              testing::ExitedWithCode(0), "");
}

// A table of 255 columns of ten-letter texts (a dBase table of 25 MB, a
// text file of 28 MB) takes about 18 bytes a cell, not the 88 of a value
// with a text of its own.
TEST(RecordStore, WideTablesOfTenLetterCellsCostTheirLetters)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int Records = 10000, Columns = 255;
  HandBytes H;
  const int Header = 32 + 32 * Columns + 1, Size = 1 + 10 * Columns;
  H.Byte(0x03).Byte(124).Byte(1).Byte(1).Int(Records);
  H.Byte(uint8_t(Header & 0xFF)).Byte(uint8_t(Header >> 8)).Byte(uint8_t(Size & 0xFF)).Byte(uint8_t(Size >> 8));
  H.B.resize(29, '\0');
  H.Byte(0x03).Byte(0).Byte(0);
  for (int c = 0; c < Columns; ++c) {
    QByteArray Name = "C" + QByteArray::number(c);
    Name.resize(11, '\0');
    H.Raw(Name).Byte('C').Int(0).Byte(10).Byte(0);
    H.B.append(QByteArray(14, '\0'));
  }
  H.Byte(0x0D);
  const QByteArray Record = ' ' + QByteArray("abcdefghij").repeated(Columns);
  for (int r = 0; r < Records; ++r)
    H.Raw(Record);
  const QByteArray Line = QByteArray("abcdefghij,").repeated(Columns - 1) + "klmnopqrst\n";
  const QByteArray Text = QByteArray("c,").repeated(Columns - 1) + "d\n" + Line.repeated(Records);
  // 2.55 million cells: 46 MB at 18 bytes each, 224 MB at 88.
  const long BudgetKb = 80 * 1024;
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  TDataSet D;
                  datasource::ReadDbf(H.B, QByteArray(), D);
                  return D.RecordCount() == Records && D.FieldCount() == Columns &&
                         D.Cell(Records - 1, Columns - 1).toString() == "abcdefghij";
                },
                BudgetKb),
              testing::ExitedWithCode(0), "");
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  TDataSet D;
                  datasource::ReadText(Text, datasource::TTextOptions(), D);
                  return D.RecordCount() == Records && D.FieldCount() == Columns &&
                         D.Cell(Records - 1, Columns - 1).toString() == "klmnopqrst";
                },
                BudgetKb + (Text.size() >> 10)),
              testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace printing_record_store_test_cases
