// An 80-character text along a circle on a screen bitmap: turned fonts
// against filled glyph outlines (the drawer's two ways of drawing).
#include "BenchMain.h"

#include "core/ScaleCanvas.h"
#include "platform/CanvasPainter.h"
#include "richtext/RTFEllipseDrawer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void DrawArc(benchmark::State& State, bool Outlines)
{
  platform::ImageCanvas Canvas(800, 800);
  TScaleCanvas SC(&Canvas);
  SC.Reset(sdScreen);
  SC.SetZoom(1.5);
  TRTFEllipseDrawer D;
  D.SetRTF(QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ") +
           QByteArray(80, 'a').replace(0, 10, "Rund herum") + "}");
  TTextArc Arc;
  for (auto _ : State) {
    TRTFEllipseDrawer::SetLastScreenDrawTime(Outlines ? 1000 : 0);
    D.Draw(SC, false, 60, 60, 55, 0, 1, 1, Arc);
  }
  TRTFEllipseDrawer::SetLastScreenDrawTime(0);
}

void BM_ArcTextFonts(benchmark::State& State) { DrawArc(State, false); }
void BM_ArcTextOutlines(benchmark::State& State) { DrawArc(State, true); }
BENCHMARK(BM_ArcTextFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcTextOutlines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
