// Speed of one barcode: an EAN-13 with its text line encoded, laid out and
// drawn into a 300 dpi bitmap in the process, the way a label prints one
// symbol; also a turned one and a Code 128, and the layout alone.
#include "BenchMain.h"

#include "core/PrinterDpi.h"
#include "core/ScaleCanvas.h"
#include "specials/VXBarcode.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

// A bitmap at Dpi that holds a symbol of about 40 x 25 mm around (25, 16).
void MakeBitmap(TBmpScaleCanvas& B, int Dpi)
{
  B.Reset(sdScreen);
  B.SetPixelsPerMMX(float(Dpi / 25.4L));
  B.SetPixelsPerMMY(float(Dpi / 25.4L));
  B.SetSize(B.MMToPixelsX(50), B.MMToPixelsY(32));
}

void BM_Symbol(benchmark::State& State, uint8_t Type, const char* Text, float Angle, int Dpi = 300,
               bool ShowText = true)
{
  SetPrinterDpiQuery([Dpi] { return TPrinterDpi{Dpi, Dpi}; });
  TBmpScaleCanvas B;
  MakeBitmap(B, Dpi);
  int n = 0;
  for (auto _ : State) {
    // A new barcode each time: encoding is part of the cost.
    TVXBarcode b;
    b.SetBarcodeType(Type);
    b.SetCenterX(25);
    b.SetCenterY(16);
    b.SetWidth(37);
    b.SetHeight(25);
    b.SetAngle(Angle);
    b.SetText(QString::fromLatin1(Text));
    b.SetShowText(ShowText);
    b.Draw(B);
    benchmark::DoNotOptimize(B.GetScanline(0));
    ++n;
  }
  State.SetItemsProcessed(n);
  SetPrinterDpiQuery(nullptr);
}

void BM_EAN13(benchmark::State& S) { BM_Symbol(S, btEAN13, "400638133393", 0); }
void BM_EAN13NoText(benchmark::State& S) { BM_Symbol(S, btEAN13, "400638133393", 0, 300, false); }
void BM_EAN13At150(benchmark::State& S) { BM_Symbol(S, btEAN13, "400638133393", 0, 150); }
void BM_EAN13At150NoText(benchmark::State& S) { BM_Symbol(S, btEAN13, "400638133393", 0, 150, false); }
BENCHMARK(BM_EAN13NoText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EAN13At150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EAN13At150NoText)->Unit(benchmark::kMicrosecond);
void BM_EAN13Turned(benchmark::State& S) { BM_Symbol(S, btEAN13, "400638133393", 30); }
void BM_Code128(benchmark::State& S) { BM_Symbol(S, btCode128, "Lot 0815-2024", 0); }
BENCHMARK(BM_EAN13)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EAN13Turned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Code128)->Unit(benchmark::kMicrosecond);

// Bounds only (what hit tests and the figure's size ask for).
void BM_EAN13Bounds(benchmark::State& State)
{
  SetPrinterDpiQuery([] { return TPrinterDpi{300, 300}; });
  TBmpScaleCanvas B;
  MakeBitmap(B, 300);
  TVXBarcode b;
  b.SetText("400638133393");
  b.SetWidth(37);
  for (auto _ : State) {
    TRect r;
    b.GetBounds(B, r);
    benchmark::DoNotOptimize(r);
  }
  SetPrinterDpiQuery(nullptr);
}
BENCHMARK(BM_EAN13Bounds)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
