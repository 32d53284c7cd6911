// What Select all and Copy cost on a label of as many figures of one kind
// as a document may hold, in the label edition's own window, through its
// menu commands (Ctrl+A, Ctrl+C), each with the events they leave (the
// deferred refresh of the commands, the repaint): select_s and copy_s;
// repaint_cpu is what one repaint of the label costs before them. Then
// what another program pasting the copy gets: the picture as PNG, made and
// written as the display's clipboard does when asked (png_s), its size in
// pixels and bytes; records_MB is this program's own form of the copy.
// peak_MiB is the growth of the resident set's peak over Select all and
// Copy, png_peak_MiB its growth while the picture is made. The
// _cpu counters are the processor time of the same steps, for a machine
// that other work shares.
//
// The documents are those of bench_figurekinds (KindDocuments.h), with the
// same QUIRA_BENCH_DOCS and QUIRA_BENCH_DIVIDE:
//   QUIRA_BENCH_DOCS=/tmp/kinds bench_clipboard --benchmark_filter='TWordart|TCharSymbol|TRechteck'
#include "BenchMain.h"
#include "KindDocuments.h"
#include "LabelEditionRun.h"

#include "tests/common/PeakMemory.h"

#include "core/Localizer.h"
#include "document/Clipboard.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/HeapPolicy.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include <time.h>

namespace {

using bench::TKindCase;

// The processor time of this thread, seconds.
double ThreadCpuSeconds()
{
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return double(T.tv_sec) + T.tv_nsec / 1e9;
}

// A menu command of the main window as its shortcut runs it, with the
// events it leaves; seconds, and its processor seconds in Cpu.
double TimedCommand(TMaster& M, const char* Name, double& Cpu)
{
  QElapsedTimer Clock;
  Clock.start();
  const double Start = ThreadCpuSeconds();
  if (QAction* A = M.Action(QString::fromLatin1(Name)))
    A->trigger();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  Cpu = ThreadCpuSeconds() - Start;
  return Clock.nsecsElapsed() / 1e9;
}

void BM_SelectAllCopy(benchmark::State& State, const TKindCase& Case)
{
  std::unique_ptr<QTemporaryDir> Temp;
  QString Folder = qEnvironmentVariable("QUIRA_BENCH_DOCS");
  if (Folder.isEmpty()) {
    Temp = std::make_unique<QTemporaryDir>();
    Folder = Temp->path();
  }
  QDir().mkpath(Folder);
  const int Count = bench::KindBenchCount(Case);
  const QString Path = bench::KindDocument(Case, Count, Folder);
  State.counters["figures"] = Count;
  bench::TLabelEditionWindow Window(QDir(Folder).filePath(QStringLiteral("clipboard.pdf")));
  double SelectS = 0, CopyS = 0, PngS = 0, RecordsMB = 0, PngMB = 0, PeakMiB = 0, PngPeakMiB = 0;
  double SelectCpu = 0, CopyCpu = 0, PngCpu = 0, RepaintCpu = 0;
  int PngW = 0, PngH = 0;
  for (auto _ : State) {
    TChild* C = Window.Master().OpenDocument(Path);
    QCoreApplication::processEvents();
    if (!C) {
      State.SkipWithError("the document did not open");
      break;
    }
    QGuiApplication::clipboard()->clear();
    // What one repaint of the label costs, for Select all to be set against.
    const double RepaintStart = ThreadCpuSeconds();
    C->MMWin->viewport()->repaint();
    RepaintCpu = ThreadCpuSeconds() - RepaintStart;
    peak_memory::TPeakGrowth Peak;
    SelectS = TimedCommand(Window.Master(), "mnuAllesAuswaehlen", SelectCpu);
    CopyS = TimedCommand(Window.Master(), "mnuKopieren", CopyCpu);
    const QMimeData* Mime = QGuiApplication::clipboard()->mimeData();
    if (!Mime || !Mime->hasFormat(FigureMimeType)) {
      State.SkipWithError("nothing was copied");
      CloseBenchDocument(C);
      break;
    }
    PeakMiB = Peak.MiB();
    RecordsMB = double(Mime->data(FigureMimeType).size() + Mime->data(FigureFullTextMimeType).size()) / 1e6;
    // As the display's clipboard answers a program asking for image/png.
    peak_memory::TPeakGrowth PngPeak;
    QElapsedTimer Clock;
    Clock.start();
    const double PngStart = ThreadCpuSeconds();
    const QImage Picture = qvariant_cast<QImage>(Mime->imageData());
    QByteArray Png;
    QBuffer Out(&Png);
    Out.open(QIODevice::WriteOnly);
    QImageWriter(&Out, "png").write(Picture);
    PngS = Clock.nsecsElapsed() / 1e9;
    PngCpu = ThreadCpuSeconds() - PngStart;
    PngW = Picture.width();
    PngH = Picture.height();
    PngMB = Png.size() / 1e6;
    PngPeakMiB = PngPeak.MiB();
    CloseBenchDocument(C);
  }
  State.counters["select_s"] = SelectS;
  State.counters["copy_s"] = CopyS;
  State.counters["select_cpu"] = SelectCpu;
  State.counters["repaint_cpu"] = RepaintCpu;
  State.counters["copy_cpu"] = CopyCpu;
  State.counters["png_cpu"] = PngCpu;
  State.counters["records_MB"] = RecordsMB;
  State.counters["png_s"] = PngS;
  State.counters["png_w"] = PngW;
  State.counters["png_h"] = PngH;
  State.counters["png_MB"] = PngMB;
  State.counters["peak_MiB"] = PeakMiB;
  State.counters["png_peak_MiB"] = PngPeakMiB;
}

int RegisterSelectAllCopy()
{
  for (const TKindCase& Case : bench::KindCases())
    benchmark::RegisterBenchmark(("BM_SelectAllCopy/" + Case.Name).c_str(),
                                 [&Case](benchmark::State& S) { BM_SelectAllCopy(S, Case); })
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
  RegisterSelectAllCopy();
  const int Result = bench::RunBenchmarks(argc, argv);
  ResetLocalizer();
  return Result;
}
