// libFuzzer target for the WMF player: the input is the metafile behind the
// placeable header (whose box comes from the first eight bytes and whose
// checksum is made here, so that mutations reach the records). A whole
// placeable file is taken as well: its box, then the metafile behind its
// header (so the sample files are seeds as they stand). The picture
// is drawn on a 256 x 256 bitmap upright and turned by 30 degrees. Any input
// must end without a crash, a hang or runaway memory.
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
  if (Size < 8 || Size > (size_t(1) << 20))
    return 0;
  // Where the box is and where the metafile begins.
  const uint8_t* Box = Data;
  size_t Records = 8;
  if (Size >= 22 && Data[0] == 0xD7 && Data[1] == 0xCD && Data[2] == 0xC6 && Data[3] == 0x9A) {
    Box = Data + 6;
    Records = 22;
  }
  QByteArray B;
  auto Put16 = [&B](int V) {
    B.append(char(V & 0xFF));
    B.append(char((V >> 8) & 0xFF));
  };
  Put16(0xCDD7);
  Put16(0x9AC6);
  Put16(0);
  for (int i = 0; i < 4; ++i)
    Put16(Box[2 * i] | Box[2 * i + 1] << 8);
  Put16(1440);
  Put16(0);
  Put16(0);
  uint16_t Sum = 0;
  for (int i = 0; i < 20; i += 2)
    Sum ^= uint16_t(uint8_t(B[i]) | uint8_t(B[i + 1]) << 8);
  Put16(Sum);
  B.append(reinterpret_cast<const char*>(Data + Records), qsizetype(Size - Records));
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
