// Folder listings: a listing of 16,000 lines drawn into a turned A4 box in
// three columns on a 300 dpi page and on a recording canvas, saved and read
// back; the scanning dialog's BuildTreeData and FillTreeFromData over a
// tree of 10,000 folders with 100,000 files; the folder outline figure
// with one folder whose name is 16,000 letters long, cut to its column.
#include "BenchMain.h"

#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "document/DirOutline.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"
#include "specials/VXOutlDataList.h"
#include "specials/VXTreeData.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#if __has_include("specials/ui/DlgDirTree.h")
#include "specials/ui/DlgDirTree.h"
#include <QTreeWidget>
#define BENCH_DIRTREE_DIALOG 1
#endif

namespace {

// Folders of ten files each, with a few icons.
void BenchDirTreeFill(TVXTreeData& D, int Folders)
{
  for (int c = 0; c < 4; ++c) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(qRgba(40 * c, 120, 200 - 40 * c, 255));
    img.setPixel(0, 0, 0);
    D.Images().Add(img);
  }
  TVXTreeItem* root = D.AddItem();
  root->Name = QStringLiteral("/");
  root->HasChildren = root->Expanded = root->Shown = true;
  for (int f = 0; f < Folders; ++f) {
    TVXTreeItem* folder = D.AddItem();
    folder->Name = QStringLiteral("Ordner %1").arg(f);
    folder->Level = 1;
    folder->HasChildren = folder->Expanded = folder->Shown = true;
    folder->IsLast = f == Folders - 1;
    folder->ImageIndex = 1;
    for (int i = 0; i < 10; ++i) {
      TVXTreeItem* it = D.AddItem();
      it->Name = QStringLiteral("Datei_%1_%2.txt").arg(f).arg(i);
      it->Level = 2;
      it->Shown = true;
      it->IsLast = i == 9;
      it->ImageIndex = 2 + i % 2;
      it->FileSize = QStringLiteral("%1 KB").arg(i * 37 + 1);
      it->FileType = QStringLiteral("Textdokument");
      it->FileDate = QStringLiteral("01.02.2024");
      it->FileTime = QStringLiteral("10:11:12");
    }
  }
}

platform::Font BenchDirTreeFont()
{
  platform::Font f;
  f.SetPixelsPerInch(72);
  f.SetName(QStringLiteral("Arial"));
  f.SetSize(6);
  return f;
}

// 16,001 lines; an A4 box holds a few hundred of them, the rest is walked
// and left out.
void BM_DrawListing300Dpi(benchmark::State& State)
{
  TVXTreeData d;
  BenchDirTreeFill(d, 1454);
  d.SetColumnCount(3);
  d.SetShowFileType(true);
  platform::ImageCanvas img(2480, 3508);
  TScaleCanvas s(&img);
  s.Reset(sdScreen);
  s.SetPixelsPerMMX(300 / 25.4f);
  s.SetPixelsPerMMY(300 / 25.4f);
  s.SetFont(BenchDirTreeFont());
  for (auto _ : State)
    d.Draw(s, 105, 148.5f, 190, 277, 0);
  State.counters["lines"] = d.GetCount();
}
BENCHMARK(BM_DrawListing300Dpi)->Unit(benchmark::kMillisecond);

void BM_DrawListingRecorded(benchmark::State& State)
{
  TVXTreeData d;
  BenchDirTreeFill(d, 1454);
  d.SetColumnCount(3);
  for (auto _ : State) {
    platform::RecordingCanvas rec;
    TScaleCanvas s(&rec);
    s.Reset(sdScreen);
    s.SetFont(BenchDirTreeFont());
    d.Draw(s, 105, 148.5f, 190, 277, 30);
    benchmark::DoNotOptimize(rec.Calls().size());
  }
}
BENCHMARK(BM_DrawListingRecorded)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoad16000(benchmark::State& State)
{
  TVXTreeData d;
  BenchDirTreeFill(d, 1454);
  for (auto _ : State) {
    TMemoryStream m;
    d.SaveToStream(m);
    m.seek(0);
    TVXTreeData back;
    back.LoadFromStream(m);
    benchmark::DoNotOptimize(back.GetCount());
  }
}
BENCHMARK(BM_SaveAndLoad16000)->Unit(benchmark::kMillisecond);

// One folder of 16,000 letters in an 80 mm column: what a paint of the
// listing costs for its cut (a few measures, not one per letter).
void BM_OutlineLongFolderName(benchmark::State& State)
{
  TDirOutline Fig(nullptr);
  Fig.CenterX = 60;
  Fig.CenterY = 40;
  Fig.Width = 80;
  Fig.Height = 60;
  auto Folder = std::make_unique<TVXOutlData>();
  Folder->Path =
    QStringLiteral("/media/cd/") + QString(QStringLiteral("Ordner ")).repeated(16000 / 7 + 1).left(16000);
  Folder->Visible = true;
  Folder->IsLast = Folder->IsLastShown = true;
  Fig.Folders().Add(std::move(Folder));
  for (auto _ : State) {
    platform::RecordingCanvas Rec;
    TScaleCanvas S(&Rec);
    S.Reset(sdScreen);
    Fig.DrawListing(S);
    benchmark::DoNotOptimize(Rec.Calls().size());
  }
}
BENCHMARK(BM_OutlineLongFolderName)->Unit(benchmark::kMillisecond);

#ifdef BENCH_DIRTREE_DIALOG
// 10,000 folders of ten files in the dialog's tree, made into a listing.
void BM_BuildTreeData100k(benchmark::State& State)
{
  TVXTreeData d;
  BenchDirTreeFill(d, 10000);
  TDlgDirTree dlg;
  dlg.SetData(d);
  for (auto _ : State)
    dlg.BuildTreeData();
  State.counters["lines"] = dlg.TreeData().GetCount();
}
BENCHMARK(BM_BuildTreeData100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FillTreeFromData100k(benchmark::State& State)
{
  TVXTreeData d;
  BenchDirTreeFill(d, 10000);
  TDlgDirTree dlg;
  for (auto _ : State)
    dlg.SetData(d);
  State.counters["nodes"] = double(d.GetCount());
}
BENCHMARK(BM_FillTreeFromData100k)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
