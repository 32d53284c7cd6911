// Shared main of every test program: a QApplication on the offscreen
// platform, so widgets, fonts and painting work without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Every temporary file of the run, also of the child processes that end
  // without unwinding, lies in one folder that goes when the run ends, and
  // so does the home folder of the run: nothing a test writes (the
  // program's settings, the file dialogs' state of Qt) reaches the user's
  // own or the next run. Other users may pass through the folder (not list
  // it): a private print server's filters run as the lp user.
  QTemporaryDir Temp;
  if (Temp.isValid()) {
    QFile::setPermissions(Temp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                         QFileDevice::ExeOther);
    qputenv("TMPDIR", QFile::encodeName(Temp.path()));
    const QString Home = Temp.filePath(QStringLiteral("home"));
    for (const auto& [Name, Sub] :
         {std::pair{"HOME", ""}, std::pair{"XDG_CONFIG_HOME", "/.config"},
          std::pair{"XDG_DATA_HOME", "/.local/share"}, std::pair{"XDG_CACHE_HOME", "/.cache"}}) {
      QDir().mkpath(Home + QLatin1String(Sub));
      qputenv(Name, QFile::encodeName(Home + QLatin1String(Sub)));
    }
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
