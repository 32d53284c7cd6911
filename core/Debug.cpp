#include "core/Debug.h"

#include "core/Exception.h"
#include "core/Numerics.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <memory>

namespace {

std::unique_ptr<TDebug> GDebug;

qint64 SteadyMilliseconds()
{
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString StampNow()
{
  const QLocale loc;
  const QDateTime now = QDateTime::currentDateTime();
  return loc.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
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

TDebug& GetDebug()
{
  if (!GDebug) {
    GDebug = std::make_unique<TDebug>(SteadyMilliseconds, qEnvironmentVariable(kTraceFileVariable));
    GDebug->Log(QStringLiteral("**** BEGINN ****\t") + StampNow() + QStringLiteral(" **** "));
  }
  return *GDebug;
}

void FreeDebug()
{
  if (!GDebug)
    return;
  GDebug->Log(QStringLiteral("**** ENDE ****\t") + StampNow() + QStringLiteral(" **** "));
  GDebug.reset();
}
