/*
 * Checks the trace log kept by TDebug. Each line starts with the milliseconds since the log was
 * made, taken from an injected clock. A log without a trace file writes nothing. The shared log
 * from GetDebug appends to the file named by kTraceFileVariable, with begin and end markers
 * written when it is made and when it is freed. Making the shared log also looks for the trace
 * viewer's window and starts the configured viewer if that window is missing. FreeDebug must come
 * before each change to the environment or settings, so that the next GetDebug builds a new log
 * that reads them.
 */
#include "SettingsEnv.h"
#include "core/Debug.h"
#include "core/RegIniFile.h"
#include "core/TraceViewer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace core_debug_test_cases {

namespace {

// A file that is missing or cannot be read gives an empty list, which the wait at the end of the
// last test treats as not written yet.
QStringList ReadLines(const QString& Path)
{
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(Debug, LinesAreStampedWithElapsedMilliseconds)
{
  // The clock reads 5000 when the log is made, so a line's stamp is now minus 5000.
  qint64 now = 5000;
  TDebug d([&] { return now; }, QString());
  EXPECT_EQ(d.LastLine(), QStringLiteral("0000 Debug.Create"));
  const struct
  {
    qint64 Elapsed;
    const char* Line;
  } cases[] = {{12, "0012 x"}, {999, "0999 x"}, {12345, "12345 x"}, {3600000, "3600000 x"}};
  for (const auto& c : cases) {
    now = 5000 + c.Elapsed;
    d.Log(QStringLiteral("x"));
    EXPECT_EQ(d.LastLine(), QString::fromLatin1(c.Line));
  }
  d.LogFmt(QStringLiteral("%s has %d figures"), {QStringLiteral("Design"), 3});
  EXPECT_EQ(d.LastLine(), QStringLiteral("3600000 Design has 3 figures"));
  // A broken pattern is traced as it stands instead of raising.
  d.LogFmt(QStringLiteral("%d of %d"), {1});
  EXPECT_EQ(d.LastLine(), QStringLiteral("3600000 %d of %d"));
}

TEST(Debug, WritesNothingWithoutATraceFile)
{
  // This runs with an empty temporary directory as the current one, so a file written under a
  // relative name would show up there.
  QTemporaryDir dir;
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  {
    TDebug d([] { return 0; }, QString());
    d.Log(QStringLiteral("hidden"));
  }
  QDir::setCurrent(old);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Debug, TheProcessTraceAppendsToTheNamedFile)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("trace.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier run\n");
  }
  // The shared log is dropped first so that the next GetDebug creates one that reads the variable
  // set below.
  FreeDebug();
  qputenv(kTraceFileVariable, path.toUtf8());
  GetDebug().Log(QStringLiteral("hello"));
  // %0:s refers to the first value each time, so one value fills both places and gives x-x.
  GetDebug().LogFmt(QStringLiteral("%0:s-%0:s"), {QStringLiteral("x")});
  FreeDebug();
  qunsetenv(kTraceFileVariable);

  const QStringList lines = ReadLines(path);
  // The seven lines are the earlier text, Create, BEGINN, hello, x-x, ENDE and Destroy; the last
  // two are written by FreeDebug.
  ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("earlier run"));
  const QRegularExpression stamp(QStringLiteral("^\\d{4,} "));
  for (int i = 1; i < lines.size(); ++i)
    EXPECT_TRUE(stamp.match(lines[i]).hasMatch()) << lines[i].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" Debug.Create")));
  EXPECT_TRUE(lines[2].contains(QStringLiteral(" **** BEGINN ****\t")));
  EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" hello")));
  EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" x-x")));
  EXPECT_TRUE(lines[5].contains(QStringLiteral(" **** ENDE ****\t")));
  EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" Debug.Destroy")));
}

// The viewer named in the settings is started when its window is not
// open, and its window is looked for again up to 10000 times.
TEST(Debug, TraceViewerIsStartedWhenItsWindowIsMissing)
{
  TSettingsEnv Env;
  const QString Marker = Env.Bin() + QStringLiteral("/started.txt");
  const QString Viewer = Env.Bin() + QStringLiteral("/viewer.sh");
  {
    QFile f(Viewer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each run of the script appends one line to the marker file, with the number of arguments
    // after "started".
    f.write("#!/bin/sh\necho \"started $#\" >> \"" + QFile::encodeName(Marker) + "\"\n");
  }
  ASSERT_TRUE(QFile::setPermissions(Viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // An empty path clears the viewer setting. The root key is reset afterwards so that later
  // settings are not written under the viewer's key.
  auto SetViewer = [](const QString& Path) {
    SetProductRootKey(QLatin1String(kTraceViewerKey));
    GetRegIniFile().WriteString(QString(), QStringLiteral("Pfad"), Path);
    SetProductRootKey(QString());
  };
  struct Case
  {
    bool Configured;
    int FoundAt; // the try that finds the window, 0 for never
    int Searches;
    bool Found;
  } Cases[] = {
    {false, 1, 0, false},                    // no viewer: nothing looked for
    {true, 1, 1, true},                      // already open: not started
    {true, 3, 3, true},                      // started, its window on the second try after
    {true, 0, 1 + kTraceViewerTries, false}, // started, never shows its window
  };
  int Starts = 0;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Searches);
    SetViewer(C.Configured ? Viewer : QString());
    int Searches = 0;
    SetTraceWindowFinder([&](const QString& Title) {
      EXPECT_EQ(Title, QStringLiteral("Torvik VorevEde"));
      // The finder answers yes only on try number FoundAt; Searches is already 1 on the first try,
      // so a FoundAt of 0 is never reached.
      return ++Searches == C.FoundAt;
    });
    FreeDebug();
    GetDebug();
    EXPECT_EQ(Searches, C.Searches);
    EXPECT_EQ(TraceViewerFound(), C.Found);
    // A start happens whenever a viewer is configured and the first search misses. For the cases
    // above that gives 2.
    Starts += C.Configured && C.FoundAt != 1;
  }
  FreeDebug();
  SetTraceWindowFinder({});
  SetViewer(QString());
  // The script ran once per start, without arguments.
  QStringList Lines;
  // The loop waits up to 200 × 50 ms = 10 s for the script lines to appear.
  for (int Wait = 0; Wait < 200 && Lines.size() < Starts; ++Wait) {
    QThread::msleep(50);
    Lines = ReadLines(Marker);
  }
  EXPECT_EQ(Lines, QStringList(Starts, QStringLiteral("started 0")));
}

} // namespace
} // namespace core_debug_test_cases
