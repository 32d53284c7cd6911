// libFuzzer target for the rich-text drawer: parsing into tokens, measuring,
// merging, wrapping at several widths and drawing on a recording canvas.
// Any input must end without a crash, a hang or runaway memory; the
// drawer's own exceptions are fine.
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "platform/CanvasRecording.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFMergeSource.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class Source : public TRTFMergeSource
{
public:
  bool IsOpen() const override { return true; }
  bool FieldText(const QString& Name, QString& Text) const override
  {
    if (Name.size() % 3 == 0)
      return false;
    Text = Name + QStringLiteral(" merged-value ") + Name;
    return true;
  }
  bool FieldValue(const QString& Name, QString& Text) const override { return FieldText(Name, Text); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 2)
    return 0;
  // The first byte picks the box; the rest is the text.
  const uint8_t Box = Data[0];
  const QByteArray Rtf(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
  TRTFDrawer D;
  try {
    D.SetRTF(Rtf);
  } catch (const Exception&) {
    D.MeasureTokens(720);
  }
  try {
    D.MergeFields(Source());
  } catch (const Exception&) {
  }
  const float Width = float(Box & 0x3F) * 2.0f - 4.0f; // -4 .. 122 mm
  const float Angle = float(Box >> 6) * 37.0f;
  for (float W : {Width, 0.0f, 1000.0f})
    D.Layout(W);
  if (D.Tokens().size() < 3000) {
    platform::RecordingCanvas Canvas(platform::DT_RASDISPLAY, 96, 96, 800, 800);
    TScaleCanvas SC(&Canvas);
    SC.Reset(sdScreen);
    TRect R;
    D.Draw(SC, uint8_t(Box % 4), 60, 60, Width, 50, Angle, uint8_t(Box % 3), R);
    D.DrawInCell(SC, R, 60, 60, Width, 30, Angle);
    D.GetRotatedBounds(SC, R, 60, 60, Width, 50, Angle);
  }
  return 0;
}
