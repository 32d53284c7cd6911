// Text sources: 524,000 lines of one value each (a file of 1 MB for the
// letters) read under a header or settings of 1 column against 255. A line
// holds one cell either way, so the reads should take about the same time
// (reading linear in the cells present, not in lines x columns):
// scripts/bench.sh prints the ratio of 255 columns to one. The same for a
// sorted query, which copies the records read.
//
// Lines as costly as their files make them, each read from a file on disk
// with its time and the peak of resident memory above where the case began
// ("peak_MiB"), against the size of the file ("file_MiB"): a file of one
// line without any end (refused at the longest value a field may hold, so
// a larger file costs no more), the same lines ended by CR alone, LF alone
// and CR LF (the same cost), one line of a 10 MB value, and that value
// shown in the record grid.
//   build/bench/bench_textsource [--benchmark_filter=...]
#include "BenchMain.h"

#include "core/DefaultTexts.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "platform/HeapPolicy.h"
#include "printing/DataSources.h"
#include "printing/SourceConnection.h"
#include "printing/ui/DataSetModel.h"
#include "tests/common/PeakMemory.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace datasource;

constexpr int Lines = 524000;

QByteArray Header(int Columns)
{
  QByteArray h;
  for (int c = 0; c < Columns; ++c)
    h += (c ? "," : "") + QByteArray("c") + QByteArray::number(c);
  return h + '\n';
}

// The same value on every line.
QByteArray Body(const QByteArray& Value)
{
  QByteArray b;
  b.reserve(Lines * (Value.size() + 1));
  for (int r = 0; r < Lines; ++r)
    b += Value + '\n';
  return b;
}

// Columns declared as in a "ColN=cN Date [Width 10]" line.
TTextOptions DeclaredDates(int Columns, bool Fixed)
{
  TTextOptions O;
  O.ColNameHeader = !Fixed;
  O.FixedLength = Fixed;
  for (int c = 0; c < Columns; ++c) {
    TTextColumn C;
    C.Name = QStringLiteral("c%1").arg(c);
    C.Typed = true;
    C.Type = TFieldType::Date;
    C.Width = Fixed ? 10 : 0;
    O.Columns.push_back(C);
  }
  return O;
}

void Read(benchmark::State& State, const QByteArray& Text, const TTextOptions& O, TFieldType FirstType)
{
  const int Columns = int(State.range(0));
  for (auto _ : State) {
    TDataSet D;
    ReadText(Text, O, D);
    if (D.RecordCount() != Lines || D.FieldCount() != Columns || D.Fields[0].DataType != FirstType ||
        !D.Cell(Lines - 1, 0).isValid() || D.Cell(Lines - 1, Columns - 1).isValid() != (Columns == 1)) {
      State.SkipWithError("read wrong");
      return;
    }
  }
  State.counters["lines/s"] =
    benchmark::Counter(double(Lines) * double(State.iterations()), benchmark::Counter::kIsRate);
}

// Letters: text columns.
void BM_TextLetters(benchmark::State& S)
{
  const int Columns = int(S.range(0));
  Read(S, Header(Columns) + Body("x"), TTextOptions(), TFieldType::String);
}

// Digits: the first column's type is found from its values and they are
// converted to numbers.
void BM_TextNumbers(benchmark::State& S)
{
  const int Columns = int(S.range(0));
  Read(S, Header(Columns) + Body("7"), TTextOptions(), TFieldType::Integer);
}

// Dates under columns the settings declare as dates.
void BM_TextDeclaredDates(benchmark::State& S)
{
  const int Columns = int(S.range(0));
  Read(S, Header(Columns) + Body("24.12.2004"), DeclaredDates(Columns, false), TFieldType::Date);
}

// Lines of one date cut at the widths of declared date columns.
void BM_TextFixedDates(benchmark::State& S)
{
  const int Columns = int(S.range(0));
  Read(S, Body("24.12.2004"), DeclaredDates(Columns, true), TFieldType::Date);
}

// The letters sorted by the user: the records are copied in their new
// order, each with the cells it holds.
void BM_TextSorted(benchmark::State& S)
{
  const int Columns = int(S.range(0));
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("zeilen.csv"));
  QFile F(File);
  if (!F.open(QIODevice::WriteOnly) || F.write(Header(Columns) + Body("x")) < 0) {
    S.SkipWithError("cannot write the file");
    return;
  }
  F.close();
  auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
  TDataSet D;
  C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, D, nullptr); // the file is read before timing
  for (auto _ : S) {
    C->Run(TQuerySpec{C->Tables().value(0), QString(), -1}, D, nullptr);
    if (D.RecordCount() != Lines || D.FieldCount() != Columns) {
      S.SkipWithError("read wrong");
      return;
    }
  }
}

// A file of the text in a folder of its own for the run.
QString TextFile(const char* Name, const QByteArray& Text)
{
  static QTemporaryDir Dir;
  const QString File = Dir.filePath(QLatin1String(Name));
  QFile F(File);
  if (!F.open(QIODevice::WriteOnly) || F.write(Text) != Text.size())
    return QString();
  return File;
}

void Report(benchmark::State& State, const QString& File, const peak_memory::TPeakGrowth& Peak)
{
  const double FileMiB = double(QFileInfo(File).size()) / (1 << 20);
  State.counters["file_MiB"] = FileMiB;
  State.counters["peak_MiB"] = Peak.MiB();
  State.counters["peak/file"] = Peak.MiB() / FileMiB;
}

// One line of Arg MiB without any end: refused, with the line named, after
// the longest value a field may hold.
void BM_TextWithoutLineEnd(benchmark::State& State)
{
  const QString File = TextFile("ohne-ende.csv", QByteArray(qsizetype(State.range(0)) << 20, 'x'));
  const peak_memory::TPeakGrowth Peak;
  for (auto _ : State) {
    TDataSet D;
    try {
      ReadTextFile(File, D);
      State.SkipWithError("a value longer than a field may hold was read");
      return;
    } catch (const Exception& E) {
      if (!E.Message().contains(QStringLiteral("16 MB"))) {
        State.SkipWithError(qPrintable(E.Message()));
        return;
      }
    }
  }
  Report(State, File, Peak);
}

// 32 MiB of lines ended by CR LF (0), CR alone (1) or LF alone (2).
void BM_TextLineEnds(benchmark::State& State)
{
  const char* Ends[] = {"\r\n", "\r", "\n"};
  const QByteArray Line = QByteArray("Kunde 123456,Hof,12345") + Ends[State.range(0)];
  const int Lines = (32 << 20) / int(Line.size());
  const QString File = TextFile("enden.csv", "Name,Ort,Nr\r\n" + Line.repeated(Lines));
  const peak_memory::TPeakGrowth Peak;
  for (auto _ : State) {
    TDataSet D;
    ReadTextFile(File, D);
    if (D.RecordCount() != Lines || D.FieldCount() != 3) {
      State.SkipWithError("read wrong");
      return;
    }
  }
  Report(State, File, Peak);
}

QByteArray LongLine() { return "Notiz\n" + QByteArray(10 << 20, 'x') + "\n"; }

// A value of 10 MB on one line.
void BM_TextLongLine(benchmark::State& State)
{
  const QString File = TextFile("lang.csv", LongLine());
  const peak_memory::TPeakGrowth Peak;
  for (auto _ : State) {
    TDataSet D;
    ReadTextFile(File, D);
    if (D.RecordCount() != 1 || D.Cell(0, 0).toString().size() != (10 << 20)) {
      State.SkipWithError("read wrong");
      return;
    }
  }
  Report(State, File, Peak);
}

// The same value shown in the record grid, as the data dialog shows it.
void BM_TextLongLineInGrid(benchmark::State& State)
{
  const QString File = TextFile("lang.csv", LongLine());
  TDataSet D;
  ReadTextFile(File, D);
  const peak_memory::TPeakGrowth Peak;
  for (auto _ : State) {
    TDataSetModel Model;
    Model.SetDataSet(&D);
    QTableView Grid;
    Grid.setWordWrap(false);
    Grid.setModel(&Model);
    Grid.resize(590, 400);
    const QPixmap Shown = Grid.grab();
    benchmark::DoNotOptimize(Shown);
  }
  Report(State, File, Peak);
}

BENCHMARK(BM_TextWithoutLineEnd)->ArgName("MiB")->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLineEnds)->ArgName("end")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLongLineInGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLetters)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextNumbers)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextDeclaredDates)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFixedDates)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextSorted)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  // The heap as the program sets it.
  platform::KeepLargeBlocksInHeap();
  bench::UseOffscreen();
  QApplication App(argc, argv);
  ResetLocalizer();
  RegisterGlobalDefaultTexts(Localizer());
  return bench::RunBenchmarks(argc, argv);
}
