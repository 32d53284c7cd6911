// Saving and loading a document of 10,000 figures (a quarter each of lines,
// filled rectangles, ellipses and rich texts) in two designs on a sheet of
// two labels; bytes per
// second are those of the file. The load is timed from opening the file to
// the loaded document (closing it is not timed). Measuring a document (its
// size and lost texts, as a paste, Save and Save as do first) is timed for
// those figures, for sixteen pictures of 64 MiB, whose bytes it does not
// copy, and for sixteen copies of a picture without its file.
//
// The costs of documents whose memory follows what they hold rather than
// their bytes, as the growth of the resident set's peak while each is
// opened and drawn once (peak_MiB; opened 0 when it was refused): 2,000
// gradient rectangles of 100 mm, all alike and each of its own colours;
// one table of 1000 x 1000 cells of "{\rtf1 x}", and one of 447 x 447 (the
// most cells a document may hold).
#include "BenchMain.h"

#include "tests/common/GreyBmp.h"
#include "tests/document/DocFileWindow.h"

#include "core/FileUtils.h"
#include "core/FillData.h"
#include "core/GradientCache.h"
#include "core/StreamHelp.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/Ellipse.h"
#include "document/EtikettFiler.h"
#include "document/Linie.h"
#include "document/RTFTabelle.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "platform/HeapPolicy.h"
#include "richtext/RTFTabelleData.h"
#include "tests/common/PeakMemory.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr int FigureCount = 10000;

void Fill(TestDocumentWindow& W)
{
  // Two designs need a sheet of two labels at least: an A4 page of two
  // A5 labels.
  W.Stock.SetBreite(210);
  W.Stock.SetHoehe(148.5f);
  W.Stock.SetAnzahlY(2);
  W.AddDesignTab();
  TRTFText Prototype(&W.Ctx);
  Prototype.TextProperties = {QStringLiteral("Arial"), 10, 1, clNavy};
  Prototype.SetPlainText(QStringLiteral("Artikel 0815 \u2013 1 kg"));
  for (int i = 0; i < FigureCount; ++i) {
    std::unique_ptr<TFigure> F;
    switch (i % 4) {
    case 0: F = std::make_unique<TLinie>(&W.Ctx); break;
    case 1: {
      auto R = std::make_unique<TRechteck>(&W.Ctx);
      R->SetFillColor(clYellow);
      F = std::move(R);
      break;
    }
    case 2: F = std::make_unique<TEllipse>(&W.Ctx); break;
    default: F = Prototype.Clone(); break;
    }
    F->SetCenterX(5 + (i % 60));
    F->SetCenterY(5 + (i / 60) % 30);
    F->SetWidth(10);
    F->SetHeight(5);
    W.Design(i % 2).AddFigure(std::move(F), false);
  }
}

void BM_SaveDocument(benchmark::State& State)
{
  QTemporaryDir Dir;
  TestDocumentWindow W;
  Fill(W);
  const QString Path = Dir.filePath(QStringLiteral("Bench.lzq"));
  qint64 Size = 0;
  for (auto _ : State) {
    TEtikettFiler F(W);
    F.Save(Path);
    Size = QFileInfo(Path).size();
  }
  State.SetBytesProcessed(State.iterations() * Size);
  State.counters["file_bytes"] = double(Size);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& State)
{
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("Bench.lzq"));
  {
    TestDocumentWindow W;
    Fill(W);
    TEtikettFiler F(W);
    F.Save(Path);
  }
  const qint64 Size = QFileInfo(Path).size();
  for (auto _ : State) {
    auto W = std::make_unique<TestDocumentWindow>();
    {
      TEtikettFiler F(*W);
      F.Load(Path);
    }
    benchmark::DoNotOptimize(W->Design(0).GetFigureCount());
    // Closing the document is no part of loading it.
    State.PauseTiming();
    W.reset();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * Size);
  State.counters["file_bytes"] = double(Size);
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

void BM_MeasureDocument(benchmark::State& State)
{
  TestDocumentWindow W;
  Fill(W);
  qint64 Size = 0;
  for (auto _ : State)
    Size = TEtikettFiler(W).MeasureDocument().Bytes;
  State.counters["file_bytes"] = double(Size);
}
BENCHMARK(BM_MeasureDocument)->Unit(benchmark::kMillisecond);

// Sixteen pictures of one grey BMP file of 64 MiB (its pixels decoded
// once): a document of 1 GiB.
void BM_MeasurePictures(benchmark::State& State)
{
  const QByteArray File = GreyBmp(8192, 8192, 0x40);
  TestDocumentWindow Doc;
  for (int i = 0; i < 16; ++i) {
    auto P = std::make_unique<TBild32>(&Doc.Ctx);
    P->SetWidth(40);
    P->SetHeight(40);
    P->Picture->LoadFromData(File, ".bmp");
    Doc.Design(0).AddFigure(std::move(P), false);
  }
  qint64 Size = 0;
  for (auto _ : State)
    Size = TEtikettFiler(Doc).MeasureDocument().Bytes;
  State.counters["file_bytes"] = double(Size);
}
BENCHMARK(BM_MeasurePictures)->Unit(benchmark::kMillisecond);

// Sixteen copies of a photo without its file (as copying a design's
// figures makes them), written as PNG: their form is encoded once, not for
// every measure.
void BM_MeasureCopies(benchmark::State& State)
{
  QImage Photo(2000, 1500, QImage::Format_RGB32);
  for (int y = 0; y < Photo.height(); ++y)
    for (int x = 0; x < Photo.width(); ++x)
      Photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
  TestDocumentWindow Doc;
  auto First = std::make_unique<TBild32>(&Doc.Ctx);
  First->SetWidth(40);
  First->SetHeight(30);
  First->Picture->SetDIB(platform::Dib::FromImage(Photo, 24));
  for (int i = 1; i < 16; ++i)
    Doc.Design(0).AddFigure(First->Clone(), false);
  Doc.Design(0).AddFigure(std::move(First), false);
  qint64 Size = 0;
  for (auto _ : State)
    Size = TEtikettFiler(Doc).MeasureDocument().Bytes;
  State.counters["file_bytes"] = double(Size);
}
BENCHMARK(BM_MeasureCopies)->Unit(benchmark::kMillisecond);

// The document Make fills, written once; each iteration opens it into a
// new window and draws its first design.
void OpenAndDraw(benchmark::State& State, const std::function<void(TestDocumentWindow&)>& Make)
{
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("Kosten.lzq"));
  {
    // Written beyond what a document may hold, to see it refused.
    SetDocumentFigureLimit(qint64(1) << 40);
    TestDocumentWindow W;
    Make(W);
    TEtikettFiler F(W);
    F.Save(Path);
    SetDocumentFigureLimit(0);
  }
  double Peak = 0;
  bool Opened = false;
  for (auto _ : State) {
    State.PauseTiming();
    TGradientCache::Instance().Clear();
    State.ResumeTiming();
    peak_memory::TPeakGrowth Growth;
    {
      auto W = std::make_unique<TestDocumentWindow>();
      try {
        TEtikettFiler(*W).Load(Path);
        W->Design(0).Paint();
        Opened = true;
      } catch (const Exception&) {
        Opened = false;
      }
      Peak = std::max(Peak, Growth.MiB());
      State.PauseTiming();
      W.reset();
      State.ResumeTiming();
    }
  }
  State.counters["file_bytes"] = double(QFileInfo(Path).size());
  State.counters["peak_MiB"] = Peak;
  State.counters["opened"] = Opened ? 1 : 0;
}

void GradientBoxes(TestDocumentWindow& W, bool Alike)
{
  for (int i = 0; i < 2000; ++i) {
    auto R = std::make_unique<TRechteck>(&W.Ctx);
    R->Fill->SetFillKind(fkGradient);
    R->Fill->Palette().GetEntry(0)->SetColor(Alike ? clRed : RGB(i % 256, i / 256, 0));
    R->Fill->Palette().GetEntry(1)->SetColor(clBlue);
    R->SetCenterX(60);
    R->SetCenterY(40);
    R->SetWidth(100);
    R->SetHeight(60);
    W.Design(0).AddFigure(std::move(R), false);
  }
}

void BM_OpenGradientsAlike(benchmark::State& State)
{
  OpenAndDraw(State, [](TestDocumentWindow& W) { GradientBoxes(W, true); });
}
BENCHMARK(BM_OpenGradientsAlike)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenGradientsEachItsOwn(benchmark::State& State)
{
  OpenAndDraw(State, [](TestDocumentWindow& W) { GradientBoxes(W, false); });
}
BENCHMARK(BM_OpenGradientsEachItsOwn)->Unit(benchmark::kMillisecond)->Iterations(1);

void OneTable(TestDocumentWindow& W, int Side)
{
  auto T = std::make_unique<TRTFTabelle>(&W.Ctx);
  TRTFTabelleData Cells;
  Cells.SetColCount(Side);
  Cells.SetRowCount(Side);
  for (int r = 0; r < Side; ++r)
    for (int c = 0; c < Side; ++c)
      Cells.SetCellText(c, r, "{\\rtf1 x}");
  T->Table().Swap(Cells);
  T->SetWidth(100);
  T->SetHeight(100);
  T->SetCenterX(60);
  T->SetCenterY(60);
  W.Design(0).AddFigure(std::move(T), false);
}

void BM_OpenTable(benchmark::State& State)
{
  const int Side = int(State.range(0));
  OpenAndDraw(State, [Side](TestDocumentWindow& W) { OneTable(W, Side); });
}
BENCHMARK(BM_OpenTable)->Arg(447)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
  // The heap as the program sets it.
  platform::KeepLargeBlocksInHeap();
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
