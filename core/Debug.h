#pragma once

#include <QFile>
#include <QString>
#include <QVariantList>

#include <functional>

// The developer trace: code anywhere logs a line, stamped with the
// milliseconds since the trace was created ("0012 text"). Lines go nowhere
// unless the environment variable QUIRA_TRACE_FILE names a file; then they
// are appended to it. Nothing of the trace ever reaches the user.
class TDebug
{
public:
  // Ticks gives a monotonic millisecond count; OutputPath empty discards
  // every line.
  TDebug(std::function<qint64()> Ticks, const QString& OutputPath);
  ~TDebug();
  TDebug(const TDebug&) = delete;
  TDebug& operator=(const TDebug&) = delete;

  void Log(const QString& Text);
  // Log of Format(Fmt, Args); a pattern that does not fit its arguments
  // is logged as it stands, so tracing never breaks the caller.
  void LogFmt(const QString& Fmt, const QVariantList& Args);

  // The line as it is written, without the line break.
  QString LastLine() const { return FLastLine; }

private:
  std::function<qint64()> FTicks;
  qint64 FStartCount;
  QFile FOutput;
  QString FLastLine;
};

// The process-wide trace, created on first use.
TDebug& GetDebug();
// Ends the trace (logs its closing lines); the next GetDebug starts a new one.
void FreeDebug();

// The environment variable that names the trace file.
inline constexpr const char* kTraceFileVariable = "QUIRA_TRACE_FILE";
