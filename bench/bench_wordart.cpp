// Speed of one WordArt: 30 characters on two lines through the double wave,
// in a box of 80 x 30 mm on the screen (96 dpi) and on a 600 dpi printer.
// Converting the glyphs is the expensive part; a new box, angle or handle
// only renders again (the goal on the screen: 2 ms or less).
#include "BenchMain.h"

#include "richtext/PixelWordart.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void Setup(TPixelWordart& W, int Dpi)
{
  W.SetLines({QStringLiteral("Sommerfest am See"), QStringLiteral("Musik & Tanz!")});
  W.SetEffect(QStringLiteral("TWASinusDoppeltOben"));
  const float ppmm = float(Dpi) / 25.4f;
  W.SetCenterX(int(50 * ppmm));
  W.SetCenterY(int(20 * ppmm));
  W.SetWidth(int(80 * ppmm));
  W.SetHeight(int(30 * ppmm));
}

// Glyphs converted and rendered each time.
void BM_ConvertAndRender(benchmark::State& State, int Dpi)
{
  TPixelWordart w;
  Setup(w, Dpi);
  for (auto _ : State) {
    w.Reconvert = true;
    w.Rebuild();
    benchmark::DoNotOptimize(w.Polygons().GetPoints().data());
  }
  State.counters["points"] = double(w.Polygons().GetPoints().size());
}

// A turn of the box: rendering alone.
void BM_Rerender(benchmark::State& State, int Dpi)
{
  TPixelWordart w;
  Setup(w, Dpi);
  w.Rebuild();
  float a = 0;
  for (auto _ : State) {
    a = a == 0 ? 5.0f : 0.0f;
    w.SetAngle(a);
    benchmark::DoNotOptimize(w.Polygons().GetPoints().data());
  }
  State.counters["points"] = double(w.Polygons().GetPoints().size());
}

BENCHMARK_CAPTURE(BM_ConvertAndRender, screen, 96)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertAndRender, print600, 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rerender, screen, 96)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rerender, print600, 600)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
