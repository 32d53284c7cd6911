// From the start of the program to the first painted document window: the
// language texts, the splash (without its waiting time), the main window,
// the New command and the first paint of the document. Settings go to a
// private folder.
#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/LocalizerForm.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "editor/ui/Startbild.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TEditionSettings Label()
{
  TEditionSettings s;
  s.Caption = QStringLiteral("QUIRA Label");
  s.DocumentExtension = QStringLiteral("lzq");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\QUIRALabel");
  s.DatabaseMenu = true;
  return s;
}

void BM_StartToFirstPaintedDocument(benchmark::State& State)
{
  TMasterSetup setup;
  setup.Edition = Label();
  SetProductRootKey(setup.Edition.ProductRootKey);
  for (auto _ : State) {
    ResetLocalizer();
    InstallWidgetTextAccess(Localizer());
    TSplash splash;
    splash.ShowSplash(setup.Edition);
    auto master = std::make_unique<TMaster>(setup);
    splash.Free();
    master->show();
    master->OpenStartDocument({});
    TChild* child = master->ActiveChild();
    const QImage shot = child->WorkArea()->grab().toImage();
    benchmark::DoNotOptimize(shot.constBits());
    State.PauseTiming();
    master.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    State.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstPaintedDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ResetLocalizer();
  return 0;
}
