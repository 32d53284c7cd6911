#include <gtest/gtest.h>

#include <QGuiApplication>

namespace core_smoke_test_cases {

TEST(Harness, RunsOnOffscreenPlatform)
{
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
} // namespace core_smoke_test_cases
