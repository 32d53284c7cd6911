// libFuzzer target for Excel workbooks (.xls): the input is the file (an
// OLE structured storage with a workbook stream, or the records of a
// worksheet file of Excel 2 to 4). Its sheets are listed, the first two
// are read whole and their records' cells formatted. Any input must read or
// fail with a message, never crash, hang or run away with memory.
#include "core/Exception.h"
#include "printing/DataSources.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  static const QString Name = QStringLiteral("/dev/shm/fuzz_xls_%1.xls").arg(::getpid());
  {
    QFile F(Name);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        F.write(reinterpret_cast<const char*>(Data), qint64(Size)) != qint64(Size))
      std::abort();
  }
  try {
    const QStringList Tables = datasource::XlsTables(Name);
    for (int t = 0; t < Tables.size() && t < 2; ++t) {
      TDataSet D;
      try {
        datasource::ReadXlsTable(Name, Tables[t], D);
      } catch (const Exception&) {
        continue;
      }
      // The cells each record holds: a small file may claim a grid of 65,535
      // rows of 255 fields whose nulls print as nothing.
      for (int r = 0; r < D.RecordCount(); ++r)
        for (int c = 0; c < D.CellCount(r); ++c)
          (void)D.DisplayText(r, c);
    }
  } catch (const Exception&) {
  }
  QFile::remove(Name);
  return 0;
}
