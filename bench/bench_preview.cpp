// Previews of a document of 200 and of 10,000 figures (lines, filled
// rectangles, ellipses and rich texts in turn), and of one and of 64 blank
// fax pages of 8000 x 8000 pixels, drawn four times larger than a 170 x 200
// pane as the open dialog asks, without the cache and without its time
// limit; six WebP pages of 8000 x 8000 pixels within that limit.
#include "BenchMain.h"

#include "tests/common/FaxTiff.h"
#include "tests/document/DocFileWindow.h"

#include "core/PictureBudget.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/DocumentPreview.h"
#include "document/Ellipse.h"
#include "document/EtikettFiler.h"
#include "document/Linie.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

QString MakeDocument(const QTemporaryDir& Dir, int Count)
{
  TestDocumentWindow W;
  W.Stock.SetBezeichnung(QStringLiteral("Bench"));
  W.Stock.SetBreite(70);
  W.Stock.SetHoehe(37);
  TRTFText Prototype(&W.Ctx);
  Prototype.TextProperties = {QStringLiteral("Arial"), 10, 1, clNavy};
  Prototype.SetPlainText(QStringLiteral("Artikel 0815 \u2013 1 kg"));
  for (int i = 0; i < Count; ++i) {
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
    W.Design(0).AddFigure(std::move(F), false);
  }
  const QString Path = Dir.filePath(QStringLiteral("Bench%1.lzq").arg(Count));
  TEtikettFiler(W).Save(Path);
  return Path;
}

void BM_Preview(benchmark::State& State)
{
  QTemporaryDir Dir;
  const QString Path = MakeDocument(Dir, int(State.range(0)));
  for (auto _ : State) {
    QImage B(170 * 4, 200 * 4, QImage::Format_RGB32);
    benchmark::DoNotOptimize(RenderDocumentPreview(B, Path));
  }
}
BENCHMARK(BM_Preview)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);

// Count fax pages of 8000 x 8000 pixels, kept as their files' bytes.
QString MakeFaxDocument(const QTemporaryDir& Dir, int Count)
{
  TestDocumentWindow W;
  W.Stock.SetBezeichnung(QStringLiteral("Bench"));
  W.Stock.SetBreite(70);
  W.Stock.SetHoehe(37);
  const TPictureCharge Spent(W.Ctx.PictureBudget(), W.Ctx.PictureBudget()->Limit());
  QByteArray Form(4, '\0');
  Form[0] = 4;
  Form += ".tif" + faxtiff::BlankFaxTiff(8000, 8000);
  for (int i = 0; i < Count; ++i) {
    auto F = std::make_unique<TBild32>(&W.Ctx);
    QBuffer In(&Form);
    In.open(QIODevice::ReadOnly);
    F->Picture->LoadFromStream(In);
    F->SetCenterX(5 + (i % 8) * 8);
    F->SetCenterY(4 + (i / 8) * 4);
    F->SetWidth(7);
    F->SetHeight(7);
    W.Design(0).AddFigure(std::move(F), false);
  }
  const QString Path = Dir.filePath(QStringLiteral("Fax%1.lzq").arg(Count));
  TEtikettFiler(W).Save(Path);
  return Path;
}

void BM_PreviewOfFaxPages(benchmark::State& State)
{
  QTemporaryDir Dir;
  const QString Path = MakeFaxDocument(Dir, int(State.range(0)));
  for (auto _ : State) {
    QImage B(170 * 4, 200 * 4, QImage::Format_RGB32);
    benchmark::DoNotOptimize(RenderDocumentPreview(B, Path));
  }
}
BENCHMARK(BM_PreviewOfFaxPages)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);

// Six WebP pictures of 8000 x 8000 pixels (a format that reads only whole)
// as the open dialog previews them: within its time limit of 800 ms, given
// up when a picture's decode outlasts it.
void BM_PreviewOfWebpPagesInTime(benchmark::State& State)
{
  QTemporaryDir Dir;
  TestDocumentWindow W;
  W.Stock.SetBezeichnung(QStringLiteral("Bench"));
  W.Stock.SetBreite(70);
  W.Stock.SetHoehe(37);
  const TPictureCharge Spent(W.Ctx.PictureBudget(), W.Ctx.PictureBudget()->Limit());
  QImage Page(8000, 8000, QImage::Format_RGB32);
  Page.fill(qRgb(20, 160, 40));
  QByteArray Form(4, '\0');
  Form[0] = 5;
  {
    QByteArray Webp;
    QBuffer Out(&Webp);
    Out.open(QIODevice::WriteOnly);
    Page.save(&Out, "WEBP");
    Form += ".webp" + Webp;
  }
  Page = QImage();
  for (int i = 0; i < 6; ++i) {
    auto F = std::make_unique<TBild32>(&W.Ctx);
    QBuffer In(&Form);
    In.open(QIODevice::ReadOnly);
    F->Picture->LoadFromStream(In);
    F->SetCenterX(8 + i * 11);
    F->SetCenterY(18);
    F->SetWidth(10);
    F->SetHeight(10);
    W.Design(0).AddFigure(std::move(F), false);
  }
  const QString Path = Dir.filePath(QStringLiteral("Webp.lzq"));
  TEtikettFiler(W).Save(Path);
  int GaveUp = 0;
  for (auto _ : State) {
    QImage B(170 * 4, 200 * 4, QImage::Format_RGB32);
    bool Late = false;
    benchmark::DoNotOptimize(RenderDocumentPreview(B, Path, QDeadlineTimer(PreviewTimeLimit), &Late));
    GaveUp += Late ? 1 : 0;
  }
  State.counters["gave_up"] = GaveUp;
  QThreadPool::globalInstance()->waitForDone();
}
BENCHMARK(BM_PreviewOfWebpPagesInTime)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
