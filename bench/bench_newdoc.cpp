// The label edition's New dialog: opening it (both catalogues, the size list,
// the search page's list and the first thumbnail) and one search keystroke.
#include "BenchMain.h"

#include "core/Localizer.h"
#include "newdoc/QuirasoftArtikel.h"
#include "newdoc/ui/QuiraSoftDateiNeu.h"
#include "newdoc/ui/QuiraSoftDateiNeuSuche.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

void BM_OpenNewDialog(benchmark::State& State)
{
  for (auto _ : State) {
    TQuiraSoftDateiNeu d;
    d.Suche->Search(); // what showing the search tab does
    TQuirasoftArtikel* a = d.Suche->GetArtikel();
    a->CreateThumbnail(121, 165);
    benchmark::DoNotOptimize(a->Thumbnail);
  }
}
BENCHMARK(BM_OpenNewDialog)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& State)
{
  TQuiraSoftDateiNeuSuche page;
  int n = 0;
  for (auto _ : State) {
    // one more character, as typed: "21.2", then a fresh start
    page.edSuchtext->setText(++n % 2 ? QStringLiteral("21.2") : QStringLiteral("21.20"));
    benchmark::DoNotOptimize(page.GetArtikel());
  }
  FreeQuiraArtikelList();
  FreeBelvoArtikelList();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  const bench::TPrivateHome Home;
  QApplication App(argc, argv);
  Localizer().SetLanguage(0);
  const int Result = bench::RunBenchmarks(argc, argv);
  ResetLocalizer();
  return Result;
}
