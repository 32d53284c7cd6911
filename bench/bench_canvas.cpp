// Drawing speed of the off-screen scaled canvas: an A4 page at 100 % zoom
// on a 96 dpi screen, 10,000 turned rectangles and 1,000 text runs.
#include "BenchMain.h"

#include "core/ScaleCanvas.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void MakeA4(TBmpScaleCanvas& B)
{
  B.Reset(sdScreen);
  B.SetZoom(1);
  B.SetSize(B.MMToPixelsX(210), B.MMToPixelsY(297));
}

void BM_RotatedRectangles(benchmark::State& State)
{
  TBmpScaleCanvas B;
  MakeA4(B);
  B.GetPen().Color = clBlack;
  B.GetPen().Width = 1;
  for (auto _ : State) {
    for (int i = 0; i < 10000; ++i) {
      // X repeats every 97 and Y every 131 rectangles; as 97 × 131 = 12,707 exceeds 10,000, no two
      // rectangles of an iteration share a position, e.g. i = 100 gives (6.3, 220).
      const float X = float(i % 97) * 2.1f;
      const float Y = float(i % 131) * 2.2f;
      B.GetBrush().Color = RGB(i % 256, (i * 7) % 256, (i * 13) % 256);
      // i % 360 turns the rectangles through every whole degree, so each angle is drawn.
      B.FillRotatedRect(X, Y, X + 8, Y + 3, float(i % 360));
    }
  }
  // Items are rectangles, so rates compare across iteration counts.
  State.SetItemsProcessed(State.iterations() * 10000);
  State.SetLabel("10,000 rectangles per iteration");
}
BENCHMARK(BM_RotatedRectangles)->Unit(benchmark::kMillisecond);

void BM_TextRuns(benchmark::State& State)
{
  // range(0) picks the turned text and range(1) the smoothed text; the four Args pairs below cover
  // every combination.
  const bool Turned = State.range(0) != 0;
  const bool Smooth = State.range(1) != 0;
  TBmpScaleCanvas B;
  MakeA4(B);
  B.Bitmap->SetTextAntialiasing(Smooth);
  platform::Font F;
  F.SetName("Arial");
  F.SetPixelsPerInch(96);
  F.SetSize(10);
  B.SetFont(F);
  static const char* Words[] = {"Label", "Address line 12", "Zip 40123 City", "Quantity: 250 pcs",
                                "Best before"};
  for (auto _ : State) {
    for (int i = 0; i < 1000; ++i) {
      // i % 4 steps the angle through 0, 30, 60 and 90 degrees.
      if (Turned)
        B.SetFontAngle(float((i % 4) * 30));
      // X reaches 16 × 11 = 176 and Y 58 × 5 = 290, both inside the A4 page.
      B.TextOut(float(i % 17) * 11, float(i % 59) * 5, QString::fromLatin1(Words[i % 5]));
    }
  }
  B.SetFontAngle(0);
  State.SetItemsProcessed(State.iterations() * 1000);
  State.SetLabel(QStringLiteral("1,000 runs, %1, %2")
                   .arg(Turned ? "0/30/60/90 degrees" : "upright")
                   .arg(Smooth ? "smoothed" : "exact pixels")
                   .toStdString());
}
BENCHMARK(BM_TextRuns)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
