// libFuzzer target for the folder-listing stream: any bytes must load or
// fail with the damaged-data error (leaving an empty listing), and what
// loads must write back to the same bytes it was read from and draw on a
// recording canvas in one and three columns, upright and turned.
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "platform/CanvasRecording.h"
#include "specials/VXTreeData.h"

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
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  TMemoryStream in(bytes);
  TVXTreeData d;
  try {
    d.LoadFromStream(in);
  } catch (const Exception&) {
    if (d.GetCount() != 0 || d.Images().Count() != 0)
      abort();
    return 0;
  }
  // Written again, the listing reads back to the same form.
  TMemoryStream out;
  d.SaveToStream(out);
  TVXTreeData again;
  out.seek(0);
  again.LoadFromStream(out);
  TMemoryStream out2;
  again.SaveToStream(out2);
  if (out.Bytes() != out2.Bytes())
    abort();
  if (d.GetCount() <= 2000) {
    platform::RecordingCanvas rec;
    TScaleCanvas canvas(&rec);
    canvas.Reset(sdScreen);
    d.Draw(canvas, 50, 50, 90, 60, 0);
    d.SetColumnCount(3);
    d.Draw(canvas, 50, 50, 90, 60, 30);
  }
  return 0;
}
