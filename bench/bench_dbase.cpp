// dBase tables that cost: a dBase III memo file of 20,000 memos (10 MB)
// whose memos end with a single end mark, the same memos in a FoxPro memo
// file whole and cut to half, and wide tables of one-byte
// cells: a dBase table of 255 one-byte columns (25.6 MB) and a text file of
// "a,a,..." lines (51 MB). Each reports its time, the file's size and the
// peak memory of one read (the growth of the resident set's high-water
// mark), and the peak per byte of the file.
//   build/bench/bench_dbase [--benchmark_filter=...]
#include "BenchMain.h"

#include "printing/DataSources.h"
#include "printing/SourceConnection.h"
#include "tests/common/PeakMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace datasource;

QTemporaryDir& Dir()
{
  static QTemporaryDir D;
  return D;
}

void WriteOnce(const QString& Path, const QByteArray& Bytes)
{
  QFile F(Path);
  if (F.open(QIODevice::WriteOnly))
    F.write(Bytes);
}

// A dBase III header of the given fields (type, length) for Records
// records.
QByteArray DBase3Header(uint8_t Version, const std::vector<std::pair<char, int>>& Fields, int Records)
{
  int RecordSize = 1;
  for (const auto& F : Fields)
    RecordSize += F.second;
  const int Header = 32 + 32 * int(Fields.size()) + 1;
  QByteArray B(32, '\0');
  B[0] = char(Version);
  for (int i = 0; i < 4; ++i)
    B[4 + i] = char((Records >> (8 * i)) & 0xFF);
  B[8] = char(Header & 0xFF);
  B[9] = char(Header >> 8);
  B[10] = char(RecordSize & 0xFF);
  B[11] = char(RecordSize >> 8);
  B[29] = 0x57;
  int n = 0;
  for (const auto& [Type, Length] : Fields) {
    QByteArray D(32, '\0');
    const QByteArray Name = "F" + QByteArray::number(n++);
    D.replace(0, Name.size(), Name);
    D[11] = Type;
    D[16] = char(Length);
    B += D;
  }
  B += '\x0D';
  return B;
}

constexpr int Memos = 20000;

// 20,000 records, each with a memo of its own that fills its block of 512
// bytes but for its end mark: one 1A (as some programs write it), or 1A 1A.
QString MemoTable(int Marks)
{
  const QString File = Dir().filePath(QStringLiteral("memo%1.dbf").arg(Marks));
  if (QFile::exists(File))
    return File;
  QByteArray Dbf = DBase3Header(0x83, {{'C', 10}, {'M', 10}}, Memos);
  QByteArray Dbt(512, '\0');
  Dbt[0] = char((Memos + 1) & 0xFF);
  Dbt[1] = char(((Memos + 1) >> 8) & 0xFF);
  Dbt.reserve(512 * (Memos + 1));
  for (int r = 0; r < Memos; ++r) {
    Dbf += ' ' + QByteArray::number(r).leftJustified(10) + QByteArray::number(r + 1).rightJustified(10);
    QByteArray Text = "Notiz " + QByteArray::number(r) + ' ';
    Text = Text.leftJustified(512 - Marks, 'x') + QByteArray(Marks, '\x1A');
    Dbt += Text;
  }
  Dbf += '\x1A';
  WriteOnce(Dir().filePath(QStringLiteral("memo%1.dbt").arg(Marks)), Dbt);
  WriteOnce(File, Dbf);
  return File;
}

// The same 20,000 memos in a Visual FoxPro table's .fpt (blocks of 64
// bytes), whole or cut to half its size: the memos past the cut are named,
// not looked for.
QString FoxMemoTable(bool Cut)
{
  const QString File = Dir().filePath(QStringLiteral("fox%1.dbf").arg(Cut ? "cut" : "whole"));
  if (QFile::exists(File))
    return File;
  QByteArray Dbf = DBase3Header(0x30, {{'C', 10}, {'M', 4}}, Memos);
  Dbf[8] = char((Dbf.size() + 263) & 0xFF);
  Dbf[9] = char((Dbf.size() + 263) >> 8);
  Dbf += QByteArray(263, '\0');
  QByteArray Fpt(512, '\0');
  Fpt[7] = 64;
  Fpt.reserve(512 * (Memos + 2));
  for (int r = 0; r < Memos; ++r) {
    const int Block = int(Fpt.size() / 64);
    const QByteArray Text = ("Notiz " + QByteArray::number(r) + ' ').leftJustified(500, 'x');
    Fpt += QByteArray("\0\0\0\x01", 4);
    for (int i = 3; i >= 0; --i)
      Fpt += char((Text.size() >> (8 * i)) & 0xFF);
    Fpt += Text;
    Fpt += QByteArray(int((64 - Fpt.size() % 64) % 64), '\0');
    Dbf += ' ' + QByteArray::number(r).leftJustified(10);
    for (int i = 0; i < 4; ++i)
      Dbf += char((Block >> (8 * i)) & 0xFF);
  }
  const int Next = int(Fpt.size() / 64);
  for (int i = 0; i < 4; ++i)
    Fpt[3 - i] = char((Next >> (8 * i)) & 0xFF);
  Dbf += '\x1A';
  if (Cut)
    Fpt.truncate(Fpt.size() / 2);
  WriteOnce(Dir().filePath(QStringLiteral("fox%1.fpt").arg(Cut ? "cut" : "whole")), Fpt);
  WriteOnce(File, Dbf);
  return File;
}

constexpr int WideRecords = 100000, WideColumns = 255;

// 100,000 records of 255 columns of one byte: 25.6 MB.
QString WideDbf()
{
  const QString File = Dir().filePath(QStringLiteral("breit.dbf"));
  if (QFile::exists(File))
    return File;
  QByteArray B = DBase3Header(0x03, std::vector<std::pair<char, int>>(WideColumns, {'C', 1}), WideRecords);
  const QByteArray Record = ' ' + QByteArray("a").repeated(WideColumns);
  B.reserve(B.size() + Record.size() * WideRecords + 1);
  for (int r = 0; r < WideRecords; ++r)
    B += Record;
  B += '\x1A';
  WriteOnce(File, B);
  return File;
}

// A header of 255 names and 100,000 lines of "a,a,...": 51 MB.
QString WideText()
{
  const QString File = Dir().filePath(QStringLiteral("breit.csv"));
  if (QFile::exists(File))
    return File;
  QByteArray B;
  for (int c = 0; c < WideColumns; ++c)
    B += (c ? "," : "") + QByteArray("c") + QByteArray::number(c);
  B += '\n';
  const QByteArray Line = QByteArray("a,").repeated(WideColumns - 1) + "a\n";
  B.reserve(B.size() + Line.size() * WideRecords);
  for (int r = 0; r < WideRecords; ++r)
    B += Line;
  WriteOnce(File, B);
  return File;
}

// Reads File through the connection once per iteration; reports the
// records, the file's size (with the memo file's) and the peak memory of
// the last read.
void Read(benchmark::State& State, int Kind, const QString& File, qint64 Bytes, int Expected)
{
  const QString Table =
    Kind == dskText ? QFileInfo(File).fileName().replace(u'.', u'#') : QFileInfo(File).baseName();
  long PeakKb = -1;
  int n = 0;
  for (auto _ : State) {
    const peak_memory::TPeakGrowth Peak;
    {
      auto C = OpenSourceConnection(Kind, File, QString(), nullptr);
      TDataSet D;
      C->Run(TQuerySpec{Table, QString(), 0}, D, nullptr);
      n = D.RecordCount();
      PeakKb = Peak.Measured() ? Peak.Kb() : -1;
    }
  }
  if (n != Expected) {
    State.SkipWithError("wrong record count");
    return;
  }
  State.counters["records"] = n;
  State.counters["file_MiB"] = double(Bytes) / (1 << 20);
  if (PeakKb >= 0) {
    State.counters["peak_MiB"] = double(PeakKb) / 1024;
    State.counters["peak_per_file_byte"] = double(PeakKb) * 1024 / double(Bytes);
  }
}

void BM_DBase3Memos(benchmark::State& S)
{
  const int Marks = int(S.range(0));
  const QString File = MemoTable(Marks);
  const qint64 Bytes =
    QFileInfo(File).size() + QFileInfo(Dir().filePath(QStringLiteral("memo%1.dbt").arg(Marks))).size();
  Read(S, dskDBase3, File, Bytes, Memos);
  S.counters["memos/s"] =
    benchmark::Counter(double(Memos) * double(S.iterations()), benchmark::Counter::kIsRate);
}

void BM_FoxProMemos(benchmark::State& S)
{
  const bool Cut = S.range(0) != 0;
  const QString File = FoxMemoTable(Cut);
  const qint64 Bytes = QFileInfo(File).size() +
                       QFileInfo(Dir().filePath(QStringLiteral("fox%1.fpt").arg(Cut ? "cut" : "whole"))).size();
  Read(S, dskDBase5, File, Bytes, Memos);
  S.counters["memos/s"] =
    benchmark::Counter(double(Memos) * double(S.iterations()), benchmark::Counter::kIsRate);
}

void BM_WideDBase(benchmark::State& S)
{
  const QString File = WideDbf();
  Read(S, dskDBase3, File, QFileInfo(File).size(), WideRecords);
}

void BM_WideText(benchmark::State& S)
{
  const QString File = WideText();
  Read(S, dskText, File, QFileInfo(File).size(), WideRecords);
}

BENCHMARK(BM_DBase3Memos)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoxProMemos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideDBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
