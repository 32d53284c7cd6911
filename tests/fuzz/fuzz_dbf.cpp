// libFuzzer target for the dBase reader: the first two bytes give the length
// of the .dbf part, the rest is its memo file. Any input must read or fail
// with a message, never crash or run away with memory.
#include "core/Exception.h"
#include "printing/DataSources.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 2)
    return 0;
  const size_t n = qMin<size_t>(size_t(Data[0]) | (size_t(Data[1]) << 8), Size - 2);
  const QByteArray Dbf(reinterpret_cast<const char*>(Data + 2), qsizetype(n));
  const QByteArray Memo(reinterpret_cast<const char*>(Data + 2 + n), qsizetype(Size - 2 - n));
  try {
    TDataSet D;
    // Named, so that what the memo file lacks is told as when a file is read.
    datasource::ReadDbf(Dbf, Memo, D, nullptr, QStringLiteral("fuzz.dbt"));
    for (int r = 0; r < D.RecordCount(); ++r)
      for (int c = 0; c < D.FieldCount(); ++c)
        (void)D.DisplayText(r, c);
  } catch (const Exception&) {
  }
  return 0;
}
