// libFuzzer target for the barcode engine: any type, text, add-on, flags and
// box must encode, lay out and draw on a recording canvas without a crash or
// a hang.
//   byte 0: type; byte 1: flags (check digit, show text, AECOC); bytes 2-5:
//   width, 6-9: height, 10-13: angle (Singles); then the text and, after a
//   zero byte, the add-on (UTF-8).
#include "core/PrinterDpi.h"
#include "core/ScaleCanvas.h"
#include "platform/CanvasRecording.h"
#include "specials/VXBarcode.h"

#include <QGuiApplication>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication App(*argc, *argv);
  return 0;
}

namespace {

float SingleAt(const uint8_t* Data, size_t Size, size_t At, float Default)
{
  if (At + 4 > Size)
    return Default;
  float f;
  std::memcpy(&f, Data + At, 4);
  return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 2)
    return 0;
  static platform::RecordingCanvas Canvas(platform::DT_RASDISPLAY, 600, 600, 20000, 20000);
  static TScaleCanvas Scaled(&Canvas);
  SetPrinterDpiQuery([] { return TPrinterDpi{600, 600}; });
  Scaled.SetPixelsPerMMX(600 / 25.4f);
  Scaled.SetPixelsPerMMY(600 / 25.4f);

  TVXBarcode b;
  b.SetBarcodeType(Data[0]);
  b.SetCheckDigit(Data[1] & 1);
  b.SetShowText(Data[1] & 2);
  b.SetAECOC(Data[1] & 4);
  b.SetCenterX(50);
  b.SetCenterY(40);
  b.SetWidth(SingleAt(Data, Size, 2, 40));
  b.SetHeight(SingleAt(Data, Size, 6, 20));
  // The figure keeps its angle in [0, 360); anything else never reaches here.
  float angle = SingleAt(Data, Size, 10, 0);
  angle = std::isfinite(angle) ? std::fmod(std::fabs(angle), 360.0f) : 0;
  b.SetAngle(angle);
  const size_t textAt = std::min<size_t>(Size, 14);
  const char* text = reinterpret_cast<const char*>(Data + textAt);
  const size_t rest = Size - textAt;
  const void* zero = std::memchr(text, 0, rest);
  const size_t textLen = zero ? size_t(static_cast<const char*>(zero) - text) : rest;
  b.SetText(QString::fromUtf8(text, qsizetype(textLen)));
  if (zero)
    b.SetAddOn(QString::fromUtf8(text + textLen + 1, qsizetype(rest - textLen - 1)));

  TRect r;
  b.GetBounds(Scaled, r);
  b.Draw(Scaled);
  if (const TBarcodeOutline* o = b.GetRegion(Scaled))
    (void)o->Contains(r.Left, r.Top);
  (void)b.IsValid();
  (void)b.GetCheckDigit();
  for (QChar c : b.Text()) {
    QChar k = c;
    b.FilterKey(k);
  }
  // A second type on the same settings.
  b.SetBarcodeType(uint8_t(Data[0] + 1));
  b.Draw(Scaled);
  Canvas.Clear();
  return 0;
}
