// Every workbook, dBase table and text file of the test data is read by the
// program and by readers that are not its own (independent_readers.py:
// python3-xlrd, python3-dbfread, Python's csv), and every cell is compared:
// texts exactly, numbers as numbers, dates as dates. The program's sorted
// readings must hold the records of its plain reading, each whole. Where
// the other reader is known to read a file wrong, the case stands in
// KnownFaults with its reason.

#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/CodePage.h"
#include "core/Localizer.h"
#include "printing/ExactNumber.h"
#include "printing/FilterFelder.h"
#include "printing/SourceConnection.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace printing_independent_readers_test_cases {

namespace {

// Root folder of the test data: SourceFiles walks everything below it, and each file's trace names
// it by its path with this prefix and the following slash cut off.
const QString Data = QStringLiteral(QUIRA_TEST_DATA);

// Cells where the other reader is wrong, not the program: file (its name),
// table, record and field from 0 (-1: every one; record -2: the number of
// records), and why.
struct TKnownFault
{
  // Compared with the file's name alone, so an entry covers a file of that name in any subfolder.
  const char* File;
  // "*" matches every table, including the empty table name asked when the other reader refuses
  // the whole file.
  const char* Table;
  // In an entry, any negative value matches every record number asked, -2 included, so an entry
  // with -1 also excuses a differing record count; a specific number never matches a negative
  // question.
  int Record;
  int Field;
  const char* Why;
};
// IsKnown asks this table four kinds of question: a whole file the other reader refuses (empty
// table, -1, -1), a table to skip (-1, -1), a record count (-2, -1) or a single cell.
const TKnownFault KnownFaults[] = {
  {"dbasers_stations_with_deleted.dbf", "*", -1, -1,
   "dbfread takes the header's record size, one byte short of the columns' sum that the file holds "
   "(6264 = 161 + 6 x 1017 + 1 bytes): its records start a byte early more each record"},
  {"dbasers_contain_null_padded_numeric.dbf", "*", 0, 0, "dbfread refuses a number padded with NUL bytes"},
  {"kunden.dbf", "*", 1, -1, "dbfread ignores Visual FoxPro's null flags: a null number reads as 0"},
  {"kurz.dbf", "*", -2, -1, "the file is cut inside its fifth record: dbfread reads the half record as whole"},
  {"offen.csv", "*", -1, -1, "Python's csv reads a quote that is never closed to the end of the file; "
                             "the program ends the value at its line and names the damage"},
  {"offen-ende.csv", "*", -1, -1, "the same, on the last line"},
  {"preise.csv", "*", 0, 3, "Python's csv knows no declared width; the text driver cuts a Char column to its Width"},
  {"edr_Test_git_issue_467_empty_continue_leftoverbytes.xls", "Weekly Prices with taxes$", 95, 0,
   "the other reader reads the byte left over before a CONTINUE record as a character (\"theLC\u0100sion\")"},
  {"poi_bp10_times.xls", "WAHLDAT$", -1, 25,
   "the format shows the day alone: xlrd reads the time the sheet does not show"},
  {"poi_bp10_times.xls", "WAHLDAT$", -1, 26, "the same"},
  {"poi_bp10_times.xls", "Stimmen$", -1, -1,
   "a report: its columns hold headings, dates and numbers, each a text as the grid shows it (a date as "
   "its day, which xlrd reads with its time); -1 under formats whose negative section is empty and zeros "
   "under dates whose zero section is blank show nothing, as on the sheet, where xlrd reads the number"},
  {"edr_Test_git_issue624.xls", "*", -1, -1,
   "xlrd refuses the storage (\"size exceeds expected\"); the workbook test reads its 47 headings"},
  {"sheetjs_formula_stress_test.xls", "Finance$", 34, 7,
   "day 0 under a date format: the spreadsheet's \"0 January 1900\", which the program shows as 31.12.1899 "
   "and xlrd reads as a time of day"},
};

// A fault matches only when all four of its parts match. Example: ("poi_bp10_times.xls",
// "WAHLDAT$", 7, 25) matches the entry with record -1 and field 25, but the same call with field
// 24 does not, and the table question ("WAHLDAT$", -1, -1) does not either, so that table is still
// compared.
bool IsKnown(const QString& File, const QString& Table, int Record, int Field)
{
  for (const TKnownFault& k : KnownFaults)
    if (QFileInfo(File).fileName() == QLatin1String(k.File) &&
        (QLatin1String(k.Table) == QLatin1String("*") || Table == QLatin1String(k.Table)) &&
        (k.Record < 0 || k.Record == Record) && (k.Field < 0 || k.Field == Field))
      return true;
  return false;
}

// The data-source files of the test data, by kind.
struct TSourceFile
{
  QString Path;
  // The driver kind that OpenSourceConnection gets for this file.
  int Kind;
};

QList<TSourceFile> SourceFiles()
{
  QList<TSourceFile> out;
  QDirIterator it(Data, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    const QString ext = QFileInfo(f).suffix().toLower();
    if (ext == QLatin1String("xls"))
      out << TSourceFile{f, dskExcel97};
    else if (ext == QLatin1String("dbf"))
      out << TSourceFile{f, dskDBase3};
    else if (ext == QLatin1String("csv") || (ext == QLatin1String("txt") && f.contains(u"/datasources/")))
      out << TSourceFile{f, dskText};
  }
  // Sorting by path keeps the order of checks and of the script's arguments the same however the
  // directory walk returns the files.
  std::sort(out.begin(), out.end(), [](const TSourceFile& a, const TSourceFile& b) { return a.Path < b.Path; });
  return out;
}

// What the other readers read, by file.
std::map<QString, QJsonObject> OtherReadings(const QList<TSourceFile>& Files, QString& Error)
{
  // The document's code page goes to the script, so both sides decode ANSI text with the same code
  // page.
  QStringList Args{QStringLiteral(QUIRA_TEST_DATA "/../printing/independent_readers.py"),
                   QStringLiteral("--ansi"), QString::number(DocumentCodePage())};
  // For the workbooks xlrd refuses: another reader's listing of their cells.
  const QString Listing = Data + QStringLiteral("/workbooks/expected-display.jsonl");
  // The listing is passed only when the file exists. Without it, those workbooks are judged on
  // what xlrd alone reports.
  if (QFileInfo::exists(Listing))
    Args << QStringLiteral("--listing") << Listing;
  // Every file goes into one run of the script, which answers for all of them in one JSON
  // document.
  for (const TSourceFile& f : Files)
    Args << f.Path;
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), Args);
  std::map<QString, QJsonObject> out;
  // On a timeout of 120 s, a failed start or a nonzero exit, the map comes back empty with the
  // script's stderr in Error, which the caller prints when its non-empty check fails.
  if (!p.waitForFinished(120000) || p.exitCode() != 0) {
    Error = QString::fromUtf8(p.readAllStandardError());
    return out;
  }
  // Output that is not the expected JSON gives an empty array and so an empty map. Entries are
  // keyed by their "file" value, which the caller looks up by the path it passed, and a repeated
  // file keeps the later entry.
  const QJsonArray all = QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(u"files").toArray();
  for (const QJsonValue& v : all)
    out[v.toObject().value(u"file").toString()] = v.toObject();
  return out;
}

// A TExactNumber is checked first. Any other type id outside the four numeric ones, strings and
// bools included, sets Ok to false and returns 0.
double NumberOf(const QVariant& V, bool& Ok)
{
  Ok = true;
  if (V.canConvert<TExactNumber>() && V.userType() == qMetaTypeId<TExactNumber>())
    return V.value<TExactNumber>().ToDouble();
  switch (V.typeId()) {
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::ULongLong:
  case QMetaType::Double:
    return V.toDouble();
  default:
    Ok = false;
    return 0;
  }
}

// Equal, or apart by at most 1e-12 of the larger magnitude. Example: 0.1 + 0.2 against 0.3 differs
// by about 5.6e-17 and agrees. Near zero the bound shrinks with the values, so 0 and 1e-300
// differ.
bool SameNumber(double A, double B) { return A == B || std::fabs(A - B) <= 1e-12 * std::max(std::fabs(A), std::fabs(B)); }

// A value the program keeps as the text the spreadsheet shows it as (a
// number, a date or a truth value in a column of texts): the value that
// text stands for. A number shows at most 15 significant digits.
bool TextShows(const QString& Text, const QJsonObject& Cell)
{
  if (Cell.contains(u"n")) {
    // As a format shows it: a currency sign, groups, a percentage, a
    // negative in brackets, rounded to the decimals shown.
    QString t = Text.trimmed();
    const bool Brackets = t.startsWith(u'(') && t.endsWith(u')');
    if (Brackets)
      t = t.mid(1, t.size() - 2);
    t.remove(QRegularExpression(QStringLiteral("^[$€£]\\s*|\\s*[$€£]$")));
    const bool Percent = t.endsWith(u'%');
    if (Percent)
      t.chop(1);
    // The value the text should show. Example: cell n = -0.125 and text "(12,5%)" leave t = "12,5"
    // and n = -0.125 × 100 × -1 = 12.5.
    const double n = Cell.value(u"n").toDouble() * (Percent ? 100 : 1) * (Brackets ? -1 : 1);
    // Both separator conventions are tried. For "12,5", '.' as point drops the comma and reads
    // 125, which misses; ',' as point reads 12.5 with one decimal, which matches.
    for (const auto& [Point, Group] : {std::pair{u'.', u','}, std::pair{u',', u'.'}}) {
      QString u = t;
      u.remove(Group);
      const qsizetype At = u.indexOf(Point);
      const int Decimals = At < 0 ? 0 : int(u.size() - At - 1);
      u.replace(Point, u'.');
      bool Ok;
      const double v = u.toDouble(&Ok);
      // Allows half a unit of the last decimal shown, widened a little for rounding noise.
      // Example: n = 1234.46 shown as "1,234.5" has one decimal, a bound of about 0.05 and a
      // difference of 0.04, so it agrees.
      if (Ok && std::fabs(v - n) <= 0.5 * std::pow(10.0, -Decimals) * (1 + 1e-9) + 1e-12 * std::fabs(n))
        return true;
    }
    return false;
  }
  if (Cell.contains(u"b")) {
    static const QStringList Yes{QStringLiteral("TRUE"), QStringLiteral("WAHR")};
    static const QStringList No{QStringLiteral("FALSE"), QStringLiteral("FALSCH")};
    // The text is upper-cased first, so "wahr" or "True" match too.
    return (Cell.value(u"b").toBool() ? Yes : No).contains(Text.toUpper());
  }
  // Dates and times as the short forms show them, to the second.
  const QString c = Cell.value(u"d").toString() + Cell.value(u"dt").toString();
  const QDateTime When = Cell.contains(u"t")
                           ? QDateTime(QDate(2000, 1, 1), QTime::fromString(Cell.value(u"t").toString(), QStringLiteral("HH:mm:ss.zzz")))
                           : QDateTime(QDate::fromString(c.left(10), Qt::ISODate),
                                       c.size() > 10 ? QTime::fromString(c.mid(11), QStringLiteral("HH:mm:ss.zzz")) : QTime(0, 0));
  // A cell with none of "d", "dt" or "t", or one that fails to parse, never matches a text here.
  if (!When.isValid())
    return false;
  // Each date form, alone or with a 24-hour or 12-hour time, is read in the C locale and in German
  // for the month names. A match needs to be within one second of the cell.
  for (const char* F : {"dd.MM.yyyy", "d MMM yyyy", "yyyy-MM-dd", "M/d/yyyy", "d-MMM-yy", "dd.MM.yy"})
    for (const char* T : {"", " HH:mm:ss", " HH:mm", " h:mm:ss AP", " h:mm AP"}) {
      const QString Form = QLatin1String(F) + QLatin1String(T);
      for (const QLocale& L : {QLocale::c(), QLocale(QLocale::German)}) {
        QDateTime v = L.toDateTime(Text, Form);
        // Qt reads a two-digit year into the 1900s, so with "dd.MM.yy" the text "05.03.24" reads
        // as 1924 and is moved to 2024; years from 1950 on stay.
        if (v.isValid() && v.date().year() < 1950 && Form.contains(QLatin1String("yy")) &&
            !Form.contains(QLatin1String("yyyy")))
          v = v.addYears(100);
        if (v.isValid() && std::abs(v.secsTo(When)) <= 1)
          return true;
      }
    }
  // A text that shows only the time is compared with the cell's time part, to the second.
  for (const char* T : {"HH:mm:ss", "HH:mm", "h:mm:ss AP", "h:mm AP"}) {
    const QTime v = QTime::fromString(Text, QLatin1String(T));
    if (v.isValid() && std::abs(v.secsTo(When.time())) <= 1)
      return true;
  }
  return false;
}

// Whether the program's value is what the other reader's cell says.
bool Agrees(const QVariant& V, const QJsonObject& Cell)
{
  // Tried first: a program text for a number, date, time or truth cell may be that value as the
  // sheet shows it. Text and error cells skip this and are compared exactly below.
  if (V.typeId() == QMetaType::QString && !Cell.contains(u"s") && !Cell.contains(u"e") &&
      TextShows(V.toString(), Cell))
    return true;
  // Any alternative reading that agrees is enough. If none does, the cell's own keys still decide.
  if (Cell.contains(u"alt"))
    for (const QJsonValue& a : Cell.value(u"alt").toArray())
      if (Agrees(V, a.toObject()))
        return true;
  if (Cell.contains(u"s"))
    return V.typeId() == QMetaType::QString && V.toString() == Cell.value(u"s").toString();
  // A numeric text never reaches here as a match, because NumberOf refuses strings; only the
  // TextShows check above can accept it.
  if (Cell.contains(u"n")) {
    bool Ok;
    const double n = NumberOf(V, Ok);
    return Ok && SameNumber(n, Cell.value(u"n").toDouble());
  }
  if (Cell.contains(u"b"))
    return V.typeId() == QMetaType::Bool && V.toBool() == Cell.value(u"b").toBool();
  // A date cell accepts a QDate, or a QDateTime whose time is exactly midnight.
  if (Cell.contains(u"d")) {
    const QDate d = QDate::fromString(Cell.value(u"d").toString(), Qt::ISODate);
    if (V.typeId() == QMetaType::QDate)
      return V.toDate() == d;
    return V.typeId() == QMetaType::QDateTime && V.toDateTime().date() == d && V.toDateTime().time() == QTime(0, 0);
  }
  // The date must be equal and the time within 1 ms, which allows for rounding of the
  // milliseconds.
  if (Cell.contains(u"dt")) {
    const QString s = Cell.value(u"dt").toString();
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    const QTime t = QTime::fromString(s.mid(11), QStringLiteral("HH:mm:ss.zzz"));
    return V.typeId() == QMetaType::QDateTime && V.toDateTime().date() == d &&
           std::abs(V.toDateTime().time().msecsTo(t)) <= 1;
  }
  if (Cell.contains(u"t")) {
    const QTime t = QTime::fromString(Cell.value(u"t").toString(), QStringLiteral("HH:mm:ss.zzz"));
    return V.typeId() == QMetaType::QTime && std::abs(V.toTime().msecsTo(t)) <= 1;
  }
  // Each code is accepted as written or in its German form. Codes that read the same in both map
  // to themselves.
  if (Cell.contains(u"e")) {
    // Error cells show in the user's language.
    static const std::map<QString, QStringList> Forms = {
      {QStringLiteral("#N/A"), {QStringLiteral("#NV")}},
      {QStringLiteral("#VALUE!"), {QStringLiteral("#WERT!")}},
      {QStringLiteral("#REF!"), {QStringLiteral("#BEZUG!")}},
      {QStringLiteral("#NAME?"), {QStringLiteral("#NAME?")}},
      {QStringLiteral("#NUM!"), {QStringLiteral("#ZAHL!")}},
      {QStringLiteral("#NULL!"), {QStringLiteral("#NULL!")}},
      {QStringLiteral("#DIV/0!"), {QStringLiteral("#DIV/0!")}},
    };
    const QString e = Cell.value(u"e").toString();
    const auto it = Forms.find(e);
    return V.typeId() == QMetaType::QString &&
           (V.toString() == e || (it != Forms.end() && it->second.contains(V.toString())));
  }
  if (Cell.contains(u"bad"))
    return false;
  // Any other cell form, one marked "bad" included, never agrees, so it counts as a difference
  // unless KnownFaults lists it.
  return false;
}

// Used both in failure messages and in record keys. Because the type name is part of the text, the
// same digits held as a string and as a number give different keys.
QString Shown(const QVariant& V)
{
  if (!V.isValid())
    return QStringLiteral("(empty)");
  if (V.userType() == qMetaTypeId<TExactNumber>())
    return QStringLiteral("number ") + V.value<TExactNumber>().CText();
  return QString::fromLatin1(V.typeName()) + u' ' + V.toString();
}

// Where two texts part, with a little of each around it.
QString Parting(const QString& A, const QString& B)
{
  qsizetype i = 0;
  while (i < A.size() && i < B.size() && A[i] == B[i])
    ++i;
  const qsizetype From = std::max<qsizetype>(0, i - 20);
  return QStringLiteral(" (they part at character %1: \"%2\" and \"%3\")")
    .arg(i + 1)
    .arg(A.mid(From, 40), B.mid(From, 40));
}

QString Shown(const QJsonValue& Cell)
{
  return Cell.isNull() ? QStringLiteral("(empty)")
                       : QString::fromUtf8(QJsonDocument(Cell.toObject()).toJson(QJsonDocument::Compact));
}

// Only an invalid value or an empty string matches the other reader's null, so a 0 or false where
// the other reader found nothing is a difference.
bool IsEmpty(const QVariant& V) { return !V.isValid() || (V.typeId() == QMetaType::QString && V.toString().isEmpty()); }

// A record as one text, to compare readings as sets of whole records.
QString RecordKey(const TDataSet& D, int Row)
{
  QString k;
  for (int f = 0; f < D.FieldCount(); ++f)
    k += Shown(D.Cell(Row, f)) + QChar(0x1F);
  return k;
}

// Sorted so that two readings compare as multisets: record order does not matter, but duplicates
// count.
QStringList RecordKeys(const TDataSet& D)
{
  QStringList keys;
  for (int r = 0; r < D.RecordCount(); ++r)
    keys << RecordKey(D, r);
  keys.sort();
  return keys;
}

class IndependentReaders : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ResetLocalizer();
    RegisterFilterModel();
  }
  FakeServices Fakes;
};

TEST_F(IndependentReaders, EveryCellReadsAsAnotherReaderReadsIt)
{
  const QList<TSourceFile> Files = SourceFiles();
  // More than ten files must be found, so a wrong data path fails instead of passing on nothing.
  ASSERT_GT(Files.size(), 10);
  QString Error;
  const auto Other = OtherReadings(Files, Error);
  ASSERT_FALSE(Other.empty()) << Error.toStdString();

  // Counts every cell compared, known faults included. The check at the end needs more than 1000.
  int Compared = 0;
  for (const TSourceFile& f : Files) {
    const QString Name = f.Path.mid(Data.size() + 1);
    SCOPED_TRACE(Name.toStdString());
    const auto o = Other.find(f.Path);
    ASSERT_NE(o, Other.end());
    // The other reader refused the whole file. Only an entry whose table is "*" and whose record
    // and field are negative excuses this.
    if (o->second.contains(u"error")) {
      if (!IsKnown(f.Path, QString(), -1, -1))
        ADD_FAILURE() << "the other reader cannot read it: " << o->second.value(u"error").toString().toStdString();
      continue;
    }
    std::unique_ptr<TSourceConnection> C;
    try {
      C = OpenSourceConnection(f.Kind, f.Path, QString(), nullptr);
    } catch (const Exception& E) {
      ADD_FAILURE() << "the program refuses it: " << E.Message().toStdString();
      // A file the program cannot open fails, and the loop moves on to the next file.
      continue;
    }
    const QJsonArray Tables = o->second.value(u"tables").toArray();
    const QStringList Mine = C->Tables();
    ASSERT_EQ(Mine.size(), Tables.size()) << Mine.join(u", ").toStdString();
    for (qsizetype t = 0; t < Tables.size(); ++t) {
      const QJsonObject T = Tables[t].toObject();
      // A sheet is found by its name; the one sheet of an Excel 2 to 4
      // worksheet file is named by the program ("Worksheet$").
      QString Table = T.value(u"name").toString();
      // Single-table kinds, and files where the other reader's sheet name is unknown to a program
      // with one table, take the program's name at the same index. The size assertion above keeps
      // Mine[t] in range.
      if (IsSingleTableKind(f.Kind) || (!Mine.contains(Table) && Mine.size() == 1))
        Table = Mine[t];
      SCOPED_TRACE(Table.toStdString());
      if (IsKnown(f.Path, Table, -1, -1))
        continue;
      TDataSet D;
      try {
        // No criteria and sort 0: the plain reading that the sorted and filtered readings are
        // checked against.
        C->Run(TQuerySpec{Table, QString(), 0}, D, nullptr);
      } catch (const Exception& E) {
        ADD_FAILURE() << "the program refuses the table: " << E.Message().toStdString();
        continue;
      }
      const QJsonArray Fields = T.value(u"fields").toArray();
      const QJsonArray Rows = T.value(u"rows").toArray();
      EXPECT_EQ(D.FieldCount(), Fields.size());
      EXPECT_TRUE(D.RecordCount() == Rows.size() || IsKnown(f.Path, Table, -2, -1))
        << "the program reads " << D.RecordCount() << " records, the other reader " << Rows.size();
      // A name is compared only where the other reader gives a non-empty string.
      for (int c = 0; c < std::min<int>(D.FieldCount(), Fields.size()); ++c)
        EXPECT_TRUE(!Fields[c].isString() || Fields[c].toString().isEmpty() ||
                    D.Fields[c].Name == Fields[c].toString())
          << "field " << c + 1 << " is named " << D.Fields[c].Name.toStdString() << ", the other reader "
          << Fields[c].toString().toStdString();
      int Differences = 0;
      // Only the rows and columns both readings have are compared, so a count mismatch, reported
      // above, cannot index past either side.
      for (int r = 0; r < std::min<int>(D.RecordCount(), Rows.size()); ++r) {
        const QJsonArray Row = Rows[r].toArray();
        for (int c = 0; c < std::min<int>(D.FieldCount(), Fields.size()); ++c) {
          const QVariant V = D.Cell(r, c);
          // A row shorter than the field list gives an undefined value, not null, so that cell
          // counts as a difference.
          const QJsonValue Cell = Row.at(c);
          ++Compared;
          const bool Same = Cell.isNull() ? IsEmpty(V) : Agrees(V, Cell.toObject());
          // What the grid shows: a value is never shown empty.
          const bool Shows = Cell.isNull() || !D.DisplayText(r, c).isEmpty();
          if ((Same && Shows) || IsKnown(f.Path, Table, r, c))
            continue;
          // Only the first 20 differences are reported one by one; the total is reported after the
          // loop.
          if (++Differences <= 20)
            ADD_FAILURE() << "record " << r + 1 << ", field " << c + 1 << " ("
                          << D.Fields[c].Name.toStdString() << "): the program reads " << Shown(V).toStdString()
                          << " shown as \"" << D.DisplayText(r, c).toStdString() << "\", the other reader "
                          << Shown(Cell).toStdString()
                          << (V.typeId() == QMetaType::QString && Cell.toObject().contains(u"s")
                                ? Parting(V.toString(), Cell.toObject().value(u"s").toString()).toStdString()
                                : std::string());
        }
      }
      if (Differences > 20)
        ADD_FAILURE() << Differences << " cells differ in all";

      // Sorted by the first field and, descending, by the last: the same
      // records, each whole.
      if (D.FieldCount() == 0)
        continue;
      const QStringList Plain = RecordKeys(D);
      // 1 sorts by the first field, and -FieldCount by the last, descending (with 5 fields: 1 and
      // -5). Both must hold exactly the plain records.
      for (int Sort : {1, -D.FieldCount()}) {
        TDataSet S;
        C->Run(TQuerySpec{Table, QString(), Sort}, S, nullptr);
        EXPECT_EQ(RecordKeys(S), Plain) << "sorted by " << Sort;
      }
      // Filtered on the first text of the first text field: every record
      // holding that text, each whole, and no record the file lacks.
      for (int c = 0; c < D.FieldCount(); ++c) {
        // Only the first string field whose first record holds a non-empty text without '|' is
        // tested; the break below stops after it.
        if (D.Fields[c].DataType != TFieldType::String || D.Cell(0, c).toString().isEmpty() ||
            D.Cell(0, c).toString().contains(u'|'))
          continue;
        const QString Text = D.Cell(0, c).toString();
        TFilterRows Rows;
        FillFilterFelder(Rows.Felder, D.Fields);
        Rows.SetCell(0, 0, D.Fields[c].Name);
        Rows.SetCell(0, 1, Rows.OP(0).GetText(3));
        Rows.SetCell(0, 2, Text);
        TDataSet F;
        C->Run(TQuerySpec{Table, MakeCriteriaText(true, Rows.GetCriteria()), 0}, F, nullptr);
        // The filter may choose more records than the exact matches. So the check is that every
        // chosen record exists in the file and every record equal to the text was chosen, not that
        // the sets are equal.
        QStringList Chosen = RecordKeys(F), Holding;
        for (int r = 0; r < D.RecordCount(); ++r)
          if (D.Cell(r, c).toString() == Text)
            Holding << RecordKey(D, r);
        for (const QString& k : Chosen)
          EXPECT_TRUE(Plain.contains(k)) << "a filtered record the file lacks: " << k.toStdString();
        for (const QString& k : Holding)
          EXPECT_TRUE(Chosen.contains(k)) << "a record the filter on \"" << Text.toStdString()
                                          << "\" leaves out: " << k.toStdString();
        break;
      }
    }
  }
  // A floor on the cells compared, so a run that skips or empties most tables cannot pass.
  EXPECT_GT(Compared, 1000);
}

} // namespace
} // namespace printing_independent_readers_test_cases
