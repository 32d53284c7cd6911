// A 12-megapixel photo (4000 x 3000 JPEG) as a picture figure: loading it,
// painting it on an A4 sheet at 100 % on the window's 96 dpi bitmap (again
// and again, as the window repaints: the file is not decoded again),
// printing it at 600 dpi upright and turned by 30 degrees, and its 80 x 80
// thumbnail; printed when the document's budget withheld it, and an A5
// PNG scan withheld and printed on many labels of one job. A fax page of
// 8000 x 8000 pixels (1,125 bytes) read from a document's stream form and
// painted on the window, and thumbnails of fax pages of 8000 x 8000 and
// 65535 x 1024 pixels.
#include "BenchMain.h"

#include "tests/common/FaxTiff.h"
#include "tests/document/FakeDocumentContext.h"

#include "core/PictureBudget.h"
#include "core/PictureLoad.h"
#include "core/ScaleCanvas.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "platform/CanvasPainter.h"

#include <QBuffer>
#include <QFile>

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Smooth colours with some grain, as a photo compresses.
const QString& PhotoFile()
{
  static QTemporaryDir Dir;
  static const QString Name = [] {
    QImage img(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < 3000; ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < 4000; ++x) {
        const int n = int(rng.bounded(24));
        line[x] = qRgb((x / 16 + n) & 255, (y / 12 + n) & 255, ((x + y) / 28 + n) & 255);
      }
    }
    const QString path = Dir.filePath(QStringLiteral("photo.jpg"));
    img.save(path, "JPEG", 85);
    return path;
  }();
  return Name;
}

// A white A4 page of a raster printer of Dpi dots an inch, drawn on in
// millimetres.
struct PrinterPage
{
  explicit PrinterPage(int Dpi)
    : Image(White(int(210 * Dpi / 25.4), int(297 * Dpi / 25.4))),
      Device(&Image, platform::DT_RASPRINTER, Dpi, Dpi), Scaler(&Device)
  {
    Scaler.SetPixelsPerMMX(float(Dpi / 25.4));
    Scaler.SetPixelsPerMMY(float(Dpi / 25.4));
  }
  static QImage White(int Width, int Height)
  {
    QImage page(Width, Height, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
  }
  QImage Image;
  platform::PainterCanvas Device;
  TScaleCanvas Scaler;
};

std::unique_ptr<TBild32> PhotoFigure(FakeDocumentContext& Ctx, int Angle)
{
  auto f = std::make_unique<TBild32>(&Ctx);
  f->SetCenterX(105);
  f->SetCenterY(148.5);
  f->SetWidth(180);
  f->SetHeight(135);
  f->LoadFromFile(PhotoFile());
  f->SetAngle(Angle);
  return f;
}

void BM_LoadPictureFigure(benchmark::State& State)
{
  FakeDocumentContext ctx;
  PhotoFile();
  for (auto _ : State) {
    TBild32 f(&ctx);
    benchmark::DoNotOptimize(f.LoadFromFile(PhotoFile()));
  }
}
BENCHMARK(BM_LoadPictureFigure)->Unit(benchmark::kMillisecond);

// The window's off-screen bitmap of an A4 sheet at 96 dpi and 100 %.
void BM_ScreenPaintA4(benchmark::State& State)
{
  const float px = float(96 / 25.4);
  FakeDocumentContext ctx(int(210 * px), int(297 * px), px);
  auto f = PhotoFigure(ctx, int(State.range(0)));
  f->Paint(); // the first paint brings the picture to 32 bits
  for (auto _ : State)
    f->Paint();
}
BENCHMARK(BM_ScreenPaintA4)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

// An A4 page of a 600 dpi printer.
void BM_Print600(benchmark::State& State)
{
  FakeDocumentContext ctx;
  auto f = PhotoFigure(ctx, int(State.range(0)));
  PrinterPage page(600);
  TScaleCanvas& s = page.Scaler;
  f->PaintTo(s);
  for (auto _ : State)
    f->PaintTo(s);
}
BENCHMARK(BM_Print600)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

// The photo on an A4 page of a 300 dpi printer, 180 x 135 mm or a label's
// 60 x 45 mm, held decoded or withheld by the document's budget (decoded
// for each drawing, at the size drawn).
void BM_PrintWithheld(benchmark::State& State)
{
  FakeDocumentContext ctx;
  QFile file(PhotoFile());
  file.open(QIODevice::ReadOnly);
  QByteArray form(4, '\0');
  form[0] = 4;
  form += ".jpg" + file.readAll();
  if (State.range(0) == 1)
    *ctx.PictureBudget() = TPictureBudget(1);
  TBild32 f(&ctx);
  QBuffer b(&form);
  b.open(QIODevice::ReadOnly);
  f.Picture->LoadFromStream(b);
  f.SetCenterX(105);
  f.SetCenterY(148.5);
  f.SetWidth(double(State.range(1)));
  f.SetHeight(double(State.range(1)) * 0.75);
  PrinterPage page(300);
  TScaleCanvas& s = page.Scaler;
  for (auto _ : State)
    f.PaintTo(s);
  State.counters["withheld"] = f.Picture->Withheld() ? 1 : 0;
}
BENCHMARK(BM_PrintWithheld)
  ->ArgNames({"withheld", "mm"})
  ->Args({0, 180})
  ->Args({1, 180})
  ->Args({0, 60})
  ->Args({1, 60})
  ->Unit(benchmark::kMillisecond);

// An A5 page scanned at 600 dpi (3496 x 4961 pixels) as a PNG, withheld by
// the document's budget, on every label of a print job at 300 dpi (70 x 100
// mm each): decoded once for the job at the size drawn, whatever the
// number of labels.
void BM_WithheldPngOnLabels(benchmark::State& State)
{
  static const QByteArray Form = [] {
    QImage img(3496, 4961, QImage::Format_RGB32);
    QRandomGenerator rng(11);
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        const int n = int(rng.bounded(16));
        line[x] = qRgb((x / 14 + n) & 255, (y / 20 + n) & 255, 200 - n);
      }
    }
    QByteArray f(4, '\0');
    f[0] = 4;
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    img.save(&out, "PNG");
    return f + ".png" + png;
  }();
  FakeDocumentContext ctx;
  *ctx.PictureBudget() = TPictureBudget(1);
  TBild32 f(&ctx);
  QByteArray form = Form;
  QBuffer b(&form);
  b.open(QIODevice::ReadOnly);
  f.Picture->LoadFromStream(b);
  f.SetCenterX(40);
  f.SetCenterY(55);
  f.SetWidth(70);
  f.SetHeight(100);
  PrinterPage page(300);
  TScaleCanvas& s = page.Scaler;
  const int labels = int(State.range(0));
  for (auto _ : State) {
    f.StartPrintJob();
    for (int i = 0; i < labels; ++i)
      f.PaintTo(s);
    f.EndPrintJob(false);
  }
  State.counters["withheld"] = f.Picture->Withheld() ? 1 : 0;
  State.counters["s_per_label"] = benchmark::Counter(
    double(labels) * double(State.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WithheldPngOnLabels)
  ->ArgName("labels")
  ->Arg(1)
  ->Arg(20)
  ->Arg(100)
  ->Unit(benchmark::kMillisecond);

// A fax page as a document holds it: read (decoded at 1 bit), then painted
// on the window at 96 dpi, A4 wide, as the window repaints.
void BM_FaxPageFigure(benchmark::State& State)
{
  QByteArray form(4, '\0');
  form[0] = 4;
  form += ".tif" + faxtiff::BlankFaxTiff(8000, 8000);
  const float px = float(96 / 25.4);
  QImage screen(int(210 * px), int(297 * px), QImage::Format_RGB32);
  platform::PainterCanvas dc(&screen, platform::DT_RASDISPLAY, 96, 96);
  TScaleCanvas s(&dc);
  s.SetPixelsPerMMX(px);
  s.SetPixelsPerMMY(px);
  FakeDocumentContext ctx;
  const bool paint = State.range(0) == 1;
  TZRTRotate90DIB store;
  QBuffer b(&form);
  b.open(QIODevice::ReadOnly);
  store.LoadFromStream(b);
  for (auto _ : State) {
    if (paint) {
      store.Draw(s, 0, 105, 148.5f, 200, 200);
    } else {
      b.seek(0);
      store.LoadFromStream(b);
    }
  }
  State.counters["width"] = store.GetWidth();
  State.counters["bits"] = store.DIB.BitCount();
}
BENCHMARK(BM_FaxPageFigure)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Thumbnail80(benchmark::State& State)
{
  PhotoFile();
  for (auto _ : State) {
    const platform::Dib d = LoadPictureThumbDIB(PhotoFile(), 80, 80);
    benchmark::DoNotOptimize(d.Width());
  }
}
BENCHMARK(BM_Thumbnail80)->Unit(benchmark::kMillisecond);

// The 80 x 80 thumbnail of a blank fax page of a kilobyte: made from its
// own bits (width 8000 x 8000, or 65535 x 1024).
void BM_FaxThumbnail80(benchmark::State& State)
{
  QTemporaryDir dir;
  const int w = int(State.range(0)), h = w == 8000 ? 8000 : 1024;
  const QString name = dir.filePath(QStringLiteral("fax.tif"));
  {
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(faxtiff::BlankFaxTiff(uint32_t(w), uint32_t(h)));
  }
  for (auto _ : State) {
    const platform::Dib d = LoadPictureThumbDIB(name, 80, 80);
    benchmark::DoNotOptimize(d.Width());
  }
}
BENCHMARK(BM_FaxThumbnail80)->ArgName("width")->Arg(8000)->Arg(65535)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
