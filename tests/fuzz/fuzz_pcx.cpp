// libFuzzer target for the PCX reader: the input is the whole file. It is
// read directly (with a small pixel cap, so that mutations of the size stay
// quick) and through the picture import. Nothing may crash, hang or run
// away with memory; a picture keeps to its cap and to its palette, and the
// import gives the picture the reader gives.
#include "platform/Dib.h"
#include "platform/PcxReader.h"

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
  if (Size > (size_t(1) << 20))
    return 0;
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  constexpr int64_t Cap = int64_t(1) << 20;
  const QImage Img = platform::ReadPcx(Bytes, Cap);
  if (!Img.isNull()) {
    if (int64_t(Img.width()) * Img.height() > Cap)
      __builtin_trap();
    if (Img.format() == QImage::Format_Indexed8)
      for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
          if (Img.scanLine(y)[x] >= Img.colorCount())
            __builtin_trap();
    const platform::Dib D = platform::ImportDIBFromData(Bytes);
    if (D.IsNull() || D.Width() != Img.width() || D.Height() != Img.height())
      __builtin_trap();
  }
  return 0;
}
