#include "core/StringScrambler.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace core_string_scrambler_test_cases {

namespace {

TEST(StringScrambler, KnownBytes)
{
  // By hand: key 0x1234 -> 'A' ^ 0x12 = 0x53; key (0x1234 + 0x53) * 3 + 7 =
  // 0x379C -> 'B' ^ 0x37 = 0x75; key (0x379C + 0x75) * 3 + 7 = 0xA83A ->
  // 'C' ^ 0xA8 = 0xEB.
  EXPECT_EQ(ScrambleText("ABC", 0x1234, 3, 7).toHex(), QByteArray("5375eb"));
  EXPECT_EQ(UnscrambleText(QByteArray::fromHex("5375eb"), 0x1234, 3, 7), QByteArray("ABC"));
}

TEST(StringScrambler, EmptyStaysEmpty)
{
  EXPECT_TRUE(ScrambleText({}, 1, 2, 3).isEmpty());
  EXPECT_TRUE(UnscrambleText({}, 1, 2, 3).isEmpty());
}

TEST(StringScrambler, RoundTripsEveryLengthAndNeedsTheSameKey)
{
  QRandomGenerator rng(42);
  for (int len = 1; len <= 255; ++len) {
    QByteArray text(len, Qt::Uninitialized);
    for (auto& c : text)
      c = static_cast<char>(rng.bounded(256));
    const QByteArray s = ScrambleText(text, 0xBEEF, 52845, 22719);
    ASSERT_EQ(s.size(), len);
    EXPECT_EQ(UnscrambleText(s, 0xBEEF, 52845, 22719), text) << len;
    // A start key with another high byte changes the very first byte.
    EXPECT_NE(UnscrambleText(s, 0xBFEF, 52845, 22719), text) << len;
  }
}

TEST(StringScrambler, SharedPrefixGivesSharedPrefix)
{
  const QByteArray a = ScrambleText("password1", 777, 1234, 5678);
  const QByteArray b = ScrambleText("passwordX", 777, 1234, 5678);
  EXPECT_EQ(a.left(8), b.left(8));
  EXPECT_NE(a[8], b[8]);
  EXPECT_NE(a.left(8), QByteArray("password"));
}

} // namespace
} // namespace core_string_scrambler_test_cases
