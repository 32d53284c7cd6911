// A full repaint of a 1280 x 1024 document window work area showing a label
// with 1,000 figures (lines, rectangles, ellipses and rich texts), at 100
// and 200 per cent. Settings go to a private folder.
//
// What each cycle of a CD document made, drawn on, undone, saved and
// closed leaves in memory (the heap in use after 80 cycles against after
// 10, per cycle: kept_B_per_cycle), and the same with the toolkit's cache
// of style pictures switched off (kept_B_per_cycle_no_pixmap_cache): that
// cache keeps what it draws up to its own bound. BM_DocumentCyclesPrinted
// prints each document too, through the print command and its dialog
// (OK clicked): /0 to the PDF printer, /1 to a 203-dpi label printer's
// queue of a CUPS server of the benchmark's own (root only, else skipped).
#include "../tests/printing/PrivateCups.h"
#include "BenchMain.h"
#include "PrintToPdf.h"

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/LocalizerForm.h"
#include "document/EinzelEtikett.h"
#include "document/Ellipse.h"
#include "document/EtikettFiler.h"
#include "document/Linie.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasObjects.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"
#include "platform/print/QtPrinter.h"
#include "platform/ui/SharedStyleIcons.h"
#include "printing/ui/PrintDialogsUi.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

TEditionSettings Label()
{
  TEditionSettings s;
  s.Caption = QStringLiteral("QUIRA Label");
  s.DocumentExtension = QStringLiteral("lzq");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\QUIRALabel");
  return s;
}

template <typename F>
std::unique_ptr<F> Place(TChild* C, double X, double Y, double W, double H)
{
  auto f = std::make_unique<F>(C->Context());
  f->SetWidth(W);
  f->SetHeight(H);
  f->SetCenterX(X);
  f->SetCenterY(Y);
  return f;
}

void BM_RepaintWorkArea(benchmark::State& State)
{
  TMasterSetup setup;
  setup.Edition = Label();
  SetProductRootKey(setup.Edition.ProductRootKey);
  ResetLocalizer();
  InstallWidgetTextAccess(Localizer());
  platform::InstallSharedTitleBarIcons();
  auto master = std::make_unique<TMaster>(setup);
  master->resize(1500, 1400);
  master->show();
  TChild* c = master->NewChild();
  auto* sub = qobject_cast<QMdiSubWindow*>(c->parentWidget());
  sub->showNormal();
  // The work area itself 1280 x 1024.
  const QSize extra = sub->size() - c->MMWin->viewport()->size();
  sub->resize(QSize(1280, 1024) + extra);
  QCoreApplication::processEvents();
  TEtikett e;
  e.Assign(c->Etikett());
  e.AnzahlX = e.AnzahlY = 1;
  e.Breite = 200;
  e.Hoehe = 150;
  c->SetEtikett(e);
  platform::Font font;
  font.SetName(QStringLiteral("Arial"));
  font.SetSize(10);
  TEinzelEtikett* d = c->ActiveDesign();
  for (int i = 0; i < 1000; ++i) {
    const double x = 10 + (i * 37) % 180, y = 10 + (i * 53) % 130;
    switch (i % 4) {
    case 0: d->AddLoadedFigure(Place<TLinie>(c, x, y, 15, 8)); break;
    case 1: d->AddLoadedFigure(Place<TRechteck>(c, x, y, 12, 6)); break;
    case 2: d->AddLoadedFigure(Place<TEllipse>(c, x, y, 10, 10)); break;
    default: {
      auto t = Place<TRTFText>(c, x, y, 30, 8);
      t->SetTextWithFont(QStringLiteral("Text %1").arg(i), font);
      d->AddLoadedFigure(std::move(t));
    }
    }
  }
  c->SetZoom(double(State.range(0)) / 100);
  QWidget* vp = c->MMWin->viewport();
  // One paint to warm the font caches.
  benchmark::DoNotOptimize(vp->grab().toImage().constBits());
  for (auto _ : State) {
    const QPixmap shot = vp->grab();
    benchmark::DoNotOptimize(shot.cacheKey());
  }
  State.counters["width"] = vp->width();
  State.counters["height"] = vp->height();
  c->SetModified(false);
  master.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_RepaintWorkArea)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Cycles of a new CD document, a rectangle drawn and undone, a save, a
// print when asked, and Close; the growth of the heap from the tenth cycle
// on, per cycle.
double KeptPerCycle(TMaster& Master, const QString& Folder, int Cycles, bool Print = false)
{
  double After10 = 0;
  for (int i = 0; i < Cycles; ++i) {
    TChild* C = Master.NewChild();
    QCoreApplication::processEvents();
    TEinzelEtikett* D = C->ActiveDesign();
    D->AddFigure(Place<TRechteck>(C, 40, 40, 20, 10), true);
    D->Undo();
    QCoreApplication::processEvents();
    TEtikettFiler(C->Session()).Save(Folder + QStringLiteral("/Zyklus%1.lab").arg(i % 2));
    if (Print)
      C->mnuDruckenClick();
    CloseBenchDocument(C);
    if (i == 9)
      After10 = BenchHeapInUse();
  }
  return (BenchHeapInUse() - After10) / (Cycles - 10);
}

void BM_DocumentCycles(benchmark::State& State)
{
  QTemporaryDir Dir;
  TMasterSetup setup;
  setup.Edition = Label();
  setup.Edition.Edition = TEdition::CDLabel;
  setup.Edition.DocumentExtension = QStringLiteral("lab");
  SetProductRootKey(setup.Edition.ProductRootKey);
  ResetLocalizer();
  InstallWidgetTextAccess(Localizer());
  platform::InstallSharedTitleBarIcons();
  auto master = std::make_unique<TMaster>(setup);
  master->resize(1200, 900);
  master->show();
  const int Limit = QPixmapCache::cacheLimit();
  double Kept = 0, KeptNoCache = 0;
  for (auto _ : State) {
    QPixmapCache::setCacheLimit(Limit);
    Kept = KeptPerCycle(*master, Dir.path(), 80);
    QPixmapCache::setCacheLimit(0);
    KeptNoCache = KeptPerCycle(*master, Dir.path(), 80);
  }
  QPixmapCache::setCacheLimit(Limit);
  State.counters["kept_B_per_cycle"] = Kept;
  State.counters["kept_B_per_cycle_no_pixmap_cache"] = KeptNoCache;
  master.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_DocumentCycles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DocumentCyclesPrinted(benchmark::State& State)
{
  QTemporaryDir Dir;
  TMasterSetup setup;
  setup.Edition = Label();
  setup.Edition.Edition = TEdition::CDLabel;
  setup.Edition.DocumentExtension = QStringLiteral("lab");
  SetProductRootKey(setup.Edition.ProductRootKey);
  ResetLocalizer();
  InstallWidgetTextAccess(Localizer());
  platform::InstallSharedTitleBarIcons();
  InstallPrintDialogs();
  std::unique_ptr<PrivateCups> Cups;
  const QByteArray OldServer = qgetenv("CUPS_SERVER");
  if (State.range(1)) {
    Cups = std::make_unique<PrivateCups>(false);
    const QString Queue = QStringLiteral("quira-zyklus");
    if (Cups->Skip.isEmpty())
      Cups->Skip =
        Cups->AddFileQueue(Queue, QStringLiteral(QUIRA_SOURCE_DIR "/tests/data/ppd/label-203dpi.ppd"),
                           Cups->Path(QStringLiteral("out/zyklus.raster")));
    // Without a server of its own the case measures nothing, and says so.
    if (!Cups->Skip.isEmpty()) {
      for (auto _ : State) {
      }
      State.SetLabel(Cups->Skip.toStdString());
      SetPrintAnswers(nullptr);
      return;
    }
    qputenv("CUPS_SERVER", QFile::encodeName(Cups->Socket()));
    auto Device = std::make_unique<platform::QtPrinterDevice>(true);
    Device->SetPrinterIndex(int(Device->InstalledPrinters().indexOf(Queue)));
    platform::SetApplicationPrinter(std::move(Device));
  } else {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  }
  const QString Pdf = Dir.filePath(QStringLiteral("Zyklus.pdf"));
  platform::SetFileDialogs(std::make_unique<BenchPdfFileAnswer>(Pdf));
  QTimer Clicker;
  ClickOkOnBenchDialogs(Clicker);
  auto master = std::make_unique<TMaster>(setup);
  master->resize(1200, 900);
  master->show();
  const int Limit = QPixmapCache::cacheLimit();
  double Kept = 0, KeptNoCache = 0;
  for (auto _ : State) {
    QPixmapCache::setCacheLimit(Limit);
    Kept = KeptPerCycle(*master, Dir.path(), int(State.range(0)), true);
    QPixmapCache::setCacheLimit(0);
    KeptNoCache = KeptPerCycle(*master, Dir.path(), int(State.range(0)), true);
  }
  QPixmapCache::setCacheLimit(Limit);
  State.counters["kept_B_per_cycle"] = Kept;
  State.counters["kept_B_per_cycle_no_pixmap_cache"] = KeptNoCache;
  State.counters["pdf_B"] = double(QFileInfo(Pdf).size());
  master.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::SetFileDialogs(nullptr);
  platform::SetApplicationPrinter(nullptr);
  SetPrintAnswers(nullptr);
  if (Cups) {
    // The queue's pages, as a check that the jobs went there.
    Cups->WaitUntilIdle(QStringLiteral("quira-zyklus"), 60000);
    State.counters["raster_B"] = double(QFileInfo(Cups->Path(QStringLiteral("out/zyklus.raster"))).size());
    qputenv("CUPS_SERVER", OldServer);
  }
}
BENCHMARK(BM_DocumentCyclesPrinted)
  ->Args({80, 0})
  ->Args({80, 1})
  ->Unit(benchmark::kMillisecond)
  ->Iterations(1);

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
