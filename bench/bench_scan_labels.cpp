// An A4 page scanned at 600 dpi (4960 x 7016 pixels, held decoded) on
// labels of a 3 x 8 sheet: a sheet print to PDF of one label against one
// of 240 (ten sheets), as File > Print sends it to the PDF printer and to
// CUPS. Counters: seconds per label, PDF bytes and PDF bytes per label.
// And a held arrow key on six such scans selected in a design: one step
// each time the key repeats.
#include "BenchMain.h"

#include "tests/document/FakeDocumentContext.h"

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "platform/HeapPolicy.h"
#include "platform/Services.h"
#include "platform/print/QtPrinter.h"
#include "printing/EtikettPrinter.h"
#include "printing/PrintAnswers.h"
#include "printing/PrintChild.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& ScanDir()
{
  static QTemporaryDir d;
  return d;
}

// Smooth colours with grain, as a scanned page compresses: a JPEG.
const QByteArray& ScanFile()
{
  static const QByteArray Bytes = [] {
    QImage img(4960, 7016, QImage::Format_RGB32);
    QRandomGenerator rng(5);
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        const int n = int(rng.bounded(20));
        line[x] = qRgb((x / 20 + n) & 255, (y / 28 + n) & 255, 220 - n);
      }
    }
    QByteArray b;
    QBuffer out(&b);
    out.open(QIODevice::WriteOnly);
    img.save(&out, "JPEG", 90);
    return b;
  }();
  return Bytes;
}

std::unique_ptr<TBild32> ScanFigure(TDocumentContext& Ctx, double CX, double CY, double W, double H)
{
  auto f = std::make_unique<TBild32>(&Ctx);
  f->SetCenterX(CX);
  f->SetCenterY(CY);
  f->SetWidth(W);
  f->SetHeight(H);
  f->Picture->LoadFromData(ScanFile(), ".jpg");
  f->PictureKind = 1;
  return f;
}

// 3 x 8 labels of 70 x 36 mm on A4; the design holds the scan at 25 x 35 mm.
class ScanChild : public TPrintChild
{
public:
  ScanChild()
  {
    Sheet.AnzahlX = 3;
    Sheet.AnzahlY = 8;
    Sheet.Breite = 70;
    Sheet.Hoehe = 36;
    Sheet.RandOben = 4.5f;
    Sheet.SeitenBreite = 210;
    Sheet.SeitenHoehe = 297;
    Layout = std::make_unique<TEinzelEtikett>(&Ctx);
    Layout->AddFigure(ScanFigure(Ctx, 16, 18, 25, 35), false);
  }
  FakeDocumentContext Ctx;
  TEtikett Sheet;
  std::unique_ptr<TEinzelEtikett> Layout;

  TEtikett& GetEtikett() override { return Sheet; }
  int DesignCount() override { return 1; }
  QString DesignCaption(int) override { return QStringLiteral("Scan"); }
  TEinzelEtikett* Design(int) override { return Layout.get(); }
  int ActiveTabIndex() override { return 0; }
  bool ClipRingChecked() override { return false; }
  TDataSet* DataSet() override { return nullptr; }
  void SetDataPrinting(bool) override {}
};

class ScanAnswers : public TPrintAnswers
{
public:
  int Labels = 1;
  bool ExecuteDruckDlg(TDruckDlgAnswers&) override { return true; }
  bool ExecuteDruckauswahl(TDruckauswahlAnswers& A) override
  {
    A.CountIsSheets = false;
    A.LabelCount = Labels;
    A.Pattern = QString(24, QLatin1Char('1'));
    return true;
  }
};

class ScanPdfName : public platform::FileDialogService
{
public:
  QString Name;
  bool OpenFile(platform::FileDialogOptions&) override { return false; }
  bool SaveFile(platform::FileDialogOptions& O) override
  {
    O.FileName = Name;
    return true;
  }
};

void BM_ScanOnLabelsToPdf(benchmark::State& State)
{
  const int Labels = int(State.range(0));
  auto* Names = new ScanPdfName;
  Names->Name = ScanDir().filePath(QStringLiteral("scan%1.pdf").arg(Labels));
  platform::SetFileDialogs(std::unique_ptr<platform::FileDialogService>(Names));
  auto Answers = std::make_unique<ScanAnswers>();
  Answers->Labels = Labels;
  SetPrintAnswers(std::move(Answers));
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  ScanChild Child;
  for (auto _ : State) {
    TEtikettPrinter Job(&Child);
    Job.Print();
  }
  const double Bytes = double(QFileInfo(Names->Name).size());
  if (Bytes <= 0)
    State.SkipWithError("no PDF");
  State.counters["pdf_bytes"] = Bytes;
  State.counters["pdf_bytes/label"] = Bytes / Labels;
  State.counters["s_per_label"] = benchmark::Counter(
    double(Labels) * double(State.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // QUIRA_BENCH_KEEP=folder keeps the PDF there, to look at it.
  if (const QString Keep = qEnvironmentVariable("QUIRA_BENCH_KEEP"); !Keep.isEmpty())
    QFile::rename(Names->Name, Keep + QLatin1Char('/') + QFileInfo(Names->Name).fileName());
  QFile::remove(Names->Name);
  platform::SetApplicationPrinter(nullptr);
  platform::SetFileDialogs(nullptr);
  SetPrintAnswers(nullptr);
  FreePrinterSupport();
}
BENCHMARK(BM_ScanOnLabelsToPdf)->ArgName("labels")->Arg(1)->Arg(240)->Unit(benchmark::kMillisecond);

// Six scans selected, the arrow key held: each repeat moves the selection
// by a step and records its undo.
void BM_ArrowKeyOnSixScans(benchmark::State& State)
{
  FakeDocumentContext Ctx;
  TEinzelEtikett Design(&Ctx);
  for (int i = 0; i < 6; ++i)
    Design.AddFigure(ScanFigure(Ctx, 20 + 30 * (i % 3), 30 + 45 * (i / 3), 25, 35), false);
  Design.SelectAll();
  double Step = 0.5;
  for (auto _ : State) {
    Design.MoveSelection(Step, 0);
    Step = -Step;
  }
  State.counters["undo_steps"] = Design.UndoList.Count();
}
BENCHMARK(BM_ArrowKeyOnSixScans)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  platform::KeepLargeBlocksInHeap();
  bench::UseOffscreen();
  const bench::TPrivateHome Home;
  QApplication App(argc, argv);
  ResetLocalizer();
  RegisterGlobalDefaultTexts(Localizer());
  const int Result = bench::RunBenchmarks(argc, argv);
  ResetLocalizer();
  return Result;
}
