#pragma once

// What every benchmark program does around its cases.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace bench {

// Qt's offscreen platform, unless the caller named another.
inline void UseOffscreen()
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Settings and per-user data in a folder of their own for as long as this
// lives, so that a run neither reads nor changes the user's.
class TPrivateHome
{
public:
  TPrivateHome()
  {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(FDir.path() + QStringLiteral("/data")));
  }

private:
  QTemporaryDir FDir;
};

// Runs the cases the command line chose; 1 for arguments it does not know.
inline int RunBenchmarks(int& argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

} // namespace bench
