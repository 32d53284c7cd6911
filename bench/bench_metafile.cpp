// A placeable WMF that creates a brush per record and never deletes one,
// drawn as the work area repaints a picture figure: the time per record
// stays the same from 30,000 to 300,000 records (each create finds the
// first free slot of the object table without a walk over it).
#include "BenchMain.h"

#include "tests/core/MetafileBuilders.h"

#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "platform/CanvasPainter.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

QByteArray ManyBrushes(int Count)
{
  mftest::Wmf W;
  W.Objects = 0;
  for (int i = 0; i < Count; ++i)
    W.Rec(0x02FC, {0, i & 0xFFFF, 0, 0}); // CREATEBRUSHINDIRECT, solid
  W.Rec(0x012D, {0}).Rec(0x041B, {500, 1000, 0, 0});
  return W.Bytes();
}

void BM_WmfManyBrushes(benchmark::State& State)
{
  const QByteArray bytes = ManyBrushes(int(State.range(0)));
  TVXMetaFile mf;
  TMemoryStream s(bytes);
  mf.LoadFromStream(s, bytes.size());
  QImage img(400, 200, QImage::Format_RGB32);
  platform::PainterCanvas dc(&img, platform::DT_RASDISPLAY, 96, 96);
  for (auto _ : State)
    mf.Draw(dc, 200, 100, 400, 200, 0);
  State.SetComplexityN(State.range(0));
  State.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_WmfManyBrushes)
  ->Arg(30000)
  ->Arg(300000)
  ->Complexity(benchmark::oN)
  ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
