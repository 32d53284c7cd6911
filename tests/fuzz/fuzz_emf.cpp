// libFuzzer target for the EMF player: the input is an enhanced metafile
// whose signature and total size are set here (so that mutations reach the
// records). The picture is drawn on a 256 x 256 bitmap upright and turned
// by 30 degrees. Any input must end without a crash, a hang or runaway
// memory.
#include "core/Exception.h"
#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "platform/CanvasPainter.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 108 || Size > (size_t(1) << 20))
    return 0;
  QByteArray B(reinterpret_cast<const char*>(Data), qsizetype(Size));
  auto Put32 = [&B](int At, uint32_t V) {
    for (int i = 0; i < 4; ++i)
      B[At + i] = char((V >> (8 * i)) & 0xFF);
  };
  Put32(0, 1);
  Put32(40, 0x464D4520);
  Put32(48, uint32_t(Size));
  try {
    TVXMetaFile M;
    TMemoryStream S(B);
    M.LoadFromStream(S, B.size());
    platform::ImageCanvas C(256, 256);
    M.Draw(C, 128, 128, 256, 256, 0);
    M.Draw(C, 128, 128, 200, 150, 30);
    (void)M.RecordChainWhole();
  } catch (const Exception&) {
  }
  return 0;
}
