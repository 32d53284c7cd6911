/*
 * Gives each test its own temporary root with config, data and bin folders, and points
 * XDG_CONFIG_HOME and XDG_DATA_HOME there. It sets the program folder, clears the product root key
 * and resets the settings file object after these changes. The destructor undoes this, also
 * setting the default locale back to C. Each variable gets its old value back, or is unset when it
 * was unset before.
 */
#pragma once

// A private config, data and program folder for one test, so that nothing
// touches the real user's settings. Restores the environment afterwards.

#include "core/RegIniFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& S, std::ostream* Os) { *Os << '"' << S.toStdString() << '"'; }

class TSettingsEnv
{
public:
  TSettingsEnv()
  {
    FOldConfig = qgetenv("XDG_CONFIG_HOME");
    FOldData = qgetenv("XDG_DATA_HOME");
    // Whether a variable was set is kept apart from its value, since qgetenv gives an empty array
    // both for an unset and an empty variable, and Restore must tell the two apart.
    FHadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    FHadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    QDir(FDir.path()).mkpath(QStringLiteral("config"));
    QDir(FDir.path()).mkpath(QStringLiteral("data"));
    QDir(FDir.path()).mkpath(QStringLiteral("bin"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Data()));
    SetProgramFolder(Bin());
    SetProductRootKey(QString());
    // Reset last, once the variables and the program folder already name the private folders.
    ResetRegIniFile();
  }
  ~TSettingsEnv()
  {
    // Reset first, while the variables still name the private folders, before they go back.
    ResetRegIniFile();
    SetProgramFolder(QString());
    SetProductRootKey(QString());
    QLocale::setDefault(QLocale::c());
    Restore("XDG_CONFIG_HOME", FHadConfig, FOldConfig);
    Restore("XDG_DATA_HOME", FHadData, FOldData);
  }
  TSettingsEnv(const TSettingsEnv&) = delete;
  TSettingsEnv& operator=(const TSettingsEnv&) = delete;

  QString Root() const { return FDir.path(); }
  QString Config() const { return FDir.path() + QStringLiteral("/config"); }
  QString Data() const { return FDir.path() + QStringLiteral("/data"); }
  // Only this path ends with a slash, in the form handed to SetProgramFolder.
  QString Bin() const { return FDir.path() + QStringLiteral("/bin/"); }
  // Lies under Config(), so it is removed with the temporary folder.
  QString SettingsFile() const { return Config() + QStringLiteral("/QUIRA/settings.json"); }

private:
  static void Restore(const char* Name, bool Had, const QByteArray& Value)
  {
    if (Had)
      qputenv(Name, Value);
    else
      qunsetenv(Name);
  }

  QTemporaryDir FDir;
  QByteArray FOldConfig, FOldData;
  bool FHadConfig = false, FHadData = false;
};
