// Rich text: parsing, building and measuring the tokens, wrapping and
// drawing 1,000 different texts of about 200 characters each.
#include "BenchMain.h"

#include "core/ScaleCanvas.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFParser.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int TextCount = 1000;

// Label-like texts in three fonts, several sizes, colours, styles and
// alignments, with escapes, hyphenated words and paragraph ends.
std::vector<QByteArray> MakeTexts()
{
  static const char* Words[] = {"Bio",
                                "Vollmilch",
                                "Schokolade",
                                "mit",
                                "ger\\'f6steten",
                                "Haseln\\'fcssen",
                                "Zutaten:",
                                "Zucker,",
                                "Kakao",
                                "Butter",
                                "Lecithin,",
                                "enth\\'e4lt",
                                "Spuren",
                                "von",
                                "N\\'fcssen.",
                                "Preis",
                                "2,49",
                                "\\'80",
                                "Los:",
                                "L-0815",
                                "haltbar",
                                "bis",
                                "31.12.",
                                "Gewicht",
                                "100 g",
                                "Bergk\\'e4se",
                                "gereift",
                                "Monate",
                                "Alpen-Milch",
                                "frisch",
                                "k\\'fchl",
                                "lagern",
                                "Herkunft:",
                                "\\'d6sterreich",
                                "Sorte",
                                "extra",
                                "fein",
                                "Edel-Bitter",
                                "Qualit\\'e4t",
                                "Hof",
                                "Imkerei",
                                "Honig"};
  // The fixed seed yields the same 1,000 texts on every run, so timings compare across runs.
  std::mt19937 Rng(4711);
  auto Pick = [&](int N) { return int(Rng() % unsigned(N)); };
  std::vector<QByteArray> Texts;
  Texts.reserve(TextCount);
  for (int t = 0; t < TextCount; ++t) {
    // The colour table has an empty entry 0 and four colours; the coloured groups below use \cf 1
    // + Pick(4), that is 1 to 4.
    QByteArray S =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 "
      "Times New Roman;}{\\f2\\fmodern\\fcharset0 Courier New;}}{\\colortbl;\\red0\\green0\\blue0;"
      "\\red200\\green0\\blue0;\\red0\\green0\\blue160;\\red0\\green120\\blue0;}";
    static const char* Align[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    S += "\\pard\\plain";
    S += Align[Pick(4)];
    // \fs is in half points: 16 + 2 * Pick(10) gives 16 to 34, so 8 to 17 pt.
    S += QByteArray("\\fs") + QByteArray::number(16 + 2 * Pick(10)) + " ";
    int Visible = 0;
    while (Visible < 200) {
      // Of 20 outcomes, 0 ends a paragraph, 1 to 3 write a group with its own font, colour and
      // bold or italic, and the rest write a plain word. A paragraph end adds nothing to Visible,
      // so only words bring the loop to its end.
      const int R = Pick(20);
      if (R == 0)
        S += "\\par ";
      else if (R < 4) {
        S += QByteArray("{\\f") + QByteArray::number(Pick(3)) + "\\cf" + QByteArray::number(1 + Pick(4)) +
             (Pick(2) ? "\\b " : "\\i ");
        const QByteArray W = Words[Pick(int(std::size(Words)))];
        S += W + "} ";
        // Visible counts source bytes, so an escape such as \'f6 counts as four characters though
        // it shows as one.
        Visible += int(W.size()) + 1;
        continue;
      }
      const QByteArray W = Words[Pick(int(std::size(Words)))];
      S += W + " ";
      Visible += int(W.size()) + 1;
    }
    // The text's index at the end keeps the 1,000 texts distinct even when the words repeat.
    S += QByteArray::number(t) + "\\par}";
    Texts.push_back(S);
  }
  return Texts;
}

const std::vector<QByteArray>& Texts()
{
  // The texts are built on the first call and shared by every benchmark in this file.
  static const std::vector<QByteArray> T = MakeTexts();
  return T;
}

void BM_Parse(benchmark::State& State)
{
  const auto& T = Texts();
  for (auto _ : State) {
    size_t Bytes = 0;
    for (const QByteArray& Rtf : T) {
      // A fresh parser for each text keeps state from carrying over; the OnText sum gives the
      // parse a result that DoNotOptimize keeps.
      TRTFParser P;
      P.OnText = [&](TRTFParser&, const QByteArray& S) { Bytes += size_t(S.size()); };
      P.Parse(Rtf);
    }
    benchmark::DoNotOptimize(Bytes);
  }
  // One item is one text, so items per second are texts per second.
  State.SetItemsProcessed(State.iterations() * TextCount);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// Parse, build the tokens and measure them.
void BM_SetRTF(benchmark::State& State)
{
  const auto& T = Texts();
  for (auto _ : State) {
    size_t Tokens = 0;
    for (const QByteArray& Rtf : T) {
      TRTFDrawer D;
      D.SetRTF(Rtf);
      Tokens += D.Tokens().size();
    }
    benchmark::DoNotOptimize(Tokens);
  }
  State.SetItemsProcessed(State.iterations() * TextCount);
}
BENCHMARK(BM_SetRTF)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& State)
{
  std::vector<std::unique_ptr<TRTFDrawer>> Drawers;
  for (const QByteArray& Rtf : Texts()) {
    Drawers.push_back(std::make_unique<TRTFDrawer>());
    // SetRTF runs before the timed loop, so BM_Layout times only Layout.
    Drawers.back()->SetRTF(Rtf);
  }
  float Width = 40;
  for (auto _ : State) {
    // The width alternates between 40 and 55, so no two consecutive passes lay out at the same
    // width.
    Width = Width == 40 ? 55 : 40;
    for (auto& D : Drawers)
      D->Layout(Width);
  }
  State.SetItemsProcessed(State.iterations() * TextCount);
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

// Draws already measured texts: on a bitmap (pixels) or a recording canvas
// (the drawer's own work and the canvas bookkeeping, no pixels).
template <bool Pixels>
void BM_Draw(benchmark::State& State)
{
  std::vector<std::unique_ptr<TRTFDrawer>> Drawers;
  for (const QByteArray& Rtf : Texts()) {
    Drawers.push_back(std::make_unique<TRTFDrawer>());
    Drawers.back()->SetRTF(Rtf);
  }
  std::unique_ptr<platform::Canvas> Canvas;
  if (Pixels)
    Canvas = std::make_unique<platform::ImageCanvas>(400, 300);
  else
    Canvas = std::make_unique<platform::RecordingCanvas>();
  TScaleCanvas SC(Canvas.get());
  SC.Reset(sdScreen);
  SC.SetZoom(2);
  int i = 0;
  for (auto _ : State) {
    for (auto& D : Drawers) {
      TRect R;
      // i keeps counting across passes, so a text gets other arguments on later passes: in pass 2,
      // text 0 has i = 1000, giving 1000 % 4 = 0 for the first small argument and 1000 % 3 = 1, an
      // angle of 15.
      D->Draw(SC, uint8_t(i % 4), 26, 20, 45, 34, float(i % 3) * 15, 0, R);
      ++i;
    }
    // The recording is cleared after each pass over all texts, so it does not keep what earlier
    // iterations drew.
    if (!Pixels)
      static_cast<platform::RecordingCanvas*>(Canvas.get())->Clear();
  }
  State.SetItemsProcessed(State.iterations() * TextCount);
}
// Name gives the two instances of the template readable names in the report.
BENCHMARK(BM_Draw<true>)->Name("BM_DrawBitmap")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw<false>)->Name("BM_DrawRecording")->Unit(benchmark::kMillisecond);

// Everything a figure does for a new text: parse, measure, lay out, draw.
void BM_ParseLayoutDraw(benchmark::State& State)
{
  platform::ImageCanvas Canvas(400, 300);
  TScaleCanvas SC(&Canvas);
  SC.Reset(sdScreen);
  SC.SetZoom(2);
  for (auto _ : State) {
    // Unlike BM_Draw, i restarts for each pass, so a text gets the same arguments every time.
    int i = 0;
    for (const QByteArray& Rtf : Texts()) {
      TRTFDrawer D;
      D.SetRTF(Rtf);
      TRect R;
      D.Draw(SC, uint8_t(i % 4), 26, 20, 45, 34, float(i % 3) * 15, 0, R);
      ++i;
    }
  }
  State.SetItemsProcessed(State.iterations() * TextCount);
}
BENCHMARK(BM_ParseLayoutDraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
