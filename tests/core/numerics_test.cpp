/*
 * Pins the rounding and formatting rules of the numeric helpers through tables of input and
 * expected output. The table covers halves to even in Round and Round2, halves away from zero in
 * MulDiv and RoundDecimals, and truncation toward zero in Trunc and Div. It then checks the
 * printf-like Format over a QVariantList, which raises the program's Exception on any mismatch
 * between pattern and arguments. The only state shared between tests is QLocale's default, which
 * FormatTest sets to C and restores, so separators in expected texts are '.' and ','.
 */
#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Numerics.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRandomGenerator>

#include <climits>

namespace core_numerics_test_cases {

namespace {

// Ties go to the even neighbour on both signs, so 2.5 and 1.5 both give 2. The largest double
// below 0.5 must not be pushed up to 1.
TEST(Numerics, RoundHalvesToEven)
{
  const struct
  {
    long double X;
    int Expected;
  } cases[] = {
    {0.5L, 0},   {1.5L, 2},   {2.5L, 2},     {3.5L, 4},   {-0.5L, 0},  {-1.5L, -2},
    {-2.5L, -2}, {0.49L, 0},  {2.51L, 3},    {-2.51L, -3}, {1e9L, 1000000000},
    {0.49999999999999994L, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Round(c.X), c.Expected) << static_cast<double>(c.X);
  // Round64 covers values past 32 bits; 5000000000.5 ties down to the even 5000000000.
  EXPECT_EQ(Round64(5000000000.5L), 5000000000LL);
}

TEST(Numerics, TruncAndDivGoTowardZero)
{
  EXPECT_EQ(Trunc(2.9L), 2);
  EXPECT_EQ(Trunc(-2.9L), -2);
  EXPECT_EQ(Div(7, 2), 3);
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Div(7, -2), -3);
}

// A divisor of 0 gives -1, also for a zero product. The last rows need a wide product: 100000 *
// 100000 / 7 is 1428571428.57, which rounds to 1428571429.
TEST(Numerics, MulDivRoundsHalvesAwayFromZero)
{
  const struct
  {
    int A, B, C, Expected;
  } cases[] = {
    {1, 1, 2, 1},      {3, 1, 2, 2},      {5, 1, 2, 3},    {-1, 1, 2, -1},  {-3, 1, 2, -2},
    {1, -1, 2, -1},    {5, 1, -2, -3},    {-5, -1, 2, 3},  {1, 1, 3, 0},    {2, 1, 3, 1},
    {-2, 1, 3, -1},    {10, 20, 0, -1},   {0, 5, 0, -1},   {0, 5, 7, 0},
    // The product does not fit 32 bits.
    {1 << 30, 8, 16, 1 << 29},
    {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    {100000, 100000, 7, 1428571429},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << " * " << c.B << " / " << c.C;
}

// 2.675 is expected as 2.68 here, while Format's "%.2f" of the same double gives 2.67.
TEST(Numerics, RoundDecimalsHalvesAwayFromZero)
{
  const struct
  {
    double X;
    int Digits;
    double Expected;
  } cases[] = {
    {2.5, 0, 3.0},     {-2.5, 0, -3.0},   {0.125, 2, 0.13},  {-0.125, 2, -0.13},
    {1.005, 2, 1.01},  {2.675, 2, 2.68},  {1.2344, 3, 1.234}, {9.9996, 3, 10.0},
    {0.0004, 2, 0.0},  {123456.789, 1, 123456.8}, {0.0, 3, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(RoundDecimals(c.X, c.Digits), c.Expected) << c.X << " to " << c.Digits;
}

// Round2 keeps two decimals with ties to even, so 0.125 gives 0.12 and 0.135 gives 0.14.
TEST(Numerics, Round2UsesRoundToEven)
{
  EXPECT_DOUBLE_EQ(Round2(0.125), 0.12);
  EXPECT_DOUBLE_EQ(Round2(0.135), 0.14);
  EXPECT_DOUBLE_EQ(Round2(-1.234), -1.23);
}

// ---------------------------------------------------------------------------

class FormatTest : public ::testing::Test
{
protected:
  // Saves the caller's default locale and sets C, so every expected text below uses '.' for
  // decimals and ',' for thousands.
  void SetUp() override
  {
    FSaved = QLocale();
    QLocale::setDefault(QLocale::c());
  }
  // Restores the saved locale even when a test has set its own default.
  void TearDown() override { QLocale::setDefault(FSaved); }

private:
  QLocale FSaved;
};

struct FormatCase
{
  const char* Pattern;
  QVariantList Args;
  const char* Expected;
};

// %x prints capitals, %u and %x read -1 as 32 bits, and %f without a precision gives two decimals.
// %e shows three exponent digits, and an index such as %1: moves the argument position for the
// following unindexed specifiers.
TEST_F(FormatTest, Table)
{
  const FormatCase cases[] = {
    // integers
    {"%d", {42}, "42"},
    {"%d", {-42}, "-42"},
    {"%.3d", {-5}, "-005"},
    {"%.3d", {1234}, "1234"},
    {"~KV%.4d", {7}, "~KV0007"},
    {"%5d|", {42}, "   42|"},
    {"%-5d|", {42}, "42   |"},
    {"%6.3d", {-5}, "  -005"},
    {"%.d:%2.2d", {3, 7}, "3:07"},
    {"%d", {qint64(-9000000000)}, "-9000000000"},
    {"%u", {-1}, "4294967295"},
    {"%x", {255}, "FF"},
    {"%8.8x", {0xBEEF}, "0000BEEF"},
    {"%x", {-1}, "FFFFFFFF"},
    {"%p", {0x1234}, "00001234"},
    // strings and indexes
    {"%s", {QStringLiteral("abc")}, "abc"},
    {"%0:s-%0:s-%0:s", {QStringLiteral("x")}, "x-x-x"},
    {"%1:s %0:s", {QStringLiteral("a"), QStringLiteral("b")}, "b a"},
    {"%1:s %s", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, "b c"},
    {"%.2s", {QStringLiteral("abcdef")}, "ab"},
    {"[%-4s]", {QStringLiteral("ab")}, "[ab  ]"},
    {"[%4s]", {QStringLiteral("ab")}, "[  ab]"},
    {"%s", {QChar(u'Z')}, "Z"},
    {"%s%d%s", {QStringLiteral("No. "), 12, QStringLiteral(".")}, "No. 12."},
    {"%d%%", {50}, "50%"},
    {"%%s%%.%dd%%s", {3}, "%s%.3d%s"},
    {"%*d", {4, 7}, "   7"},
    {"%-*.*d|", {5, 2, 7}, "07   |"},
    // floats
    {"%f", {1.5}, "1.50"},
    {"%.1f mm", {2.25}, "2.3 mm"},
    {"%.2f", {2.675}, "2.67"}, // the double lies below the half
    {"%.0f", {2.5}, "3"},
    {"%.0f", {-2.5}, "-3"},
    {"%.3f", {-0.0004}, "0.000"},
    {"%2f", {3.14159}, "3.14"},
    {"QX %.2f x %.2f", {210.0, 297.0}, "QX 210.00 x 297.00"},
    {"%f", {7}, "7.00"},
    {"%10.3f|", {-1.5}, "    -1.500|"},
    {"%.2f", {99.995}, "100.00"},
    {"%e", {1234.5}, "1.23450000000000E+003"},
    {"%.3e", {-0.00012345}, "-1.23E-004"},
    {"%e", {0.0}, "0.00000000000000E+000"},
    {"%g", {0.5}, "0.5"},
    {"%g", {1234.5}, "1234.5"},
    {"%g", {100.0}, "100"},
    {"%g", {0.00001}, "0.00001"},
    {"%g", {0.000001}, "1E-006"},
    {"%.3g", {12345.0}, "1.23E004"},
    {"%n", {1234567.891}, "1,234,567.89"},
    {"%.0n", {999.5}, "1,000"},
    {"%f", {qInf()}, "INF"},
  };
  // The pattern is streamed with each failure, so a broken row can be found in the output.
  for (const auto& c : cases)
    EXPECT_EQ(Format(QString::fromUtf8(c.Pattern), c.Args), QString::fromUtf8(c.Expected)) << c.Pattern;
}

TEST_F(FormatTest, UsesTheDefaultLocaleSeparators)
{
  // The TearDown restore undoes this German default after the test.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Format(QStringLiteral("%.2f"), {1.5}), QStringLiteral("1,50"));
  EXPECT_EQ(Format(QStringLiteral("%n"), {1234.5}), QStringLiteral("1.234,50"));
  EXPECT_EQ(Format(QStringLiteral("%g"), {0.25}), QStringLiteral("0,25"));
}

TEST_F(FormatTest, ByteArraysGoThroughTheDocumentCodePage)
{
  // The byte array is converted through the document code page rather than taken as Latin-1, so
  // one byte can turn into a character above 0xFF.
  EXPECT_EQ(Format(QStringLiteral("%s"), {QByteArray("\x80")}), QString(QChar(0x20AC)));
}

// Each row must raise Exception: a missing argument, the wrong type (a bool for %d), an unknown
// conversion, a dangling '%', or a width too large, given inline or through '*'.
TEST_F(FormatTest, MismatchesRaise)
{
  const FormatCase cases[] = {
    {"%d", {}, ""},
    {"%d %d", {1}, ""},
    {"%d", {1.5}, ""},
    {"%s", {5}, ""},
    {"%f", {QStringLiteral("x")}, ""},
    {"%3:d", {1, 2}, ""},
    {"%q", {1}, ""},
    {"abc %", {1}, ""},
    {"%.", {1}, ""},
    {"%999999999d", {1}, ""},
    {"%*d", {1 << 30, 1}, ""},
    {"%d", {true}, ""},
  };
  for (const auto& c : cases)
    EXPECT_THROW(Format(QString::fromUtf8(c.Pattern), c.Args), Exception) << c.Pattern;
}

// Arguments beyond those the pattern uses are dropped without error.
TEST_F(FormatTest, ExtraArgumentsAreIgnored)
{
  EXPECT_EQ(Format(QStringLiteral("%d"), {1, 2, 3}), QStringLiteral("1"));
  EXPECT_EQ(Format(QStringLiteral("plain"), {}), QStringLiteral("plain"));
}

} // namespace

namespace {

// Random patterns over the formatter's own alphabet: each either formats or
// raises the program's exception, nothing else.
TEST_F(FormatTest, RandomPatternsNeverMisbehave)
{
  // '%' appears three times in the alphabet, so most patterns hold at least one conversion.
  const QString alphabet = QStringLiteral("%%%-.*:0123456789dsfxegnmpuDS a");
  const QVariantList pool = {1, -7, 2.5, QStringLiteral("txt"), qint64(1) << 40, 0.0, QByteArray("b"), true};
  // The fixed seed makes the 20000 patterns the same on each run, so a failure can be repeated.
  QRandomGenerator rng(7);
  int formatted = 0;
  for (int i = 0; i < 20000; ++i) {
    QString p;
    for (int n = rng.bounded(1, 12); n > 0; --n)
      p += alphabet[rng.bounded(alphabet.size())];
    QVariantList args;
    for (int n = rng.bounded(0, 4); n > 0; --n)
      args << pool[rng.bounded(pool.size())];
    try {
      const QString s = Format(p, args);
      EXPECT_LT(s.size(), 300000) << p.toStdString(); // widths are capped at 100000
      ++formatted;
    } catch (const Exception&) {
    }
  }
  // Makes sure a fair share of the random patterns formatted, so the test is not passing only
  // through exceptions.
  EXPECT_GT(formatted, 1000);
}

} // namespace
} // namespace core_numerics_test_cases
