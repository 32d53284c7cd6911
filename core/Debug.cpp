/*
 * Creates the process-wide trace on the first GetDebug, after looking once for a trace viewer
 * (starting it when configured but not running), and ends it in FreeDebug. Each TDebug line
 * carries the milliseconds since that TDebug was made and becomes LastLine; it reaches the file
 * only when the file opened.
 */
#include "core/Debug.h"

#include "core/Exception.h"
#include "core/Numerics.h"
#include "core/RegIniFile.h"
#include "core/TraceViewer.h"
#include "platform/DateFormat.h"
#include "platform/X11Windows.h"

#include <QDateTime>
#include <QLocale>
#include <QProcess>

#include <chrono>
#include <memory>

namespace {

std::unique_ptr<TDebug> GDebug;
// Replaces the window search; empty means the X11 window finder is used.
std::function<bool(const QString&)> GTraceWindowFinder;
bool GTraceViewerFound = false;

// Nothing is looked for unless a viewer is configured: the start of the
// program opens no display connection for the trace.
bool LookForTraceViewer()
{
  // Reads the viewer's program path under the viewer's own root key, looks for its window by
  // title, and otherwise starts the program detached and checks up to kTraceViewerTries more
  // times.
  QString Program;
  {
    // The viewer's key lies beside the edition's, not below it; the
    // edition's key comes back whatever the read throws.
    struct TEditionKey
    {
      const QString Key = ProductRootKey();
      ~TEditionKey() { SetProductRootKey(Key); }
    } Edition;
    SetProductRootKey(QLatin1String(kTraceViewerKey));
    try {
      Program = GetRegIniFile().ReadString(QString(), QStringLiteral("Pfad"), QString());
    } catch (const Exception&) {
      Program.clear();
    }
  }
  if (Program.trimmed().isEmpty())
    return false;
  platform::X11WindowFinder Display;
  const std::function<bool(const QString&)> Find =
    GTraceWindowFinder ? GTraceWindowFinder
                       : [&Display](const QString& Title) { return Display.Find(Title); };
  const QString Title = QLatin1String(kTraceViewerTitle);
  if (Find(Title))
    return true;
  if (!QProcess::startDetached(Program, {}))
    return false;
  for (int Try = 0; Try < kTraceViewerTries; ++Try)
    if (Find(Title))
      return true;
  return false;
}

qint64 SteadyMilliseconds()
{
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString StampNow()
{
  const QLocale loc;
  const QDateTime now = QDateTime::currentDateTime();
  return platform::ShortDateText(now.date(), loc) + QLatin1Char(' ') +
         loc.toString(now.time(), QLocale::LongFormat);
}

} // namespace

TDebug::TDebug(std::function<qint64()> Ticks, const QString& OutputPath)
  : FTicks(std::move(Ticks)), FStartCount(FTicks())
{
  if (!OutputPath.isEmpty()) {
    FOutput.setFileName(OutputPath);
    // A trace file that cannot be opened leaves the trace silent.
    (void)FOutput.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
  }
  Log(QStringLiteral("Debug.Create"));
}

TDebug::~TDebug() { Log(QStringLiteral("Debug.Destroy")); }

void TDebug::Log(const QString& Text)
{
  FLastLine = Format(QStringLiteral("%.4d %s"), {FTicks() - FStartCount, Text});
  // Flushed per line, so the file holds every line logged so far even if the process ends without
  // FreeDebug.
  if (FOutput.isOpen()) {
    FOutput.write(FLastLine.toUtf8() + '\n');
    FOutput.flush();
  }
}

void TDebug::LogFmt(const QString& Fmt, const QVariantList& Args)
{
  QString text;
  try {
    text = Format(Fmt, Args);
  } catch (const Exception&) {
    text = Fmt;
  }
  Log(text);
}

void SetTraceWindowFinder(std::function<bool(const QString& Title)> Finder)
{
  GTraceWindowFinder = std::move(Finder);
}

bool TraceViewerFound() { return GTraceViewerFound; }

TDebug& GetDebug()
{
  if (!GDebug) {
    // GTraceViewerFound is set only here, so TraceViewerFound is false before the first GetDebug
    // and is looked for afresh after each FreeDebug.
    GTraceViewerFound = LookForTraceViewer();
    GDebug = std::make_unique<TDebug>(SteadyMilliseconds, qEnvironmentVariable(kTraceFileVariable));
    GDebug->Log(QStringLiteral("**** BEGINN ****\t") + StampNow() + QStringLiteral(" **** "));
  }
  return *GDebug;
}

void FreeDebug()
{
  if (!GDebug)
    return;
  // Logged through the live trace before it is dropped; a later trace starts its own tick count.
  GDebug->Log(QStringLiteral("**** ENDE ****\t") + StampNow() + QStringLiteral(" **** "));
  GDebug.reset();
}
