// The picture chooser's thumbnails for a folder of 1,000 generated pictures
// (800 x 600 JPEG photos and PNG drawings): the first scan on an empty
// thumbnail cache (every picture decoded, fitted and stored) and the second
// scan from the cache, each until the last thumbnail is made. Also the
// lookups of 300 documents whose previews the store does not hold yet, as
// the open dialog makes them before it draws each one.
#include "BenchMain.h"

#include "pictures/PicFileList.h"
#include "pictures/ThumbManager.h"
#include "platform/HeapPolicy.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int Pictures = 1000;

const QString& PictureFolder()
{
  static QTemporaryDir dir;
  static const QString folder = [] {
    for (int i = 0; i < Pictures; ++i) {
      QImage img(800, 600, QImage::Format_RGB32);
      img.fill(QColor::fromHsv((i * 37) % 360, 180, 220));
      QPainter p(&img);
      p.setBrush(QColor::fromHsv((i * 91) % 360, 200, 120));
      p.drawEllipse(QRect(100 + i % 200, 80, 400, 300));
      p.drawText(QRect(0, 500, 800, 100), Qt::AlignCenter, QString::number(i));
      p.end();
      const bool png = i % 4 == 0;
      img.save(
        dir.filePath(QStringLiteral("pic%1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(png ? "png" : "jpg")),
        png ? "PNG" : "JPEG", png ? -1 : 85);
    }
    return dir.path();
  }();
  return folder;
}

void Scan(TPicFileList& List)
{
  List.Clear();
  List.ReadFolder(PictureFolder());
  List.StartLoading();
  List.WaitUntilIdle();
}

void BM_FirstScanEmptyCache(benchmark::State& State)
{
  const QString folder = PictureFolder();
  for (auto _ : State) {
    State.PauseTiming();
    QTemporaryDir cacheDir;
    TThumbManager cache(cacheDir.filePath(QStringLiteral("KVTHUMB.DAT")));
    TPicFileList list;
    list.SetCache(&cache);
    State.ResumeTiming();
    Scan(list);
    benchmark::DoNotOptimize(list.Items(Pictures - 1)->DIB.Width());
  }
}
BENCHMARK(BM_FirstScanEmptyCache)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_CachedScan(benchmark::State& State)
{
  QTemporaryDir cacheDir;
  TThumbManager cache(cacheDir.filePath(QStringLiteral("KVTHUMB.DAT")));
  TPicFileList list;
  list.SetCache(&cache);
  Scan(list);
  int decoded = 0;
  list.Decoder = [&](const QString& Name, int Size) {
    ++decoded;
    return GdiPlusThumbnail(Name, Size);
  };
  for (auto _ : State) {
    Scan(list);
    benchmark::DoNotOptimize(list.Items(Pictures - 1)->DIB.Width());
  }
  State.counters["decoded"] = decoded;
}
BENCHMARK(BM_CachedScan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
void BM_FirstPreviewMisses300(benchmark::State& State)
{
  QTemporaryDir cacheDir;
  TThumbManager cache(cacheDir.filePath(QStringLiteral("KVTHUMB.DAT")));
  QImage kept(170, 200, QImage::Format_RGB32);
  kept.fill(Qt::white);
  TThumbFileVersion version;
  version.Date = 46000;
  version.Size = 5000;
  for (int i = 0; i < 50; ++i)
    cache.StoreThumbnail(QStringLiteral("/home/anna/Etiketten/alt%1.lzq").arg(i), kept, version);
  int round = 0;
  for (auto _ : State) {
    ++round;
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
      QImage b;
      hits += cache.LoadThumbnail(
        QStringLiteral("/home/anna/Kunden/%1/Runde%2/Etikett%3.lzq").arg(i % 30).arg(round).arg(i), b,
        version);
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_FirstPreviewMisses300)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
  // The heap as the program sets it.
  platform::KeepLargeBlocksInHeap();
  bench::UseOffscreen();
  QGuiApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
