// Painting a full A4 sheet of labels as the sheet printing and the preview
// do: for every label the canvas origin moves to it, the label is clipped
// and the design paints all its figures. Each label holds two rich texts of
// several runs, three lines, a rectangle with a linear and one with a radial
// gradient, an ellipse and a group of two figures; the sheet is an A4 image
// at 96 dpi. "First" paints a design that was never painted, "Repaint" the
// same design again.
#include "BenchMain.h"

#include "tests/document/FakeDocumentContext.h"

#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/Ellipse.h"
#include "document/FigureGroup.h"
#include "document/Linie.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "platform/CanvasRegion.h"
#include "platform/HeapPolicy.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

struct TSheet
{
  int Columns;
  int Rows;
  double LabelWidth; // mm
  double LabelHeight;
  double Left;
  double Top;
};

constexpr TSheet Sheet3x8{3, 8, 70, 37, 0, 0.5};
constexpr TSheet Sheet5x13{5, 13, 38, 21.2, 10, 10.7};

const QByteArray Address =
  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}\r\n"
  "{\\colortbl;\\red0\\green0\\blue128;\\red200\\green0\\blue0;}\r\n"
  "\\pard\\plain\\fs20\\b\\cf1 Muster GmbH\\b0\\cf0\\par\r\n\\f1\\i Hauptstra\\'dfe 12\\i0\\par\r\n"
  "\\f0 40123 D\\'fcsseldorf \\cf2 Deutschland}";
const QByteArray Note =
  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n{\\colortbl;\\red0\\green120\\blue0;}\r\n"
  "\\pard\\plain\\fs14 Menge: \\b 250 St\\'fcck\\b0  \\cf1\\ul Los L-0815\\ulnone\\cf0  \\i haltbar bis "
  "31.12.}";

void Place(TFigure& F, double CX, double CY, double W, double H, double A = 0)
{
  F.SetCenterX(CX);
  F.SetCenterY(CY);
  F.SetWidth(W);
  F.SetHeight(H);
  F.SetAngle(A);
}

// The figures of one label of W x H mm.
void BuildDesign(TEinzelEtikett& D, TDocumentContext* C, double W, double H)
{
  auto Gradient = [](TRechteck& R, TGradienttyp Typ, TColor From, TColor To) {
    TFillData F;
    F.SetFillKind(fkGradient);
    F.SetTyp(Typ);
    TGradientpalette P(From, To);
    F.SetPalette(P);
    R.SetFillData(F);
  };
  auto Back = std::make_unique<TRechteck>(C);
  Place(*Back, W / 2, H / 2, W - 2, H - 2);
  Gradient(*Back, gtLinear, RGB(255, 250, 230), RGB(200, 220, 255));
  D.AddFigure(std::move(Back), false);

  auto Badge = std::make_unique<TRechteck>(C);
  Place(*Badge, W * 0.82, H * 0.3, W * 0.25, H * 0.35);
  Gradient(*Badge, gtRadial, RGB(255, 255, 255), RGB(255, 140, 0));
  D.AddFigure(std::move(Badge), false);

  auto Dot = std::make_unique<TEllipse>(C);
  Place(*Dot, W * 0.82, H * 0.75, H * 0.3, H * 0.3);
  Dot->SetFillColor(RGB(0, 150, 80));
  D.AddFigure(std::move(Dot), false);

  for (int i = 0; i < 3; ++i) {
    auto L = std::make_unique<TLinie>(C);
    Place(*L, W * 0.38, H * (0.3 + 0.2 * i), W * 0.6, 0);
    L->PenWidth = 0.2f + 0.2f * float(i);
    L->PenColor = i == 1 ? clNavy : clGray;
    D.AddFigure(std::move(L), false);
  }

  auto Text = std::make_unique<TRTFText>(C);
  Place(*Text, W * 0.38, H * 0.38, W * 0.66, H * 0.6);
  Text->HAlign = 0;
  Text->SetRTFText(Address);
  D.AddFigure(std::move(Text), false);

  auto Small = std::make_unique<TRTFText>(C);
  Place(*Small, W * 0.4, H * 0.86, W * 0.74, H * 0.18);
  Small->SetRTFText(Note);
  D.AddFigure(std::move(Small), false);

  auto Group = std::make_unique<TFigureGroup>(C);
  Place(*Group, W * 0.82, H * 0.4, W * 0.3, H * 0.5);
  auto Frame = std::make_unique<TRechteck>(C);
  Place(*Frame, W * 0.82, H * 0.3, W * 0.27, H * 0.38, 10);
  Frame->PenColor = clMaroon;
  Frame->PenWidth = 0.3f;
  Frame->SetFillStyle(bsClear);
  auto Tick = std::make_unique<TLinie>(C);
  Place(*Tick, W * 0.82, H * 0.52, W * 0.2, 0);
  Group->AddChild(std::move(Frame));
  Group->AddChild(std::move(Tick));
  D.AddFigure(std::move(Group), false);
}

// The sheet printing's walk: origin and clip per label, then the design.
void PaintSheet(TScaleCanvas& S, TEinzelEtikett& D, const TSheet& Sh)
{
  for (int r = 0; r < Sh.Rows; ++r)
    for (int c = 0; c < Sh.Columns; ++c) {
      const double X = Sh.Left + Sh.LabelWidth * c;
      const double Y = Sh.Top + Sh.LabelHeight * r;
      S.SetOriginX(float(X));
      S.SetOriginY(float(Y));
      const platform::Region Clip =
        platform::Region::CreateRectRgn(S.XToDevice(0), S.YToDevice(0), S.XToDevice(float(Sh.LabelWidth)) + 1,
                                        S.YToDevice(float(Sh.LabelHeight)) + 1);
      S.Canvas->SelectClipRgn(&Clip);
      D.PrintAll(S);
      S.Canvas->SelectClipRgn(nullptr);
    }
}

struct TFixture
{
  FakeDocumentContext Ctx{800, 1130, 96 / 25.4f};
  TBmpScaleCanvas Page;
  std::unique_ptr<TEinzelEtikett> Design;

  explicit TFixture(const TSheet& Sh)
  {
    Page.Reset(sdScreen);
    Page.SetZoom(1);
    Page.SetSize(Page.MMToPixelsX(210), Page.MMToPixelsY(297));
    Design = std::make_unique<TEinzelEtikett>(&Ctx);
    BuildDesign(*Design, &Ctx, Sh.LabelWidth, Sh.LabelHeight);
  }
};

// Timed by hand around the paint alone: pausing the benchmark's clock for
// building and dropping the design costs more than a millisecond itself.
void SheetFirstPaint(benchmark::State& State, const TSheet& Sh)
{
  for (auto _ : State) {
    auto F = std::make_unique<TFixture>(Sh);
    const auto Start = std::chrono::steady_clock::now();
    PaintSheet(F->Page, *F->Design, Sh);
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
  }
}

void SheetRepaint(benchmark::State& State, const TSheet& Sh)
{
  TFixture F(Sh);
  PaintSheet(F.Page, *F.Design, Sh);
  // BENCH_SHEET_PNG=folder keeps a picture of the sheet for a look.
  if (qEnvironmentVariableIsSet("BENCH_SHEET_PNG"))
    F.Page.Bitmap->Image().save(QStringLiteral("%1/sheet_%2x%3.png")
                                  .arg(qEnvironmentVariable("BENCH_SHEET_PNG"))
                                  .arg(Sh.Columns)
                                  .arg(Sh.Rows));
  for (auto _ : State)
    PaintSheet(F.Page, *F.Design, Sh);
}

void BM_SheetFirstPaint_3x8(benchmark::State& State) { SheetFirstPaint(State, Sheet3x8); }
void BM_SheetFirstPaint_5x13(benchmark::State& State) { SheetFirstPaint(State, Sheet5x13); }
void BM_SheetRepaint_3x8(benchmark::State& State) { SheetRepaint(State, Sheet3x8); }
void BM_SheetRepaint_5x13(benchmark::State& State) { SheetRepaint(State, Sheet5x13); }
BENCHMARK(BM_SheetFirstPaint_3x8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetFirstPaint_5x13)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetRepaint_3x8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetRepaint_5x13)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  // The heap as the program sets it.
  platform::KeepLargeBlocksInHeap();
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
