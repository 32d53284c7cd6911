// Shared main of every test program: a QApplication on the offscreen
// platform, so widgets, fonts and painting work without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Every temporary file of the run, also of the child processes that end
  // without unwinding, lies in one folder that goes when the run ends.
  // Other users may pass through it (not list it): a private print server's
  // filters run as the lp user.
  QTemporaryDir Temp;
  if (Temp.isValid()) {
    QFile::setPermissions(Temp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                         QFileDevice::ExeOther);
    qputenv("TMPDIR", QFile::encodeName(Temp.path()));
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
