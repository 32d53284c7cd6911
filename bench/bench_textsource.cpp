// Text sources: 524,000 lines of one value each (a file of 1 MB for the
// letters) read under a header or settings of 1 column against 255. A line
// holds one cell either way, so the reads should take about the same time
// (reading linear in the cells present, not in lines x columns):
// scripts/bench.sh prints the ratio of 255 columns to one. The same for a
// sorted query, which copies the records read.
//   build/bench/bench_textsource [--benchmark_filter=...]
#include "BenchMain.h"

#include "printing/DataSources.h"
#include "printing/SourceConnection.h"

#include <QCoreApplication>
#include <QFile>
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

BENCHMARK(BM_TextLetters)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextNumbers)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextDeclaredDates)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFixedDates)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextSorted)->ArgName("columns")->Arg(1)->Arg(255)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication App(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
