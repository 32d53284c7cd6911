// Excel workbooks as the labels get them: the results saved with formulas,
// yes/no values, errors as the spreadsheet shows them, whole numbers with
// every digit, dates of both date systems, shared strings that run across
// CONTINUE records. The workbooks are written byte by byte from the
// format's tables (XlsBookWriter.h) or saved by LibreOffice Calc
// (tests/data/datasources/formeln.xls). Damaged containers and records give
// the damaged-file message.
#include "DataSourceSupport.h"
#include "XlsBookWriter.h"
#include "common/FakeServices.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/DataSet.h"
#include "printing/DataSources.h"
#include "printing/SourceConnection.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cstdlib>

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
  // Whole numbers keep every digit: a double of 9007199254740993 holds 9007199254740992.
  EXPECT_EQ(Texts(D, 2), QStringList({"1000000000000000", "9007199254740992", "-123456"}));
  EXPECT_EQ(D.Cell(0, 2), QVariant(qint64(1000000000000000)));
  // Formula results as the spreadsheet saved them.
  EXPECT_EQ(Texts(D, 3), QStringList({"7,5", "40", "0,1"}));
  EXPECT_EQ(Texts(D, 4), QStringList({"Anna Müller", "Ωmega Straße", "<null>"}));
  EXPECT_EQ(D.Cell(0, 5), QVariant(true));
  EXPECT_EQ(D.Cell(1, 5), QVariant(false));
  EXPECT_EQ(D.Cell(2, 5), QVariant(true));
  EXPECT_EQ(Texts(D, 6), QStringList({"#DIV/0!", "#N/A", "#NUM!"}));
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
  // Calc saves the error of SQRT(-1) as #VALUE!.
  EXPECT_EQ(Texts(D, D.FindField(QStringLiteral("Fehler"))), QStringList({"#DIV/0!", "#N/A", "#VALUE!"}));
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
// the cells there are read as they are.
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
    {"a text file", QByteArray("Name;Ort\r\nx;y\r\n")},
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
    {"huge count of table sectors", With(Large, [](QByteArray& F) { Put32(F, 0x2C, 0x7FFFFFFF); })},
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

} // namespace printing_xls_reader_test_cases
