// What documents of many gradient rectangles cost in the label edition's
// own window, each of its own colours and size: the growth of the resident
// set's peak (MiB) and the time of opening the document (open_MiB,
// open_s), of drawing its label at 100 and at 400 per cent in a 1280 x 1024
// work area (draw100_s, draw400_MiB, draw400_s), and of printing that label
// to PDF through the print command (print_MiB, print_s, pdf_MB; refused 1
// when the job ended with a message instead of a PDF); peak_MiB
// is the peak of all of it against the resident set before the document
// was opened, heap_kept_B_per_figure the heap still in use once the
// document was drawn and printed (its figures, their fills and what they
// keep), against the heap before it was opened, per figure.
//
// The cases: linear gradients (a new gradient fill's kind), the four
// kinds in turn, and radial, conical and square ones alone, turned by their
// own angles, 2,000, 20,000 and 200,000 of them; the same linear gradient
// everywhere, and the same rectangles of solid colours (what drawing the
// boxes alone costs), for comparison. Then ellipses of linear gradients
// on the first ring of a CD sheet (QX2601, an A4 page of two rings)
// printed with "Etiketten abgrenzen", each fill cut to its ellipse inside
// the ring, against the same ellipses on a plain A4 label: 2,000 and 4,000
// of them. reserved_MiB is what the printed page reserved of its room.
//
// Each document is written once by the program's own document code. With
// QUIRA_BENCH_DOCS naming a folder the documents are kept there and used
// again, so that a later run of one case measures the program alone, as
// /usr/bin/time -v sees it:
//   QUIRA_BENCH_DOCS=/tmp/gd /usr/bin/time -v bench_gradients --benchmark_filter=linear/20000
#include "BenchMain.h"
#include "ManyFiguresDocument.h"
#include "PrintToPdf.h"

#include "tests/common/PeakMemory.h"
#include "tests/document/DocFileWindow.h"

#include "core/DefaultTexts.h"
#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/LocalizerForm.h"
#include "document/Ellipse.h"
#include "document/EtikettFiler.h"
#include "document/Rechteck.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasPrinter.h"
#include "platform/HeapPolicy.h"
#include "platform/PrintedPage.h"
#include "platform/Services.h"
#include "platform/print/QtPrinter.h"
#include "printing/ui/PrintDialogsUi.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr double GradientLabelWidth = 200, GradientLabelHeight = 150;

TEditionSettings GradientBenchEdition()
{
  TEditionSettings s;
  s.Caption = QStringLiteral("QUIRA Label");
  s.DocumentExtension = QStringLiteral("lzq");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\QUIRALabel");
  return s;
}

enum class TGradientMix { Alike, Linear, Kinds, Radial, Cone, Square, Solid, RingEllipses, LabelEllipses };

struct TGradientCase
{
  const char* Name;
  TGradientMix Mix;
};

const TGradientCase GradientCases[] = {
  {"alike", TGradientMix::Alike},   {"linear", TGradientMix::Linear}, {"kinds", TGradientMix::Kinds},
  {"radial", TGradientMix::Radial}, {"cone", TGradientMix::Cone},     {"square", TGradientMix::Square},
  {"solid", TGradientMix::Solid},
  {"ring_ellipses", TGradientMix::RingEllipses},
  {"label_ellipses", TGradientMix::LabelEllipses},
};

bool OnCDPage(TGradientMix Mix)
{
  return Mix == TGradientMix::RingEllipses || Mix == TGradientMix::LabelEllipses;
}

// Ring 1 of QX2601: its centre and a radius within it.
constexpr double BenchRingX = 105, BenchRingY = 74.25, BenchRingInside = 48;

// The I-th of Count ellipses: a linear gradient of its own colours, turned
// by its own angle, 5 to 14 mm wide, spread over ring 1 in a spiral.
void ShapeRingEllipse(TEllipse& E, int I, int Count)
{
  TFillData& F = *E.Fill;
  F.SetFillKind(fkGradient);
  F.SetTyp(gtLinear);
  F.Palette().GetEntry(0)->SetColor(RGB(I & 0xFF, (I >> 8) & 0xFF, 0x80));
  F.Palette().GetEntry(1)->SetColor(RGB(0xFF, (I * 7) & 0xFF, 0x20));
  F.SetWinkel(float((I * 29) % 360));
  const double W = 5 + (I * 7) % 10, H = 4 + (I * 13) % 8;
  E.SetWidth(W);
  E.SetHeight(H);
  const double A = I * 2.399963, D = (BenchRingInside - 7) * std::sqrt((I + 0.5) / Count);
  E.SetCenterX(BenchRingX + D * std::cos(A));
  E.SetCenterY(BenchRingY + D * std::sin(A));
}

// The I-th rectangle: its own colours, size, place and (for the kinds)
// type and angle.
void ShapeGradientBox(TRechteck& R, int I, TGradientMix Mix)
{
  TFillData& F = *R.Fill;
  F.SetFillKind(Mix == TGradientMix::Solid ? fkSolid : fkGradient);
  F.SetColor(RGB(I & 0xFF, (I >> 8) & 0xFF, 0x80 ^ ((I >> 16) & 0xFF)));
  const bool Alike = Mix == TGradientMix::Alike;
  const int W = Alike ? 40 : 5 + (I * 7) % 56;
  const int H = Alike ? 25 : 4 + (I * 13) % 41;
  R.SetWidth(W);
  R.SetHeight(H);
  R.SetCenterX(W / 2.0 + (I * 37) % int(GradientLabelWidth - W + 1));
  R.SetCenterY(H / 2.0 + (I * 53) % int(GradientLabelHeight - H + 1));
  F.Palette().GetEntry(0)->SetColor(Alike ? clRed : RGB(I & 0xFF, (I >> 8) & 0xFF, 0x80 ^ ((I >> 16) & 0xFF)));
  F.Palette().GetEntry(1)->SetColor(Alike ? clBlue : RGB(0xFF, (I * 7) & 0xFF, 0x20));
  F.SetTyp(gtLinear);
  F.SetWinkel(0);
  F.SetAbstandX(0);
  F.SetAbstandY(0);
  if (Mix == TGradientMix::Kinds || Mix == TGradientMix::Radial || Mix == TGradientMix::Cone ||
      Mix == TGradientMix::Square) {
    F.SetTyp(Mix == TGradientMix::Radial   ? gtRadial
             : Mix == TGradientMix::Cone   ? gtKegel
             : Mix == TGradientMix::Square ? gtRect
                                           : static_cast<TGradienttyp>(I % 4));
    F.SetWinkel(float((I * 29) % 360));
    F.SetAbstandX(float((I % 7) - 3) / 10);
    F.SetAbstandY(float((I % 5) - 2) / 10);
  }
}

// Made once into Folder (when not there yet): a document of one label,
// its rectangles' records written by one figure shaped anew for each.
QString GradientDocument(const TGradientCase& Case, int Count, const QString& Folder)
{
  const QString Path =
    QDir(Folder).filePath(QStringLiteral("gradients_%1_%2.lzq").arg(QLatin1String(Case.Name)).arg(Count));
  if (OnCDPage(Case.Mix))
    return ManyFiguresDocument(
      Path, 210, 297, Count,
      [&](TestDocumentWindow& W) {
        auto E = std::make_shared<TEllipse>(&W.Ctx);
        return [&W, E, Count](int i) {
          ShapeRingEllipse(*E, i, Count);
          return FigureRecordBytes(W, *E);
        };
      },
      Case.Mix == TGradientMix::RingEllipses ? QStringLiteral("QX2601") : QString());
  return ManyFiguresDocument(Path, GradientLabelWidth, GradientLabelHeight, Count, [&](TestDocumentWindow& W) {
    auto R = std::make_shared<TRechteck>(&W.Ctx);
    return [&W, R, &Case](int i) {
      ShapeGradientBox(*R, i, Case.Mix);
      return FigureRecordBytes(W, *R);
    };
  });
}

void BM_Gradients(benchmark::State& State, const TGradientCase& Case)
{
  const int Count = int(State.range(0));
  std::unique_ptr<QTemporaryDir> Temp;
  QString Folder = qEnvironmentVariable("QUIRA_BENCH_DOCS");
  if (Folder.isEmpty()) {
    Temp = std::make_unique<QTemporaryDir>();
    Folder = Temp->path();
  }
  QDir().mkpath(Folder);
  const QString Path = GradientDocument(Case, Count, Folder);
  const QString Pdf =
    QDir(Folder).filePath(QStringLiteral("gradients_%1_%2.pdf").arg(QLatin1String(Case.Name)).arg(Count));

  TMasterSetup Setup;
  Setup.Edition = GradientBenchEdition();
  SetProductRootKey(Setup.Edition.ProductRootKey);
  ResetLocalizer();
  InstallWidgetTextAccess(Localizer());
  InstallPrintDialogs();
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  platform::SetFileDialogs(std::make_unique<BenchPdfFileAnswer>(Pdf));
  // A PDF of an earlier run is not this run's.
  QFile::remove(Pdf);
  QTimer Clicker;
  QStringList Messages;
  ClickOkOnBenchDialogs(Clicker, &Messages);
  auto Master = std::make_unique<TMaster>(Setup);
  Master->resize(1500, 1400);
  Master->show();
  QCoreApplication::processEvents();

  double OpenMiB = 0, DrawMiB = 0, PrintMiB = 0, PeakMiB = 0, OpenS = 0, Draw100S = 0, DrawS = 0, PrintS = 0;
  double KeptPerFigure = 0;
  bool Opened = false;
  for (auto _ : State) {
    const double HeapBefore = BenchHeapInUse();
    QElapsedTimer Clock;
    peak_memory::TPeakGrowth Whole;
    {
      peak_memory::TPeakGrowth Stage;
      Clock.start();
      TChild* C = Master->OpenDocument(Path);
      QCoreApplication::processEvents();
      OpenS = Clock.nsecsElapsed() / 1e9;
      OpenMiB = Stage.MiB();
      Opened = C != nullptr;
      if (!Opened) {
        PeakMiB = Whole.MiB();
        continue;
      }
      auto* Sub = qobject_cast<QMdiSubWindow*>(C->parentWidget());
      Sub->showNormal();
      const QSize Extra = Sub->size() - C->MMWin->viewport()->size();
      Sub->resize(QSize(1280, 1024) + Extra);
      QCoreApplication::processEvents();
      {
        C->SetZoom(1.0);
        QCoreApplication::processEvents();
        Clock.restart();
        const QPixmap Shot = C->MMWin->viewport()->grab();
        benchmark::DoNotOptimize(Shot.cacheKey());
        Draw100S = Clock.nsecsElapsed() / 1e9;
      }
      {
        peak_memory::TPeakGrowth Draw;
        C->SetZoom(4.0);
        QCoreApplication::processEvents();
        Clock.restart();
        const QPixmap Shot = C->MMWin->viewport()->grab();
        benchmark::DoNotOptimize(Shot.cacheKey());
        DrawS = Clock.nsecsElapsed() / 1e9;
        DrawMiB = Draw.MiB();
      }
      {
        peak_memory::TPeakGrowth Print;
        Clock.restart();
        C->mnuDruckenClick();
        PrintS = Clock.nsecsElapsed() / 1e9;
        PrintMiB = Print.MiB();
      }
      KeptPerFigure = (BenchHeapInUse() - HeapBefore) / Count;
      PeakMiB = Whole.MiB();
      CloseBenchDocument(C);
    }
  }
  State.counters["file_MB"] = double(QFileInfo(Path).size()) / 1e6;
  State.counters["opened"] = Opened ? 1 : 0;
  State.counters["open_MiB"] = OpenMiB;
  State.counters["open_s"] = OpenS;
  State.counters["draw100_s"] = Draw100S;
  State.counters["draw400_MiB"] = DrawMiB;
  State.counters["draw400_s"] = DrawS;
  State.counters["print_MiB"] = PrintMiB;
  State.counters["print_s"] = PrintS;
  State.counters["pdf_MB"] = Opened ? double(QFileInfo(Pdf).size()) / 1e6 : 0;
  State.counters["refused"] = Opened && !QFileInfo::exists(Pdf) ? 1 : 0;
  State.counters["peak_MiB"] = PeakMiB;
  State.counters["reserved_MiB"] = double(platform::PrintedPageReserved()) / (1 << 20);
  for (const QString& M : Messages)
    std::fprintf(stderr, "message: %s\n", qPrintable(M));
  State.counters["heap_kept_B_per_figure"] = KeptPerFigure;
  Master.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::SetFileDialogs(nullptr);
  platform::SetApplicationPrinter(nullptr);
}

int RegisterGradientCases()
{
  for (const TGradientCase& Case : GradientCases) {
    auto* B = benchmark::RegisterBenchmark((std::string("BM_Gradients/") + Case.Name).c_str(),
                                           [&Case](benchmark::State& S) { BM_Gradients(S, Case); });
    B->Unit(benchmark::kMillisecond)->Iterations(1);
    if (Case.Mix == TGradientMix::Alike)
      B->Arg(200000);
    else if (OnCDPage(Case.Mix))
      B->Arg(2000)->Arg(4000);
    else
      B->Arg(2000)->Arg(20000)->Arg(200000);
  }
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
  RegisterGradientCases();
  const int Result = bench::RunBenchmarks(argc, argv);
  ResetLocalizer();
  return Result;
}
