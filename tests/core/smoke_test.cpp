#include <gtest/gtest.h>

#include <QGuiApplication>

TEST(Harness, RunsOnOffscreenPlatform)
{
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
