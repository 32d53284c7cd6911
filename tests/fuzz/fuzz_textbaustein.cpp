// libFuzzer target for the snippet file: any bytes read into a tree whose
// elements nest no deeper than the reader allows and whose parents are
// right, or raise the reader's own exception; a stop names its line; the
// tree is freed without a crash.
#include "core/Exception.h"
#include "richtext/TextbausteinGruppe.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  QBuffer In;
  In.setData(reinterpret_cast<const char*>(Data), qsizetype(Size));
  In.open(QIODevice::ReadOnly);
  TTextbausteinGruppe Root;
  TTextbausteinGruppe::TReadResult Read;
  try {
    Read = Root.LoadFromStream(In);
  } catch (const Exception&) {
  }
  using TRead = TTextbausteinGruppe::TReadResult;
  const bool Stopped = Read.Stop == TRead::Broken || Read.Stop == TRead::TooDeep;
  if (Stopped != (Read.Line > 0) || Read.Stop == TRead::TooLarge || Root.CurrentGroup || Root.CurrentSnippet)
    __builtin_trap();
  // Walked with a list of its own, so that the check goes as deep as any tree.
  std::vector<std::pair<const TTextbausteinGruppe*, int>> Open{{&Root, 0}};
  while (!Open.empty()) {
    const auto [G, Depth] = Open.back();
    Open.pop_back();
    if (Depth > TTextbausteinGruppe::MaxDepth)
      __builtin_trap();
    for (const auto& C : G->Groups) {
      if (C->Parent != G)
        __builtin_trap();
      Open.emplace_back(C.get(), Depth + 1);
    }
  }
  return 0;
}
