// The rich-text editing control: loading and saving a text of 16,000 format
// runs in one paragraph (every run its own style and colour).
#include "BenchMain.h"

#include "platform/RichEdit.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

constexpr int RunCount = 16000;

QByteArray ManyRuns()
{
  // Each run sets bold on or off in turn, colour 0 to 2 and Times New Roman on every fifth run,
  // and every seventh word ends in an escaped character: run 5 becomes "\b0\cf2\f1 w5 " and run 0
  // becomes "\b\cf0\f1 w0\'e4 ". No \par follows, so the closing brace ends one single paragraph.
  QByteArray Rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset0 Times New Roman;}}"
                   "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue200;}\\pard\\plain\\f0\\fs20 ";
  for (int i = 0; i < RunCount; ++i) {
    Rtf += i % 2 ? "\\b0" : "\\b";
    Rtf += "\\cf" + QByteArray::number(i % 3);
    Rtf += i % 5 == 0 ? "\\f1 " : "\\f0 ";
    Rtf += "w" + QByteArray::number(i) + (i % 7 == 0 ? "\\'e4 " : " ");
  }
  Rtf += "}";
  return Rtf;
}

void BM_RichEditLoad16000Runs(benchmark::State& State)
{
  const QByteArray Rtf = ManyRuns();
  platform::RichEdit Edit;
  for (auto _ : State) {
    Edit.LoadRTF(Rtf);
    benchmark::DoNotOptimize(Edit.Document().characterCount());
  }
  // Throughput is reported over the RTF source bytes read in all iterations.
  State.SetBytesProcessed(State.iterations() * Rtf.size());
}
BENCHMARK(BM_RichEditLoad16000Runs)->Unit(benchmark::kMillisecond);

void BM_RichEditSave16000Runs(benchmark::State& State)
{
  platform::RichEdit Edit;
  // The text is loaded once, outside the timed loop, so each iteration times only SaveRTF on the
  // same document.
  Edit.LoadRTF(ManyRuns());
  for (auto _ : State)
    benchmark::DoNotOptimize(Edit.SaveRTF());
}
BENCHMARK(BM_RichEditSave16000Runs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  bench::UseOffscreen();
  QGuiApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
