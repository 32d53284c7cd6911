// Rich-text tables: loading a 10 x 20 table of short rich texts from its
// stream (every cell parsed and measured) and redrawing it on a window-sized
// bitmap at 100 %. A redraw should stay within a frame (16 ms).
#include "BenchMain.h"

#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "platform/CanvasPainter.h"
#include "richtext/RTFTabelleData.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

// This gives 200 cells, each holding its own rich text.
constexpr int Cols = 10, Rows = 20;

const QByteArray& TableStream()
{
  // The table is built and saved once; the benchmarks then load these bytes, so building the table
  // is never timed.
  static const QByteArray Bytes = [] {
    static const char* Fonts[] = {"Arial", "Times New Roman", "Courier New"};
    static const char* Align[] = {"", "\\qc", "\\qr"};
    TRTFTabelleData T;
    T.SetColCount(Cols);
    T.SetRowCount(Rows);
    for (int c = 0; c < Cols; ++c)
      T.SetColWidth(c, 28);
    for (int r = 0; r < Rows; ++r)
      T.SetRowHeight(r, 6);
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c)
        T.SetCellText(c, r,
                      QStringLiteral("{\\rtf1{\\fonttbl{\\f0 %1;}}%2\\f0\\fs%3%4 Zeile %5 Spalte %6}")
                        .arg(QLatin1String(Fonts[(r + c) % 3]), QLatin1String(Align[c % 3]))
                        .arg(16 + 2 * (r % 4))
                        .arg(QLatin1String(r % 2 ? "\\b" : ""))
                        .arg(r + 1)
                        .arg(c + 1)
                        .toLatin1());
    TMemoryStream M;
    T.SaveToStream(M);
    return M.Bytes();
  }();
  return Bytes;
}

void BM_LoadTable(benchmark::State& State)
{
  for (auto _ : State) {
    TRTFTabelleData T;
    // A new stream over the same bytes for each iteration makes every load read from the start.
    TMemoryStream M(TableStream());
    T.LoadFromStream(M);
    benchmark::DoNotOptimize(T.DrawerCount());
  }
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);

template <int Angle>
void BM_RedrawTable(benchmark::State& State)
{
  TRTFTabelleData T;
  TMemoryStream M(TableStream());
  // The table is loaded before the timed loop, so only Draw is timed.
  T.LoadFromStream(M);
  platform::ImageCanvas Canvas(1280, 1024);
  TScaleCanvas SC(&Canvas);
  SC.Reset(sdScreen);
  SC.SetZoom(1);
  for (auto _ : State)
    T.Draw(SC, 150, 70, T.GetTotalWidth(), T.GetTotalHeight(), float(Angle));
}
BENCHMARK(BM_RedrawTable<0>)->Name("BM_RedrawTable")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawTable<30>)->Name("BM_RedrawTableTurned")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
