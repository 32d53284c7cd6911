// libFuzzer target for text sources: the bytes before the first NUL are a
// "schema.ini", the rest the text file. Any input must read or fail with a
// message, never crash or run away with memory.
#include "core/Exception.h"
#include "core/MemIniFile.h"
#include "core/StreamHelp.h"
#include "printing/DataSources.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QByteArray All(reinterpret_cast<const char*>(Data), qsizetype(Size));
  const qsizetype cut = All.indexOf('\0');
  const QByteArray Ini = cut < 0 ? QByteArray() : All.left(cut);
  const QByteArray Text = cut < 0 ? All : All.mid(cut + 1);
  try {
    TMyMemIniFile ini;
    TMemoryStream S(Ini);
    ini.LoadFromStream(S);
    const datasource::TTextOptions O =
      datasource::TextOptionsFromIni(ini, QStringLiteral("f.csv"), datasource::DefaultTextOptions());
    TDataSet D;
    datasource::ReadText(Text, O, D);
    for (int r = 0; r < D.RecordCount(); ++r)
      for (int c = 0; c < D.FieldCount(); ++c)
        (void)D.DisplayText(r, c);
    (void)datasource::DetectCharacterSet(Text);
  } catch (const Exception&) {
  }
  return 0;
}
