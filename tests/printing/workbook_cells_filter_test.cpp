// A workbook's cell is filtered by what it holds and shows itself, whatever
// its column's other cells are: in a column of amounts with one elapsed
// time ("[h]" among "0.00"), or of times of several units ("[h]", "[mm]",
// "[ss]"), each cell is compared at the unit its own label shows; a date
// past 31.12.9999 or before the first day (shown "########") leaves a
// column of dates one of dates; a NaN that a writer put into a cell shows
// the spreadsheet's error of an impossible number ("#ZAHL!"), under a date
// format too, and no comparison of numbers or dates chooses it. The texts
// the labels show are the oracle for the records each filter keeps, sorted
// or not, in a workbook written byte by byte and in one of python3-xlwt.
#include "DataSourceSupport.h"
#include "FilterOracles.h"
#include "XlsBookWriter.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "printing/ColumnFormats.h"
#include "printing/DBValueFormatter.h"
#include "printing/DataSet.h"
#include "printing/ExactNumber.h"
#include "printing/FilterFelder.h"
#include "printing/SourceConnection.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <set>

namespace printing_workbook_cells_filter_test_cases {

namespace {

using namespace xlsbook;

// A label's text read as a person reads it, in the first unit it shows:
// "36" and "2,25" as they stand, "36:20" (hours and minutes, or minutes and
// seconds) as 36 and 20 sixtieths, "36:20:30" with 30 more of the next
// sixtieth; in 3600ths of that unit, exactly. Nothing for a text that names
// no number ("########", "#ZAHL!").
std::optional<TExactNumber> LabelTicks(const QString& Text)
{
  static const QRegularExpression Shown(
    QStringLiteral("^(-?)(\\d+)(?::(\\d\\d))?(?::(\\d\\d))?(?:,(\\d+))?$"));
  const QRegularExpressionMatch M = Shown.match(Text.trimmed());
  if (!M.hasMatch())
    return std::nullopt;
  // The weight of each part in ticks: 3600 the first, 60 the second, 1 the
  // third; decimals belong to the last part written.
  qint64 Whole = M.captured(2).toLongLong() * 3600, Weight = 3600;
  for (int k = 3; k <= 4; ++k)
    if (M.hasCaptured(k)) {
      Weight /= 60;
      Whole += M.captured(k).toLongLong() * Weight;
    }
  QString Digits = QString::number(Whole);
  if (M.hasCaptured(5)) {
    const QString F = M.captured(5);
    qint64 Scale = 1;
    for (qsizetype k = 0; k < F.size(); ++k)
      Scale *= 10;
    Digits = QString::number(Whole * Scale + F.toLongLong() * Weight).rightJustified(int(F.size()) + 1, u'0');
    Digits.insert(Digits.size() - F.size(), u'.');
  }
  return TExactNumber::FromCText(M.captured(1) + Digits);
}

// Whether a label's text satisfies a number comparison with Value, both
// read by LabelTicks; "ungefähr 0" takes what lies within 10 ticks (ten
// seconds of a column whose first unit is the hour).
bool CellUnitKept(const QString& Shown, const char* Comparison, const QString& Value)
{
  const std::string C = Comparison;
  if (C == "ist leer")
    return Shown.isEmpty();
  if (C == "ist nicht leer")
    return !Shown.isEmpty();
  const std::optional<TExactNumber> A = LabelTicks(Shown);
  if (!A)
    return false;
  const TExactNumber V = *LabelTicks(Value);
  const int O = TExactNumber::Compare(*A, V);
  if (C == "gleich")
    return O == 0;
  if (C == "nicht gleich")
    return O != 0;
  if (C == "größer")
    return O > 0;
  if (C == "größer gleich")
    return O >= 0;
  if (C == "kleiner gleich")
    return O <= 0;
  if (C == "kleiner")
    return O < 0;
  TExactNumber Lo = *V.TimesTenths(9), Hi = *V.TimesTenths(11);
  if (V.Sign() == 0)
    Lo = TExactNumber::FromInteger(-10), Hi = TExactNumber::FromInteger(10);
  if (TExactNumber::Compare(Lo, Hi) > 0)
    std::swap(Lo, Hi);
  return TExactNumber::Compare(*A, Lo) >= 0 && TExactNumber::Compare(*A, Hi) <= 0; // "ungefähr"
}

// The day a label names ("31.12.9999"); nothing for "########".
std::optional<QDate> CellDay(const QString& Text)
{
  const QDate D = QDate::fromString(Text, QStringLiteral("dd.MM.yyyy"));
  return D.isValid() ? std::optional<QDate>(D) : std::nullopt;
}

bool CellDateKept(const QString& Shown, const char* Comparison, const QString& Value)
{
  return FilterDateKept(Shown, Comparison, Value, CellDay);
}

// A double of the bits given (a NaN as a writer may put it into a cell).
double CellBits(uint64_t Bits)
{
  double D;
  std::memcpy(&D, &Bits, sizeof D);
  return D;
}

class WorkbookCellsFilter : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    Saved = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RegisterFilterModel();
  }
  void TearDown() override
  {
    SetRecordFilterFactory(nullptr);
    QLocale::setDefault(Saved);
    Localizer().SetLanguage(0);
  }

  std::unique_ptr<TSourceConnection> Open(const Book& B, const char* Name)
  {
    const QString File = Dir.filePath(QString::fromLatin1(Name));
    WriteFile(File, B.File());
    return OpenSourceConnection(dskExcel97, File, QString(), nullptr, [](const QString&) {});
  }

  // A record by all its values.
  static QString RowKey(const TDataSet& D, int Row)
  {
    QStringList Values;
    for (int c = 0; c < D.FieldCount(); ++c)
      Values << TDBValueFormatter::FieldText(D.Cell(Row, c));
    return Values.join(u'|');
  }

  // The records of a filter of one row on Column, as the filter dialog makes
  // it; sorted by Column where Sort is set.
  static QStringList Kept(TSourceConnection& C, const QString& Column, const char* Comparison,
                          const QString& Value, bool Sort, const TColumnFormats& Formats = {})
  {
    const QString Table = C.Tables().value(0);
    const QList<TDataField> Fields = C.TableFields(Table);
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, Fields);
    Rows.SetCell(0, 0, Column);
    Rows.SetCell(0, 1, QString::fromUtf8(Comparison));
    Rows.SetCell(0, 2, Value);
    EXPECT_EQ(Rows.Value(0), Value) << "the cell refused it";
    int SortColumn = 0;
    for (int i = 0; i < Fields.size(); ++i)
      if (Fields[i].Name == Column)
        SortColumn = Sort ? i + 1 : 0;
    TDataSet D;
    C.Run(TQuerySpec{Table, MakeCriteriaText(true, Rows.GetCriteria()), SortColumn, Formats}, D, nullptr);
    QStringList Out;
    for (int r = 0; r < D.RecordCount(); ++r)
      Out << RowKey(D, r);
    Out.sort();
    return Out;
  }

  static std::set<qint64> KeptIds(TSourceConnection& C, const char* Column, const char* Comparison,
                                  const char* Value, const TColumnFormats& Formats = {})
  {
    std::set<qint64> Ids;
    for (const QString& Key :
         Kept(C, QString::fromLatin1(Column), Comparison, QString::fromUtf8(Value), false, Formats))
      Ids.insert(Key.section(u'|', 0, 0).toLongLong());
    return Ids;
  }

  // Each record's label text of Column.
  static QList<std::pair<QString, QString>> Labels(TSourceConnection& C, const QString& Column)
  {
    TDataSet D;
    C.Run(TQuerySpec{C.Tables().value(0), QString(), 0}, D, nullptr);
    QList<std::pair<QString, QString>> Out;
    const int F = D.FindField(Column);
    EXPECT_GE(F, 0) << Column.toStdString();
    for (int r = 0; r < D.RecordCount(); ++r)
      Out.append({RowKey(D, r), D.DisplayText(r, F)});
    return Out;
  }

  // Every comparison with every value of Values and each value a label
  // shows keeps the records whose labels satisfy it (Keeps), sorted and
  // not. Returns how many filters chose some records but not all.
  template <size_t NC>
  static int CheckColumn(TSourceConnection& C, const QString& Column, const char* const (&Comparisons)[NC],
                         QStringList Values,
                         const std::function<bool(const QString&, const char*, const QString&)>& Keeps,
                         const std::function<bool(const QString&)>& Typeable)
  {
    const QList<std::pair<QString, QString>> Shown = Labels(C, Column);
    for (const auto& [Key, Text] : Shown)
      if (Typeable(Text) && !Values.contains(Text))
        Values << Text;
    int Telling = 0;
    for (const char* Comparison : Comparisons)
      for (const QString& Value : std::as_const(Values)) {
        QStringList Expected;
        for (const auto& [Key, Text] : Shown)
          if (Keeps(Text, Comparison, Value))
            Expected << Key;
        Expected.sort();
        Telling += !Expected.isEmpty() && Expected.size() < Shown.size();
        for (const bool Sort : {false, true}) {
          SCOPED_TRACE(Column.toStdString() + " " + Comparison + " " + Value.toStdString() +
                       (Sort ? ", sorted" : ""));
          EXPECT_EQ(Kept(C, Column, Comparison, Value, Sort), Expected);
        }
        if (std::string(Comparison).rfind("ist ", 0) == 0)
          break;
      }
    return Telling;
  }

  QLocale Saved;
  FakeServices Fakes;
  QTemporaryDir Dir;
};

} // namespace

// A column of amounts under "0.00" with one cell under "[h]" (1.5 days,
// shown 36), and a column of times under "[h]", "[mm]", "[ss]", "[h]:mm",
// "[mm]:ss" with a plain number and an amount among them: every cell is
// compared at the unit its own label shows. The amounts were compared as
// hours ("gleich 2,25" chose nothing, "größer 5" only the 36); the times of
// several units as days ("gleich 36" chose nothing, "größer 40" the 12).
TEST_F(WorkbookCellsFilter, EachCellIsComparedAtTheUnitItsOwnLabelShows)
{
  const QString Patterns[] = {"General", "0.00", "[h]", "[mm]", "[ss]", "[h]:mm", "[mm]:ss", "[h]:mm:ss"};
  // The amount and the time of each record, each under the pattern of its
  // number (Patterns).
  const struct
  {
    int BetragFormat;
    double Betrag;
    int DauerFormat;
    double Dauer;
  } Rows[] = {
    {1, 1.5, 2, 1.5},                       // 36 hours
    {1, 2.25, 3, 40.0 / 1440},              // 40 minutes
    {1, 3, 4, 12.0 / 86400},                // 12 seconds
    {1, 10, 5, 1.5 + 20.0 / 1440},          // 36:20 in hours
    {1, 12.5, 6, (36 * 60 + 20) / 86400.0}, // 36:20 in minutes
    {2, 1.5, 2, -1.2},                      // -28 hours
    {1, 0, 5, -0.5},                        // "########"
    {1, 40, 0, 7},                          // a plain 7
    {1, -2.25, 1, 2.25},                    // an amount
    {1, 36, 7, 1.5 + 30.0 / 86400},         // 36:00:30
  };
  // Written byte by byte, and by python3-xlwt.
  Book B;
  for (int k = 1; k < int(std::size(Patterns)); ++k)
    B.Formats.append({163 + k, Patterns[k]});
  B.XfFormats = {0, 164, 165, 166, 167, 168, 169, 170};
  QByteArray c = Label(0, 0, 0, QStringLiteral("id")) + Label(0, 1, 0, QStringLiteral("betrag")) +
                 Label(0, 2, 0, QStringLiteral("dauer"));
  QStringList Written;
  for (int r = 0; r < int(std::size(Rows)); ++r) {
    c += Number(r + 1, 0, 0, r + 1);
    c += Number(r + 1, 1, Rows[r].BetragFormat, Rows[r].Betrag);
    c += Number(r + 1, 2, Rows[r].DauerFormat, Rows[r].Dauer);
    Written << QStringLiteral("(%1, %2, %3, %4)")
                 .arg(Rows[r].BetragFormat)
                 .arg(Rows[r].Betrag, 0, 'g', 17)
                 .arg(Rows[r].DauerFormat)
                 .arg(Rows[r].Dauer, 0, 'g', 17);
  }
  B.Sheets << Sheet{QStringLiteral("Zeiten"), c};
  WriteFile(Dir.filePath(QStringLiteral("zeiten.xls")), B.File());
  QStringList Quoted;
  for (const QString& P : Patterns)
    Quoted << u'\'' + P + u'\'';
  QString Out;
  ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, xlwt
patterns = [%1]
rows = [%2]
wb = xlwt.Workbook()
ws = wb.add_sheet('Zeiten')
styles = [xlwt.easyxf(num_format_str=p) for p in patterns]
for col, name in enumerate(['id', 'betrag', 'dauer']):
    ws.write(0, col, name)
for r, (bf, b, df, d) in enumerate(rows, 1):
    ws.write(r, 0, r)
    ws.write(r, 1, b, styles[bf])
    ws.write(r, 2, d, styles[df])
wb.save(sys.argv[1])
)")
                          .arg(Quoted.join(u','), Written.join(u',')),
                        {Dir.filePath(QStringLiteral("xlwt.xls"))}, &Out))
    << Out.toStdString();
  for (const char* File : {"zeiten.xls", "xlwt.xls"}) {
    SCOPED_TRACE(File);
    auto C = OpenSourceConnection(dskExcel97, Dir.filePath(QString::fromLatin1(File)), QString(), nullptr,
                                  [](const QString&) {});
    const QString T = C->Tables().value(0);
    const QList<TDataField> Fields = C->TableFields(T);
    // Typed in the largest unit the column shows.
    EXPECT_EQ(Fields.value(1).ElapsedUnit, QChar(u'h'));
    EXPECT_EQ(Fields.value(2).ElapsedUnit, QChar(u'h'));
    const QStringList Values{"36",    "2,25", "5",   "3",   "40", "12",    "36:00",    "36:20",
                             "36:21", "0",    "-28", "1,5", "7",  "90:30", "36:00:30", "-2,25"};
    for (const char* Column : {"betrag", "dauer"}) {
      SCOPED_TRACE(Column);
      EXPECT_GT(CheckColumn(*C, QString::fromLatin1(Column), FilterNumberComparisons, Values, CellUnitKept,
                            [](const QString& Text) { return LabelTicks(Text).has_value(); }),
                60);
    }
    // What the labels show, and the faults, named.
    QStringList Betrag, Dauer;
    for (const auto& [Key, Text] : Labels(*C, QStringLiteral("betrag")))
      Betrag << Text;
    for (const auto& [Key, Text] : Labels(*C, QStringLiteral("dauer")))
      Dauer << Text;
    EXPECT_EQ(Betrag, QStringList(
                        {"1,50", "2,25", "3,00", "10,00", "12,50", "36", "0,00", "40,00", "-2,25", "36,00"}));
    EXPECT_EQ(Dauer,
              QStringList({"36", "40", "12", "36:20", "36:20", "-28", "########", "7", "2,25", "36:00:30"}));
    EXPECT_EQ(KeptIds(*C, "betrag", "gleich", "2,25"), std::set<qint64>({2}));
    EXPECT_EQ(KeptIds(*C, "betrag", "größer", "5"), std::set<qint64>({4, 5, 6, 8, 10}));
    EXPECT_EQ(KeptIds(*C, "betrag", "kleiner", "3"), std::set<qint64>({1, 2, 7, 9}));
    EXPECT_EQ(KeptIds(*C, "betrag", "gleich", "36"), std::set<qint64>({6, 10}));
    EXPECT_EQ(KeptIds(*C, "betrag", "gleich", "1,5"), std::set<qint64>({1}));
    EXPECT_EQ(KeptIds(*C, "dauer", "gleich", "36"), std::set<qint64>({1}));
    EXPECT_EQ(KeptIds(*C, "dauer", "größer", "40"), std::set<qint64>());
    EXPECT_EQ(KeptIds(*C, "dauer", "größer", "30"), std::set<qint64>({1, 2, 4, 5, 10}));
    EXPECT_EQ(KeptIds(*C, "dauer", "gleich", "36:20"), std::set<qint64>({4, 5}));
    EXPECT_EQ(KeptIds(*C, "dauer", "kleiner", "12,5"), std::set<qint64>({3, 6, 8, 9}));
    // Under a format of the user's every label prints the number it holds,
    // the days of a time among them.
    const TColumnFormats Two{{3}, {QStringLiteral("betrag")}};
    EXPECT_EQ(KeptIds(*C, "betrag", "gleich", "1,5", Two), std::set<qint64>({1, 6}));
    EXPECT_EQ(KeptIds(*C, "betrag", "größer", "5", Two), std::set<qint64>({4, 5, 8, 10}));
  }
}

// Days past 31.12.9999 and before the first day show "########" and count
// for no kind: the column stays one of dates while its other cells are
// dates, however many such cells it holds (here more than its dates), and
// none of them satisfies a date comparison. They made it a column of texts,
// which refused every date filter.
TEST_F(WorkbookCellsFilter, DaysPastTheCalendarLeaveAColumnOfDates)
{
  Book B;
  B.Formats = {{164, QStringLiteral("dd.mm.yyyy")}};
  B.XfFormats = {0, 164};
  const double Days[] = {2958465, 2958466, 3000000, 45385, -1, 2958465.75};
  QByteArray c = Label(0, 0, 0, QStringLiteral("id")) + Label(0, 1, 0, QStringLiteral("bis"));
  for (int r = 0; r < int(std::size(Days)); ++r)
    c += Number(r + 1, 0, 0, r + 1) + Number(r + 1, 1, 1, Days[r]);
  B.Sheets << Sheet{QStringLiteral("Fristen"), c};
  auto C = Open(B, "fristen.xls");
  const QList<TDataField> Fields = C->TableFields(C->Tables().value(0));
  ASSERT_EQ(Fields.size(), 2);
  EXPECT_EQ(Fields[1].DataType, TFieldType::Date);
  QStringList Shown;
  for (const auto& [Key, Text] : Labels(*C, QStringLiteral("bis")))
    Shown << Text;
  EXPECT_EQ(Shown,
            QStringList({"31.12.9999", "########", "########", "03.04.2024", "########", "31.12.9999"}));
  EXPECT_GT(CheckColumn(*C, QStringLiteral("bis"), FilterDateComparisons,
                        {"31.12.9999", "30.12.9999", "03.04.2024", "01.01.2000", "01.01.1900"}, CellDateKept,
                        [](const QString& Text) { return CellDay(Text).has_value(); }),
            20);
  EXPECT_EQ(KeptIds(*C, "bis", "nach dem", "01.01.2000"), std::set<qint64>({1, 4, 6}));
  EXPECT_EQ(KeptIds(*C, "bis", "ist nicht leer", ""), std::set<qint64>({1, 2, 3, 4, 5, 6}));
}

// A NaN in a cell (a NUMBER record, an RK value, a formula's saved result)
// is no number a spreadsheet holds: it shows "#ZAHL!" ("#NUM!" in English),
// under a date format as under an amount's, where the date became a whole
// number of undefined value (printed empty). A column of dates with fewer
// such cells stays one of dates; no number or date comparison chooses
// them, "ist nicht leer" does.
TEST_F(WorkbookCellsFilter, ANaNCellShowsTheErrorOfAnImpossibleNumber)
{
  Book B;
  B.Formats = {{164, QStringLiteral("dd.mm.yyyy")}, {165, QStringLiteral("0.00")}};
  B.XfFormats = {0, 164, 165};
  const double Quiet = std::numeric_limits<double>::quiet_NaN();
  // A NaN whose last two bytes are no formula's kind of result (0xFFFF).
  const double Signalling = CellBits(0x7FF4000000000001ull);
  QByteArray c = Label(0, 0, 0, QStringLiteral("id")) + Label(0, 1, 0, QStringLiteral("tag")) +
                 Label(0, 2, 0, QStringLiteral("betrag"));
  c += Number(1, 0, 0, 1) + Number(1, 1, 1, 45385) + Number(1, 2, 2, 2.5);
  c += Number(2, 0, 0, 2) + Number(2, 1, 1, Quiet) + Number(2, 2, 2, Quiet);
  c += Number(3, 0, 0, 3) + Number(3, 1, 1, 45386) + Number(3, 2, 2, 7);
  c += Number(4, 0, 0, 4) + Rk(4, 1, 1, RkDouble(Quiet)) + Rk(4, 2, 2, RkDouble(Quiet));
  c += Number(5, 0, 0, 5) + Formula(5, 1, 1, NumberResult(Signalling)) +
       Formula(5, 2, 2, NumberResult(Signalling));
  c += Number(6, 0, 0, 6) + Number(6, 1, 1, 45387) + Number(6, 2, 2, 12.5);
  c += Number(7, 0, 0, 7) + Number(7, 1, 1, 45388) + Number(7, 2, 2, 3);
  B.Sheets << Sheet{QStringLiteral("Werte"), c};
  // In the words of the user's language, as the spreadsheet shows errors.
  for (const int Language : {1, 0}) {
    Localizer().SetLanguage(Language);
    auto L = Open(B, Language == 0 ? "werte.xls" : "values.xls");
    const QList<TDataField> Fields = L->TableFields(L->Tables().value(0));
    ASSERT_EQ(Fields.size(), 3);
    EXPECT_EQ(Fields[1].DataType, TFieldType::Date);
    EXPECT_TRUE(IsNumberField(Fields[2].DataType));
    const QString Error = Language == 0 ? QStringLiteral("#ZAHL!") : QStringLiteral("#NUM!");
    QStringList Tag, Betrag;
    for (const auto& [Key, Text] : Labels(*L, QStringLiteral("tag")))
      Tag << Text;
    for (const auto& [Key, Text] : Labels(*L, QStringLiteral("betrag")))
      Betrag << Text;
    EXPECT_EQ(Tag,
              QStringList({"03.04.2024", Error, "04.04.2024", Error, Error, "05.04.2024", "06.04.2024"}));
    EXPECT_EQ(Betrag, QStringList({"2,50", Error, "7,00", Error, Error, "12,50", "3,00"}));
  }
  auto C = Open(B, "werte.xls");
  EXPECT_GT(CheckColumn(*C, QStringLiteral("tag"), FilterDateComparisons, {"04.04.2024", "01.01.2000"},
                        CellDateKept, [](const QString& Text) { return CellDay(Text).has_value(); }),
            10);
  EXPECT_GT(CheckColumn(*C, QStringLiteral("betrag"), FilterNumberComparisons, {"7", "100", "-5"},
                        CellUnitKept, [](const QString& Text) { return LabelTicks(Text).has_value(); }),
            10);
  EXPECT_EQ(KeptIds(*C, "tag", "ist nicht leer", ""), std::set<qint64>({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(KeptIds(*C, "betrag", "nicht gleich", "7"), std::set<qint64>({1, 6, 7}));
}

} // namespace printing_workbook_cells_filter_test_cases
