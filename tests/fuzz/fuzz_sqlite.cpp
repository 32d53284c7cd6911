// libFuzzer target for SQLite database files opened as a data source ("other
// source" with the SQLite driver): the first byte is the sort column (its
// sign bit descending), the rest is the file. Its tables are listed, and
// each (up to eight) has its fields read and is queried whole. Any input
// must read or fail with a message, never crash, hang or run away with
// memory, and the file stays as it was.
#include "core/Exception.h"
#include "printing/SourceConnection.h"

#include <QCoreApplication>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 1)
    return 0;
  static const QString Name = QStringLiteral("/dev/shm/fuzz_sqlite_%1.db").arg(::getpid());
  const QByteArray File(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
  QFile::remove(Name + QStringLiteral("-journal"));
  QFile::remove(Name + QStringLiteral("-wal"));
  QFile::remove(Name + QStringLiteral("-shm"));
  {
    QFile F(Name);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(File) != File.size())
      std::abort();
  }
  const int Sort = int8_t(Data[0]);
  try {
    auto C = OpenSourceConnection(dskOther, QString(),
                                  QStringLiteral("Driver=QSQLITE;Database=%1;").arg(Name), nullptr);
    const QStringList Tables = C->Tables();
    for (int t = 0; t < Tables.size() && t < 8; ++t) {
      try {
        (void)C->TableFields(Tables[t]);
        TDataSet D;
        C->Run(TQuerySpec{Tables[t], QString(), Sort}, D, nullptr);
        for (int r = 0; r < D.RecordCount(); ++r)
          for (int c = 0; c < D.FieldCount(); ++c)
            (void)D.DisplayText(r, c);
      } catch (const Exception&) {
      }
    }
  } catch (const Exception&) {
  }
  // Opened read-only: the file is unchanged.
  QFile F(Name);
  if (!F.open(QIODevice::ReadOnly) || F.readAll() != File)
    __builtin_trap();
  F.close();
  for (const char* Tail : {"", "-journal", "-wal", "-shm"})
    QFile::remove(Name + QLatin1String(Tail));
  return 0;
}
