// BM_StartupAgainstBareWindow: the label edition's start-up work (splash
// shown, main window created and shown; the splash's two seconds of waiting
// are not counted) against a bare Qt Widgets main window with a menu
// (bare_main_window), both started in the same run and taken in turns, on
// an Xvfb of their own when there is one (kept up between the starts, as a
// user's session keeps its server), else offscreen.
//
// One start runs from the exec until the process has used no processor
// time for 400 ms after its main window is ready (the program's trace
// "Hauptfenster bereit", the bare window's ready file): its wall time ends
// at the last processor time used (summed over its threads from
// /proc/<pid>/task/*/schedstat, read every millisecond), its processor time
// (user + system, all threads) is the one wait4 reports after the kill, and
// its libraries are the shared objects mapped at that moment. Each side
// starts once unmeasured (font and settings caches), then
// QUIRA_STARTUP_RUNS times (default 15); the medians are reported, the
// program's wall time as the measure's time, and the ratios as counters.
#include "BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct StartupSample
{
  double WallMs = 0;
  double CpuMs = 0;
  int Libraries = 0;
};

// Nanoseconds of processor time the process's threads have used so far.
qint64 ThreadTimeNs(pid_t Pid)
{
  qint64 Sum = 0;
  const QDir Tasks(QStringLiteral("/proc/%1/task").arg(Pid));
  for (const QString& T : Tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile F(Tasks.filePath(T + QStringLiteral("/schedstat")));
    if (F.open(QIODevice::ReadOnly))
      Sum += F.readAll().split(' ').value(0).toLongLong();
  }
  return Sum;
}

int MappedLibraries(pid_t Pid)
{
  QFile F(QStringLiteral("/proc/%1/maps").arg(Pid));
  if (!F.open(QIODevice::ReadOnly))
    return 0;
  QSet<QByteArray> Seen;
  for (const QByteArray& Line : F.readAll().split('\n')) {
    const int Slash = Line.indexOf('/');
    if (Slash < 0)
      continue;
    const QByteArray Path = Line.mid(Slash).trimmed();
    if (Path.contains(".so"))
      Seen.insert(Path);
  }
  return int(Seen.size());
}

// One start of Program; nothing when it did not get ready within 30 s.
std::optional<StartupSample> StartOnce(const QString& Program, const QStringList& Env, const QString& ReadyFile,
                                       const QByteArray& ReadyText)
{
  QFile::remove(ReadyFile);
  const QByteArray Path = QFile::encodeName(Program);
  std::vector<QByteArray> EnvBytes;
  for (const QString& E : Env)
    EnvBytes.push_back(E.toLocal8Bit());
  std::vector<char*> EnvPtrs;
  for (QByteArray& E : EnvBytes)
    EnvPtrs.push_back(E.data());
  EnvPtrs.push_back(nullptr);
  char* Argv[] = {const_cast<char*>(Path.constData()), nullptr};

  QElapsedTimer Clock;
  Clock.start();
  pid_t Pid = 0;
  if (posix_spawn(&Pid, Path.constData(), nullptr, nullptr, Argv, EnvPtrs.data()) != 0)
    return std::nullopt;
  qint64 LastBusyNs = 0, LastTime = -1;
  bool Ready = false;
  std::optional<StartupSample> Result;
  while (Clock.elapsed() < 30000) {
    const qint64 Time = ThreadTimeNs(Pid);
    const qint64 Now = Clock.nsecsElapsed();
    if (Time != LastTime) {
      LastTime = Time;
      LastBusyNs = Now;
    }
    if (!Ready) {
      QFile F(ReadyFile);
      Ready = F.open(QIODevice::ReadOnly) && F.readAll().contains(ReadyText);
    } else if (Now - LastBusyNs >= 400'000'000) {
      StartupSample S;
      S.WallMs = double(LastBusyNs) / 1e6;
      S.Libraries = MappedLibraries(Pid);
      Result = S;
      break;
    }
    QThread::usleep(1000);
  }
  kill(Pid, SIGKILL);
  int Status = 0;
  rusage Usage{};
  wait4(Pid, &Status, 0, &Usage);
  if (Result)
    Result->CpuMs = (Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) * 1e3 +
                    (Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e3;
  return Result;
}

double Median(std::vector<double> V)
{
  if (V.empty())
    return 0;
  std::sort(V.begin(), V.end());
  const size_t N = V.size();
  return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

// An Xvfb of the measure's own, when the machine has one; stopped with it.
class OwnXvfb
{
public:
  OwnXvfb()
  {
    const QString Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (Xvfb.isEmpty())
      return;
    // -displayfd: the server picks a free display and names it on stdout.
    // -noreset: a server resets (and compiles its keymap again) when its last
    // client leaves, so every start here would wait for that; a user's
    // session keeps its server up.
    FServer.start(Xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!FServer.waitForStarted(5000))
      return;
    QElapsedTimer Wait;
    Wait.start();
    QByteArray Out;
    while (Wait.elapsed() < 10000 && !Out.contains('\n') && FServer.state() == QProcess::Running) {
      FServer.waitForReadyRead(200);
      Out += FServer.readAllStandardOutput();
    }
    bool Ok = false;
    const int Number = Out.trimmed().toInt(&Ok);
    if (Ok)
      FDisplay = QStringLiteral(":%1").arg(Number);
  }
  ~OwnXvfb()
  {
    if (FServer.state() != QProcess::NotRunning) {
      FServer.terminate();
      if (!FServer.waitForFinished(5000))
        FServer.kill();
    }
  }
  QString Display() const { return FDisplay; }

private:
  QProcess FServer;
  QString FDisplay;
};

void BM_StartupAgainstBareWindow(benchmark::State& State)
{
  const QString Bin = QCoreApplication::applicationDirPath();
  const QString Program = Bin + QStringLiteral("/../editions/QUIRALabelSE");
  const QString Bare = Bin + QStringLiteral("/bare_main_window");
  if (!QFile::exists(Program) || !QFile::exists(Bare)) {
    State.SkipWithError("QUIRALabelSE or bare_main_window is not built");
    return;
  }
  const int Runs = std::max(1, qEnvironmentVariableIntValue("QUIRA_STARTUP_RUNS") > 0
                                 ? qEnvironmentVariableIntValue("QUIRA_STARTUP_RUNS")
                                 : 15);
  OwnXvfb X;
  QTemporaryDir Dir;
  const QString ReadyFile = Dir.filePath(QStringLiteral("ready.txt"));
  QStringList Env;
  const char* const Dropped[] = {"HOME=", "XDG_", "DISPLAY=", "QT_QPA_PLATFORM=", "QUIRA_TRACE_FILE=",
                                 "QUIRA_BARE_READY_FILE="};
  for (char** E = environ; *E; ++E) {
    const QString V = QString::fromLocal8Bit(*E);
    if (std::none_of(std::begin(Dropped), std::end(Dropped),
                     [&](const char* D) { return V.startsWith(QLatin1String(D)); }))
      Env << V;
  }
  const QString Home = Dir.filePath(QStringLiteral("home"));
  QDir().mkpath(Home + QStringLiteral("/runtime"));
  QFile::setPermissions(Home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Env << QStringLiteral("HOME=") + Home << QStringLiteral("XDG_CONFIG_HOME=") + Home + QStringLiteral("/config")
      << QStringLiteral("XDG_DATA_HOME=") + Home + QStringLiteral("/data")
      << QStringLiteral("XDG_CACHE_HOME=") + Home + QStringLiteral("/cache")
      << QStringLiteral("XDG_RUNTIME_DIR=") + Home + QStringLiteral("/runtime")
      << QStringLiteral("QUIRA_TRACE_FILE=") + ReadyFile << QStringLiteral("QUIRA_BARE_READY_FILE=") + ReadyFile;
  if (X.Display().isEmpty())
    Env << QStringLiteral("QT_QPA_PLATFORM=offscreen");
  else
    Env << QStringLiteral("QT_QPA_PLATFORM=xcb") << QStringLiteral("DISPLAY=") + X.Display();

  struct Side
  {
    QString Path;
    QByteArray Ready;
    std::vector<double> Wall, Cpu, Libraries;
  } Sides[] = {{Program, "Hauptfenster bereit", {}, {}, {}}, {Bare, "ready", {}, {}, {}}};

  for (auto _ : State) {
    for (Side& S : Sides)
      if (!StartOnce(S.Path, Env, ReadyFile, S.Ready)) {
        State.SkipWithError("a program did not get ready");
        return;
      }
    for (int i = 0; i < Runs; ++i) {
      // Turns change sides, so that a change of the machine's load falls on both.
      for (int k = 0; k < 2; ++k) {
        Side& S = Sides[(i + k) % 2];
        const auto R = StartOnce(S.Path, Env, ReadyFile, S.Ready);
        if (!R) {
          State.SkipWithError("a program did not get ready");
          return;
        }
        S.Wall.push_back(R->WallMs);
        S.Cpu.push_back(R->CpuMs);
        S.Libraries.push_back(R->Libraries);
      }
    }
    State.SetIterationTime(Median(Sides[0].Wall) / 1000.0);
  }
  const double Wall = Median(Sides[0].Wall), BareWall = Median(Sides[1].Wall);
  const double Cpu = Median(Sides[0].Cpu), BareCpu = Median(Sides[1].Cpu);
  State.counters["program_cpu_ms"] = Cpu;
  State.counters["bare_ms"] = BareWall;
  State.counters["bare_cpu_ms"] = BareCpu;
  State.counters["ratio"] = BareWall > 0 ? Wall / BareWall : 0;
  State.counters["cpu_ratio"] = BareCpu > 0 ? Cpu / BareCpu : 0;
  State.counters["libraries"] = Median(Sides[0].Libraries);
  State.counters["bare_libraries"] = Median(Sides[1].Libraries);
  State.counters["xvfb"] = X.Display().isEmpty() ? 0 : 1;
}
BENCHMARK(BM_StartupAgainstBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
