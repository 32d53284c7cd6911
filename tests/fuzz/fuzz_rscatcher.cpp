// libFuzzer target for the data-source block of documents: any block must
// load or fail with a message; what loads must write and read back the same.
#include "core/Exception.h"
#include "core/StreamHelp.h"
#include "printing/RSCatcher.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  TRSCatcher C;
  TMemoryStream In(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  try {
    C.LoadFromStream(In);
  } catch (const Exception&) {
    return 0;
  }
  TMemoryStream Out;
  C.SaveToStream(Out);
  TRSCatcher Back;
  Out.seek(0);
  Back.LoadFromStream(Out);
  if (Back.SQL != C.SQL || Back.Table != C.Table || Back.ColFormats != C.ColFormats ||
      Back.ColNames != C.ColNames || Back.SourceKind != C.SourceKind || Back.SortColumn != C.SortColumn)
    abort();
  return 0;
}
