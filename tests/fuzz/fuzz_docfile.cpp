// libFuzzer target for the document reader: any file must load or fail
// with a message, never crash, hang or run away with memory; what loads must
// save and load again.
#include "tests/document/DocFileWindow.h"

#include "core/Exception.h"
#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  TestDocumentWindow W(200, 200, 1);
  TMemoryStream In(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  bool Loaded = false;
  {
    TEtikettFiler F(W);
    F.SetStream(&In);
    F.SetFileName(QStringLiteral("fuzz.lzq"));
    try {
      Loaded = F.ReadHeader() && F.ReadBody();
    } catch (const Exception&) {
    }
  }
  if (!Loaded)
    return 0;
  // Written again, the document reads back with the same designs.
  TMemoryStream Out;
  {
    TEtikettFiler F(W);
    F.SetStream(&Out);
    F.WriteDocument();
  }
  TestDocumentWindow Back(200, 200, 1);
  TEtikettFiler F(Back);
  F.SetStream(&Out);
  F.SetFileName(QStringLiteral("again.lzq"));
  bool Again = false;
  try {
    Again = F.ReadHeader() && F.ReadBody();
  } catch (const Exception&) {
  }
  if (!Again || Back.DesignCount() != W.DesignCount())
    __builtin_trap();
  return 0;
}
