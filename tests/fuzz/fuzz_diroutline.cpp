// libFuzzer target for the folder outline figure's record and undo state:
// the input is the record after its code byte (then read once more as undo
// state). Nothing may crash, hang or run away with memory; a record that
// reads writes back to the same bytes and reads again alike, and draws.
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "document/DirOutline.h"
#include "document/EtikettFiler.h"
#include "platform/CanvasRecording.h"
#include "specials/VXOutlDataList.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QByteArray input(reinterpret_cast<const char*>(Data), qsizetype(Size));
  TDirOutline fig(nullptr);
  bool read = false;
  {
    TMemoryStream in(input);
    TEtikettFiler f(nullptr, &in);
    try {
      fig.ReadData(f);
      read = true;
    } catch (const Exception&) {
    }
  }
  if (read) {
    TMemoryStream out;
    TEtikettFiler w(nullptr, &out);
    fig.WriteData(w);
    TDirOutline again(nullptr);
    out.seek(0);
    TEtikettFiler r(nullptr, &out);
    again.ReadData(r);
    if (!(again.Folders() == fig.Folders()) || again.Columns != fig.Columns)
      abort();
    platform::RecordingCanvas rc;
    TScaleCanvas c(&rc);
    c.Reset(sdScreen);
    if (fig.Width < 2000 && fig.Height < 2000)
      fig.DrawListing(c);
  }
  TDirOutline undo(nullptr);
  TMemoryStream u(input);
  try {
    undo.LoadFromStream(u);
  } catch (const Exception&) {
  } catch (const std::exception&) {
  }
  return 0;
}
