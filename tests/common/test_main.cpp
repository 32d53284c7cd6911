// Shared main of every test program: a QApplication on the offscreen
// platform, so widgets, fonts and painting work without a display.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
