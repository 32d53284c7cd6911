// What a label of as many figures of one kind as a document may hold costs
// in the label edition's own window, for every kind of figure the program
// knows: opened, drawn at 400 per cent and printed to PDF, each with the
// growth of the resident set's peak (see LabelEditionRun.h for the
// counters). A print that ends with the reason (a page past its room)
// shows printed 0 and the message.
//
// The kinds are the figure classes the program registers (FigureClasses.cpp),
// each as its class makes a new one; a kind that needs what a user gives a
// new one first (a symbol's glyph, a picture's file, a WordArt's line) gets
// it from DressFigure (tests/document/DressedFigure.h), and a kind
// registered later is measured as its class makes it until it is dressed
// there. Pictures are 64 x 64 PNGs, each of its own. As many figures as the document's figure bound takes (an
// arc text counts by its letters), spread over a label of 200 x 150 mm.
//
// Each document is written once by the program's own document code
// (QUIRA_BENCH_DIVIDE=N: each count divided by N, for a quick run such as
// the build's check). With QUIRA_BENCH_DOCS naming a folder, the documents
// are kept there and used again, so that a later run of one kind measures
// the program alone, as /usr/bin/time -v sees it:
//   QUIRA_BENCH_DOCS=/tmp/kinds QUIRA_BENCH_MAKE_ONLY=1 bench_figurekinds
//   QUIRA_BENCH_DOCS=/tmp/kinds /usr/bin/time -v bench_figurekinds --benchmark_filter=TCharSymbol
#include "BenchMain.h"
#include "KindDocuments.h"
#include "LabelEditionRun.h"

#include "core/Localizer.h"
#include "platform/HeapPolicy.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::KindCases;
using bench::KindDocument;
using bench::TKindCase;

void BM_FigureKinds(benchmark::State& State, const TKindCase& Case)
{
  std::unique_ptr<QTemporaryDir> Temp;
  QString Folder = qEnvironmentVariable("QUIRA_BENCH_DOCS");
  if (Folder.isEmpty()) {
    Temp = std::make_unique<QTemporaryDir>();
    Folder = Temp->path();
  }
  QDir().mkpath(Folder);
  const int Count = bench::KindBenchCount(Case);
  const QString Path = KindDocument(Case, Count, Folder);
  State.counters["figures"] = Count;
  if (qEnvironmentVariableIsSet("QUIRA_BENCH_MAKE_ONLY")) {
    for (auto _ : State) {
    }
    State.SetLabel("made");
    return;
  }
  const QString Pdf =
    QDir(Folder).filePath(QStringLiteral("%1_%2.pdf").arg(QString::fromStdString(Case.Name)).arg(Count));
  bench::TLabelEditionWindow(Pdf).Measure(State, Path);
}

int RegisterFigureKinds()
{
  for (const TKindCase& Case : KindCases())
    benchmark::RegisterBenchmark(("BM_FigureKinds/" + Case.Name).c_str(),
                                 [&Case](benchmark::State& S) { BM_FigureKinds(S, Case); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  // The heap as the program sets it.
  platform::KeepLargeBlocksInHeap();
  bench::UseOffscreen();
  const bench::TPrivateHome Home;
  QApplication App(argc, argv);
  RegisterFigureKinds();
  const int Result = bench::RunBenchmarks(argc, argv);
  ResetLocalizer();
  return Result;
}
