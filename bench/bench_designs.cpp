// Opening a document of many empty designs in the label edition's main
// window, as File > Open does: 100 against 1,024 designs (a design for
// each label of a 32 x 32 sheet, the most a document holds), named as the
// program names new designs ("Design 1", "Design 2", ...) or without
// captions. The time per design should stay the same (loading linear in
// the designs). The window is closed after each open, untimed.
#include "BenchMain.h"

#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/StreamHelp.h"
#include "core/ui/LocalizerForm.h"
#include "document/DocumentFile.h"
#include "document/Etikett.h"
#include "document/EtikettFiler.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TEditionSettings LabelEdition()
{
  TEditionSettings s;
  s.Caption = QStringLiteral("QUIRA Label");
  s.DocumentExtension = QStringLiteral("lzq");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\QUIRALabel");
  return s;
}

// A 32 x 32 sheet and Count designs without figures, named or not.
void WriteDesigns(const QString& Path, int Count, bool Named)
{
  TMemoryStream S;
  TEtikettFiler F(nullptr, &S);
  F.WriteHeader();
  TEtikett Stock;
  Stock.SetLayout({6, 9, 0, 0, 0, 0, 32, 32});
  Stock.SaveToFiler(F);
  F.WriteLongint(Count);
  for (int I = 0; I < Count; ++I) {
    F.WriteByte(dsDesign);
    F.WriteString(Named ? QStringLiteral("Design %1").arg(I + 1) : QString());
    F.WriteByte(0);
  }
  QFile Out(Path);
  if (!Out.open(QIODevice::WriteOnly) || Out.write(S.buffer()) != S.buffer().size())
    std::abort();
}

void BM_OpenDesigns(benchmark::State& State)
{
  const int Count = int(State.range(0));
  const bool Named = State.range(1) != 0;
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("Designs.lzq"));
  WriteDesigns(Path, Count, Named);
  TMasterSetup Setup;
  Setup.Edition = LabelEdition();
  SetProductRootKey(Setup.Edition.ProductRootKey);
  ResetLocalizer();
  InstallWidgetTextAccess(Localizer());
  auto Master = std::make_unique<TMaster>(Setup);
  Master->resize(1280, 1024);
  Master->show();
  QCoreApplication::processEvents();
  for (auto _ : State) {
    TChild* C = Master->OpenDocument(Path);
    if (!C || C->DesignCount() != Count)
      std::abort();
    // The first paint of the window belongs to opening it.
    QCoreApplication::processEvents();
    State.PauseTiming();
    delete C->parentWidget();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    State.ResumeTiming();
  }
  // Seconds per design, shown with its unit ("15.6us").
  State.counters["per_design"] = benchmark::Counter(
    double(Count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Master.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_OpenDesigns)
  ->ArgNames({"designs", "named"})
  ->Args({100, 1})
  ->Args({1024, 1})
  ->Args({100, 0})
  ->Args({1024, 0})
  ->Unit(benchmark::kMillisecond)
  ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  const bench::TPrivateHome Home;
  QApplication App(argc, argv);
  const int Result = bench::RunBenchmarks(argc, argv);
  ResetLocalizer();
  return Result;
}
