// Folder scanning on a real disc tree: 100,000 files in 10,000 folders,
// made once beside this program (under the build folder) and kept between
// runs, since making it takes longer than the measures. The folder outline
// scans it; the folder scanning dialog reads it folder by folder on its
// worker thread and builds its listing; 16,000 lines of that listing are
// drawn. The first measure is the first scan of the process (the tree may
// still be in the system's caches from an earlier run or from its making).
#include "BenchMain.h"

#include "core/ScaleCanvas.h"
#include "document/DirOutline.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"
#include "specials/FolderScanner.h"
#include "specials/VXOutlDataList.h"
#include "specials/VXTreeData.h"
#include "specials/ui/DlgDirTree.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTreeWidget>

#include <chrono>
#include <deque>
#include <memory>

namespace {

constexpr int BenchFoldersTop = 10;       // folders in the root
constexpr int BenchFoldersMid = 9;        // below each of those
constexpr int BenchFoldersLeaf = 110;     // below each of those
constexpr int BenchFoldersFilesEach = 10; // files in every folder
// 10 + 90 + 9,900 = 10,000 folders, 100,000 files.

QString BenchFoldersRoot()
{
  return QCoreApplication::applicationDirPath() + QStringLiteral("/bench-folder-tree");
}

void BenchFoldersFiles(const QString& Dir)
{
  QDir().mkpath(Dir);
  for (int f = 0; f < BenchFoldersFilesEach; ++f) {
    QFile x(Dir + QStringLiteral("/Datei %1.txt").arg(f));
    if (x.open(QIODevice::WriteOnly))
      x.write("Inhalt\n");
  }
}

// The tree, made when its completion mark (beside it, so the scans do not
// see it) is missing.
QString BenchFoldersTree()
{
  const QString root = BenchFoldersRoot();
  const QString done = root + QStringLiteral(".complete");
  if (QFile::exists(done))
    return root;
  QDir(root).removeRecursively();
  QElapsedTimer t;
  t.start();
  for (int a = 0; a < BenchFoldersTop; ++a) {
    const QString top = root + QStringLiteral("/Ordner %1").arg(a);
    BenchFoldersFiles(top);
    for (int b = 0; b < BenchFoldersMid; ++b) {
      const QString mid = top + QStringLiteral("/Projekt %1").arg(b);
      BenchFoldersFiles(mid);
      for (int c = 0; c < BenchFoldersLeaf; ++c)
        BenchFoldersFiles(mid + QStringLiteral("/Teil %1").arg(c));
    }
  }
  QFile mark(done);
  if (mark.open(QIODevice::WriteOnly))
    mark.write("made\n");
  fprintf(stderr, "made %s in %.1f s\n", qPrintable(root), double(t.elapsed()) / 1000);
  return root;
}

void BenchFoldersScan(benchmark::State& State)
{
  const QString root = BenchFoldersTree();
  for (auto _ : State) {
    TVXOutlDataList list;
    list.ReadFolders(root);
    benchmark::DoNotOptimize(list.GetCount());
    State.counters["folders"] = double(list.FolderCount);
    State.counters["lines"] = list.GetCount();
  }
}

// Registered first: the first scan in the process.
void BM_OutlineScanFirst(benchmark::State& State) { BenchFoldersScan(State); }
BENCHMARK(BM_OutlineScanFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OutlineScanWarm(benchmark::State& State) { BenchFoldersScan(State); }
BENCHMARK(BM_OutlineScanWarm)->Unit(benchmark::kMillisecond);

// The scanner's own cost: every folder of the outline (and the root) read
// with its entries, one after the other on this thread.
void BM_ReadEveryFolder(benchmark::State& State)
{
  const QString root = BenchFoldersTree();
  TVXOutlDataList list;
  list.ReadFolders(root);
  for (auto _ : State) {
    size_t entries = ReadFolderListing(root).Entries.size();
    for (int i = 0; i < list.GetCount(); ++i)
      entries += ReadFolderListing(list.GetItem(i).Path).Entries.size();
    State.counters["entries"] = double(entries);
  }
}
BENCHMARK(BM_ReadEveryFolder)->Unit(benchmark::kMillisecond)->Iterations(2);

// Waits until the dialog has the folder it is reading.
void BenchFoldersWait(TDlgDirTree& Dlg)
{
  while (Dlg.Reading())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The dialog with every folder of the tree opened, as a user opening one
// folder after the other would (each read on the scanner's thread).
std::unique_ptr<TDlgDirTree> BenchFoldersOpenAll(int& Folders)
{
  auto dlg = std::make_unique<TDlgDirTree>();
  dlg->FillTreeForDrive(BenchFoldersTree());
  BenchFoldersWait(*dlg);
  Folders = 1;
  std::deque<QTreeWidgetItem*> open;
  open.push_back(dlg->Tree->topLevelItem(0));
  while (!open.empty()) {
    QTreeWidgetItem* n = open.front();
    open.pop_front();
    for (int i = 0; i < n->childCount(); ++i) {
      QTreeWidgetItem* c = n->child(i);
      if (c->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        continue;
      c->setExpanded(true);
      BenchFoldersWait(*dlg);
      ++Folders;
      open.push_back(c);
    }
  }
  return dlg;
}

std::unique_ptr<TDlgDirTree> BenchFoldersDialog;

void BM_DialogReadFolderByFolder(benchmark::State& State)
{
  int folders = 0;
  for (auto _ : State) {
    BenchFoldersDialog.reset();
    BenchFoldersDialog = BenchFoldersOpenAll(folders);
  }
  State.counters["folders"] = folders;
}
BENCHMARK(BM_DialogReadFolderByFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

TDlgDirTree& BenchFoldersOpened()
{
  if (!BenchFoldersDialog) {
    int folders = 0;
    BenchFoldersDialog = BenchFoldersOpenAll(folders);
  }
  return *BenchFoldersDialog;
}

void BM_DialogBuildTreeData(benchmark::State& State)
{
  TDlgDirTree& dlg = BenchFoldersOpened();
  for (auto _ : State)
    dlg.BuildTreeData();
  State.counters["lines"] = dlg.TreeData().GetCount();
}
BENCHMARK(BM_DialogBuildTreeData)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first 16,000 lines of the dialog's listing of the tree, with its icons.
TVXTreeData& BenchFolders16000()
{
  static TVXTreeData d;
  if (d.GetCount() == 0) {
    TDlgDirTree& dlg = BenchFoldersOpened();
    dlg.BuildTreeData();
    const TVXTreeData& all = dlg.TreeData();
    for (int i = 0; i < all.Images().Count(); ++i)
      d.Images().AddEntry(all.Images().Get(i));
    for (int i = 0; i < all.GetCount() && i < 16000; ++i)
      *d.AddItem() = *all.GetItem(i);
    d.SetColumnCount(3);
    d.SetShowFileType(true);
  }
  return d;
}

platform::Font BenchFoldersFont()
{
  platform::Font f;
  f.SetPixelsPerInch(72);
  f.SetName(QStringLiteral("Arial"));
  f.SetSize(6);
  return f;
}

// What a printed A4 page of it costs: three columns at 300 dpi; the page
// holds a few hundred lines, the rest is walked and left out.
void BM_DrawListingA4At300Dpi(benchmark::State& State)
{
  TVXTreeData& d = BenchFolders16000();
  platform::ImageCanvas img(2480, 3508);
  TScaleCanvas s(&img);
  s.Reset(sdScreen);
  s.SetPixelsPerMMX(300 / 25.4f);
  s.SetPixelsPerMMY(300 / 25.4f);
  s.SetFont(BenchFoldersFont());
  for (auto _ : State)
    d.Draw(s, 105, 148.5f, 190, 277, 0);
  State.counters["lines"] = d.GetCount();
}
BENCHMARK(BM_DrawListingA4At300Dpi)->Unit(benchmark::kMillisecond);

// Every one of the 16,000 lines drawn: a box long enough for all of them,
// on a recording canvas, turned by 30 degrees; without and with icons (an
// icon picture is a square per pixel).
void BM_DrawListingAllLines(benchmark::State& State)
{
  TVXTreeData& d = BenchFolders16000();
  d.SetShowIcons(State.range(0) != 0);
  size_t texts = 0;
  for (auto _ : State) {
    platform::RecordingCanvas rec;
    TScaleCanvas s(&rec);
    s.Reset(sdScreen);
    s.SetFont(BenchFoldersFont());
    d.Draw(s, 100, 12000, 190, 24000, 30);
    texts = 0;
    for (const platform::CanvasCall& c : rec.Calls())
      texts += c.Name.startsWith(QLatin1String("TextOut")) ? 1 : 0;
  }
  d.SetShowIcons(true);
  State.counters["texts"] = double(texts);
}
BENCHMARK(BM_DrawListingAllLines)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// The older folder outline figure with 16,000 folder lines of the scanned
// kind in two columns, on a recording canvas.
void BM_OutlineFigureDraw16000(benchmark::State& State)
{
  TDirOutline fig(nullptr);
  fig.CenterX = 150;
  fig.CenterY = 150;
  fig.Width = 300;
  fig.Height = 300;
  fig.Columns = 2;
  for (int i = 0; i < 16000; ++i) {
    auto o = std::make_unique<TVXOutlData>();
    o->Path = QStringLiteral("/media/cd/Ordner %1").arg(i);
    o->Level = i % 4;
    o->Visible = true;
    o->HasSubfolders = i % 4 != 3;
    o->IsLastShown = i % 4 == 3;
    fig.Folders().Add(std::move(o));
  }
  for (auto _ : State) {
    platform::RecordingCanvas rec;
    TScaleCanvas s(&rec);
    s.Reset(sdScreen);
    fig.DrawListing(s);
    benchmark::DoNotOptimize(rec.Calls().size());
  }
}
BENCHMARK(BM_OutlineFigureDraw16000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QApplication app(argc, argv);
  const int Result = bench::RunBenchmarks(argc, argv);
  BenchFoldersDialog.reset();
  return Result;
}
