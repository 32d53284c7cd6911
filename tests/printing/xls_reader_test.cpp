// Excel workbooks as the labels get them: the results saved with formulas,
// yes/no values, errors as the user's spreadsheet shows them, whole numbers
// with every digit, numbers through the sheet's formats that mean
// something (postcodes, shares, durations), dates of both date systems,
// shared strings that run across CONTINUE records, tables that start below
// and right of A1, the code pages of Excel 5. The workbooks are written
// byte by byte from the format's tables (XlsBookWriter.h), by python3-xlwt
// (XlsFormatsBook.h) or saved by LibreOffice Calc
// (tests/data/datasources/formeln.xls). Damaged storages and records give
// the damaged-file message.
#include "DataSourceSupport.h"
#include "XlsBookWriter.h"
#include "XlsFormatsBook.h"
#include "common/FakeServices.h"
#include "common/PeakMemory.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/BiffWorkbook.h"
#include "printing/DataSet.h"
#include "printing/DataSetRecords.h"
#include "printing/DataSources.h"
#include "printing/FilterFelder.h"
#include "printing/OleStorage.h"
#include "printing/SheetNumberFormat.h"
#include "printing/SourceConnection.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <cstdlib>
#include <optional>

#include <sys/resource.h>

namespace printing_xls_reader_test_cases {

using namespace xlsbook;

namespace {

// Cell formats of the workbooks: 0 general, 1 a date, 2 a time (built-in
// format 21), 3 a date with a time.
const QList<int> BookXfs{0, 164, 21, 165};
const QList<QPair<int, QString>> BookFormats{{164, QStringLiteral("DD.MM.YYYY")},
                                             {165, QStringLiteral("[$-407]DD.MM.YYYY\\ hh:mm;@")}};

// A text that runs across the seams of small SST records, switching from
// one byte per character to two.
const QString LongText = QStringLiteral("Eine lange Zeile, die über mehrere Sätze läuft — und weiter: Ωμέγα");

// The sheet "Daten": one column per kind of cell, three records.
Book CellBook(bool Date1904, int SstLimit)
{
  Book b;
  b.Date1904 = Date1904;
  b.SstLimit = SstLimit;
  b.Formats = BookFormats;
  b.XfFormats = BookXfs;
  b.Shared = {{QStringLiteral("Köln")}, {LongText, 2, 12}, {QStringLiteral("Ωmega")}};
  const double Feb29 = Date1904 ? 42428 : 43890; // 29 February 2020
  QByteArray c;
  const QStringList Heads{"Nr",     "Anteil", "Gross", "Formel", "Voll",        "Ja",
                          "Fehler", "Text",   "Datum", "Zeit",   "Mitternacht", "Stempel"};
  for (int i = 0; i < Heads.size(); ++i)
    c += Label(0, i, 0, Heads[i]);
  // Row 1
  c += MulRk(1, 0, 0, {RkInt(1), RkInt100(1250)});
  c += Number(1, 2, 0, 1e15);
  c += Formula(1, 3, 0, NumberResult(7.5));
  c += Formula(1, 4, 0, KindResult(0)) + StringRecord(QStringLiteral("Anna Müller"));
  c += Formula(1, 5, 0, KindResult(1, 1));
  c += Formula(1, 6, 0, KindResult(2, 0x07));
  c += LabelSst(1, 7, 0, 0);
  c += Number(1, 8, 1, Feb29);
  c += Number(1, 9, 2, (13 * 3600 + 45 * 60 + 30) / 86400.0);
  c += Number(1, 10, 3, Feb29);
  c += Number(1, 11, 3, Feb29 + 0.75);
  // Row 2
  c += MulRk(2, 0, 0, {RkInt(2), RkDouble(2.5)});
  c += Number(2, 2, 0, 9007199254740993.0);
  c += Formula(2, 3, 0, NumberResult(40));
  c += Formula(2, 4, 0, KindResult(0)) + StringRecord(QStringLiteral("Ωmega Straße"));
  c += BoolErr(2, 5, 0, 0, false);
  c += BoolErr(2, 6, 0, 0x2A, true);
  c += LabelSst(2, 7, 0, 1);
  c += Number(2, 8, 1, Feb29 + 1);
  c += Rk(2, 9, 2, RkDouble(0.5));
  c += Number(2, 10, 3, Feb29 + 1);
  c += Number(2, 11, 3, Feb29 + 1);
  c += Blank(2, 12, 0);
  // Row 3
  c += MulRk(3, 0, 0, {RkInt(3), RkInt100(-5)});
  c += Rk(3, 2, 0, RkInt(-123456));
  c += Formula(3, 3, 0, NumberResult(0.1));
  c += Formula(3, 4, 0, KindResult(3));
  c += BoolErr(3, 5, 0, 1, false);
  c += Formula(3, 6, 0, KindResult(2, 0x24));
  c += Label(3, 7, 0, QStringLiteral("Straße"));
  c += Number(3, 8, 1, 1);
  c += Number(3, 9, 2, 0);
  c += Number(3, 10, 3, 1);
  c += Number(3, 11, 3, 1.25);
  b.Sheets << Sheet{QStringLiteral("Daten"), c};
  return b;
}

// The same sheet behind a second sheet of fillers, so that the stream
// passes 4096 bytes and leaves the mini stream.
Book LargeCellBook(bool Date1904, int SstLimit)
{
  Book b = CellBook(Date1904, SstLimit);
  QByteArray f;
  for (int r = 0; r < 400; ++r)
    f += Number(r, 0, 0, r);
  b.Sheets << Sheet{QStringLiteral("Fueller"), f};
  return b;
}

class XlsReader : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  void TearDown() override { QLocale::setDefault(Saved); }
  QString Path(const QString& Name) const { return Dir.filePath(Name); }
  TDataSet Read(const QByteArray& File, const QString& Table)
  {
    WriteFile(Path(QStringLiteral("b.xls")), File);
    TDataSet D;
    datasource::ReadXlsTable(Path(QStringLiteral("b.xls")), Table, D);
    return D;
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QLocale Saved;
};

QStringList Texts(const TDataSet& D, int Field)
{
  QStringList out;
  for (int r = 0; r < D.RecordCount(); ++r)
    out << (D.Cell(r, Field).isValid() ? D.DisplayText(r, Field) : QStringLiteral("<null>"));
  return out;
}

void ExpectCellBook(const TDataSet& D)
{
  ASSERT_EQ(D.FieldCount(), 12);
  ASSERT_EQ(D.RecordCount(), 3);
  const QStringList Names{"Nr",     "Anteil", "Gross", "Formel", "Voll",        "Ja",
                          "Fehler", "Text",   "Datum", "Zeit",   "Mitternacht", "Stempel"};
  for (int i = 0; i < Names.size(); ++i)
    EXPECT_EQ(D.Fields[i].Name, Names[i]);
  const TFieldType Types[] = {TFieldType::Integer, TFieldType::Float,  TFieldType::Integer,
                              TFieldType::Float,   TFieldType::String, TFieldType::Boolean,
                              TFieldType::String,  TFieldType::String, TFieldType::Date,
                              TFieldType::Time,    TFieldType::Date,   TFieldType::DateTime};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(int(D.Fields[i].DataType), int(Types[i])) << Names[i].toStdString();
  EXPECT_EQ(Texts(D, 0), QStringList({"1", "2", "3"}));
  EXPECT_EQ(Texts(D, 1), QStringList({"12,5", "2,5", "-0,05"}));
  // Whole numbers with the 15 significant digits the spreadsheet keeps: it
  // shows the double of 9007199254740993 (9007199254740992) as 9007199254740990.
  EXPECT_EQ(Texts(D, 2), QStringList({"1000000000000000", "9007199254740990", "-123456"}));
  EXPECT_EQ(D.Cell(0, 2), QVariant(qint64(1000000000000000)));
  // Formula results as the spreadsheet saved them.
  EXPECT_EQ(Texts(D, 3), QStringList({"7,5", "40", "0,1"}));
  EXPECT_EQ(Texts(D, 4), QStringList({"Anna Müller", "Ωmega Straße", "<null>"}));
  EXPECT_EQ(D.Cell(0, 5), QVariant(true));
  EXPECT_EQ(D.Cell(1, 5), QVariant(false));
  EXPECT_EQ(D.Cell(2, 5), QVariant(true));
  // Yes and no as a German spreadsheet shows them.
  EXPECT_EQ(Texts(D, 5), QStringList({"WAHR", "FALSCH", "WAHR"}));
  // Errors as a German spreadsheet shows them.
  EXPECT_EQ(Texts(D, 6), QStringList({"#DIV/0!", "#NV", "#ZAHL!"}));
  EXPECT_EQ(Texts(D, 7), QStringList({"Köln", LongText, "Straße"}));
  EXPECT_EQ(D.Cell(0, 8), QVariant(QDate(2020, 2, 29)));
  EXPECT_EQ(D.Cell(1, 8), QVariant(QDate(2020, 3, 1)));
  EXPECT_EQ(D.Cell(0, 9), QVariant(QTime(13, 45, 30)));
  EXPECT_EQ(D.Cell(1, 9), QVariant(QTime(12, 0)));
  EXPECT_EQ(D.Cell(2, 9), QVariant(QTime(0, 0)));
  // A date with a time at midnight is a date.
  EXPECT_EQ(D.Cell(0, 10), QVariant(QDate(2020, 2, 29)));
  EXPECT_EQ(D.Cell(0, 11), QVariant(QDateTime(QDate(2020, 2, 29), QTime(18, 0))));
  EXPECT_EQ(D.Cell(1, 11).toDateTime(), QDateTime(QDate(2020, 3, 1), QTime(0, 0)));
}

} // namespace

// One sheet of every kind of cell, in the mini stream and in sectors of
// 512 and 4096 bytes, with its shared strings in one SST record and in
// many small ones, under both date systems.
TEST_F(XlsReader, EveryKindOfCellReadsAsTheSpreadsheetShowsIt)
{
  const struct
  {
    const char* Name;
    bool Large;
    int SectorBits;
    int SstLimit;
    bool Date1904;
  } Cases[] = {
    {"mini stream", false, 9, 8224, false},
    {"mini stream, small SST records", false, 9, 24, false},
    {"sectors of 512 bytes, small SST records", true, 9, 24, false},
    {"sectors of 4096 bytes", true, 12, 8224, false},
    {"1904 date system", false, 9, 8224, true},
  };
  // With QUIRA_XLS_SEEDS=DIR the workbooks are kept as inputs of fuzz_xls.
  const char* SeedDir = std::getenv("QUIRA_XLS_SEEDS");
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Book B = C.Large ? LargeCellBook(C.Date1904, C.SstLimit) : CellBook(C.Date1904, C.SstLimit);
    const QByteArray File = B.File(C.SectorBits);
    ASSERT_EQ(B.Stream().size() < 4096, !C.Large);
    if (SeedDir)
      WriteFile(QFile::decodeName(SeedDir) +
                  QStringLiteral("/cells-%1.xls")
                    .arg(QString::fromLatin1(C.Name).replace(QRegularExpression("[^a-z0-9]+"), "-")),
                File);
    WriteFile(Path(QStringLiteral("b.xls")), File);
    EXPECT_EQ(datasource::XlsTables(Path(QStringLiteral("b.xls"))),
              C.Large ? QStringList({"Daten$", "Fueller$"}) : QStringList({"Daten$"}));
    ExpectCellBook(Read(File, QStringLiteral("Daten$")));
    // Yes and no as an English spreadsheet shows them.
    Localizer().SetLanguage(1);
    EXPECT_EQ(Texts(Read(File, QStringLiteral("Daten$")), 5), QStringList({"TRUE", "FALSE", "TRUE"}));
    Localizer().SetLanguage(0);
    if (C.Large) {
      EXPECT_EQ(Read(File, QStringLiteral("Fueller$")).RecordCount(), 399);
    }
  }
}

// An Excel 5 workbook ("Book" stream): texts in the code page it names,
// formula results, yes/no values, dates by a number format of its own.
TEST_F(XlsReader, Excel5WorkbookReadsItsTextsInItsCodePage)
{
  Book b;
  b.Biff5 = true;
  b.CodePage = 1250;
  b.Formats = {{164, QStringLiteral("DD.MM.YYYY")}};
  b.XfFormats = {0, 164};
  QByteArray c;
  c += Label(0, 0, 0, QStringLiteral("Miasto"), 1250) + Label(0, 1, 0, QStringLiteral("Suma"), 1250);
  c += Label(0, 2, 0, QStringLiteral("Tak"), 1250) + Label(0, 3, 0, QStringLiteral("Data"), 1250);
  c += Label(1, 0, 0, QStringLiteral("Łódź"), 1250) + Formula(1, 1, 0, NumberResult(3.5));
  c += Formula(1, 2, 0, KindResult(1, 1)) + Number(1, 3, 1, 43890);
  c += Formula(2, 0, 0, KindResult(0)) + StringRecord(QStringLiteral("Gdańsk Żółć"), 1250);
  c += Rk(2, 1, 0, RkInt(12)) + BoolErr(2, 2, 0, 0, false) + Number(2, 3, 1, 1);
  b.Sheets << Sheet{QStringLiteral("Miasta Łódź"), c};
  const QByteArray File = b.File();
  if (const char* SeedDir = std::getenv("QUIRA_XLS_SEEDS"))
    WriteFile(QFile::decodeName(SeedDir) + QStringLiteral("/cells-excel5-1250.xls"), File);
  WriteFile(Path(QStringLiteral("b.xls")), File);
  EXPECT_EQ(datasource::XlsTables(Path(QStringLiteral("b.xls"))), QStringList({"Miasta Łódź$"}));
  const TDataSet D = Read(File, QStringLiteral("Miasta Łódź$"));
  ASSERT_EQ(D.FieldCount(), 4);
  ASSERT_EQ(D.RecordCount(), 2);
  EXPECT_EQ(Texts(D, 0), QStringList({"Łódź", "Gdańsk Żółć"}));
  EXPECT_EQ(Texts(D, 1), QStringList({"3,5", "12"}));
  EXPECT_EQ(D.Fields[2].DataType, TFieldType::Boolean);
  EXPECT_EQ(D.Cell(0, 2), QVariant(true));
  EXPECT_EQ(D.Cell(1, 2), QVariant(false));
  EXPECT_EQ(D.Cell(0, 3), QVariant(QDate(2020, 2, 29)));
  EXPECT_EQ(D.Cell(1, 3), QVariant(QDate(1900, 1, 1)));
}

// The worksheet files of Excel 2, 3 and 4: their records alone, without a
// container; the one table is "Worksheet$".
TEST_F(XlsReader, WorksheetFilesOfExcel2To4ReadAsOneTable)
{
  // Excel 2 cells: row, column, three bytes of attributes (the second names
  // the number format by its place in the FORMAT records), the value.
  const auto Cell2 = [](uint16_t Type, int Row, int Col, int Format, const QByteArray& Value) {
    return Record(Type, Bytes().U16(Row).U16(Col).U8(0).U8(Format).U8(0).Raw(Value).B);
  };
  const auto Text2 = [](const QByteArray& T) { return Bytes().U8(uint32_t(T.size())).Raw(T).B; };
  const auto Text3 = [](const QByteArray& T) { return Bytes().U16(uint32_t(T.size())).Raw(T).B; };
  const QByteArray CodePage = Record(0x0042, Bytes().U16(1252).B);
  const QByteArray Eof = Record(0x000A, QByteArray());
  QByteArray B2 = Record(0x0009, Bytes().U16(0).U16(0x10).B) + CodePage;
  B2 += Record(0x001E, Text2("General")) + Record(0x001E, Text2("DD.MM.YYYY"));
  B2 += Cell2(0x0004, 0, 0, 0, Text2("Name")) + Cell2(0x0004, 0, 1, 0, Text2("Datum"));
  B2 += Cell2(0x0004, 0, 2, 0, Text2("Wert"));
  B2 += Cell2(0x0004, 1, 0, 0, Text2("M\xFCller")) + Cell2(0x0003, 1, 1, 1, Bytes().F64(43890).B);
  B2 += Cell2(0x0002, 1, 2, 0, Bytes().U16(7).B);
  B2 += Cell2(0x0006, 2, 0, 0, KindResult(0) + QByteArray(3, '\0')) + Record(0x0007, Text2("Wei\xDF"));
  B2 += Cell2(0x0003, 2, 1, 1, Bytes().F64(1).B) + Cell2(0x0002, 2, 2, 0, Bytes().U16(8).B) + Eof;
  // Excel 3 and 4: cells name a cell format (XF), which names the number format.
  const auto Xf = [](uint16_t Type, int Format) {
    return Record(Type, Bytes().U8(0).U8(Format).Raw(QByteArray(10, '\0')).B);
  };
  const auto Rest = [&](uint16_t Formula) {
    QByteArray c = Cell(0x0204, 0, 0, 0, Text3("Name")) + Cell(0x0204, 0, 1, 0, Text3("Datum"));
    c += Cell(0x0204, 0, 2, 0, Text3("Wert"));
    c += Cell(0x0204, 1, 0, 0, Text3("M\xFCller")) + Number(1, 1, 1, 43890) + Rk(1, 2, 0, RkInt(7));
    c += Cell(Formula, 2, 0, 0, KindResult(0) + QByteArray(6, '\0')) + Record(0x0207, Text3("Wei\xDF"));
    c += Number(2, 1, 1, 1) + Number(2, 2, 0, 8) + Eof;
    return c;
  };
  QByteArray B3 = Record(0x0209, Bytes().U16(0).U16(0x10).U16(0).U16(0).B) + CodePage;
  B3 += Record(0x001E, Text2("General")) + Record(0x001E, Text2("DD.MM.YYYY"));
  B3 += Xf(0x0243, 0) + Xf(0x0243, 1) + Rest(0x0206);
  // Excel 4's FORMAT records begin with two unused bytes; its formats too
  // are numbered by their order.
  QByteArray B4 = Record(0x0409, Bytes().U16(0).U16(0x10).U16(0).U16(0).B) + CodePage;
  B4 += Record(0x041E, Bytes().U16(0).Raw(Text2("General")).B);
  B4 += Record(0x041E, Bytes().U16(0).Raw(Text2("DD.MM.YYYY")).B);
  B4 += Xf(0x0443, 0) + Xf(0x0443, 1) + Rest(0x0406);
  const std::pair<const char*, QByteArray> Cases[] = {{"Excel 2", B2}, {"Excel 3", B3}, {"Excel 4", B4}};
  for (const auto& [Name, File] : Cases) {
    SCOPED_TRACE(Name);
    if (const char* SeedDir = std::getenv("QUIRA_XLS_SEEDS"))
      WriteFile(QFile::decodeName(SeedDir) +
                  QStringLiteral("/worksheet-%1.xls").arg(QLatin1String(Name).back()),
                File);
    WriteFile(Path(QStringLiteral("w.xls")), File);
    EXPECT_EQ(datasource::XlsTables(Path(QStringLiteral("w.xls"))), QStringList({"Worksheet$"}));
    const TDataSet D = Read(File, QStringLiteral("Worksheet$"));
    ASSERT_EQ(D.FieldCount(), 3);
    ASSERT_EQ(D.RecordCount(), 2);
    EXPECT_EQ(Texts(D, 0), QStringList({"Müller", "Weiß"}));
    EXPECT_EQ(D.Cell(0, 1), QVariant(QDate(2020, 2, 29)));
    EXPECT_EQ(D.Cell(1, 1), QVariant(QDate(1900, 1, 1)));
    EXPECT_EQ(D.Cell(0, 2), QVariant(qint64(7)));
    EXPECT_EQ(D.Cell(1, 2), QVariant(qint64(8)));
  }
}

// A workbook saved by LibreOffice Calc with the results of its formulas
// (tests/data/datasources/make-formeln-xls.sh).
TEST_F(XlsReader, FormulaResultsOfAWorkbookSavedByASpreadsheet)
{
  auto C = OpenSourceConnection(dskExcel97, QStringLiteral(QUIRA_TEST_DATA "/datasources/formeln.xls"),
                                QString(), nullptr);
  ASSERT_EQ(C->Tables(), QStringList({"Formeln$"}));
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("Formeln$"), QString(), 0}, D, nullptr);
  ASSERT_EQ(D.RecordCount(), 3);
  ASSERT_EQ(D.FieldCount(), 12);
  EXPECT_EQ(Texts(D, D.FindField(QStringLiteral("Voll"))),
            QStringList({"Anna Müller", "Bernd Weiß", "Clara Ölmann"}));
  EXPECT_EQ(Texts(D, D.FindField(QStringLiteral("Summe"))), QStringList({"3", "6,75", "40"}));
  const int Gross = D.FindField(QStringLiteral("Gross"));
  EXPECT_EQ(D.Fields[Gross].DataType, TFieldType::Boolean);
  EXPECT_EQ(D.Cell(0, Gross), QVariant(false));
  EXPECT_EQ(D.Cell(1, Gross), QVariant(true));
  // Calc saves the error of SQRT(-1) as #VALUE!, which German shows as #WERT!.
  EXPECT_EQ(Texts(D, D.FindField(QStringLiteral("Fehler"))), QStringList({"#DIV/0!", "#NV", "#WERT!"}));
  EXPECT_EQ(Texts(D, D.FindField(QStringLiteral("Leer"))), QStringList({"<null>", "<null>", "<null>"}));
  const int Datum = D.FindField(QStringLiteral("Datum"));
  EXPECT_EQ(D.Fields[Datum].DataType, TFieldType::Date);
  EXPECT_EQ(D.Cell(0, Datum), QVariant(QDate(2020, 2, 29)));
  EXPECT_EQ(D.Cell(2, Datum), QVariant(QDate(2020, 3, 2)));
  // Calc saves a yes/no typed into a cell as the number 0 or 1.
  EXPECT_EQ(Texts(D, D.FindField(QStringLiteral("Bezahlt"))), QStringList({"0", "1", "0"}));
  const int Gemischt = D.FindField(QStringLiteral("Gemischt"));
  EXPECT_EQ(D.Fields[Gemischt].DataType, TFieldType::String);
  EXPECT_EQ(D.Cell(0, Gemischt).toString(), QStringLiteral("2000000000000"));
  EXPECT_EQ(D.Cell(1, Gemischt).toString(), QStringLiteral("Text"));
}

// Counts that claim more than the file holds (a sheet's extent of 2^32 rows,
// more shared strings than the records hold) cost no more than the file:
// the cells there are read as they are, in a child that may map 64 MiB
// more and whose resident set may grow by 16 MiB (room for 16 million
// cells or four billion strings would be gigabytes).
TEST_F(XlsReader, CountsBeyondTheFileCostNothing)
{
  Book B = CellBook(false, 8224);
  B.Sheets[0].Cells.prepend(Record(0x0200, Bytes().U32(0).U32(0xFFFFFFFF).U16(0).U16(256).U16(0).B));
  QByteArray File = B.File();
  // The SST's count of unique strings.
  const qsizetype Sst = File.indexOf(QByteArray("\xFC\x00", 2));
  ASSERT_GT(Sst, 0);
  Put32(File, Sst + 8, 0xFFFFFFFF);
  ExpectCellBook(Read(File, QStringLiteral("Daten$")));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  TDataSet D;
                  datasource::ReadXlsTable(Path(QStringLiteral("b.xls")), QStringLiteral("Daten$"), D);
                  return D.RecordCount() == 3 && D.FieldCount() == 12;
                },
                16 << 10, 64),
              testing::ExitedWithCode(0), "");
}

// Damage to the container or the records: the damaged-file message, never
// a crash, a hang or a value made up.
TEST_F(XlsReader, DamagedWorkbooksGiveTheDamagedFileMessage)
{
  const QByteArray Small = CellBook(false, 8224).File();
  const QByteArray Large = LargeCellBook(false, 8224).File();
  // The large file: sector 0 the table, 1 the directory, 2... the stream.
  const int LastSector = int(Large.size() / 512) - 2;
  Book H = CellBook(false, 8224);
  QByteArray Filler;
  for (int r = 0; r < 8000; ++r)
    Filler += Number(r, 0, 0, r);
  H.Sheets << Sheet{QStringLiteral("Fueller"), Filler};
  const QByteArray Huge = H.File();
  const int HugeLast = int(Huge.size() / 512) - 2;
  ASSERT_GT(HugeLast, 240);
  const auto With = [](QByteArray F, const std::function<void(QByteArray&)>& Change) {
    Change(F);
    return F;
  };
  const struct
  {
    const char* Name;
    QByteArray File;
  } Cases[] = {
    {"empty", QByteArray()},
    {"cut in the header", Large.left(300)},
    {"cut in the stream", Large.left(Large.size() - 1500)},
    {"cut in the mini stream", Small.left(Small.size() - 700)},
    {"directory chain in a loop", With(Large, [](QByteArray& F) { Put32(F, SectorAt(0) + 4 * 1, 1); })},
    {"stream chain in a loop",
     With(Large,
          [&](QByteArray& F) { Put32(F, SectorAt(0) + 4 * (LastSector - 1), uint32_t(LastSector - 4)); })},
    {"stream chain to a free sector",
     With(Large, [&](QByteArray& F) { Put32(F, SectorAt(0) + 4 * 3, FreeSect); })},
    {"stream chain past the file",
     With(Large, [&](QByteArray& F) { Put32(F, SectorAt(0) + 4 * 3, 900000); })},
    {"mini chain in a loop", With(Small, [](QByteArray& F) { Put32(F, SectorAt(2) + 4 * 1, 1); })},
    {"extension of the table in a loop", With(Huge,
                                              [&](QByteArray& F) {
                                                // 109 table sectors in the header, 127 in the extension
                                                // sector, whose last word names itself again.
                                                Put32(F, 0x2C, 260);
                                                Put32(F, 0x44, uint32_t(HugeLast));
                                                Put32(F, 0x48, 3);
                                                Put32(F, SectorAt(HugeLast) + 508, uint32_t(HugeLast));
                                              })},
    {"huge stream size", With(Large, [](QByteArray& F) { Put32(F, SectorAt(1) + 128 + 0x78, 0xFFFFFFF0); })},
    {"unknown sector size", With(Large, [](QByteArray& F) { F[0x1E] = 20; })},
    {"record longer than the stream", With(Small,
                                           [](QByteArray& F) {
                                             // The sheet's BOF: its length becomes 0xFFFF.
                                             const qsizetype At =
                                               F.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x10\x00", 8));
                                             F[At + 2] = char(0xFF);
                                             F[At + 3] = char(0xFF);
                                           })},
    {"shared string longer than its record", With(Small,
                                                  [](QByteArray& F) {
                                                    const qsizetype At =
                                                      F.indexOf(QByteArray("\x04\x00\x00K", 4));
                                                    F[At] = char(0xFF);
                                                    F[At + 1] = char(0x7F);
                                                  })},
    {"shared string index past the table", With(Small,
                                                [](QByteArray& F) {
                                                  const qsizetype At = F.indexOf(
                                                    QByteArray("\xFD\x00\x0A\x00\x01\x00\x07\x00", 8));
                                                  Put32(F, At + 10, 0xFFFFFF);
                                                })},
    {"sheet offset past the stream", With(Small,
                                          [](QByteArray& F) {
                                            const qsizetype At = F.indexOf(QByteArray("\x85\x00\x0D\x00", 4));
                                            Put32(F, At + 4, 0x7FFFFFFF);
                                          })},
  };
  const QString Damaged = GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT"));
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    WriteFile(Path(QStringLiteral("d.xls")), C.File);
    try {
      const QStringList Tables = datasource::XlsTables(Path(QStringLiteral("d.xls")));
      TDataSet D;
      datasource::ReadXlsTable(Path(QStringLiteral("d.xls")), Tables.value(0), D);
      FAIL() << "read " << D.RecordCount() << " records";
    } catch (const Exception& E) {
      EXPECT_TRUE(E.Message().contains(Damaged)) << E.Message().toStdString();
    }
  }
}

// The number formats of spreadsheets as the spreadsheet shows them, under
// German and English (US) separators. The English texts are SheetJS's
// (0.18.5, its SSF formatter) where it shows what the spreadsheet shows;
// the cases marked "SheetJS" are its known faults, and the spreadsheet's
// own text is written instead. A negative whose section differs only by a
// colour keeps its minus (the label has no colour to say it).
TEST(SheetNumberFormats, PrintAsTheSpreadsheetShowsThem)
{
  const QLocale De(QLocale::German, QLocale::Germany), En(QLocale::English, QLocale::UnitedStates);
  const double Duration = 10 + 15 / 24.0 + 10 / 1440.0 + 5 / 86400.0;
  const char* const Accounting = "_-* #,##0.00 €_-;-* #,##0.00 €_-;_-* \"-\"?? €_-;_-@_-";
  const struct
  {
    const char* Format;
    QVariant Value;
    const char* German;
    const char* English;
  } Cases[] = {
    // Codes with literal characters between their digits.
    {"0\\-00000\\-00000\\-0", qint64(42272005581), "0-42272-00558-1", "0-42272-00558-1"},
    {"00000\\-00000", 4227200558.0, "42272-00558", "42272-00558"},
    {"00000\\-0000", qint64(12345678), "01234-5678", "01234-5678"},
    {"000\\-00\\-0000", qint64(12345678), "012-34-5678", "012-34-5678"},
    {"(000) 000-0000", qint64(5551234567), "(555) 123-4567", "(555) 123-4567"},
    {"[<=9999999]###-####;(###) ###-####", qint64(5551234), "555-1234", "555-1234"},
    {"[<=9999999]###-####;(###) ###-####", qint64(5551234567), "(555) 123-4567", "(555) 123-4567"},
    {"00000", qint64(1067), "01067", "01067"},
    {"00000", qint64(123456), "123456", "123456"},
    {"00000", 4109.0, "04109", "04109"},
    // Negatives: in brackets, with a minus of their own, without a sign;
    // a colour alone keeps the minus (SheetJS: "1,234.50" and "5.00" in red).
    {"#,##0.00;[Red]#,##0.00", -1234.5, "-1.234,50", "-1,234.50"},
    {"0.00;[Red]0.00", qint64(-5), "-5,00", "-5.00"},
    {"0.00;0.00", -5.0, "5,00", "5.00"},
    {"#,##0.00;[Red]-#,##0.00", -5.0, "-5,00", "-5.00"},
    {"#,##0_);(#,##0)", qint64(-1234), "(1.234)", "(1,234)"},
    {"#,##0_);(#,##0)", qint64(1234), "1.234 ", "1,234 "},
    {"#,##0.00_);[Red](#,##0.00)", -1234.5, "(1.234,50)", "(1,234.50)"},
    // A section of its own for zero.
    {"#,##0.00;-#,##0.00;0.00", 8.3, "8,30", "8.30"},
    {"#,##0.00;-#,##0.00;0.00", 1063134773.52, "1.063.134.773,52", "1,063,134,773.52"},
    {"#,##0.00;-#,##0.00;0.00", 0.0, "0,00", "0.00"},
    {"###,##0.00;\\-###,##0.00;0.00", 1858.5, "1.858,50", "1,858.50"},
    {"0;-0;\"-\"", 0.0, "-", "-"},
    {"0;-0;\"-\"", qint64(-3), "-3", "-3"},
    {"0.00;-0.00;\"zero\"", 0.001, "0,00", "0.00"},
    {"0;;0", qint64(-5), "", ""},
    // Currencies, written or in a locale's tag.
    {"#,##0.00 €", 1234.5, "1.234,50 €", "1,234.50 €"},
    {"#,##0.00\\ \"€\"", -1234.5, "-1.234,50 €", "-1,234.50 €"},
    {"[$€-407] #,##0.00", 1234.5, "€ 1.234,50", "€ 1,234.50"},
    {"[$€-407] #,##0.00", -1234.5, "-€ 1.234,50", "-€ 1,234.50"},
    {"#,##0.00 [$€-407]", 2.5, "2,50 €", "2.50 €"},
    {"$#,##0.00", qint64(-5), "-$5,00", "-$5.00"},
    {"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)", -22.406893015924034, "($22,41)", "($22.41)"},
    {"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)", 1188.4434123352207, "$1.188,44 ", "$1,188.44 "},
    {"[$CHF-807] 0.00", qint64(12), "CHF 12,00", "CHF 12.00"},
    // Accounting: a padding is one blank, a fill is left out.
    {Accounting, 1234.5, " 1.234,50 € ", " 1,234.50 € "},
    {Accounting, -1234.5, "-1.234,50 € ", "-1,234.50 € "},
    {Accounting, 0.0, " -   € ", " -   € "},
    {"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)", qint64(-3), " (3,00)", " (3.00)"},
    {"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)", qint64(0), " - ", " - "},
    // Thousands and millions.
    {"#,##0,", qint64(1234567), "1.235", "1,235"},
    {"#,##0,", qint64(499), "0", "0"},
    {"#,##0.0,,", qint64(1234567890), "1.234,6", "1,234.6"},
    {"0.0,,\" Mio.\"", qint64(2500000), "2,5 Mio.", "2.5 Mio."},
    // Exponents (SheetJS: "1.23E4" for "0.00E-00").
    {"0.00E+00", qint64(12345), "1,23E+04", "1.23E+04"},
    {"0.00E+00", 0.00012345, "1,23E-04", "1.23E-04"},
    {"0.00E+00", qint64(-12345), "-1,23E+04", "-1.23E+04"},
    {"0.00E+00", 9.999, "1,00E+01", "1.00E+01"},
    {"0.0E+00", 0.0, "0,0E+00", "0.0E+00"},
    {"##0.0E+0", qint64(12345), "12,3E+3", "12.3E+3"},
    {"0.00E-00", qint64(12345), "1,23E04", "1.23E04"},
    // Fractions: the last convergent within the denominator's digits.
    {"# ?/?", 1.25, "1 1/4", "1 1/4"},
    {"# ?/?", qint64(1), "1    ", "1    "},
    {"# ?/?", 0.0, "0    ", "0    "},
    {"# ?/?", 0.25, " 1/4", " 1/4"},
    {"# ?/?", -1.25, "-1 1/4", "-1 1/4"},
    {"?/?", 1.25, "5/4", "5/4"},
    {"# ?/8", 0.3, " 2/8", " 2/8"},
    {"# ?/8", 0.99, "1    ", "1    "},
    {"# ?\?/16", 2.5, "2  8/16", "2  8/16"},
    {"# ?\?/?\?", 0.6667, "  2/3 ", "  2/3 "},
    {"# ?\?/?\?", 3.14159265358979, "3  1/7 ", "3  1/7 "},
    // 15 significant digits (SheetJS: every digit of the double); a
    // negative that rounds to zero keeps its sign (SheetJS: "0.00").
    {"0", 412721197309241024.0, "412721197309241000", "412721197309241000"},
    {"0_);[Red]\\(0\\)", 412721197309241024.0, "412721197309241000 ", "412721197309241000 "},
    {"#,##0", 9007199254740993.0, "9.007.199.254.740.990", "9,007,199,254,740,990"},
    {"0.0000", 1.26805, "1,2681", "1.2681"},
    {"0.00", -0.001, "-0,00", "-0.00"},
    {"0", -0.4, "-0", "-0"},
    {"0.0%", -0.0001, "-0,0%", "-0.0%"},
    // Percentages, elapsed times, decimals.
    {"0.0%", 0.125, "12,5%", "12.5%"},
    {"0.0%", 0.0005, "0,1%", "0.1%"},
    {"0%", 0.125, "13%", "13%"},
    {"0%", 0.07, "7%", "7%"},
    {"0.00%", -0.5, "-50,00%", "-50.00%"},
    {"[Red]0.0%", qint64(1), "100,0%", "100.0%"},
    {"[h]:mm:ss", 1.5, "36:00:00", "36:00:00"},
    {"[h]:mm:ss", qint64(2), "48:00:00", "48:00:00"},
    {"[h]:mm:ss", Duration, "255:10:05", "255:10:05"},
    // A negative duration fills its cell with "#" (SheetJS: "-36:00:00").
    {"[H]:MM:SS", -1.5, "########", "########"},
    {"[h]:mm:ss;@", 1.5, "36:00:00", "36:00:00"},
    {"[hh]:mm", 0.25, "06:00", "06:00"},
    {"[h]:mm", 59.6 / 86400, "0:01", "0:01"},
    {"[h]:mm", 59.4 / 86400, "0:00", "0:00"},
    {"[mm]:ss", 1 / 24.0, "60:00", "60:00"},
    {"[ss]", 1 / 1440.0, "60", "60"},
    {"[h]:mm:ss.00", 1.5 / 86400, "0:00:01,50", "0:00:01.50"},
    {"#,##0.00", 1234567.891, "1.234.567,89", "1,234,567.89"},
    {"#,##0.00", qint64(1000000), "1.000.000,00", "1,000,000.00"},
    {"0.00", 2.675, "2,68", "2.68"},
    {"0", 2.5, "3", "3"},
    {"0", 1e20, "100000000000000000000", "100000000000000000000"},
    {"0.0#", 1.5, "1,5", "1.5"},
    {"0.0#", 1.256, "1,26", "1.26"},
    {"0.#", qint64(5), "5,", "5."},
    {"#.00", 0.5, ",50", ".50"},
    {"#", 0.0, "", ""},
    // Text around the number; a locale's tag alone shows nothing (SheetJS:
    // "$2.50"); text after "General" shows (SheetJS: "2.5").
    {"[$-407]0.00", 2.5, "2,50", "2.50"},
    {"\"Nr. \"0", qint64(-5), "-Nr. 5", "-Nr. 5"},
    {"0\" kg\"", 12.5, "13 kg", "13 kg"},
    {"#,##0.00\\ \"St.\"", qint64(3), "3,00 St.", "3.00 St."},
    {"General\" kg\"", 2.5, "2,5 kg", "2.5 kg"},
    {"[Blue]General", -2.5, "-2,5", "-2.5"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(QString::fromUtf8(C.Format).toStdString() + " " + C.Value.toString().toStdString());
    const QString Pattern = sheetformat::ShownPattern(QString::fromUtf8(C.Format));
    EXPECT_FALSE(Pattern.isEmpty());
    EXPECT_EQ(sheetformat::NumberText(C.Value, Pattern, De), QString::fromUtf8(C.German));
    EXPECT_EQ(sheetformat::NumberText(C.Value, Pattern, En), QString::fromUtf8(C.English));
  }
  // Dates, times and texts are no number's pattern; other calendars and
  // number systems print plain.
  for (const char* Plain : {"General", "GENERAL", "DD.MM.YYYY", "h:mm", "@", "[DBNum1]0", "0;0;0;@;0"})
    EXPECT_TRUE(sheetformat::ShownPattern(QString::fromUtf8(Plain)).isEmpty()) << Plain;
  // Only numbers: a text, a yes/no, NaN print as they are.
  for (const QVariant& V : {QVariant(QStringLiteral("A-17")), QVariant(true), QVariant(std::nan(""))})
    EXPECT_TRUE(sheetformat::NumberText(V, QStringLiteral("00000"), De).isNull());
}

// A number format costs what its length does: one of a million "[" (a
// workbook of 8 MB holds that many in its formats) is read within the two
// seconds of processor time the child may take, where a scan that copied
// the rest of the format at each bracket took minutes for 65,535 of them.
TEST(SheetNumberFormats, AFormatCostsWhatItsLengthDoes)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto Read = [] {
    const rlimit Cpu{2, 2};
    ::setrlimit(RLIMIT_CPU, &Cpu);
    const int N = 1000000;
    const struct
    {
      QString Format, Shown;
    } Hostile[] = {
      {QString(N, u'['), QString()},
      {QString(N, u'[') + u']', QString()},
      {QString(N / 2, u'[') + u']' + QString(N / 2, u'['), QString()},
      {QStringLiteral("[h]") + QString(N, u';'), QStringLiteral("[h]:mm:ss")},
      {u'0' + QString(N, u','), QString()},
      {QString(N, u'0'), QString()},
      {QString(N, u'"'), QString()},
    };
    for (const auto& H : Hostile) {
      const TBiffNumberFormat F = TBiffWorkbook::NumberFormat(H.Format);
      if (F.Kind != TBiffNumberFormat::Plain || F.Shown != H.Shown ||
          sheetformat::NumberText(qint64(5), F.Shown) !=
            (H.Shown.isEmpty() ? QString() : QStringLiteral("120:00:00")))
        return false;
    }
    return true;
  };
  EXPECT_EXIT(std::_Exit(Read() ? 0 : 1), testing::ExitedWithCode(0), "");
}

namespace {

// The formats book read under a locale and a language.
struct FormatsCase
{
  const char* Name;
  QLocale Locale;
  int Language;
  QStringList Anteil, Betrag, Gemischt, Fehler;
};

QStringList MergedTexts(TDataSet& D, const QString& Field)
{
  QStringList Out;
  for (D.First(); !D.Eof(); D.Next()) {
    TDBRecordValues V;
    D.CurrentValues(V);
    QString T;
    EXPECT_TRUE(V.FieldText(Field, T));
    Out << T;
  }
  D.First();
  return Out;
}

} // namespace

// A workbook a user made, under German and British conventions: the table
// starts at C5 (its names from row 5, nothing above or left of it read),
// postcodes keep their zeros, shares and durations print as the sheet
// shows them, in the grid and on the label; a column of several kinds
// prints its date as a date column does; errors in the user's language;
// headings that are a date and a number name their fields alike in both.
TEST_F(XlsReader, SheetFormatsPrintAsTheSpreadsheetShowsThem)
{
  const QString File = Path(QStringLiteral("adressen.xls"));
  QString Out;
  ASSERT_TRUE(WriteFormatsBook(File, &Out)) << Out.toStdString();
  if (const char* SeedDir = std::getenv("QUIRA_XLS_SEEDS"))
    QFile::copy(File, QFile::decodeName(SeedDir) + QStringLiteral("/formats-xlwt.xls"));
  const FormatsCase Cases[] = {
    {"German",
     QLocale(QLocale::German, QLocale::Germany),
     0,
     {"12,5%", "100,0%", "0,1%"},
     {"1.234,50", "-7,25", "1.000.000,00"},
     {"02.01.2021", "Text", "01067"},
     {"#NV", "#DIV/0!", "#WERT!"}},
    {"British",
     QLocale(QLocale::English, QLocale::UnitedKingdom),
     1,
     {"12.5%", "100.0%", "0.1%"},
     {"1,234.50", "-7.25", "1,000,000.00"},
     {"02/01/2021", "Text", "01067"},
     {"#N/A", "#DIV/0!", "#VALUE!"}},
  };
  for (const FormatsCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    QLocale::setDefault(C.Locale);
    Localizer().SetLanguage(C.Language);
    TDataSet D;
    datasource::ReadXlsTable(File, QStringLiteral("Adressen$"), D);
    QStringList Names;
    for (const TDataField& F : D.Fields)
      Names << F.Name;
    EXPECT_EQ(Names, QStringList({"Name", "PLZ", "Ort", "Anteil", "Quote", "Dauer", "Stunden", "Betrag",
                                  "Gemischt", "Fehler", "2021-01-02", "1.5"}));
    ASSERT_EQ(D.RecordCount(), 3);
    const auto Grid = [&](const char* Field) { return Texts(D, D.FindField(QLatin1String(Field))); };
    EXPECT_EQ(Grid("Name"), QStringList({"Anna", "Bernd", "Clara"}));
    EXPECT_EQ(Grid("PLZ"), QStringList({"01067", "04109", "80331"}));
    EXPECT_EQ(Grid("Anteil"), C.Anteil);
    EXPECT_EQ(Grid("Quote"), QStringList({"13%", "7%", "50%"}));
    EXPECT_EQ(Grid("Dauer"), QStringList({"36:00:00", "255:10:05", "48:00:00"}));
    EXPECT_EQ(Grid("Stunden"), QStringList({"48:00", "06:00", "36:00"}));
    EXPECT_EQ(Grid("Betrag"), C.Betrag);
    EXPECT_EQ(Grid("Gemischt"), C.Gemischt);
    EXPECT_EQ(Grid("Fehler"), C.Fehler);
    // A label merges what the grid shows.
    for (const char* Field : {"PLZ", "Anteil", "Dauer", "Betrag", "Gemischt", "Fehler"})
      EXPECT_EQ(MergedTexts(D, QLatin1String(Field)), Grid(Field)) << Field;
    // A barcode fed from the postcode gets its zero.
    TDataSetRecords Records;
    Records.Attach(&D);
    QString Code;
    ASSERT_TRUE(Records.FieldValue(QStringLiteral("PLZ"), Code));
    EXPECT_EQ(Code, QStringLiteral("01067"));
  }
  Localizer().SetLanguage(0);
}

// The user's column format wins over the sheet's, and the values stay
// numbers: a sort orders the shares by value, not by their text.
TEST_F(XlsReader, TheUsersColumnFormatWinsAndSheetFormatsKeepNumbers)
{
  const QString File = Path(QStringLiteral("adressen.xls"));
  QString Out;
  ASSERT_TRUE(WriteFormatsBook(File, &Out)) << Out.toStdString();
  auto Source = OpenSourceConnection(dskExcel97, File, QString(), nullptr);
  TDataSet D;
  Source->Run(TQuerySpec{QStringLiteral("Adressen$"), QString(), 0}, D, nullptr);
  const int Plz = D.FindField(QStringLiteral("PLZ")), Anteil = D.FindField(QStringLiteral("Anteil"));
  EXPECT_EQ(D.Cell(0, Plz), QVariant(qint64(1067)));
  EXPECT_EQ(D.Cell(0, Anteil), QVariant(0.125));
  D.Fields[Plz].Tag = 1;    // "1000"
  D.Fields[Anteil].Tag = 2; // "1000,0"
  EXPECT_EQ(Texts(D, Plz), QStringList({"1067", "4109", "80331"}));
  EXPECT_EQ(Texts(D, Anteil), QStringList({"0,1", "1,0", "0,0"}));
  // By value 0.0005, 0.125, 1; as texts "0,1%", "100,0%", "12,5%".
  Source->Run(TQuerySpec{QStringLiteral("Adressen$"), QString(), Anteil + 1}, D, nullptr);
  EXPECT_EQ(Texts(D, D.FindField(QStringLiteral("Name"))), QStringList({"Clara", "Anna", "Bernd"}));
  EXPECT_EQ(Texts(D, Anteil), QStringList({"0,1%", "12,5%", "100,0%"}));
}

// Each number shows in its own cell's format, also in a column of several
// (postcodes "00000" beside one the sheet shows plain, shares "0%" beside
// "0.0%", codes with dashes beside one without): in the grid, on the label,
// for a barcode, and sorted and filtered, where the records keep their
// cells' formats.
TEST_F(XlsReader, EachNumberShowsInItsOwnCellsFormat)
{
  RegisterFilterModel();
  Book b;
  b.Formats = {{164, QStringLiteral("00000")}, {165, QStringLiteral("0\\-00000\\-00000\\-0")}};
  b.XfFormats = {0, 164, 9, 10, 165};
  QByteArray c = Label(0, 0, 0, QStringLiteral("Ort")) + Label(0, 1, 0, QStringLiteral("PLZ")) +
                 Label(0, 2, 0, QStringLiteral("Anteil")) + Label(0, 3, 0, QStringLiteral("UPC"));
  c += Label(1, 0, 0, QStringLiteral("Dresden")) + Number(1, 1, 1, 1067) + Number(1, 2, 2, 0.125) +
       Number(1, 3, 4, 42272005581);
  c += Label(2, 0, 0, QStringLiteral("Leipzig")) + Number(2, 1, 0, 4109) + Number(2, 2, 3, 0.5) +
       Number(2, 3, 0, 42272005581);
  c += Label(3, 0, 0, QStringLiteral("Chemnitz")) + Number(3, 1, 1, 1099) + Number(3, 2, 3, 0.0005) +
       Number(3, 3, 4, 42272005895);
  b.Sheets << Sheet{QStringLiteral("Orte"), c};
  WriteFile(Path(QStringLiteral("b.xls")), b.File());
  auto Source = OpenSourceConnection(dskExcel97, Path(QStringLiteral("b.xls")), QString(), nullptr);
  const auto Run = [&](const QString& Criteria, int Sort) {
    TDataSet D;
    Source->Run(TQuerySpec{QStringLiteral("Orte$"), Criteria, Sort}, D, nullptr);
    return D;
  };
  const auto Rows = [](TDataSet& D) {
    QStringList Out;
    for (int r = 0; r < D.RecordCount(); ++r)
      Out << QStringList{D.DisplayText(r, 0), D.DisplayText(r, 1), D.DisplayText(r, 2), D.DisplayText(r, 3)}
               .join(u'|');
    return Out;
  };
  const QString Dresden = QStringLiteral("Dresden|01067|13%|0-42272-00558-1");
  const QString Leipzig = QStringLiteral("Leipzig|4109|50,00%|42272005581");
  const QString Chemnitz = QStringLiteral("Chemnitz|01099|0,05%|0-42272-00589-5");
  TDataSet Plain = Run(QString(), 0);
  EXPECT_EQ(Rows(Plain), QStringList({Dresden, Leipzig, Chemnitz}));
  // The numbers stay numbers.
  EXPECT_EQ(int(Plain.Fields[1].DataType), int(TFieldType::Integer));
  EXPECT_EQ(Plain.Cell(1, 1), QVariant(qint64(4109)));
  // Sorted by the postcode and by the share.
  TDataSet Sorted = Run(QString(), 2);
  EXPECT_EQ(Rows(Sorted), QStringList({Dresden, Chemnitz, Leipzig}));
  Sorted = Run(QString(), -3);
  EXPECT_EQ(Rows(Sorted), QStringList({Leipzig, Dresden, Chemnitz}));
  // Filtered: "PLZ kleiner 2000".
  TFilterRows Filter;
  FillFilterFelder(Filter.Felder, Plain.Fields);
  Filter.SetCell(0, 0, QStringLiteral("PLZ"));
  Filter.SetCell(0, 1, QStringLiteral("kleiner"));
  Filter.SetCell(0, 2, QStringLiteral("2000"));
  TDataSet Filtered = Run(MakeCriteriaText(true, Filter.GetCriteria()), -2);
  EXPECT_EQ(Rows(Filtered), QStringList({Chemnitz, Dresden}));
  // The label and a barcode get what the grid shows.
  for (TDataSet* D : {&Plain, &Sorted, &Filtered}) {
    QStringList Grid, Merged, Codes;
    TDataSetRecords Records;
    Records.Attach(D);
    for (D->First(); !D->Eof(); D->Next()) {
      Grid << D->DisplayText(D->RecNo() - 1, 1) + u' ' + D->DisplayText(D->RecNo() - 1, 3);
      TDBRecordValues V;
      D->CurrentValues(V);
      QString Plz, Upc;
      EXPECT_TRUE(V.FieldText(QStringLiteral("PLZ"), Plz));
      EXPECT_TRUE(V.FieldText(QStringLiteral("UPC"), Upc));
      Merged << Plz + u' ' + Upc;
      EXPECT_TRUE(Records.FieldValue(QStringLiteral("PLZ"), Plz));
      EXPECT_TRUE(Records.FieldValue(QStringLiteral("UPC"), Upc));
      Codes << Plz + u' ' + Upc;
    }
    EXPECT_EQ(Merged, Grid);
    EXPECT_EQ(Codes, Grid);
  }
}

// Workbooks name Excel's built-in formats by their number alone, without
// a FORMAT record: 9 "0%", 10 "0.00%", 46 "[h]:mm:ss", 4 "#,##0.00",
// 37 "#,##0_);(#,##0)", 1 "0", 11 "0.00E+00", 12 "# ?/?"; the currency
// formats (5) stay plain.
TEST_F(XlsReader, BuiltInFormatsShowAsTheirCodes)
{
  Book b;
  b.XfFormats = {0, 9, 10, 46, 4, 37, 1, 5, 11, 12};
  QByteArray c;
  const QStringList Heads{"Prozent", "Genau",    "Dauer", "Betrag", "Klammer",
                          "Ganz",    "Waehrung", "Hoch",  "Bruch"};
  for (int i = 0; i < Heads.size(); ++i)
    c += Label(0, i, 0, Heads[i]);
  c += Number(1, 0, 1, 0.5) + Number(1, 1, 2, 0.1234) + Number(1, 2, 3, 1.5) + Number(1, 3, 4, 1234.5);
  c += Number(1, 4, 5, -1234) + Number(1, 5, 6, 2.5) + Number(1, 6, 7, 12.5) + Number(1, 7, 8, 12345);
  c += Number(1, 8, 9, 1.25);
  b.Sheets << Sheet{QStringLiteral("Formate"), c};
  const QByteArray File = b.File();
  if (const char* SeedDir = std::getenv("QUIRA_XLS_SEEDS"))
    WriteFile(QFile::decodeName(SeedDir) + QStringLiteral("/formats-built-in.xls"), File);
  const TDataSet D = Read(File, QStringLiteral("Formate$"));
  ASSERT_EQ(D.RecordCount(), 1);
  QStringList Row;
  for (int f = 0; f < D.FieldCount(); ++f)
    Row << D.DisplayText(0, f);
  EXPECT_EQ(
    Row, QStringList({"50%", "12,34%", "36:00:00", "1.234,50", "(1.234)", "3", "12,5", "1,23E+04", "1 1/4"}));
}

// A table starts at its sheet's first used row and column: its names come
// from that row, no record for the empty rows above and no field for the
// empty columns left of it; a sheet whose only value is in its last row
// has names and no records.
TEST_F(XlsReader, ATableStartsAtItsSheetsFirstUsedRowAndColumn)
{
  Book b;
  QByteArray c;
  c += Label(4, 2, 0, QStringLiteral("Name")) + Label(4, 3, 0, QStringLiteral("Ort"));
  c += Label(5, 2, 0, QStringLiteral("Anna")) + Label(5, 4, 0, QStringLiteral("ohne Namen"));
  c += Label(7, 3, 0, QStringLiteral("Köln"));
  b.Sheets << Sheet{QStringLiteral("Unten"), c};
  b.Sheets << Sheet{QStringLiteral("Letzte"), Number(65535, 200, 0, 7)};
  const QByteArray File = b.File();
  const TDataSet D = Read(File, QStringLiteral("Unten$"));
  QStringList Names;
  for (const TDataField& F : D.Fields)
    Names << F.Name;
  EXPECT_EQ(Names, QStringList({"Name", "Ort", "F3"}));
  ASSERT_EQ(D.RecordCount(), 3);
  EXPECT_EQ(Texts(D, 0), QStringList({"Anna", "<null>", "<null>"}));
  EXPECT_EQ(Texts(D, 1), QStringList({"<null>", "<null>", "Köln"}));
  EXPECT_EQ(Texts(D, 2), QStringList({"ohne Namen", "<null>", "<null>"}));
  const TDataSet L = Read(File, QStringLiteral("Letzte$"));
  ASSERT_EQ(L.FieldCount(), 1);
  EXPECT_EQ(L.Fields[0].Name, QStringLiteral("7"));
  EXPECT_EQ(L.RecordCount(), 0);
}

// Excel 5 texts in the code page the workbook names, each by its own table:
// Mac Roman (10000 and 32768), Mac Cyrillic, Hebrew, Arabic, Vietnamese
// (its tones composed), Thai. A code page the program has no table for is named when
// the table opens, its ASCII kept, never read as 1252.
TEST_F(XlsReader, Excel5TextsReadInTheirCodePage)
{
  const struct
  {
    int CodePage;
    QByteArray Bytes;
    const char* Text; // null: the program cannot read it
  } Cases[] = {
    {10000, "\x47\x72\x9F\xA7\x65", "Grüße"},
    {32768, "\x47\x72\x9F\xA7\x65", "Grüße"},
    {1255, "\xF9\xEC\xE5\xED", "שלום"},
    {1256, "\xD3\xE1\xC7\xE3", "سلام"},
    {1258, "\xD0\x61\xCC\x20\x4E\xE3\xDE\x6E\x67", "Đà Nẵng"},
    {874, "\xE4\xB7\xC2", "ไทย"},
    {1250, "\xA3\xF3\x64\x9F", "Łódź"},
    {850, "\x47\x72\x81\xE1\x65", "Grüße"},
    {866, "\x8C\xAE\xE1\xAA\xA2\xA0", CodePageKnown(866) ? "Москва" : nullptr},
    {852, "\x9D\xA2\x64\xAB", CodePageKnown(852) ? "Łódź" : nullptr},
    {10007, "M\x8C\xEE\xF1\xEA\xE2\xE0", "MМосква"},
    {10004, "A\x8C", nullptr},
    {720, "A\x8C", nullptr},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.CodePage);
    Book b;
    b.Biff5 = true;
    b.CodePage = C.CodePage;
    QByteArray c = LabelBytes(0, 0, 0, "Ort") + LabelBytes(1, 0, 0, C.Bytes);
    b.Sheets << Sheet{QStringLiteral("Orte"), c};
    const QByteArray File = b.File();
    if (const char* SeedDir = std::getenv("QUIRA_XLS_SEEDS"))
      WriteFile(QFile::decodeName(SeedDir) + QStringLiteral("/codepage-excel5-%1.xls").arg(C.CodePage), File);
    const TDataSet D = Read(File, QStringLiteral("Orte$"));
    ASSERT_EQ(D.RecordCount(), 1);
    if (C.Text) {
      EXPECT_EQ(D.Cell(0, 0).toString(), QString::fromUtf8(C.Text));
      EXPECT_TRUE(D.Warnings.isEmpty()) << D.Warnings.join(u'\n').toStdString();
    } else {
      QString Kept;
      for (const char B : C.Bytes)
        Kept += uint8_t(B) < 0x80 ? QChar(B) : QChar(QChar::ReplacementCharacter);
      EXPECT_EQ(D.Cell(0, 0).toString(), Kept);
      EXPECT_EQ(
        D.Warnings,
        QStringList({FormatLangText(QStringLiteral("IDS_DQ_CODEPAGE"),
                                    {QDir::toNativeSeparators(Path(QStringLiteral("b.xls"))), C.CodePage})}));
    }
  }
}

// The connection tells the user of a code page it cannot read when the
// table is opened; a workbook protected by a password says so.
TEST_F(XlsReader, UnreadableCodePagesAndPasswordsAreNamed)
{
  Book b;
  b.Biff5 = true;
  b.CodePage = 10004; // the Macintosh's Arabic
  b.Sheets << Sheet{QStringLiteral("Orte"), LabelBytes(0, 0, 0, "Ort") + LabelBytes(1, 0, 0, "\x8C")};
  WriteFile(Path(QStringLiteral("mac.xls")), b.File());
  QStringList Warned;
  auto C = OpenSourceConnection(dskExcel5, Path(QStringLiteral("mac.xls")), QString(), nullptr,
                                [&](const QString& T) { Warned << T; });
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("Orte$"), QString(), 0}, D, nullptr);
  ASSERT_EQ(Warned.size(), 1);
  EXPECT_TRUE(Warned[0].contains(QStringLiteral("10004"))) << Warned[0].toStdString();

  // FILEPASS (RC4 of Excel 97) right after the globals' BOF.
  Book P = CellBook(false, 8224);
  P.AfterBof = Record(0x002F, Bytes().U16(1).U16(1).U16(2).Raw(QByteArray(48, '\x11')).B);
  WriteFile(Path(QStringLiteral("kennwort.xls")), P.File());
  try {
    datasource::XlsTables(Path(QStringLiteral("kennwort.xls")));
    FAIL() << "read";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().contains(GetLangText(QStringLiteral("IDS_DQ_KENNWORT"))))
      << E.Message().toStdString();
    EXPECT_FALSE(E.Message().contains(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT"))));
  }
}

// A sheet that uses column IV, its 256th, is read: the first 255 columns of
// its used range are fields, the column after them is named as left out.
TEST_F(XlsReader, ASheetUpToColumnIVReadsItsFirst255Columns)
{
  Book b;
  QByteArray c = Label(0, 0, 0, QStringLiteral("Erste")) + Label(0, 254, 0, QStringLiteral("IU")) +
                 Label(0, 255, 0, QStringLiteral("Letzte"));
  c += Number(1, 0, 0, 1) + Number(1, 254, 0, 254) + Number(1, 255, 0, 255);
  b.Sheets << Sheet{QStringLiteral("Breit"), c};
  const TDataSet D = Read(b.File(), QStringLiteral("Breit$"));
  ASSERT_EQ(D.FieldCount(), 255);
  EXPECT_EQ(D.Fields[254].Name, QStringLiteral("IU"));
  EXPECT_EQ(D.Cell(0, 254), QVariant(qint64(254)));
  EXPECT_EQ(D.UnreadColumns, QStringList({QStringLiteral("Letzte (") +
                                          FormatLangText(QStringLiteral("IDS_DQ_SPALTE_JENSEITS"),
                                                         {QStringLiteral("IV"), 255}) +
                                          u')'}));
}

// The days at the ends of both calendars: day 60 of the 1900 system is the
// 29 February 1900 the spreadsheet shows; the last day is 31 December 9999
// in both systems; a day after it and a negative number are no days (never
// 1899's or 1903's) and show as the spreadsheet fills them, texts that
// leave their column one of dates.
TEST_F(XlsReader, DaysAtTheEndsOfTheCalendarAsTheSpreadsheetShowsThem)
{
  for (const bool Date1904 : {false, true}) {
    SCOPED_TRACE(Date1904);
    Book b;
    b.Date1904 = Date1904;
    b.Formats = {{164, QStringLiteral("DD.MM.YYYY")}, {165, QStringLiteral("DD.MM.YYYY hh:mm")}};
    b.XfFormats = {0, 164, 165};
    const double Last = Date1904 ? 2957003 : 2958465;
    QByteArray c = Label(0, 0, 0, QStringLiteral("Tag")) + Label(0, 1, 0, QStringLiteral("Zeit"));
    const QList<double> Days{59, 60, 61, Last, Last + 1, -1.75};
    for (int i = 0; i < Days.size(); ++i)
      c += Number(i + 1, 0, 1, Days[i]) + Number(i + 1, 1, 2, Days[i] + 0.5);
    b.Sheets << Sheet{QStringLiteral("Tage"), c};
    const TDataSet D = Read(b.File(), QStringLiteral("Tage$"));
    EXPECT_EQ(D.Fields[0].DataType, TFieldType::Date);
    EXPECT_EQ(D.Fields[1].DataType, TFieldType::DateTime);
    if (Date1904) {
      EXPECT_EQ(Texts(D, 0), QStringList({"29.02.1904", "01.03.1904", "02.03.1904", "31.12.9999", "########",
                                          "########"}));
      EXPECT_EQ(Texts(D, 1), QStringList({"29.02.1904 12:00", "01.03.1904 12:00", "02.03.1904 12:00",
                                          "31.12.9999 12:00", "########", "########"}));
    } else {
      EXPECT_EQ(Texts(D, 0), QStringList({"28.02.1900", "29.02.1900", "01.03.1900", "31.12.9999", "########",
                                          "########"}));
      EXPECT_EQ(Texts(D, 1), QStringList({"28.02.1900 12:00", "29.02.1900 12:00", "01.03.1900 12:00",
                                          "31.12.9999 12:00", "########", "########"}));
    }
  }
}

// A heading that is a date or a number names its field the same whatever
// the user's conventions, so that a document's fields are found again on
// a system of another country.
TEST_F(XlsReader, HeadingsNameTheirFieldsAlikeInEveryCountry)
{
  Book b;
  b.Formats = {{164, QStringLiteral("DD.MM.YYYY")}, {165, QStringLiteral("0.0%")}};
  b.XfFormats = {0, 164, 165};
  QByteArray c = Number(0, 0, 1, 44198) + Number(0, 1, 0, 1.5) + Number(0, 2, 2, 0.125) + Number(0, 3, 1, 60);
  c += Formula(0, 4, 0, KindResult(2, 0x2A)) + BoolErr(0, 5, 0, 1, false);
  for (int i = 0; i < 6; ++i)
    c += Number(1, i, 0, i);
  b.Sheets << Sheet{QStringLiteral("Kopf"), c};
  const QByteArray File = b.File();
  for (const QLocale& L :
       {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedKingdom),
        QLocale(QLocale::French, QLocale::France)}) {
    SCOPED_TRACE(L.name().toStdString());
    QLocale::setDefault(L);
    const TDataSet D = Read(File, QStringLiteral("Kopf$"));
    QStringList Names;
    for (const TDataField& F : D.Fields)
      Names << F.Name;
    EXPECT_EQ(Names, QStringList({"2021-01-02", "1.5", "12.5%", "1900-02-29", "#N/A", "TRUE"}));
  }
}

// A sheet read twice from one workbook gives the same cells and texts: the
// texts of an Excel 5 sheet are the sheet's, not added to the workbook's
// on every read. The sheet, and the workbook, hold the file's bytes they
// read from: the caller's copy may go (the file here is large enough that
// its freed memory goes back to the system).
TEST_F(XlsReader, SheetsAndWorkbooksKeepWhatTheyRead)
{
  Book b;
  b.Biff5 = true;
  b.CodePage = 1252;
  QByteArray c =
    Label(0, 0, 0, QStringLiteral("Name"), 1252) + Label(1, 0, 0, QStringLiteral("Müller"), 1252);
  for (int r = 2; r < 20000; ++r)
    c += Label(r, 0, 0, QStringLiteral("Zeile %1").arg(r), 1252);
  b.Sheets << Sheet{QStringLiteral("Lang"), c};
  std::optional<TBiffWorkbook> Workbook;
  {
    QByteArray Data = b.File();
    ASSERT_GT(Data.size(), 256 << 10);
    const TOleStorage Storage(Data);
    TOleStorage::TStream Stream;
    ASSERT_TRUE(Storage.FindStream(QStringLiteral("Book"), Stream));
    Workbook.emplace(Stream, true);
    Data.fill('\xEE');
    Data = QByteArray();
  }
  const TBiffSheet First = Workbook->ReadSheet(0, nullptr);
  const TBiffSheet Second = Workbook->ReadSheet(0, nullptr);
  ASSERT_EQ(First.Cells.size(), 20000u);
  EXPECT_EQ(Second.Cells.size(), First.Cells.size());
  EXPECT_EQ(Second.Texts.size(), First.Texts.size());
  EXPECT_EQ(Second.Texts[Second.Cells[1].TextIndex], QStringLiteral("Müller"));
  EXPECT_EQ(First.Texts[First.Cells[19999].TextIndex], QStringLiteral("Zeile 19999"));
}

// A sheet of more cells than a sheet holds is damaged (the bound is made
// small here: a sheet that passes 16 million cells takes a file of 100 MB).
TEST_F(XlsReader, MoreCellsThanASheetHoldsIsDamage)
{
  const QByteArray File = CellBook(false, 8224).File();
  const TOleStorage Storage(File);
  TOleStorage::TStream Stream;
  ASSERT_TRUE(Storage.FindStream(QStringLiteral("Workbook"), Stream));
  const TBiffWorkbook Workbook(Stream, true);
  const size_t Cells = Workbook.ReadSheet(0, nullptr).Cells.size();
  ASSERT_GT(Cells, 40u);
  EXPECT_EQ(Workbook.ReadSheet(0, nullptr, qint64(Cells)).Cells.size(), Cells);
  EXPECT_THROW(Workbook.ReadSheet(0, nullptr, qint64(Cells) - 1), TOleStorage::EDamaged);
}

// A connection holds the table in use only: sheet records that all name one
// sheet, each opened in turn, cost one table (and the one being read), not
// one table for every click (in a child whose resident set may grow by
// 48 MiB; forty tables would take about 160).
TEST_F(XlsReader, AConnectionHoldsOnlyTheTableInUse)
{
  Book b;
  QByteArray c;
  for (int i = 0; i < 5; ++i)
    c += Label(0, i, 0, QStringLiteral("S%1").arg(i));
  for (int r = 1; r <= 20000; ++r)
    c += MulRk(r, 0, 0, {RkInt(r), RkInt(r + 1), RkInt(r + 2), RkInt(r + 3), RkInt(r + 4)});
  QStringList More;
  for (int i = 1; i < 40; ++i)
    More << QStringLiteral("Daten%1").arg(i);
  b.Sheets << Sheet{QStringLiteral("Daten"), c, More};
  WriteFile(Path(QStringLiteral("viele.xls")), b.File());
  auto C = OpenSourceConnection(dskExcel97, Path(QStringLiteral("viele.xls")), QString(), nullptr);
  ASSERT_EQ(C->Tables().size(), 40);
  TDataSet D;
  C->Run(TQuerySpec{C->Tables()[39], QString(), 0}, D, nullptr);
  ASSERT_EQ(D.RecordCount(), 20000);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  for (const QString& T : C->Tables())
                    C->Run(TQuerySpec{T, QString(), 0}, D, nullptr);
                  return D.RecordCount() == 20000;
                },
                48 << 10),
              testing::ExitedWithCode(0), "");
}

} // namespace printing_xls_reader_test_cases
