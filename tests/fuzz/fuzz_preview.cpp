// libFuzzer target for the open dialog's preview reader: any file must give
// a picture or false, never crash, hang, show a message or run away with
// memory.
#include "core/StreamHelp.h"
#include "document/DocumentPreview.h"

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
  TMemoryStream In(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  QImage Bitmap(120, 120, QImage::Format_RGB32);
  RenderDocumentPreview(Bitmap, In);
  return 0;
}
