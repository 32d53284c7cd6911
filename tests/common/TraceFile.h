#pragma once

#include "core/Debug.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The program's developer trace written to Path for as long as this lives,
// so that a test can count what the program noted (decodes, say).
class TraceFile
{
public:
  explicit TraceFile(const QString& Path) : FPath(Path)
  {
    FreeDebug();
    qputenv(kTraceFileVariable, QFile::encodeName(Path));
  }
  ~TraceFile()
  {
    FreeDebug();
    qunsetenv(kTraceFileVariable);
  }
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  // How often Text stands in the trace so far.
  int Count(const char* Text) const
  {
    QFile f(FPath);
    if (!f.open(QIODevice::ReadOnly))
      return 0;
    return int(f.readAll().count(Text));
  }

private:
  QString FPath;
};
