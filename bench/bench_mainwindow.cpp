// From the start of the program to the first painted document window: the
// language texts, the splash (without its waiting time), the main window,
// the New command and the first paint of the document. Settings go to a
// private folder.
//
// BM_ProgramStartToIdle starts the label edition itself with a document of
// a 3 x 8 sheet and measures, from the start of the process, the time until
// its main window is shown and the message loop has nothing left to do,
// plus the time from opening the document until the loop has nothing left
// to do and the document's sheet is painted (the splash's waiting time lies
// between them and is not counted). The times come from the program's
// developer trace. The platform is QT_QPA_PLATFORM (offscreen unless set).
#include "BenchMain.h"

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/LocalizerForm.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "editor/ui/Startbild.h"
#include "platform/HeapPolicy.h"

#include "document/EtikettFiler.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "tests/document/DocFileWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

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

// A label document: 3 x 8 labels with two rich texts and a frame.
QString SaveStartDocument(const QTemporaryDir& Dir)
{
  TestDocumentWindow W;
  W.Stock.AnzahlX = 3;
  W.Stock.AnzahlY = 8;
  W.Stock.Breite = 70;
  W.Stock.Hoehe = 36;
  for (int i = 0; i < 2; ++i) {
    auto T = std::make_unique<TRTFText>(&W.Ctx);
    T->TextProperties = {QStringLiteral("Arial"), 10 + 2 * i, 1, clNavy};
    T->SetPlainText(i == 0 ? QStringLiteral("Erika Muster") : QStringLiteral("Hauptstra\u00dfe 12, 10115 Berlin"));
    T->SetCenterX(35);
    T->SetCenterY(10 + 12 * i);
    T->SetWidth(60);
    T->SetHeight(10);
    W.Design(0).AddFigure(std::move(T), false);
  }
  auto R = std::make_unique<TRechteck>(&W.Ctx);
  R->SetCenterX(35);
  R->SetCenterY(18);
  R->SetWidth(66);
  R->SetHeight(32);
  R->SetFillStyle(bsClear);
  W.Design(0).AddFigure(std::move(R), false);
  const QString Path = Dir.filePath(QStringLiteral("Start.lzq"));
  TEtikettFiler F(W);
  F.Save(Path);
  return Path;
}

// Milliseconds of the first trace line "NNNN Text" at or after From; -1
// when there is none.
qint64 TraceStamp(const QByteArray& Trace, const QString& Text, qint64 From = 0)
{
  const QRegularExpression Line(QStringLiteral("^(\\d+) ") + QRegularExpression::escape(Text) + QStringLiteral("$"),
                                QRegularExpression::MultilineOption);
  for (auto It = Line.globalMatch(QString::fromUtf8(Trace)); It.hasNext();) {
    const qint64 At = It.next().captured(1).toLongLong();
    if (At >= From)
      return At;
  }
  return -1;
}

void BM_ProgramStartToIdle(benchmark::State& State)
{
  const QString Program = QCoreApplication::applicationDirPath() + QStringLiteral("/../editions/QUIRALabelSE");
  if (!QFile::exists(Program)) {
    State.SkipWithError("the label edition is not built");
    return;
  }
  QTemporaryDir Dir;
  const QString Document = SaveStartDocument(Dir);
  const QString TraceFile = Dir.filePath(QStringLiteral("trace.txt"));
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert(QStringLiteral("HOME"), Dir.filePath(QStringLiteral("home")));
  Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir.filePath(QStringLiteral("home/config")));
  Env.insert(QStringLiteral("XDG_DATA_HOME"), Dir.filePath(QStringLiteral("home/data")));
  Env.insert(QStringLiteral("QUIRA_TRACE_FILE"), TraceFile);
  if (!Env.contains(QStringLiteral("QT_QPA_PLATFORM")) || qEnvironmentVariable("QT_QPA_PLATFORM").isEmpty())
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  double WindowMs = 0, DocumentMs = 0;
  // One run first: settings made on the first start are no part of a start.
  bool Warm = false;
  auto RunOnce = [&](double& Window, double& Doc) {
    QFile::remove(TraceFile);
    QProcess P;
    P.setProcessEnvironment(Env);
    QElapsedTimer Clock;
    Clock.start();
    P.start(Program, {Document});
    if (!P.waitForStarted(10000))
      return false;
    QByteArray Trace;
    qint64 Shown = -1;
    while (Clock.elapsed() < 30000) {
      QFile T(TraceFile);
      if (T.open(QIODevice::ReadOnly))
        Trace = T.readAll();
      if (Shown < 0 && Trace.contains("Hauptfenster bereit"))
        Shown = Clock.nsecsElapsed();
      // The document window paints its sheet once the loop asks for it.
      const qint64 Opened = TraceStamp(Trace, QStringLiteral("Startdokument"));
      if (Opened >= 0 && TraceStamp(Trace, QStringLiteral("Startdokument bereit")) >= 0 &&
          TraceStamp(Trace, QStringLiteral("Ende pbPaint"), Opened) >= 0)
        break;
      QThread::usleep(200);
    }
    P.kill();
    P.waitForFinished(10000);
    const qint64 From = TraceStamp(Trace, QStringLiteral("Startdokument"));
    const qint64 To = std::max(TraceStamp(Trace, QStringLiteral("Startdokument bereit")),
                               TraceStamp(Trace, QStringLiteral("Ende pbPaint"), std::max<qint64>(From, 0)));
    if (Shown < 0 || From < 0 || To < 0)
      return false;
    Window = double(Shown) / 1e6;
    Doc = double(To - From);
    // A document opened before the window first went idle is inside the window's time.
    const qint64 Idle = TraceStamp(Trace, QStringLiteral("Hauptfenster bereit"));
    if (Idle >= 0 && From <= Idle)
      Doc = 0;
    return true;
  };
  for (auto _ : State) {
    double Window = 0, Doc = 0;
    if (!Warm) {
      Warm = RunOnce(Window, Doc);
      if (!Warm) {
        State.SkipWithError("the program did not reach its idle state");
        return;
      }
    }
    if (!RunOnce(Window, Doc)) {
      State.SkipWithError("the program did not reach its idle state");
      return;
    }
    WindowMs += Window;
    DocumentMs += Doc;
    State.SetIterationTime((Window + Doc) / 1000.0);
  }
  State.counters["window_ms"] = WindowMs / double(State.iterations());
  State.counters["document_ms"] = DocumentMs / double(State.iterations());
}
BENCHMARK(BM_ProgramStartToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
  // The heap as the program sets it.
  platform::KeepLargeBlocksInHeap();
  bench::UseOffscreen();
  const bench::TPrivateHome Home;
  QApplication App(argc, argv);
  const int Result = bench::RunBenchmarks(argc, argv);
  ResetLocalizer();
  return Result;
}
