// Data sources: 100,000 records read per kind of source, a filter of three
// conditions with a sort, random rows through the grid's model, and
// workbooks laid out to cost (one cell per row in the last column, many
// sheet records naming one sheet) with the peak memory of a read; hostile
// schema.ini files (25,000 sections, 50,000 repeated keys, one-letter
// lines of 1 MB and of 62 MB, a long DateTimeFormat) and wide tables of
// ten-letter cells, read with their peak memory and refused by their size.
//   build/bench/bench_datasrc [--benchmark_filter=...]
#include "BenchMain.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/MemIniFile.h"
#include "core/UserIniFile.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"
#include "printing/SourceConnection.h"
#include "printing/ui/DataSetModel.h"
#include "tests/common/PeakMemory.h"
#include "tests/printing/XlsBookWriter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Rows = 100000;
const char* const Towns[] = {"Köln", "Bonn", "Aachen", "Düsseldorf", "Münster", "Essen", "Trier", "Siegen"};

QTemporaryDir& Dir()
{
  static QTemporaryDir D;
  return D;
}

QString Name(int i) { return QStringLiteral("Kunde %1 Müller").arg(i); }

// Name, Ort, Betrag, Datum, Nr: the same rows for every kind.
QString TextFile()
{
  static QString f;
  if (!f.isEmpty())
    return f;
  f = Dir().filePath(QStringLiteral("kunden.csv"));
  QByteArray b = "Name;Ort;Betrag;Datum;Nr\r\n";
  for (int i = 0; i < Rows; ++i)
    b += (Name(i) + u';' + QString::fromUtf8(Towns[i % 8]) + u';' + QString::number(i % 1000) +
          QStringLiteral(",5;") + QDate(2000, 1, 1).addDays(i % 3650).toString(QStringLiteral("dd.MM.yyyy")) +
          u';' + QString::number(i) + QStringLiteral("\r\n"))
           .toUtf8();
  QFile o(f);
  o.open(QIODevice::WriteOnly);
  o.write(b);
  QFile s(Dir().filePath(QStringLiteral("schema.ini")));
  s.open(QIODevice::WriteOnly);
  s.write(
    "[kunden.csv]\r\nColNameHeader=true\r\nCharacterSet=65001\r\nDecimalSymbol=,\r\nFormat=Delimited(;)\r\n");
  return f;
}

QString DbfFile()
{
  static QString f;
  if (!f.isEmpty())
    return f;
  f = Dir().filePath(QStringLiteral("kunden.dbf"));
  struct Field
  {
    const char* Name;
    char Type;
    int Len, Dec;
  };
  const Field fields[] = {{"NAME", 'C', 30, 0},
                          {"ORT", 'C', 20, 0},
                          {"BETRAG", 'N', 8, 1},
                          {"DATUM", 'D', 8, 0},
                          {"NR", 'N', 8, 0}};
  int recLen = 1;
  for (const Field& x : fields)
    recLen += x.Len;
  QByteArray b(32, '\0');
  b[0] = 0x03;
  const int header = 32 + 32 * 5 + 1;
  auto put16 = [&](int at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
  };
  b[4] = char(Rows & 0xFF);
  b[5] = char((Rows >> 8) & 0xFF);
  b[6] = char((Rows >> 16) & 0xFF);
  put16(8, header);
  put16(10, recLen);
  b[29] = 0x57;
  for (const Field& x : fields) {
    QByteArray d(32, '\0');
    d.replace(0, int(qstrlen(x.Name)), x.Name);
    d[11] = x.Type;
    d[16] = char(x.Len);
    d[17] = char(x.Dec);
    b += d;
  }
  b += '\x0D';
  for (int i = 0; i < Rows; ++i) {
    b += ' ';
    b += UnicodeToAnsi(Name(i), 1252).leftJustified(30, ' ');
    b += UnicodeToAnsi(QString::fromUtf8(Towns[i % 8]), 1252).leftJustified(20, ' ');
    b += QByteArray::number(i % 1000 + 0.5, 'f', 1).rightJustified(8, ' ');
    b += QDate(2000, 1, 1).addDays(i % 3650).toString(QStringLiteral("yyyyMMdd")).toLatin1();
    b += QByteArray::number(i).rightJustified(8, ' ');
  }
  b += '\x1A';
  QFile o(f);
  o.open(QIODevice::WriteOnly);
  o.write(b);
  return f;
}

// The old workbook format holds at most 65,536 rows.
constexpr int XlsRows = 65535;

QString XlsFile()
{
  static QString f;
  if (!f.isEmpty())
    return f;
  f = Dir().filePath(QStringLiteral("kunden.xls"));
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                               QStringLiteral(R"(
import xlwt, datetime, sys
towns = ['Köln', 'Bonn', 'Aachen', 'Düsseldorf', 'Münster', 'Essen', 'Trier', 'Siegen']
wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('Kunden')
df = xlwt.easyxf(num_format_str='DD.MM.YYYY')
for c, h in enumerate(['Name', 'Ort', 'Betrag', 'Datum', 'Nr']): ws.write(0, c, h)
for i in range(%1):
    r = i + 1
    ws.write(r, 0, 'Kunde %d Müller' % i); ws.write(r, 1, towns[i % 8]); ws.write(r, 2, i % 1000 + 0.5)
    ws.write(r, 3, datetime.date(2000, 1, 1) + datetime.timedelta(days=i % 3650), df); ws.write(r, 4, i)
wb.save(sys.argv[1])
)")
                                                 .arg(XlsRows),
                                               f});
  p.waitForFinished(300000);
  return QFile::exists(f) ? f : QString();
}

// A sheet of 65,000 records of ten columns (texts, whole numbers, amounts,
// dates) and a text file of the same records; written by Python once and
// kept beside the program, since writing them takes longer than reading.
constexpr int WideRows = 65000;

QString WideFile(const char* Suffix)
{
  static const QString Base = [] {
    const QString d = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data");
    QDir().mkpath(d);
    const QString b = d + QStringLiteral("/wide-%1x10").arg(WideRows);
    if (QFile::exists(b + QStringLiteral(".xls")) && QFile::exists(b + QStringLiteral(".csv")))
      return b;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                                 QStringLiteral(R"(
import xlwt, datetime, sys, os
towns = ['Köln', 'Bonn', 'Aachen', 'Düsseldorf', 'Münster', 'Essen', 'Trier', 'Siegen']
heads = ['Name', 'Ort', 'Strasse', 'PLZ', 'Betrag', 'Datum', 'Nr', 'Menge', 'Preis', 'Notiz']
wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('Kunden')
df = xlwt.easyxf(num_format_str='DD.MM.YYYY')
csv = [';'.join(heads)]
for c, h in enumerate(heads): ws.write(0, c, h)
for i in range(%1):
    d = datetime.date(2000, 1, 1) + datetime.timedelta(days=i % 3650)
    row = ['Kunde %d Müller' % i, towns[i % 8], 'Hauptstraße %d' % (i % 300 + 1), 10000 + i % 89999,
           i % 1000 + 0.25, d, i, i % 50, (i % 997) / 4.0, 'Notiz %d' % (i * 7)]
    for c, v in enumerate(row):
        ws.write(i + 1, c, v, df) if c == 5 else ws.write(i + 1, c, v)
    csv.append(';'.join(d.strftime('%d.%m.%Y') if c == 5 else str(v).replace('.', ',') if isinstance(v, float) else str(v)
                        for c, v in enumerate(row)))
wb.save(sys.argv[1] + '.xls.part')
open(sys.argv[1] + '.csv.part', 'w', encoding='utf-8', newline='').write('\r\n'.join(csv) + '\r\n')
open(os.path.join(os.path.dirname(sys.argv[1]), 'schema.ini'), 'w', newline='').write(
    '[%s.csv]\r\nColNameHeader=true\r\nCharacterSet=65001\r\nDecimalSymbol=,\r\nFormat=Delimited(;)\r\n'
    % os.path.basename(sys.argv[1]))
os.replace(sys.argv[1] + '.xls.part', sys.argv[1] + '.xls')
os.replace(sys.argv[1] + '.csv.part', sys.argv[1] + '.csv')
)")
                                                   .arg(WideRows),
                                                 b});
    p.waitForFinished(600000);
    return b;
  }();
  const QString f = Base + QLatin1String(Suffix);
  return QFile::exists(f) ? f : QString();
}

// A workbook of one number per row in column IU, the 255th, for all 65,535
// rows after the first (about 900 KB); its sheet named again by
// SheetRecords - 1 further sheet records.
QString SparseXlsFile(int SheetRecords, bool Headings = false)
{
  const QString f = Dir().filePath(QStringLiteral("duenn-%1-%2.xls").arg(SheetRecords).arg(int(Headings)));
  if (QFile::exists(f))
    return f;
  xlsbook::Book b;
  QByteArray c;
  // Headings across the sheet's first row, from column A on.
  for (int col = 0; Headings && col < 255; ++col)
    c += xlsbook::Rk(0, col, 0, xlsbook::RkInt(col + 1));
  for (int r = 1; r <= XlsRows; ++r)
    c += xlsbook::Rk(r, 254, 0, xlsbook::RkInt(r));
  QStringList More;
  for (int i = 1; i < SheetRecords; ++i)
    More << QStringLiteral("Blatt%1").arg(i);
  b.Sheets << xlsbook::Sheet{QStringLiteral("Blatt"), c, More};
  QFile o(f);
  if (!o.open(QIODevice::WriteOnly) || o.write(b.File()) < 0)
    return QString();
  return f;
}

void FillSql(QSqlDatabase& Db)
{
  QSqlQuery q(Db);
  q.exec(QStringLiteral("CREATE TABLE kunden (name VARCHAR(40), ort VARCHAR(20), betrag DOUBLE PRECISION, "
                        "datum DATE, nr INTEGER)"));
  Db.transaction();
  q.prepare(QStringLiteral("INSERT INTO kunden VALUES (?, ?, ?, ?, ?)"));
  for (int i = 0; i < Rows; ++i) {
    q.bindValue(0, Name(i));
    q.bindValue(1, QString::fromUtf8(Towns[i % 8]));
    q.bindValue(2, i % 1000 + 0.5);
    q.bindValue(3, QDate(2000, 1, 1).addDays(i % 3650));
    q.bindValue(4, i);
    q.exec();
  }
  Db.commit();
}

QString SqliteLink()
{
  static QString link;
  if (!link.isEmpty())
    return link;
  const QString f = Dir().filePath(QStringLiteral("kunden.sqlite"));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("benchfill"));
    db.setDatabaseName(f);
    db.open();
    FillSql(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("benchfill"));
  TSqlLink L;
  L.Driver = QStringLiteral("QSQLITE");
  L.Database = f;
  return link = L.ToString();
}

// A private server in the temporary folder, socket only, as an
// unprivileged user when we are root; stopped at exit.
QString PgBin(const QString& Name)
{
  QString p = QStandardPaths::findExecutable(Name);
  if (!p.isEmpty())
    return p;
  QDirIterator it(QStringLiteral("/usr/lib/postgresql"), QDir::Dirs | QDir::NoDotAndDotDot);
  QString found;
  while (it.hasNext()) {
    const QString c = it.next() + QStringLiteral("/bin/") + Name;
    if (QFileInfo(c).isExecutable())
      found = c;
  }
  return found;
}

pid_t GServer = 0;

QString PostgresLink()
{
  static QString link = [] {
    const QString initdb = PgBin(QStringLiteral("initdb")), pgctl = PgBin(QStringLiteral("pg_ctl"));
    if (initdb.isEmpty() || pgctl.isEmpty() || !QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
      return QString();
    const QString home = Dir().filePath(QStringLiteral("pg"));
    QDir().mkpath(home);
    const bool root = geteuid() == 0;
    const char* user = getpwnam("postgres") ? "postgres" : "nobody";
    if (root) {
      const passwd* pw = getpwnam(user);
      if (!pw || chown(QFile::encodeName(home).constData(), pw->pw_uid, pw->pw_gid) != 0 ||
          chmod(QFile::encodeName(Dir().path()).constData(), 0711) != 0)
        return QString();
    }
    auto run = [&](const QString& Program, const QStringList& Args) {
      QProcess p;
      if (root)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QString::fromLatin1(user), QStringLiteral("--"), Program} +
                  Args);
      else
        p.start(Program, Args);
      return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    const QString data = home + QStringLiteral("/data");
    if (!run(initdb, {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("etikett"),
                      QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("--no-sync"),
                      QStringLiteral("-E"), QStringLiteral("UTF8")}) ||
        !run(pgctl, {QStringLiteral("-D"), data, QStringLiteral("-l"), home + QStringLiteral("/log"),
                     QStringLiteral("-w"), QStringLiteral("-o"),
                     QStringLiteral("-c listen_addresses='' -k %1 -c fsync=off").arg(home),
                     QStringLiteral("start")}))
      return QString();
    QFile pid(data + QStringLiteral("/postmaster.pid"));
    if (pid.open(QIODevice::ReadOnly))
      GServer = pid_t(pid.readLine().trimmed().toInt());
    atexit([] {
      if (GServer > 0)
        kill(GServer, SIGQUIT);
    });
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pgbench"));
      db.setHostName(home);
      db.setUserName(QStringLiteral("etikett"));
      db.setDatabaseName(QStringLiteral("postgres"));
      if (!db.open())
        return QString();
      FillSql(db);
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pgbench"));
    TSqlLink L;
    L.Driver = QStringLiteral("QPSQL");
    L.Host = home;
    L.User = QStringLiteral("etikett");
    L.Database = QStringLiteral("postgres");
    return L.ToString();
  }();
  return link;
}

// Three conditions joined by AND: Ort = ?, Betrag >= ?, Nr < ?.
class ThreeConditions : public TRecordFilter
{
public:
  QString StoredCondition() const override
  {
    return QStringLiteral("[Ort] = \"Köln\" AND [Betrag] >= 100 AND [Nr] < 90000");
  }
  QString SqlCondition(const TSqlFields& Fields, QVariantList& Params) const override
  {
    // Numbers as the connection compares them: as keys in a file's copy.
    auto Number = [&](const QVariant& V) { return Fields.NumberKeys ? QVariant(*NumberKeyOf(V)) : V; };
    Params << QStringLiteral("Köln") << Number(100.0) << Number(90000);
    return Fields.Column(1) + QStringLiteral(" = ? AND ") + Fields.Column(2) + QStringLiteral(" >= ? AND ") +
           Fields.Column(4) + QStringLiteral(" < ?");
  }
};

void Load(benchmark::State& State, int Kind, const QString& File, const QString& Link, const QString& Table,
          int Expected)
{
  if (File.isEmpty() && Link.isEmpty()) {
    State.SkipWithError("source not available");
    return;
  }
  int n = 0;
  for (auto _ : State) {
    auto c = OpenSourceConnection(Kind, File, Link, [](const QString&, QString&) { return true; });
    TDataSet d;
    c->Run(TQuerySpec{Table, QString(), 0}, d, nullptr);
    n = d.RecordCount();
  }
  if (n != Expected)
    State.SkipWithError("wrong record count");
  State.counters["records"] = n;
}

void BM_LoadText(benchmark::State& S)
{
  Load(S, dskText, TextFile(), QString(), QStringLiteral("kunden#csv"), Rows);
}
void BM_LoadDBase(benchmark::State& S)
{
  Load(S, dskDBase3, DbfFile(), QString(), QStringLiteral("kunden"), Rows);
}
void BM_LoadExcel(benchmark::State& S)
{
  Load(S, dskExcel97, XlsFile(), QString(), QStringLiteral("Kunden$"), XlsRows);
}
// The same 65,000 x 10 cells as a workbook and as a text file.
void BM_LoadExcelWide(benchmark::State& S)
{
  Load(S, dskExcel97, WideFile(".xls"), QString(), QStringLiteral("Kunden$"), WideRows);
}
void BM_LoadTextWide(benchmark::State& S)
{
  const QString f = WideFile(".csv");
  Load(S, dskText, f, QString(), QFileInfo(f).fileName().replace(u'.', u'#'), WideRows);
}
void BM_LoadSqlite(benchmark::State& S)
{
  Load(S, dskOther, QString(), SqliteLink(), QStringLiteral("kunden"), Rows);
}
void BM_LoadPostgres(benchmark::State& S)
{
  Load(S, dskOther, QString(), PostgresLink(), QStringLiteral("kunden"), Rows);
}

// The filter on a file source: the first run copies the table into the
// in-memory database; later runs (another sort, another filter) reuse it.
void FilterAndSort(benchmark::State& State, int Kind, const QString& File, const QString& Link,
                   const QString& Table, bool Reuse)
{
  SetRecordFilterFactory(
    [](const QString&, const QList<TDataField>&) { return std::make_unique<ThreeConditions>(); });
  auto c = OpenSourceConnection(Kind, File, Link, [](const QString&, QString&) { return true; });
  TDataSet d;
  c->Run(TQuerySpec{Table, QString(), 0}, d, nullptr); // the file is read before timing
  int n = 0;
  for (auto _ : State) {
    if (!Reuse) {
      State.PauseTiming();
      c = OpenSourceConnection(Kind, File, Link, [](const QString&, QString&) { return true; });
      c->Run(TQuerySpec{Table, QString(), 0}, d, nullptr);
      State.ResumeTiming();
    }
    c->Run(TQuerySpec{Table, QStringLiteral("3"), -1}, d, nullptr);
    n = d.RecordCount();
  }
  SetRecordFilterFactory(nullptr);
  State.counters["records"] = n;
}

void BM_FilterSortTextFirst(benchmark::State& S)
{
  FilterAndSort(S, dskText, TextFile(), QString(), QStringLiteral("kunden#csv"), false);
}
void BM_FilterSortTextAgain(benchmark::State& S)
{
  FilterAndSort(S, dskText, TextFile(), QString(), QStringLiteral("kunden#csv"), true);
}
void BM_FilterSortSqlite(benchmark::State& S)
{
  FilterAndSort(S, dskOther, QString(), SqliteLink(), QStringLiteral("kunden"), true);
}

// The sparse workbook: memory follows the 65,535 cells it holds, not the
// 65,535 x 255 of its extent, also with headings across its first row
// (headings:1), where the table starts at column A.
void BM_LoadExcelSparse(benchmark::State& State)
{
  const QString File = SparseXlsFile(1, State.range(0) != 0);
  if (File.isEmpty()) {
    State.SkipWithError("source not available");
    return;
  }
  int n = 0;
  double Peak = 0;
  for (auto _ : State) {
    const peak_memory::TPeakGrowth Growth;
    auto c = OpenSourceConnection(dskExcel97, File, QString(), nullptr);
    TDataSet d;
    c->Run(TQuerySpec{QStringLiteral("Blatt$"), QString(), 0}, d, nullptr);
    n = d.RecordCount();
    Peak = std::max(Peak, Growth.MiB());
  }
  if (n != (State.range(0) != 0 ? XlsRows : XlsRows - 1))
    State.SkipWithError("wrong record count");
  State.counters["records"] = n;
  State.counters["file_KiB"] = double(QFileInfo(File).size()) / 1024.0;
  State.counters["peak_growth_MiB"] = Peak;
}

// Forty sheet records naming the sparse sheet, each opened in turn as the
// user clicks through the table list: one table is held, not forty.
void BM_LoadExcelManySheetRecords(benchmark::State& State)
{
  constexpr int Records = 40;
  const QString File = SparseXlsFile(Records);
  if (File.isEmpty()) {
    State.SkipWithError("source not available");
    return;
  }
  int Tables = 0;
  double Peak = 0;
  for (auto _ : State) {
    const peak_memory::TPeakGrowth Growth;
    auto c = OpenSourceConnection(dskExcel97, File, QString(), nullptr);
    TDataSet d;
    Tables = 0;
    for (const QString& Table : c->Tables()) {
      c->Run(TQuerySpec{Table, QString(), 0}, d, nullptr);
      Tables += d.RecordCount() == XlsRows - 1 ? 1 : 0;
    }
    Peak = std::max(Peak, Growth.MiB());
  }
  if (Tables != Records)
    State.SkipWithError("wrong record count");
  State.counters["tables"] = Tables;
  State.counters["file_KiB"] = double(QFileInfo(File).size()) / 1024.0;
  State.counters["peak_growth_MiB"] = Peak;
}

// The 65,535 customers again, their amounts in two formats by turns
// ("#,##0.00 €" and "0.00": each cell keeps its own) and their numbers
// padded to five digits ("00000": one for the column).
QString XlsFormatsFile()
{
  static QString f;
  if (!f.isEmpty())
    return f;
  f = Dir().filePath(QStringLiteral("kunden-formate.xls"));
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                               QStringLiteral(R"(
import xlwt, datetime, sys
towns = ['Köln', 'Bonn', 'Aachen', 'Düsseldorf', 'Münster', 'Essen', 'Trier', 'Siegen']
wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('Kunden')
df = xlwt.easyxf(num_format_str='DD.MM.YYYY')
eur = xlwt.easyxf(num_format_str='#,##0.00 \u20ac'); dec = xlwt.easyxf(num_format_str='0.00')
nr = xlwt.easyxf(num_format_str='00000')
for c, h in enumerate(['Name', 'Ort', 'Betrag', 'Datum', 'Nr']): ws.write(0, c, h)
for i in range(%1):
    r = i + 1
    ws.write(r, 0, 'Kunde %d Müller' % i); ws.write(r, 1, towns[i % 8]); ws.write(r, 2, i % 1000 + 0.5, eur if i % 2 else dec)
    ws.write(r, 3, datetime.date(2000, 1, 1) + datetime.timedelta(days=i % 3650), df); ws.write(r, 4, i, nr)
wb.save(sys.argv[1])
)")
                                                 .arg(XlsRows),
                                               f});
  p.waitForFinished(300000);
  return QFile::exists(f) ? f : QString();
}

// The sheet read; the resident set's growth at its peak.
void BM_LoadExcelFormats(benchmark::State& State)
{
  const QString File = XlsFormatsFile();
  if (File.isEmpty()) {
    State.SkipWithError("source not available");
    return;
  }
  int n = 0;
  double Peak = 0;
  for (auto _ : State) {
    const peak_memory::TPeakGrowth Growth;
    auto c = OpenSourceConnection(dskExcel97, File, QString(), nullptr);
    TDataSet d;
    c->Run(TQuerySpec{QStringLiteral("Kunden$"), QString(), 0}, d, nullptr);
    n = d.RecordCount();
    Peak = std::max(Peak, Growth.MiB());
  }
  if (n != XlsRows)
    State.SkipWithError("wrong record count");
  State.counters["records"] = n;
  State.counters["peak_growth_MiB"] = Peak;
}

// Every amount and number of the sheet shown as the grid and the labels
// show them, each in its cell's format.
void BM_ShowExcelFormats(benchmark::State& State)
{
  const QString File = XlsFormatsFile();
  if (File.isEmpty()) {
    State.SkipWithError("source not available");
    return;
  }
  auto c = OpenSourceConnection(dskExcel97, File, QString(), nullptr);
  TDataSet d;
  c->Run(TQuerySpec{QStringLiteral("Kunden$"), QString(), 0}, d, nullptr);
  qsizetype Chars = 0;
  for (auto _ : State)
    for (int r = 0; r < d.RecordCount(); ++r)
      Chars += d.DisplayText(r, 2).size() + d.DisplayText(r, 4).size();
  benchmark::DoNotOptimize(Chars);
  State.SetItemsProcessed(State.iterations() * 2 * d.RecordCount());
}

// A workbook of 68 KB whose one number format is 65,535 "[" (in a FORMAT
// record and the CONTINUE records after it): its tables listed and its
// sheet read, as opening it in the program does.
QString HostileFormatFile()
{
  const QString f = Dir().filePath(QStringLiteral("klammern.xls"));
  if (QFile::exists(f))
    return f;
  constexpr int Count = 65535;
  const QByteArray Chars(Count, '[');
  xlsbook::Bytes First;
  First.U16(164).U16(Count).U8(0);
  int At = 8224 - 5;
  First.Raw(Chars.left(At));
  QByteArray Records = xlsbook::Record(0x041E, First.B);
  while (At < Count) {
    const int Take = std::min(Count - At, 8223);
    Records += xlsbook::Record(0x003C, xlsbook::Bytes().U8(0).Raw(Chars.mid(At, Take)).B);
    At += Take;
  }
  xlsbook::Book b;
  b.AfterBof = Records;
  b.XfFormats = {0, 164};
  QByteArray c = xlsbook::Label(0, 0, 0, QStringLiteral("Nr"));
  for (int r = 1; r <= 100; ++r)
    c += xlsbook::Number(r, 0, 1, r);
  b.Sheets << xlsbook::Sheet{QStringLiteral("Blatt"), c};
  QFile o(f);
  if (!o.open(QIODevice::WriteOnly) || o.write(b.File()) < 0)
    return QString();
  return f;
}

void BM_OpenExcelHostileFormat(benchmark::State& State)
{
  const QString File = HostileFormatFile();
  if (File.isEmpty()) {
    State.SkipWithError("source not available");
    return;
  }
  int n = 0;
  for (auto _ : State) {
    auto c = OpenSourceConnection(dskExcel97, File, QString(), nullptr);
    TDataSet d;
    c->Run(TQuerySpec{c->Tables().value(0), QString(), 0}, d, nullptr);
    n = d.RecordCount();
  }
  if (n != 100)
    State.SkipWithError("wrong record count");
  State.counters["file_KiB"] = double(QFileInfo(File).size()) / 1024.0;
}

// A workbook of Cols columns by Rows rows whose number cells name Formats
// distinct number formats ("0.00\" Nr 17\""), each cell its own in turn.
QString ManyFormatsFile(const QString& Name, int Rows, int Cols, int Formats)
{
  const QString f = Dir().filePath(Name);
  if (QFile::exists(f))
    return f;
  xlsbook::Book b;
  b.XfFormats = {0};
  for (int k = 0; k < Formats; ++k) {
    b.Formats.append({164 + k, QStringLiteral("0.00\" Nr %1\"").arg(k)});
    b.XfFormats.append(164 + k);
  }
  QByteArray c;
  for (int col = 0; col < Cols; ++col)
    c += xlsbook::Label(0, col, 0, QStringLiteral("S%1").arg(col));
  for (int r = 1; r <= Rows; ++r)
    for (int col = 0; col < Cols; ++col)
      c += xlsbook::Number(r, col, 1 + (r * Cols + col) % Formats, r + col / 100.0);
  b.Sheets << xlsbook::Sheet{QStringLiteral("Formate"), c};
  QFile o(f);
  if (!o.open(QIODevice::WriteOnly) || o.write(b.File(12)) < 0)
    return QString();
  return f;
}

// Every cell of a 65,535 x 20 sheet of one or 4,000 distinct formats shown
// as the grid shows it: each format is parsed once, not once a cell, and
// 4,000 cost about what one does.
void BM_ShowExcelManyFormats(benchmark::State& State)
{
  const int Formats = int(State.range(0));
  const QString File =
    ManyFormatsFile(QStringLiteral("formate%1.xls").arg(Formats), 65535, 20, Formats);
  if (File.isEmpty()) {
    State.SkipWithError("source not available");
    return;
  }
  auto c = OpenSourceConnection(dskExcel97, File, QString(), nullptr);
  TDataSet d;
  c->Run(TQuerySpec{QStringLiteral("Formate$"), QString(), 0}, d, nullptr);
  if (d.RecordCount() != 65535 || d.FieldCount() != 20) {
    State.SkipWithError("wrong table");
    return;
  }
  qsizetype Chars = 0;
  for (auto _ : State)
    for (int r = 0; r < d.RecordCount(); ++r)
      for (int f = 0; f < d.FieldCount(); ++f)
        Chars += d.DisplayText(r, f).size();
  benchmark::DoNotOptimize(Chars);
  State.SetItemsProcessed(State.iterations() * qint64(d.RecordCount()) * d.FieldCount());
}

// A column of 65,000 cells, each of a format of its own (a hostile 4 MB
// workbook): the read finds each format by itself, not in a list of all.
void BM_LoadExcelManyFormatsInAColumn(benchmark::State& State)
{
  const QString File = ManyFormatsFile(QStringLiteral("formate65000.xls"), 65000, 1, 65000);
  if (File.isEmpty()) {
    State.SkipWithError("source not available");
    return;
  }
  int n = 0;
  for (auto _ : State) {
    auto c = OpenSourceConnection(dskExcel97, File, QString(), nullptr);
    TDataSet d;
    c->Run(TQuerySpec{QStringLiteral("Formate$"), QString(), 0}, d, nullptr);
    n = d.RecordCount();
  }
  if (n != 65000)
    State.SkipWithError("wrong record count");
  State.counters["file_KiB"] = double(QFileInfo(File).size()) / 1024.0;
}

// 300,000 rows of a whole number and of a decimal ("4711;1234,56"), in no
// order: a sort by the decimals should cost about what one by the whole
// numbers costs.
constexpr int SortRows = 300000;

QString SortFile()
{
  static QString f;
  if (!f.isEmpty())
    return f;
  // A folder of its own: the other files' schema.ini is written anew.
  QDir(Dir().path()).mkdir(QStringLiteral("sort"));
  f = Dir().filePath(QStringLiteral("sort/zahlen.csv"));
  QRandomGenerator rng(7);
  QByteArray b = "Ganz;Dezimal\r\n";
  for (int i = 0; i < SortRows; ++i)
    b += QByteArray::number(rng.bounded(1000000)) + ';' + QByteArray::number(rng.bounded(1000000)) + ',' +
         QByteArray::number(10 + rng.bounded(90)) + "\r\n";
  QFile o(f);
  o.open(QIODevice::WriteOnly);
  o.write(b);
  QFile s(Dir().filePath(QStringLiteral("sort/schema.ini")));
  s.open(QIODevice::WriteOnly);
  s.write("[zahlen.csv]\r\nColNameHeader=true\r\nCharacterSet=65001\r\nDecimalSymbol=,\r\n"
          "Format=Delimited(;)\r\n");
  return f;
}

void SortBy(benchmark::State& State, int Column, TFieldType Expected)
{
  auto c = OpenSourceConnection(dskText, SortFile(), QString(), nullptr);
  TDataSet d;
  c->Run(TQuerySpec{QStringLiteral("zahlen#csv"), QString(), 0}, d, nullptr); // read before timing
  if (d.RecordCount() != SortRows || d.Fields[Column - 1].DataType != Expected) {
    State.SkipWithError("the file did not read as numbers");
    return;
  }
  for (auto _ : State)
    c->Run(TQuerySpec{QStringLiteral("zahlen#csv"), QString(), Column}, d, nullptr);
  State.counters["records"] = d.RecordCount();
}

void BM_SortWholeNumbers(benchmark::State& S) { SortBy(S, 1, TFieldType::Integer); }
void BM_SortDecimals(benchmark::State& S) { SortBy(S, 2, TFieldType::Float); }

// What a grid asks while scrolling: any row, every column, formatted.
void BM_GridRandomRows(benchmark::State& State)
{
  auto c = OpenSourceConnection(dskText, TextFile(), QString(), nullptr);
  TDataSet d;
  c->Run(TQuerySpec{QStringLiteral("kunden#csv"), QString(), 0}, d, nullptr);
  d.Fields[2].Tag = 7; // grouped number
  TDataSetModel m;
  m.SetDataSet(&d);
  QRandomGenerator rng(42);
  qsizetype chars = 0;
  for (auto _ : State) {
    const int r = int(rng.bounded(Rows));
    for (int col = 0; col < m.columnCount(); ++col)
      chars += m.data(m.index(r, col)).toString().size();
  }
  benchmark::DoNotOptimize(chars);
  State.SetItemsProcessed(State.iterations());
}

// --- Hostile settings files ------------------------------------------------

// A folder of its own with a text file and the schema.ini Ini.
QString SchemaFolder(const QString& Name, const QByteArray& Ini, const QByteArray& Text = "Datum\r\n01.02.2003\r\n")
{
  QDir(Dir().path()).mkdir(Name);
  const QString f = Dir().filePath(Name + QStringLiteral("/daten.csv"));
  QFile o(f);
  o.open(QIODevice::WriteOnly);
  o.write(Text);
  QFile s(Dir().filePath(Name + QStringLiteral("/schema.ini")));
  s.open(QIODevice::WriteOnly);
  s.write(Ini);
  return f;
}

// 25,000 sections before the file's own (860 KB, within the most of a
// schema.ini that is read): the options of an open.
void BM_SchemaManySections(benchmark::State& State)
{
  static const QString File = [] {
    QByteArray ini;
    for (int i = 0; i < 25000; ++i)
      ini += "[f" + QByteArray::number(i) + ".csv]\r\nFormat=Delimited(;)\r\n";
    return SchemaFolder(QStringLiteral("sections"), ini + "[daten.csv]\r\nColNameHeader=false\r\n");
  }();
  bool Header = true;
  for (auto _ : State)
    Header = datasource::TextOptionsForFile(File).ColNameHeader;
  if (Header)
    State.SkipWithError("the file's section was not found");
  State.counters["file_KiB"] = double(QFileInfo(QFileInfo(File).dir().filePath(QStringLiteral("schema.ini"))).size()) / 1024.0;
}

// 50,000 repeated "Col1=" lines (950 KB, within the most of a schema.ini
// that is read) in the file's section.
void BM_SchemaRepeatedKeys(benchmark::State& State)
{
  static const QString File = [] {
    QByteArray ini = "[daten.csv]\r\n";
    for (int i = 0; i < 50000; ++i)
      ini += "Col1=Spalte" + QByteArray::number(i % 10) + " Text\r\n";
    return SchemaFolder(QStringLiteral("keys"), ini);
  }();
  QString First;
  for (auto _ : State)
    First = datasource::TextOptionsForFile(File).Columns.at(0).Name;
  if (First != QStringLiteral("Spalte0"))
    State.SkipWithError("the first line did not win");
}

// One-letter lines before the file's section, read whole as the text-file
// dialog reads them on Return (it writes the section back among them), with
// the peak memory: 1 MB, the most that is read, and 62 MB, refused by its
// size before it is read.
void BM_SchemaOneLetterLines(benchmark::State& State)
{
  const qint64 Bytes = State.range(0) << 20;
  const QString File = [&] {
    const QByteArray Section = "[daten.csv]\r\nColNameHeader=false\r\n";
    QByteArray ini = QByteArray("x\r\n").repeated(int((Bytes - Section.size()) / 3));
    return SchemaFolder(QStringLiteral("letters%1").arg(State.range(0)), ini + Section);
  }();
  bool Read = false;
  QString Why;
  double Peak = 0;
  for (auto _ : State) {
    const peak_memory::TPeakGrowth Growth;
    try {
      Read = !datasource::TextOptionsFromIni(datasource::ReadSchemaIni(File), QStringLiteral("daten.csv"),
                                             datasource::DefaultTextOptions())
                .ColNameHeader;
    } catch (const Exception& E) {
      Why = E.Message();
    }
    Peak = std::max(Peak, Growth.MiB());
  }
  if (Bytes <= datasource::MaxSchemaIniBytes ? !Read : !Why.contains(QStringLiteral("1 MB")))
    State.SkipWithError(Read ? "too large a file was read" : "the file's section was not found");
  State.counters["peak_growth_MiB"] = Peak;
}

// The same two shapes in the user's own settings file (gradients).
void BM_UserIniHostile(benchmark::State& State)
{
  QByteArray text;
  for (int i = 0; i < 50000; ++i)
    text += "[Verlauf " + QByteArray::number(i) + "]\nFarbe1=255\n";
  text += "[Letzter]\n";
  for (int i = 0; i < 200000; ++i)
    text += "Farbe1=" + QByteArray::number(i) + "\n";
  QString Last;
  for (auto _ : State) {
    TUserIniFile Ini;
    Ini.FromText(text);
    Last = Ini.ReadString(QStringLiteral("letzter"), QStringLiteral("FARBE1"), QString());
  }
  if (Last != QStringLiteral("199999"))
    State.SkipWithError("the last value did not win");
  State.counters["file_KiB"] = double(text.size()) / 1024.0;
}

// A DateTimeFormat of 512 KB over 10,000 dates: refused with its reason,
// not walked for every value.
void BM_SchemaLongDateFormat(benchmark::State& State)
{
  static const QString File = [] {
    QByteArray text = "Datum\r\n";
    for (int i = 0; i < 10000; ++i)
      text += "01.02.2003\r\n";
    return SchemaFolder(QStringLiteral("dates"),
                        "[daten.csv]\r\nDateTimeFormat=dd.mm.yyyy" + QByteArray(512 << 10, ' ') + "x\r\n",
                        text);
  }();
  QString Why;
  for (auto _ : State) {
    auto c = OpenSourceConnection(dskText, File, QString(), nullptr);
    TDataSet d;
    try {
      c->Run(TQuerySpec{QStringLiteral("daten#csv"), QString(), 0}, d, nullptr);
    } catch (const Exception& E) {
      Why = E.Message();
    }
  }
  if (!Why.contains(QStringLiteral("DateTimeFormat")))
    State.SkipWithError("the format was not refused by its length");
}

// --- Wide tables of ten-letter cells -----------------------------------------

// 255 C(10) columns of ten letters each, Records records: a dBase table of
// 2.55 KB a record and the same as a text file.
QString WideTenLetterFile(bool Dbf, int Records)
{
  const QString Folder = QStringLiteral("wide%1").arg(Records);
  QDir(Dir().path()).mkdir(Folder);
  const QString f = Dir().filePath(Folder + (Dbf ? QStringLiteral("/breit.dbf") : QStringLiteral("/breit.csv")));
  if (QFileInfo::exists(f))
    return f;
  constexpr int Columns = 255;
  QFile o(f);
  o.open(QIODevice::WriteOnly);
  QByteArray Value = "abcdefghij";
  if (Dbf) {
    QByteArray h(32, '\0');
    const int Header = 32 + 32 * Columns + 1, Size = 1 + 10 * Columns;
    h[0] = 0x03;
    for (int i = 0; i < 4; ++i)
      h[4 + i] = char((Records >> (8 * i)) & 0xFF);
    h[8] = char(Header & 0xFF), h[9] = char(Header >> 8), h[10] = char(Size & 0xFF), h[11] = char(Size >> 8);
    h[29] = 0x03;
    for (int c = 0; c < Columns; ++c) {
      QByteArray d = "C" + QByteArray::number(c);
      d.resize(32, '\0');
      d[11] = 'C';
      d[16] = 10;
      h += d;
    }
    h += '\x0D';
    o.write(h);
    const QByteArray Record = ' ' + Value.repeated(Columns);
    for (int r = 0; r < Records; ++r)
      o.write(Record);
  } else {
    QByteArray Head;
    for (int c = 0; c < Columns; ++c)
      Head += QByteArray(c ? "," : "") + "C" + QByteArray::number(c);
    o.write(Head + "\r\n");
    const QByteArray Line = (Value + ',').repeated(Columns - 1) + Value + "\r\n";
    for (int r = 0; r < Records; ++r)
      o.write(Line);
  }
  return f;
}

// What a table of 255 ten-letter columns takes at its peak (file and
// records); range(0) 1 for dBase, 0 for the text file.
void BM_LoadWideTenLetters(benchmark::State& State)
{
  constexpr int Records = 50000; // 128 MB of dBase, 140 MB of text
  const bool Dbf = State.range(0) != 0;
  const QString File = WideTenLetterFile(Dbf, Records);
  int n = 0;
  double Peak = 0;
  for (auto _ : State) {
    const peak_memory::TPeakGrowth Growth;
    auto c = OpenSourceConnection(Dbf ? dskDBase3 : dskText, File, QString(), nullptr);
    TDataSet d;
    c->Run(TQuerySpec{Dbf ? QStringLiteral("breit") : QStringLiteral("breit#csv"), QString(), 0}, d, nullptr);
    n = d.RecordCount();
    Peak = std::max(Peak, Growth.MiB());
  }
  if (n != Records)
    State.SkipWithError("wrong record count");
  State.counters["file_MiB"] = double(QFileInfo(File).size()) / (1 << 20);
  State.counters["peak_growth_MiB"] = Peak;
}

// The same tables where their values cannot fit what a record set may
// take (a bound of 128 MB stands for the 2 GB of a table sixteen times
// the size): refused with the reason before the records are made (dBase) or
// once a part of the text is read, at the peak memory shown.
void BM_RefuseWideTenLetters(benchmark::State& State)
{
  constexpr int Records = 50000;
  const bool Dbf = State.range(0) != 0;
  const QString File = WideTenLetterFile(Dbf, Records);
  const qint64 Before = TRecordStore::SetByteLimit(qint64(128) << 20);
  QString Why;
  double Peak = 0;
  for (auto _ : State) {
    const peak_memory::TPeakGrowth Growth;
    auto c = OpenSourceConnection(Dbf ? dskDBase3 : dskText, File, QString(), nullptr);
    TDataSet d;
    try {
      c->Run(TQuerySpec{Dbf ? QStringLiteral("breit") : QStringLiteral("breit#csv"), QString(), 0}, d, nullptr);
    } catch (const Exception& E) {
      Why = E.Message();
    }
    Peak = std::max(Peak, Growth.MiB());
  }
  TRecordStore::SetByteLimit(Before);
  if (!Why.contains(QStringLiteral("128")))
    State.SkipWithError("not refused by its size");
  State.counters["peak_growth_MiB"] = Peak;
}

BENCHMARK(BM_SchemaManySections)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchemaRepeatedKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchemaOneLetterLines)
  ->ArgName("MB")
  ->Arg(1)
  ->Arg(62)
  ->Unit(benchmark::kMillisecond)
  ->Iterations(1);
BENCHMARK(BM_UserIniHostile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchemaLongDateFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWideTenLetters)->ArgName("dbase")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefuseWideTenLetters)->ArgName("dbase")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExcel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExcelWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTextWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExcelSparse)->ArgName("headings")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExcelManySheetRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExcelFormats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowExcelFormats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenExcelHostileFormat)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShowExcelManyFormats)->ArgName("formats")->Arg(1)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadExcelManyFormatsInAColumn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPostgres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterSortTextFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterSortTextAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterSortSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWholeNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortDecimals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRandomRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
