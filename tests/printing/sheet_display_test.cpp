// Number cells under the formats of the sheet, printed as the spreadsheet
// shows them, under German and English (US) conventions: times rounded to
// the second (also into the next minute, hour and day, but a date alone
// not into the next day), date formats whose zero section is blank, the
// year of "[$-411]e", negative durations and lone elapsed units, "A/P",
// sections that show nothing, numbers beyond 64 bits, fractions by the
// spreadsheet's rule. Excel's own display of a
// workbook of fractions (poi_54686_fraction_formats.txt, from the same
// collection as its workbook) is the oracle for every fraction cell. Public
// workbooks that other readers open are read: a sheet offset past its BOF,
// a storage whose list of table sectors runs past its end.
#include "DataSourceSupport.h"
#include "XlsBookWriter.h"
#include "common/FakeServices.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/NameKey.h"
#include "printing/DataSet.h"
#include "printing/DataSources.h"
#include "printing/SheetNumberFormat.h"

#include <QDate>
#include <QFile>
#include <QLocale>

namespace printing_sheet_display_test_cases {

using namespace xlsbook;

namespace {

const QString SheetFormats = QStringLiteral(QUIRA_TEST_DATA "/sheetformats/");
const QString Workbooks = QStringLiteral(QUIRA_TEST_DATA "/workbooks/");

class SheetDisplay : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
  }
  void TearDown() override
  {
    QLocale::setDefault(Saved);
    Localizer().SetLanguage(0);
  }
  // German (0) or English (1): the language and the locale's conventions.
  static void Use(int Language)
  {
    QLocale::setDefault(Language == 0 ? QLocale(QLocale::German, QLocale::Germany)
                                      : QLocale(QLocale::English, QLocale::UnitedStates));
    Localizer().SetLanguage(Language);
  }
  QString Path(const QString& Name) const { return Dir.filePath(Name); }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QLocale Saved;
};

struct TCase
{
  const char* Format;
  double Value;
  const char* German;
  const char* English;
};

} // namespace

// One column per case, each cell under its format: what the grid shows.
TEST_F(SheetDisplay, CellsPrintAsTheSpreadsheetShowsThem)
{
  const char* const BlankZeroDate = "dd/mm/yyyy;dd/mm/yyyy;_-* \"\"??_-;_-@_-";
  const char* const BlankZeroTime = "[$-F400]h:mm:ss\\ AM/PM;[$-F400]h:mm:ss\\ AM/PM;_-* \"\"??_-;_-@_-";
  const TCase Cases[] = {
    // Times to the second shown, rounded: 15:58:29.995 shows 15:58:30.
    {"h:mm:ss", 40298.665624919, "15:58:30", "3:58:30 PM"},
    {"h:mm", 40298.665624919, "15:58:30", "3:58:30 PM"},
    {"hh:mm:ss", 0.5 - 0.4 / 86400, "12:00:00", "12:00:00 PM"},
    {"hh:mm:ss", 0.5 - 0.6 / 86400, "11:59:59", "11:59:59 AM"},
    // Into the next day: a time of midnight, a date alone.
    {"hh:mm:ss", 1 - 0.3 / 86400, "00:00:00", "12:00:00 AM"},
    {"dd.mm.yyyy hh:mm:ss", 43890 - 0.3 / 86400, "29.02.2020", "2/29/2020"},
    {"dd.mm.yyyy hh:mm:ss", 43890.75 - 0.3 / 86400, "29.02.2020 18:00", "2/29/2020 6:00 PM"},
    // The last second of the calendar stays in it.
    {"dd.mm.yyyy hh:mm:ss", 2958466 - 0.3 / 86400, "31.12.9999 23:59", "12/31/9999 11:59 PM"},
    // The section a number falls in: a blank zero section shows no day,
    // nothing at all.
    {BlankZeroDate, 0, "", ""},
    {BlankZeroDate, 43890, "29.02.2020", "2/29/2020"},
    {BlankZeroDate, -1, "########", "########"},
    {BlankZeroTime, 0, "", ""},
    {BlankZeroTime, 0.75, "18:00:00", "6:00:00 PM"},
    {"dd.mm.yyyy;\\-0.00", -2.5, "-2,50", "-2.50"},
    // The year of a Japanese era format, the era and the Buddhist year:
    // dates.
    {"[$-411]e", 42095, "01.04.2015", "4/1/2015"},
    {"[$-411]ge.m.d", 42095, "01.04.2015", "4/1/2015"},
    {"[$-41E]b", 42095, "01.04.2015", "4/1/2015"},
    {"0.00E+00", 42095, "4,21E+04", "4.21E+04"},
    {"General", 42095, "42095", "42095"},
    // A date alone is the day its number falls on, also a second before
    // midnight.
    {"dd.mm.yyyy", 45657 + 86399.6 / 86400, "31.12.2024", "12/31/2024"},
    // A negative duration fills the cell with "#"; an elapsed unit alone
    // is a count with its sign.
    {"[h]:mm:ss;@", -1.2, "########", "########"},
    {"[HH]", -1.2, "-28", "-28"},
    {"[h]", -1.2, "-28", "-28"},
    {"[s]", -0.5, "-43200", "-43200"},
    {"[h]:mm:ss;@", 1.2, "28:48:00", "28:48:00"},
    // A section that shows nothing for its number: an empty cell.
    {"0;-0;;@", 0, "", ""},
    {"#,##0;-#,##0;", 0, "", ""},
    {"#", 0.43, "", ""},
    {"#", 0, "", ""},
    {"##", 5e-13, "", ""},
    {"##;##;\"\"", 0, "", ""},
    {"0;-0;;@", 7, "7", "7"},
    {"#", 1234.5, "1235", "1235"},
    // 15 significant digits also beyond 64 bits.
    {"General", 12345678901234567890.0, "12345678901234600000", "12345678901234600000"},
    {"General", -9.87654321098765432e18, "-9876543210987660000", "-9876543210987660000"},
    // Half a day alone.
    {"A/P", 0.25, "A", "A"},
    {"A/P", 40298.75, "P", "P"},
    {"a/p", 0.5, "p", "p"},
    {"AM/PM", 0.25, "AM", "AM"},
    // Fractions: the last convergent within the digits; no fraction left
    // shows the zero.
    {"# ?/?", -0.94, "-1    ", "-1    "},
    {"# ?\?/?\?", -1.03, "-1  1/33", "-1  1/33"},
    {"# ?\?/?\?", 0.03, "  2/67", "  2/67"},
    {"# ?/?", 0.04, "0    ", "0    "},
    {"# ?/?", -0.04, "-0    ", "-0    "},
    {"# ?/2", -0.2438, "-0    ", "-0    "},
    {"# ?\?/?\?", 3.14159265358979, "3  1/7 ", "3  1/7 "},
    {"# ??\?/??\?", 3.14159265358979, "3  16/113", "3  16/113"},
  };
  Book b;
  QByteArray c;
  int Col = 0;
  for (const TCase& C : Cases) {
    const int Id = 164 + Col;
    b.Formats.append({Id, QString::fromUtf8(C.Format)});
    b.XfFormats.append(Id);
    c += Label(0, Col, 0, QStringLiteral("F%1").arg(Col));
    c += Number(1, Col, Col + 1, C.Value);
    ++Col;
  }
  b.Sheets << Sheet{QStringLiteral("Formate"), c};
  WriteFile(Path(QStringLiteral("f.xls")), b.File());
  for (const int Language : {0, 1}) {
    SCOPED_TRACE(Language == 0 ? "German" : "English");
    Use(Language);
    TDataSet D;
    datasource::ReadXlsTable(Path(QStringLiteral("f.xls")), QStringLiteral("Formate$"), D);
    ASSERT_EQ(D.FieldCount(), Col);
    ASSERT_EQ(D.RecordCount(), 1);
    for (int k = 0; k < Col; ++k) {
      const TCase& C = Cases[k];
      EXPECT_EQ(D.DisplayText(0, k).toStdString(), Language == 0 ? C.German : C.English)
        << C.Format << " " << C.Value;
    }
  }
}

// A sheet of thousands of cell formats: the reader finds each format's
// pattern by itself, not in a list of all the patterns before it, and the
// grid shows every cell with its pattern compiled once, however many
// patterns there are. Counted, not timed: the names compared while reading,
// the patterns compiled while reading and showing every cell twice.
TEST_F(SheetDisplay, ThousandsOfFormatsAreFoundAndCompiledOnceEach)
{
  constexpr int Formats = 4000, Rows = 3 * Formats;
  Book b;
  for (int k = 0; k < Formats; ++k) {
    b.Formats.append({164 + k, QStringLiteral("0.00\" Nr %1\"").arg(k)});
    b.XfFormats.append(164 + k);
  }
  QByteArray c = Label(0, 0, 0, QStringLiteral("Wert"));
  for (int r = 1; r <= Rows; ++r)
    c += Number(r, 0, 1 + (r - 1) % Formats, r + 0.25);
  b.Sheets << Sheet{QStringLiteral("Formate"), c};
  WriteFile(Path(QStringLiteral("formate.xls")), b.File());
  Use(0);
  TDataSet D;
  const qint64 Compared = TNameKey::Comparisons();
  const qint64 Compiled = sheetformat::CompiledPatterns();
  datasource::ReadXlsTable(Path(QStringLiteral("formate.xls")), QStringLiteral("Formate$"), D);
  EXPECT_LE(TNameKey::Comparisons() - Compared, 8 * Formats) << "patterns looked for in a list";
  ASSERT_EQ(D.RecordCount(), Rows);
  ASSERT_EQ(D.CellFormats.size(), Formats);
  qsizetype Shown = 0;
  for (int Pass = 0; Pass < 2; ++Pass)
    for (int r = 0; r < Rows; ++r)
      Shown += D.DisplayText(r, 0).size();
  EXPECT_LE(sheetformat::CompiledPatterns() - Compiled, Formats) << "patterns compiled anew";
  EXPECT_EQ(D.DisplayText(0, 0), QStringLiteral("1,25 Nr 0"));
  EXPECT_EQ(D.DisplayText(Rows - 1, 0), QStringLiteral("12000,25 Nr 3999"));
  EXPECT_GT(Shown, 2 * Rows * 9);
}

// A column of dates with zeros whose section is blank stays a column of
// dates (sorted and filtered as dates); the zeros are empty cells.
TEST_F(SheetDisplay, DatesWithBlankZerosStayDates)
{
  Use(0);
  Book b;
  b.Formats = {{164, QStringLiteral("dd/mm/yyyy;dd/mm/yyyy;_-* \"\"??_-;_-@_-")}};
  b.XfFormats = {0, 164};
  QByteArray c = Label(0, 0, 0, QStringLiteral("Datum"));
  c += Number(1, 0, 1, 43890) + Number(2, 0, 1, 0) + Number(3, 0, 1, 43891);
  b.Sheets << Sheet{QStringLiteral("Daten"), c};
  WriteFile(Path(QStringLiteral("d.xls")), b.File());
  TDataSet D;
  datasource::ReadXlsTable(Path(QStringLiteral("d.xls")), QStringLiteral("Daten$"), D);
  ASSERT_EQ(D.RecordCount(), 3);
  EXPECT_EQ(int(D.Fields[0].DataType), int(TFieldType::Date));
  EXPECT_EQ(D.Cell(0, 0), QVariant(QDate(2020, 2, 29)));
  EXPECT_FALSE(D.Cell(1, 0).isValid());
  EXPECT_EQ(D.Cell(2, 0), QVariant(QDate(2020, 3, 1)));
  EXPECT_EQ(D.DisplayText(1, 0), QString());
}

// Excel's own display of every fraction cell of a workbook (nine formats
// from "# ?/?" to "# ??/100", 354 values each), in both languages.
TEST_F(SheetDisplay, FractionsAsExcelShowsThem)
{
  QFile Txt(SheetFormats + QStringLiteral("poi_54686_fraction_formats.txt"));
  ASSERT_TRUE(Txt.open(QIODevice::ReadOnly));
  QList<QStringList> Lines;
  for (const QByteArray& L : Txt.readAll().split('\n'))
    Lines << QString::fromLatin1(L).remove(u'\r').split(u'\t');
  const QStringList Head = Lines.takeFirst();
  const QStringList Columns{"1Digit", "2Digit",    "3Digit", "Half", "Quarter",
                            "Eight",  "Sixteenth", "Tenth",  "100th"};
  for (const int Language : {0, 1}) {
    SCOPED_TRACE(Language == 0 ? "German" : "English");
    Use(Language);
    TDataSet D;
    datasource::ReadXlsTable(SheetFormats + QStringLiteral("poi_54686_fraction_formats.xls"),
                             QStringLiteral("Sheet1$"), D);
    int Compared = 0;
    for (const QString& Name : Columns) {
      const int Field = D.FindField(Name), At = int(Head.indexOf(Name));
      EXPECT_GE(Field, 0) << Name.toStdString();
      EXPECT_GE(At, 0) << Name.toStdString();
      if (Field < 0 || At < 0)
        continue;
      for (int r = 0, Line = 0; r < D.RecordCount() && Line < Lines.size(); ++r) {
        if (!D.Cell(r, Field).isValid())
          continue;
        // The text file leaves out the workbook's empty rows.
        while (Line < Lines.size() && Lines[Line].value(0).isEmpty())
          ++Line;
        if (Line >= Lines.size())
          break;
        EXPECT_EQ(D.DisplayText(r, Field).toStdString(), Lines[Line].value(At).toStdString())
          << Name.toStdString() << " " << Lines[Line].value(0).toStdString() << "/"
          << Lines[Line].value(1).toStdString();
        ++Line;
        ++Compared;
      }
    }
    EXPECT_EQ(Compared, 9 * 354);
  }
}

// A public workbook's times carry milliseconds: each prints as the sheet
// shows it (Y9, 40298.665624919: 15:58:30, not 15:58:29); its zeros under
// dates and times whose zero section is blank are empty cells, never
// 31.12.1899, and their columns stay dates and times.
TEST_F(SheetDisplay, TimesOfAPublicWorkbookPrintAsItsSheetShowsThem)
{
  for (const int Language : {0, 1}) {
    SCOPED_TRACE(Language == 0 ? "German" : "English");
    Use(Language);
    TDataSet D;
    datasource::ReadXlsTable(SheetFormats + QStringLiteral("poi_bp10_times.xls"), QStringLiteral("Stimmen$"),
                             D);
    ASSERT_EQ(D.FieldCount(), 25);
    ASSERT_EQ(D.RecordCount(), 495);
    // The table's names are the sheet's first row: Y9 is record 7 of field 24.
    const struct
    {
      int Record, Field;
      const char* German;
      const char* English;
    } Cells[] = {
      {7, 24, "15:58:30", "3:58:30 PM"},
      {7, 22, "17:05:05", "5:05:05 PM"},
      {3, 24, "18:40:45", "6:40:45 PM"},
      {7, 23, "30.04.2010", "4/30/2010"},
      {4, 21, "", ""},
      {4, 22, "", ""},
    };
    for (const auto& C : Cells)
      EXPECT_EQ(D.DisplayText(C.Record, C.Field).toStdString(), Language == 0 ? C.German : C.English)
        << C.Record << " " << C.Field;
    EXPECT_FALSE(D.Cell(4, 22).isValid());
    for (int r = 0; r < D.RecordCount(); ++r)
      for (int f = 0; f < D.FieldCount(); ++f) {
        const QString T = D.DisplayText(r, f);
        EXPECT_FALSE(T.contains(QStringLiteral("31.12.1899")) || T.contains(QStringLiteral("12/31/1899")))
          << r << " " << f << " " << T.toStdString();
      }
  }
}

// Workbooks other readers open: a sheet's offset 20 bytes past its BOF
// (47 headings), and storages whose list of the allocation table's sectors
// runs past the file's end (three empty sheets).
TEST_F(SheetDisplay, WorkbooksOtherReadersOpenAreRead)
{
  Use(0);
  const QString Offset = Workbooks + QStringLiteral("edr_Test_git_issue624.xls");
  QStringList Tables;
  try {
    Tables = datasource::XlsTables(Offset);
    ASSERT_FALSE(Tables.isEmpty());
    TDataSet D;
    datasource::ReadXlsTable(Offset, Tables.first(), D);
    EXPECT_EQ(D.FieldCount(), 47);
    EXPECT_EQ(D.Fields.value(0).Name, QStringLiteral("Transref. AM"));
  } catch (const Exception& E) {
    ADD_FAILURE() << E.Message().toStdString();
  }

  Book b;
  for (const char* Name : {"Tabelle1", "Tabelle2", "Tabelle3"})
    b.Sheets << Sheet{QString::fromLatin1(Name), QByteArray()};
  QByteArray Good = b.File();
  for (int k = 0; k < 6; ++k)
    Good += QByteArray(512, '\0'); // room the file's sectors hold after the stream
  const auto With = [&](const std::function<void(QByteArray&)>& Change) {
    QByteArray F = Good;
    Change(F);
    return F;
  };
  const struct
  {
    const char* Name;
    QByteArray File;
  } Cases[] = {
    {"a count of sectors past the file", With([](QByteArray& F) { Put32(F, 0x2C, 0x7FFFFFFF); })},
    {"sectors listed past the file", With([](QByteArray& F) {
       Put32(F, 0x2C, 3);
       Put32(F, 0x4C + 4, 0x00FFFFFF);
       Put32(F, 0x4C + 8, 5000);
     })},
    {"an extension past the file", With([](QByteArray& F) {
       Put32(F, 0x2C, 200);
       Put32(F, 0x44, 0x00FFFFF0);
       Put32(F, 0x48, 1);
     })},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    WriteFile(Path(QStringLiteral("s.xls")), C.File);
    try {
      EXPECT_EQ(datasource::XlsTables(Path(QStringLiteral("s.xls"))),
                QStringList({"Tabelle1$", "Tabelle2$", "Tabelle3$"}));
      TDataSet D;
      datasource::ReadXlsTable(Path(QStringLiteral("s.xls")), QStringLiteral("Tabelle3$"), D);
      EXPECT_EQ(D.RecordCount(), 0);
    } catch (const Exception& E) {
      ADD_FAILURE() << E.Message().toStdString();
    }
  }
}

} // namespace printing_sheet_display_test_cases
