// libFuzzer target for Access databases (.mdb, .accdb): the input is the
// file. Its tables are listed and the first two are read whole. Any input
// must read or fail with a message, never crash, hang or run away with
// memory. The reader runs here, not in the child process the program reads
// in: a fork of the fuzzer for each input kept it at a few inputs a second,
// and what the sanitizers found in the silenced child reached no one.
#include "core/Exception.h"
#include "printing/DataSources.h"
#include "printing/IsolatedRead.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  datasource::SetReadsInProcess(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  static const QString Name = QStringLiteral("/dev/shm/fuzz_mdb_%1.mdb").arg(::getpid());
  {
    QFile F(Name);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        F.write(reinterpret_cast<const char*>(Data), qint64(Size)) != qint64(Size))
      std::abort();
  }
  try {
    const QStringList Tables = datasource::MdbTables(Name);
    for (int t = 0; t < Tables.size() && t < 2; ++t) {
      TDataSet D;
      try {
        datasource::ReadMdbTable(Name, Tables[t], D);
      } catch (const Exception&) {
        continue;
      }
      for (int r = 0; r < D.RecordCount(); ++r)
        for (int c = 0; c < D.FieldCount(); ++c)
          (void)D.DisplayText(r, c);
    }
  } catch (const Exception&) {
  }
  QFile::remove(Name);
  return 0;
}
