// The one comma-text reader and writer of the program (the label stock's
// settings and the filter's criteria are read with it): items as the class
// library writes and reads them, and a text that holds a zero character,
// which the filter's copy of the reader once read without end.
#include "common/PeakMemory.h"
#include "core/CommaText.h"

#include <gtest/gtest.h>

namespace core_comma_text_test_cases {

namespace {

TEST(CommaText, WrittenAsTheClassLibraryWritesIt)
{
  const struct
  {
    QStringList Items;
    const char* Text;
  } Cases[] = {
    {{"1", "a b", "c,d", "e\"f", "", "g\th", "plain"}, "1,\"a b\",\"c,d\",\"e\"\"f\",,\"g\th\",plain"},
    {{""}, "\"\""},
    {{}, ""},
    {{"a", ""}, "a,"},
    {{"", ""}, ","},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(CommaText(C.Items), QString::fromUtf8(C.Text));
    // What is written reads back, the one empty item too.
    EXPECT_EQ(ReadCommaText(CommaText(C.Items)), C.Items);
  }
}

TEST(CommaText, ReadAsTheClassLibraryReadsIt)
{
  const struct
  {
    QString Text;
    QStringList Items;
  } Cases[] = {
    // Outside quotes a blank ends an item too; blanks around commas go.
    {"  a b,c ,  d", {"a", "b", "c", "d"}},
    // A comma at the very end gives an empty last item, one before blanks
    // none.
    {"a,", {"a", ""}},
    {"a, ", {"a"}},
    {"\"open", {"open"}},
    {"\"a\"b,c", {"a", "b", "c"}},
    {"", {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text.toStdString());
    EXPECT_EQ(ReadCommaText(C.Text), C.Items);
  }
}

// The text ends at a zero character, also inside quotes, as an 8-bit
// string does. Where an item would begin, a reader that did not stop there
// added empty items until memory ran out: read in a child under a memory
// and a time limit, so that such a reader fails the case, not the program.
TEST(CommaText, AZeroCharacterEndsTheText)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QChar Zero(0);
  const struct
  {
    QString Text;
    QStringList Items;
  } Cases[] = {
    {QStringLiteral("1,\"Ort|gleich|Bonn\"") + Zero, {"1", "Ort|gleich|Bonn"}},
    {QStringLiteral("1,x") + Zero + QStringLiteral(",y"), {"1", "x"}},
    {QStringLiteral("1, ") + Zero + QStringLiteral("x"), {"1"}},
    {QStringLiteral("1,\"a ") + Zero + QStringLiteral("b\",c"), {"1", "a "}},
    {QStringLiteral("a,") + Zero, {"a", ""}},
    {QString(Zero) + QStringLiteral("a"), {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(QString(C.Text).replace(Zero, QStringLiteral("<NUL>")).toStdString());
    EXPECT_EXIT(peak_memory::ExitWithinLimits([&] { return ReadCommaText(C.Text) == C.Items; }, 256, 60),
                testing::ExitedWithCode(0), "");
  }
}

} // namespace
} // namespace core_comma_text_test_cases
