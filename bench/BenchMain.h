#pragma once

// What every benchmark program does around its cases.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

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

// The report the command line asked for (console or JSON), which also
// remembers whether a case stopped with an error (a document that would not
// load, a wrong record count), so that a benchmark that cannot run fails its
// program and the build's check of every benchmark.
class TCheckingReporter : public benchmark::BenchmarkReporter
{
public:
  explicit TCheckingReporter(const std::string& Format)
  {
    if (Format == "json")
      FInner = std::make_unique<benchmark::JSONReporter>();
    else
      FInner = std::make_unique<benchmark::ConsoleReporter>(
          isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                 : benchmark::ConsoleReporter::OO_Tabular);
  }
  bool ReportContext(const Context& C) override { return FInner->ReportContext(C); }
  void ReportRuns(const std::vector<Run>& Reports) override
  {
    for (const Run& R : Reports)
      if (R.error_occurred)
        Failed = true;
    FInner->ReportRuns(Reports);
  }
  void Finalize() override { FInner->Finalize(); }
  bool Failed = false;

private:
  std::unique_ptr<benchmark::BenchmarkReporter> FInner;
};

// Runs the cases the command line chose; 1 for arguments it does not know
// and for a case that stopped with an error.
inline int RunBenchmarks(int& argc, char** argv)
{
  std::string Format = "console";
  for (int i = 1; i < argc; ++i) {
    const std::string Arg = argv[i];
    if (Arg.rfind("--benchmark_format=", 0) == 0)
      Format = Arg.substr(sizeof("--benchmark_format=") - 1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  TCheckingReporter Reporter(Format);
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return Reporter.Failed ? 1 : 0;
}

} // namespace bench
