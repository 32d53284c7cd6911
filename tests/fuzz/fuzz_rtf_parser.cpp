// libFuzzer target for the RTF parser: any input must end without a crash,
// a hang or runaway memory; the parser's own exceptions are fine.
#include "core/Exception.h"
#include "richtext/RTFParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  TRTFParser P;
  size_t Bytes = 0;
  int Groups = 0;
  P.OnText = [&](TRTFParser&, const QByteArray& T) { Bytes += size_t(T.size()); };
  P.OnControl = [&](TRTFParser& S, const QString& N, bool, int) {
    if (N.isEmpty() || S.Depth < 0)
      __builtin_trap();
  };
  P.OnGroup = [&](TRTFParser& S) {
    ++Groups;
    if (S.Depth < 0 || S.Depth > TRTFParser::MaxDepth)
      __builtin_trap();
  };
  try {
    P.Parse(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  } catch (const Exception&) {
  }
  // Text never grows beyond the input.
  if (Bytes > Size)
    __builtin_trap();
  return 0;
}
