// libFuzzer target for the rich-text table stream: any input either loads
// or raises the damaged-data error with the table unchanged; a loaded table
// draws upright and turned on a recording canvas, and saving it and loading
// the bytes again gives the same bytes.
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "platform/CanvasRecording.h"
#include "richtext/RTFTabelleData.h"

#include <QGuiApplication>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication App(*argc, *argv);
  return 0;
}

namespace {

QByteArray Save(const TRTFTabelleData& T)
{
  TMemoryStream M;
  T.SaveToStream(M);
  return M.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  TRTFTabelleData T;
  const QByteArray Before = Save(T);
  TMemoryStream In(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
  try {
    T.LoadFromStream(In);
  } catch (const Exception&) {
    if (Save(T) != Before)
      std::abort();
    return 0;
  }
  // Tables far beyond a label's size are not worth drawing cell by cell.
  if (int64_t(T.GetColCount()) * T.GetRowCount() <= 400) {
    platform::RecordingCanvas Canvas;
    TScaleCanvas S(&Canvas);
    S.Reset(sdScreen);
    const float W = T.GetTotalWidth(), H = T.GetTotalHeight();
    if (std::isfinite(W) && std::isfinite(H) && std::abs(W) < 1e5f && std::abs(H) < 1e5f) {
      T.Draw(S, 50, 50, W, H, 0);
      S.GetPen().Style = platform::PenStyle::Clear;
      T.Draw(S, 50, 50, W * 0.5f, H, 30);
    }
  }
  const QByteArray Saved = Save(T);
  TRTFTabelleData Back;
  TMemoryStream Again(Saved);
  Back.LoadFromStream(Again);
  if (Save(Back) != Saved)
    std::abort();
  return 0;
}
