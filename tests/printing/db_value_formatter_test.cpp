#include "printing/DBValueFormatter.h"
#include "printing/ExactNumber.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDataStream>
#include <QIODevice>
#include <QLocale>
#include <QTime>

#include <limits>

#include "richtext/RTFBasicDrawer.h"

namespace printing_db_value_formatter_test_cases {

namespace {

// Formats run under the user's locale; each case names the one it needs.
class DBValueFormatterTest : public ::testing::Test
{
protected:
  void TearDown() override { QLocale::setDefault(Saved); }
  QLocale Saved;
};

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale English(QLocale::English, QLocale::UnitedStates);

struct FormatCase
{
  QLocale Locale;
  QVariant Value;
  int Tag;
  const char* Expected;
};

TEST_F(DBValueFormatterTest, FormatsByTag)
{
  const FormatCase Cases[] = {
    // Numbers: rounding, decimals and grouping with the user's separators.
    {German, 1234.56, 7, "1.234,56"},
    {English, 1234.56, 7, "1,234.56"},
    {German, 1234.56, 1, "1235"},
    {German, 1234.56, 2, "1234,6"},
    {German, 1234.56, 4, "1234,560"},
    {German, 1234567.891, 8, "1.234.567,891"},
    {English, 1234567.4, 5, "1,234,567"},
    {German, -1234.5, 5, "-1.235"}, // halves away from zero
    {German, 0.125, 3, "0,13"},
    {German, -0.4, 1, "0"},                             // never "-0"
    {German, 1234, 3, "1234,00"},                       // integer fields take number formats too
    {German, QStringLiteral("1.234,56"), 3, "1234,56"}, // text read under the user's locale
    {English, QStringLiteral(" 17.5 "), 2, "17.5"},
    {German, QVariant(), 3, ""}, // no value is no price
    // The standard format: the field's text as the data set gives it.
    {German, 1234.56, 0, "1234,56"},
    {English, 1234.56, 0, "1234.56"},
    {German, QStringLiteral("  xxx  "), 0, "  xxx  "},
    {German, QVariant(), 0, ""},
    // A tag outside the table shows the plain text.
    {German, QStringLiteral(" a "), 14, " a "},
    {German, QStringLiteral(" a "), -1, " a "},
    // Texts: blanks and control characters trimmed.
    {German, QStringLiteral("  xxx  "), 9, "xxx"},
    {German, QStringLiteral("  xxx  "), 10, "xxx  "},
    {German, QStringLiteral("  xxx  "), 11, "  xxx"},
    {German, QStringLiteral("  xxx  "), 12, "xxx "},
    {German, QStringLiteral("  xxx  "), 13, " xxx"},
    {German, QStringLiteral("\t\r\nxxx\x01"), 9, "xxx"},
    {German, QStringLiteral("  "), 12, ""}, // an empty field gets no blank
    {German, QStringLiteral(""), 13, ""},
    {German, QStringLiteral("a b"), 12, "a b "},
  };
  for (const auto& C : Cases) {
    QLocale::setDefault(C.Locale);
    SCOPED_TRACE(QStringLiteral("%1 tag %2").arg(C.Value.toString()).arg(C.Tag).toStdString());
    EXPECT_EQ(GetDBValueFormatter().FormatField({C.Value, C.Tag}).toStdString(), C.Expected);
  }
}

QVariant Exact(const char* CText)
{
  return QVariant::fromValue(*TExactNumber::FromCText(QString::fromLatin1(CText)));
}

// An empty value prints empty under every format, in the grid and on the
// label, whatever the field's kind: a price label never says "0,00" for no
// price.
TEST_F(DBValueFormatterTest, EmptyValuesPrintEmptyUnderEveryFormat)
{
  for (const QLocale& L : {German, English}) {
    QLocale::setDefault(L);
    for (int Tag = -1; Tag <= TDBValueFormatter::FormatCount; ++Tag)
      for (const bool NumberField : {true, false}) {
        SCOPED_TRACE(QStringLiteral("tag %1 number field %2").arg(Tag).arg(NumberField).toStdString());
        EXPECT_EQ(GetDBValueFormatter().FormatField({QVariant(), Tag, QString(), NumberField}), QString());
        TDBRecordValues Values;
        Values.Open = true;
        Values.Fields.append(
          {QStringLiteral("Preis"), TDBFieldValue{QVariant(), Tag, QString(), NumberField}});
        QString Text = QStringLiteral("?");
        EXPECT_TRUE(Values.FieldText(QStringLiteral("Preis"), Text));
        EXPECT_EQ(Text, QString());
        EXPECT_TRUE(Values.FieldValue(QStringLiteral("Preis"), Text));
        EXPECT_EQ(Text, QString());
      }
  }
}

// A number format that lands on a field of texts (an older document's
// formats by position, a column renamed) is not applied there: codes keep
// their leading zeros. On a number field a text that reads as a number
// takes it.
TEST_F(DBValueFormatterTest, NumberFormatsApplyToNumberFieldsOnly)
{
  QLocale::setDefault(German);
  const struct
  {
    QVariant Value;
    int Tag;
    bool NumberField;
    const char* Expected;
  } Cases[] = {
    {QStringLiteral("0815"), 7, false, "0815"},
    {QStringLiteral("0815"), 3, false, "0815"},
    {QStringLiteral("0815"), 1, false, "0815"},
    {QStringLiteral("  0815 "), 9, false, "0815"}, // text formats still apply
    {QStringLiteral("0815"), 7, true, "815,00"},
    {1234.5, 7, true, "1.234,50"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(QStringLiteral("%1 tag %2").arg(C.Value.toString()).arg(C.Tag).toStdString());
    EXPECT_EQ(GetDBValueFormatter().FormatField({C.Value, C.Tag, QString(), C.NumberField}).toStdString(),
              C.Expected);
  }
}

// Digits are data: whole numbers print whole, and numbers a double cannot
// hold keep every digit, under the standard format and the number formats.
TEST_F(DBValueFormatterTest, LongNumbersKeepEveryDigit)
{
  const FormatCase Cases[] = {
    {German, 1e15, 0, "1000000000000000"},
    {English, 9007199254740992.0, 0, "9007199254740992"},
    {German, 9007199254740992.0, 1, "9007199254740992"},
    {German, 9007199254740992.0, 7, "9.007.199.254.740.992,00"},
    {German, QVariant::fromValue(Q_INT64_C(9223372036854775807)), 0, "9223372036854775807"},
    {German, QVariant::fromValue(Q_INT64_C(123456789012345678)), 5, "123.456.789.012.345.678"},
    {German, QVariant::fromValue(Q_INT64_C(-123456789012345678)), 3, "-123456789012345678,00"},
    {German, Exact("12345678901234567890"), 0, "12345678901234567890"},
    {English, Exact("12345678901234567890"), 5, "12,345,678,901,234,567,890"},
    {German, Exact("-1234567890123456789.455"), 3, "-1234567890123456789,46"}, // halves away from zero
    {German, Exact("-0.004"), 3, "0,00"},                                      // never "-0"
    {German, Exact("99999999999999999999.995"), 7, "100.000.000.000.000.000.000,00"},
    {English, Exact("1234567890.12345678901"), 0, "1234567890.12345678901"},
    // Fractions of doubles keep the platform's 15 significant digits.
    {German, 0.1 + 0.2, 0, "0,3"},
    {German, 1234.5, 0, "1234,5"},
    {German, 1e-10, 0, "1E-10"},
  };
  for (const auto& C : Cases) {
    QLocale::setDefault(C.Locale);
    SCOPED_TRACE(QStringLiteral("%1 tag %2").arg(C.Value.toString()).arg(C.Tag).toStdString());
    EXPECT_EQ(GetDBValueFormatter().FormatField({C.Value, C.Tag}).toStdString(), C.Expected);
  }
}

// A number as its source wrote it becomes the narrowest cell that keeps it.
TEST(ExactNumber, ReadsTheCFormIntoTheCellThatKeepsEveryDigit)
{
  struct Case
  {
    const char* Text;
    int Kind; // 0 none, 1 qint64, 2 double, 3 exact
    const char* CText;
  };
  const Case Cases[] = {
    {"4711", 1, "4711"},
    {" -17 ", 1, "-17"},
    {"9223372036854775807", 1, "9223372036854775807"},
    {"9223372036854775808", 3, "9223372036854775808"},
    {"12345678901234567890", 3, "12345678901234567890"},
    {"1234.50", 2, "1234.5"},
    {"0.1", 2, "0.1"},
    {"1.5E+3", 1, "1500"},
    {"1.2345678901234567", 3, "1.2345678901234567"},
    {"1234567890123456.78", 3, "1234567890123456.78"},
    {"-0.000", 2, "0"},
    {"+.5", 2, "0.5"},
    {"1e-2", 2, "0.01"},
    {"", 0, ""},
    {"1.2.3", 0, ""},
    {"1,5", 0, ""},
    {"0x10", 0, ""},
    {"1e", 0, ""},
    {"abc", 0, ""},
    // No double holds these: they stay as written, neither 0 nor empty.
    {"1e999999", 4, "1e999999"},
    {"1.8e308", 4, "1.8e308"},
    {"1e399", 4, "1e399"},
    {" 1e-400 ", 4, "1e-400"},
    {"-1e-330", 4, "-1e-330"},
    {"1e-999", 4, "1e-999"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    const QVariant V = NumberFromCText(QString::fromLatin1(C.Text));
    const int Kind = !V.isValid()                                          ? 0
                     : V.typeId() == QMetaType::LongLong                   ? 1
                     : V.typeId() == QMetaType::Double                     ? 2
                     : V.metaType() == QMetaType::fromType<TExactNumber>() ? 3
                     : V.typeId() == QMetaType::QString                    ? 4
                                                                           : -1;
    EXPECT_EQ(Kind, C.Kind);
    if (Kind == 4) {
      EXPECT_EQ(V.toString().toStdString(), C.CText);
    } else if (Kind > 0) {
      EXPECT_EQ(ExactOf(V)->CText().toStdString(), C.CText);
    }
  }
}

// At the ends of a double's range: the largest double keeps its digits, as
// does a subnormal one (a double holds fewer of its digits); 1e308 is a
// double.
TEST(ExactNumber, KeepsTheDigitsAtTheEndsOfADoublesRange)
{
  const QVariant Largest = NumberFromCText(u"1.7976931348623157e308");
  ASSERT_EQ(Largest.metaType(), QMetaType::fromType<TExactNumber>());
  EXPECT_EQ(Largest.value<TExactNumber>().CText(), QStringLiteral("17976931348623157") + QString(292, u'0'));
  const QVariant Tiny = NumberFromCText(u"4.9e-324");
  ASSERT_EQ(Tiny.metaType(), QMetaType::fromType<TExactNumber>());
  EXPECT_EQ(Tiny.value<TExactNumber>().CText(),
            QStringLiteral("0.") + QString(323, u'0') + QStringLiteral("49"));
  EXPECT_EQ(NumberFromCText(u"1e308"), QVariant(1e308));
  EXPECT_FALSE(TExactNumber::FromCText(u"1.8e308"));
  EXPECT_FALSE(TExactNumber::FromCText(u"-1e-330"));
}

// The Access reader runs in a child process and sends its cells through a
// stream: an exact number arrives with every digit, a damaged one is no
// number.
TEST(ExactNumber, CrossesAStreamInsideAVariant)
{
  const QVariant Sent = QVariant::fromValue(*TExactNumber::FromCText(u"-1234567890123456789012.5000"));
  QByteArray Bytes;
  {
    QDataStream Out(&Bytes, QIODevice::WriteOnly);
    Out << Sent;
  }
  QDataStream In(Bytes);
  QVariant Got;
  In >> Got;
  ASSERT_EQ(In.status(), QDataStream::Ok);
  ASSERT_EQ(Got.metaType(), QMetaType::fromType<TExactNumber>());
  EXPECT_EQ(Got.value<TExactNumber>().CText(), QStringLiteral("-1234567890123456789012.5000"));

  QByteArray Damaged;
  {
    QDataStream Out(&Damaged, QIODevice::WriteOnly);
    Out << QStringLiteral("12x");
  }
  QDataStream Bad(Damaged);
  TExactNumber N;
  Bad >> N;
  EXPECT_EQ(Bad.status(), QDataStream::ReadCorruptData);
}

TEST(ExactNumber, ComparesByValueWhateverTheCell)
{
  const QVariant Big = QVariant::fromValue(*TExactNumber::FromCText(u"12345678901234567890"));
  const QVariant Bigger = QVariant::fromValue(*TExactNumber::FromCText(u"12345678901234567891"));
  const QVariant Neg = QVariant::fromValue(*TExactNumber::FromCText(u"-12345678901234567890.5"));
  EXPECT_LT(CompareNumberValues(Big, Bigger), 0);
  EXPECT_GT(CompareNumberValues(Big, QVariant::fromValue(Q_INT64_C(9223372036854775807))), 0);
  EXPECT_LT(CompareNumberValues(Neg, QVariant(-1e19)), 0);
  EXPECT_EQ(CompareNumberValues(QVariant(2.5), QVariant::fromValue(*TExactNumber::FromCText(u"2.50"))), 0);
  EXPECT_LT(CompareNumberValues(QVariant::fromValue(Q_INT64_C(3)), QVariant(3.5)), 0);
  // QVariant's own conversions give the C text and the nearest double.
  EXPECT_EQ(Big.toString(), QStringLiteral("12345678901234567890"));
  EXPECT_DOUBLE_EQ(Big.toDouble(), 12345678901234567890.0);
}

// Whole numbers of 64 bits with and without a sign, doubles beyond 2^53 and
// exact numbers compare by the values they hold: a double is the number it
// holds, not its shortest text (2^60 is 1152921504606846976, not
// 1152921504606847000), an unsigned 2^64-1 is no -1.
TEST(ExactNumber, ComparesExactlyAcrossKinds)
{
  const double Two60 = 1152921504606846976.0, Two63 = 9223372036854775808.0;
  const struct
  {
    QVariant A, B;
    int Order;
  } Cases[] = {
    {QVariant::fromValue(Q_INT64_C(1152921504606846977)), Two60, 1},
    {QVariant::fromValue(Q_INT64_C(1152921504606846976)), Two60, 0},
    {QVariant::fromValue(Q_INT64_C(1152921504606846975)), Two60, -1},
    {QVariant::fromValue(Q_INT64_C(9007199254740993)), 9007199254740992.0, 1},
    {QVariant::fromValue(Q_INT64_C(9223372036854775807)), Two63, -1},
    {QVariant::fromValue(std::numeric_limits<qint64>::min()), -Two63, 0},
    {QVariant::fromValue(Q_INT64_C(-3)), -2.5, -1},
    {QVariant::fromValue(Q_UINT64_C(18446744073709551615)), QVariant::fromValue(Q_INT64_C(-1)), 1},
    {QVariant::fromValue(Q_UINT64_C(18446744073709551615)),
     QVariant::fromValue(Q_INT64_C(9223372036854775807)), 1},
    {QVariant::fromValue(Q_UINT64_C(9223372036854775809)), Two63, 1},
    {QVariant::fromValue(Q_UINT64_C(18446744073709551615)), 18446744073709551616.0, -1},
    {QVariant::fromValue(Q_UINT64_C(5)), -0.5, 1},
    {QVariant::fromValue(Q_UINT64_C(5)), Exact("5.000"), 0},
    {Exact("1152921504606846977.5"), Two60, 1},
    {Exact("1152921504606846976.0"), Two60, 0},
    {Exact("1152921504606846975.99999999999"), Two60, -1},
    {Exact("-12345678901234567890.5"), -12345678901234567890.0, -1},
    {Exact("12345678901234567890"), QVariant::fromValue(Q_UINT64_C(12345678901234567890)), 0},
    {Exact("12345678901234567891"), QVariant::fromValue(Q_UINT64_C(12345678901234567890)), 1},
    {Exact("1e300"), 1e299, 1},
    {2.5, Exact("2.50"), 0},
    {0.5, 0.25, 1},
    {true, QVariant::fromValue(Q_INT64_C(1)), 0},
    {false, 0.5, -1},
    {std::numeric_limits<double>::quiet_NaN(), 1.0, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE((C.A.toString() + QStringLiteral(" : ") + C.B.toString()).toStdString());
    EXPECT_EQ(CompareNumberValues(C.A, C.B), C.Order);
    EXPECT_EQ(CompareNumberValues(C.B, C.A), -C.Order);
  }
}

// Keys of numbers order as the numbers (a double by its shortest text, as
// the user types it); equal numbers of any kind have one key.
TEST(ExactNumber, KeysOrderAsTheNumbers)
{
  const double Inf = std::numeric_limits<double>::infinity();
  // Ascending; each row's values are equal.
  const QList<QVariantList> Rows = {
    {-Inf},
    {-1e300, Exact("-1e300")},
    {Exact("-12345678901234567891")},
    {Exact("-12345678901234567890.5")},
    {Exact("-12345678901234567890")},
    {QVariant::fromValue(Q_INT64_C(-100)), -100.0},
    {-2.5, Exact("-2.50")},
    {QVariant::fromValue(Q_INT64_C(-2))},
    {-0.5},
    {-0.05, Exact("-0.0500")},
    {QVariant::fromValue(Q_INT64_C(0)), 0.0, -0.0, Exact("-0.000")},
    {1e-300},
    {1e-7, Exact("0.00000010")},
    {0.05},
    {0.1, Exact("0.10")},
    {0.3, Exact("0.3")},
    {0.1 + 0.2},
    {0.5, Exact("0.50")},
    {QVariant::fromValue(Q_UINT64_C(2)), 2.0},
    {2.5},
    {QVariant::fromValue(Q_INT64_C(10)), 10.0},
    {123.45, Exact("123.450")},
    {999999999999999.9, Exact("999999999999999.9")},
    {QVariant::fromValue(Q_INT64_C(9007199254740993))},
    {Exact("12345678901234567890"), QVariant::fromValue(Q_UINT64_C(12345678901234567890))},
    {Exact("12345678901234567890.000001")},
    {Exact("12345678901234567891")},
    {1e300},
    {Inf},
  };
  QString Last;
  for (int r = 0; r < Rows.size(); ++r) {
    const QString Key = *NumberKeyOf(Rows[r][0]);
    SCOPED_TRACE(Rows[r][0].toString().toStdString());
    EXPECT_LT(Last, Key);
    for (const QVariant& V : Rows[r])
      EXPECT_EQ(*NumberKeyOf(V), Key) << V.toString().toStdString();
    Last = Key;
  }
  EXPECT_FALSE(NumberKeyOf(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(NumberKeyOf(QStringLiteral("12")));
  EXPECT_FALSE(NumberKeyOf(QVariant()));
}

TEST(ExactNumber, TimesTenthsIsExact)
{
  const struct
  {
    const char* N;
    int Tenths;
    const char* Expected;
  } Cases[] = {
    {"12345678901234567890", 9, "11111111011111111101.0"},
    {"12345678901234567890", 11, "13580246791358024679.0"},
    {"-0.05", 11, "-0.055"},
    {"100", 9, "90.0"},
    {"0", 11, "0.0"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TExactNumber::FromCText(QString::fromLatin1(C.N))->TimesTenths(C.Tenths)->CText(),
              QString::fromLatin1(C.Expected))
      << C.N;
  EXPECT_FALSE(TExactNumber::FromCText(u"1.7e308")->TimesTenths(11));
}

const QLocale British(QLocale::English, QLocale::UnitedKingdom);

// A format that does not fit a value is not applied: the value prints as
// its plain text, and no value raises (a print would stop on it). Yes/no,
// NaN and the infinities read the same under every format.
TEST_F(DBValueFormatterTest, FormatsThatDoNotFitAValuePrintItsPlainText)
{
  const double Inf = std::numeric_limits<double>::infinity();
  const FormatCase Cases[] = {
    {German, QStringLiteral("Müller"), 7, "Müller"},
    {English, QStringLiteral("A-17"), 3, "A-17"},
    {German, QDate(2000, 2, 29), 3, "29.02.2000"},
    {British, QDate(2000, 2, 29), 5, "29/02/2000"},
    {German, true, 3, "True"},
    {English, false, 7, "False"},
    {German, true, 9, "True"},
    {German, std::numeric_limits<double>::quiet_NaN(), 3, "NaN"},
    {English, Inf, 7, "Infinity"},
    {British, -Inf, 1, "-Infinity"},
    {German, -Inf, 0, "-Infinity"},
    {German, std::numeric_limits<double>::quiet_NaN(), 0, "NaN"},
  };
  for (const auto& C : Cases) {
    QLocale::setDefault(C.Locale);
    SCOPED_TRACE(QStringLiteral("%1 tag %2").arg(C.Value.toString()).arg(C.Tag).toStdString());
    std::string Text;
    EXPECT_NO_THROW(Text = GetDBValueFormatter().FormatField({C.Value, C.Tag}).toStdString());
    EXPECT_EQ(Text, C.Expected);
  }
}

// The plain text of dates and times: a date-time at midnight is a day and
// shows no time; a time shows hours, minutes and seconds in the system's
// form, without a time zone; yes/no is "True" or "False".
TEST_F(DBValueFormatterTest, PlainTextsOfTimesDatesAndYesNo)
{
  const QTime Afternoon(13, 45, 30);
  const FormatCase Cases[] = {
    {German, Afternoon, 0, "13:45:30"},
    {British, Afternoon, 0, "13:45:30"},
    {English, Afternoon, 0, "1:45:30 PM"},
    {German, QTime(0, 0), 0, "00:00:00"},
    {German, QDateTime(QDate(1981, 12, 12), QTime(0, 0)), 0, "12.12.1981"},
    {British, QDateTime(QDate(1981, 12, 12), QTime(0, 0)), 0, "12/12/1981"},
    {English, QDateTime(QDate(1981, 12, 12), QTime(0, 0), Qt::UTC), 0, "12/12/1981"},
    {German, QDateTime(QDate(1981, 12, 12), QTime(0, 0, 1)), 0, "12.12.1981 00:00"},
    {German, QDateTime(QDate(1981, 12, 12), QTime(14, 30)), 0, "12.12.1981 14:30"},
    {German, true, 0, "True"},
    {British, false, 0, "False"},
  };
  for (const auto& C : Cases) {
    QLocale::setDefault(C.Locale);
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(C.Value.toString(), C.Locale.name()).toStdString());
    const QString Expected = QString::fromUtf8(C.Expected);
    EXPECT_EQ(TDBValueFormatter::FieldText(C.Value), Expected);
    EXPECT_EQ(GetDBValueFormatter().FormatField({C.Value, 0}), Expected);
  }
}

TEST_F(DBValueFormatterTest, ListsTheFormatsOfAKind)
{
  QLocale::setDefault(German);
  QList<QPair<QString, int>> L;
  GetDBValueFormatter().FillList(L, TDBValueFormatter::fkText);
  ASSERT_EQ(L.size(), 6);
  EXPECT_EQ(L[0], qMakePair(QStringLiteral("Standard"), 0));
  EXPECT_EQ(L[1].first, QStringLiteral("Trim: \"  xxx  \" -> \"xxx\""));
  EXPECT_EQ(L[5], qMakePair(QStringLiteral("RTrimSpace: \"xxx  \" -> \" xxx\""), 13));

  GetDBValueFormatter().FillList(L, TDBValueFormatter::fkNumber);
  ASSERT_EQ(L.size(), 9); // the list is emptied first
  const char* Names[] = {"Standard", "1000",    "1000,0",   "1000,00",  "1000,000",
                         "1.000",    "1.000,0", "1.000,00", "1.000,000"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(L[i].first.toStdString(), Names[i]);
    EXPECT_EQ(L[i].second, i);
  }
}

// The number formats are named with the user's separators; their ids (what
// documents store) stay.
TEST_F(DBValueFormatterTest, NumberFormatsAreNamedWithTheUsersSeparators)
{
  const struct
  {
    QLocale Locale;
    const char* Names[9];
  } Cases[] = {
    {German,
     {"Standard", "1000", "1000,0", "1000,00", "1000,000", "1.000", "1.000,0", "1.000,00", "1.000,000"}},
    {English,
     {"Standard", "1000", "1000.0", "1000.00", "1000.000", "1,000", "1,000.0", "1,000.00", "1,000.000"}},
    {British,
     {"Standard", "1000", "1000.0", "1000.00", "1000.000", "1,000", "1,000.0", "1,000.00", "1,000.000"}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Locale.name().toStdString());
    QLocale::setDefault(C.Locale);
    QList<QPair<QString, int>> L;
    GetDBValueFormatter().FillList(L, TDBValueFormatter::fkNumber);
    ASSERT_EQ(L.size(), 9);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(L[i].first.toStdString(), C.Names[i]);
      EXPECT_EQ(L[i].second, i);
      // Each name is what its format makes of a thousand.
      if (i > 0) {
        EXPECT_EQ(GetDBValueFormatter().FormatField({1000, i}), L[i].first);
      }
    }
  }
  // The table keeps the names documents and older versions know.
  EXPECT_EQ(GetDBValueFormatter().Format(7).Name, QStringLiteral("1.000,00"));
}

TEST_F(DBValueFormatterTest, RecordValuesFindFieldsWithoutCase)
{
  QLocale::setDefault(German);
  TDBRecordValues R;
  R.Fields = {{QStringLiteral("Preis"), {2.5, 7}}, {QStringLiteral("Name"), {QStringLiteral(" Anna "), 9}}};
  QString T;
  EXPECT_TRUE(R.FieldText(QStringLiteral("PREIS"), T));
  EXPECT_EQ(T, QStringLiteral("2,50"));
  EXPECT_TRUE(R.FieldText(QStringLiteral("name"), T));
  EXPECT_EQ(T, QStringLiteral("Anna"));
  EXPECT_FALSE(R.FieldText(QStringLiteral("Ort"), T));
  EXPECT_FALSE(R.IsOpen());
}

} // namespace

namespace {

TEST_F(DBValueFormatterTest, RichTextMergesFormattedValues)
{
  QLocale::setDefault(German);
  TRTFBasicDrawer D;
  D.SetRTF(QByteArray("{\\rtf1\\plain Preis: {\\b\\field{\\*\\fldinst Preis}} EUR, "
                      "{\\field{\\*\\fldinst Name}}}"));
  TDBRecordValues R;
  R.Open = true;
  R.Fields = {{QStringLiteral("preis"), {1234.5, 7}},
              {QStringLiteral("NAME"), {QStringLiteral("  Anna  "), 12}}};
  D.MergeFields(R);
  QStringList Texts;
  for (const auto& T : D.Tokens())
    Texts << T.Text;
  EXPECT_EQ(Texts.join('|'), QStringLiteral("Preis:| |1.234,50| |EUR,| |Anna| "));
  EXPECT_EQ(D.Tokens()[2].Format.Style, 1); // in the field's format
}

} // namespace
} // namespace printing_db_value_formatter_test_cases
