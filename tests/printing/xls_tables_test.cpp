// The tables of a workbook as the user meets them: the sheet list, read
// once from the workbook's globals with its progress shown (and a cancel
// heard); the fields' names, given as the other file sources give them; and
// cells a file puts after column IV, the last a sheet has, counted in the
// note on what was left out. Workbooks written byte by byte from the
// format's tables (XlsBookWriter.h).
#include "DataSourceSupport.h"
#include "XlsBookWriter.h"
#include "common/FakeServices.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/DataSources.h"
#include "printing/SourceConnection.h"

#include <QLocale>

namespace printing_xls_tables_test_cases {

using namespace xlsbook;
using namespace datasource;

namespace {

class XlsTables : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
  }
  QString Write(const QString& Name, const QByteArray& Data)
  {
    const QString P = Dir.filePath(Name);
    WriteFile(P, Data);
    return P;
  }
  FakeServices Fakes;
  QTemporaryDir Dir;
};

// Remembers what the progress display was told; cancels when asked to.
class Progress : public TReadProgress
{
public:
  bool Cancel = false;
  QList<QPair<qint64, qint64>> Steps;
  bool Step(qint64 Done, qint64 Total) override
  {
    Steps.append({Done, Total});
    return !Cancel;
  }
};

} // namespace

// Listing the sheets shows its progress and stops when the user cancels,
// also for a workbook whose one number format is long: the list needs the
// sheets' names alone. The read of a sheet hears the cancel in the
// workbook's globals already.
TEST_F(XlsTables, TheSheetListShowsItsProgressAndStopsOnCancel)
{
  Book B;
  B.Formats = {{164, QString(20000, u'[')}};
  B.XfFormats = {0, 164};
  B.Sheets << Sheet{QStringLiteral("Preise"), Label(0, 0, 0, QStringLiteral("Preis")) + Number(1, 0, 1, 2.5)}
           << Sheet{QStringLiteral("Leer"), QByteArray()};
  const QString File = Write(QStringLiteral("preise.xls"), B.File());

  Progress Shown;
  EXPECT_EQ(datasource::XlsTables(File, &Shown), QStringList({"Preise$", "Leer$"}));
  ASSERT_FALSE(Shown.Steps.isEmpty());
  EXPECT_EQ(Shown.Steps.front().first, 0);
  EXPECT_GT(Shown.Steps.front().second, 20000) << "the stream's size";

  Progress Cancelled;
  Cancelled.Cancel = true;
  EXPECT_THROW(datasource::XlsTables(File, &Cancelled), EAbort);
  EXPECT_EQ(Cancelled.Steps.size(), 1);
  EXPECT_THROW(OpenSourceConnection(dskExcel97, File, QString(), nullptr, nullptr, &Cancelled), EAbort);
  TDataSet D;
  EXPECT_THROW(ReadXlsTable(File, QStringLiteral("Preise$"), D, &Cancelled), EAbort);

  ReadXlsTable(File, QStringLiteral("Preise$"), D, &Shown);
  ASSERT_EQ(D.RecordCount(), 1);
  EXPECT_EQ(D.Cell(0, 0), QVariant(2.5));
}

// A heading left empty, or given twice, is named as a text file and a
// dBase table name it ("F" and the column's place; a number after a second
// one alike), never taking a name another column has: a document's field
// "F1" finds the same column in each kind of source.
TEST_F(XlsTables, ColumnsAreNamedAsInTheOtherFileSources)
{
  const QList<QStringList> Headings = {
    {"", "F1", "Name"},
    {"Nr", "nr", "", "F3"},
    {"", "", "F2", "F21"},
    {"Ort", "Ort", "Ort1", "Ort"},
  };
  const QList<QStringList> Expected = {
    {"F11", "F1", "Name"},
    {"Nr", "nr1", "F31", "F3"},
    {"F1", "F22", "F2", "F21"},
    {"Ort", "Ort2", "Ort1", "Ort3"},
  };
  for (int i = 0; i < Headings.size(); ++i) {
    const QStringList& H = Headings[i];
    SCOPED_TRACE(H.join(u',').toStdString());
    Book B;
    QByteArray Cells;
    QByteArray Csv = H.join(u',').toUtf8() + "\r\n";
    for (int c = 0; c < H.size(); ++c) {
      if (!H[c].isEmpty())
        Cells += Label(0, c, 0, H[c]);
      Cells += Number(1, c, 0, c + 1);
      Csv += QByteArray::number(c + 1) + (c + 1 < H.size() ? "," : "\r\n");
    }
    B.Sheets << Sheet{QStringLiteral("Blatt"), Cells};
    TDataSet X, T;
    ReadXlsTable(Write(QStringLiteral("namen.xls"), B.File()), QStringLiteral("Blatt$"), X);
    ReadTextFile(Write(QStringLiteral("namen.csv"), Csv), T);
    QStringList FromXls, FromText;
    for (const TDataField& F : X.Fields)
      FromXls << F.Name;
    for (const TDataField& F : T.Fields)
      FromText << F.Name;
    EXPECT_EQ(FromXls, Expected[i]);
    EXPECT_EQ(FromText, Expected[i]);
  }
}

// Cells a file puts after column IV (a sheet has 256 columns) are no part of
// the table: the note on what was left out counts them in one entry, beside
// the column the table has no room for, in the user's language.
TEST_F(XlsTables, CellsAfterColumnIVAreCountedInOneNote)
{
  QList<uint32_t> Many;
  for (int i = 0; i < 5000; ++i)
    Many << RkInt(i);
  Book B;
  QByteArray C = Label(0, 0, 0, QStringLiteral("Erste")) + Label(0, 255, 0, QStringLiteral("Letzte"));
  C += MulRk(0, 256, 0, Many) + Number(1, 0, 0, 1) + Number(1, 255, 0, 2) + MulRk(1, 300, 0, Many);
  C += Number(2, 0, 0, 3) + Number(2, 65535, 0, 4);
  B.Sheets << Sheet{QStringLiteral("Breit"), C};
  const QString File = Write(QStringLiteral("breit.xls"), B.File());
  for (const int Language : {0, 1}) {
    Localizer().SetLanguage(Language);
    TDataSet D;
    ReadXlsTable(File, QStringLiteral("Breit$"), D);
    ASSERT_EQ(D.FieldCount(), 255);
    EXPECT_EQ(D.Fields[0].Name, QStringLiteral("Erste"));
    ASSERT_EQ(D.RecordCount(), 2);
    EXPECT_EQ(D.Cell(1, 0), QVariant(qint64(3)));
    EXPECT_EQ(
      D.UnreadColumns,
      QStringList({Language == 0 ? QStringLiteral("10001 Zellen nach Spalte IV, der letzten eines "
                                                  "Tabellenblatts")
                                 : QStringLiteral("10001 cells after column IV, the last of a sheet"),
                   QStringLiteral("Letzte (") +
                     FormatLangText(QStringLiteral("IDS_DQ_SPALTE_JENSEITS"), {QStringLiteral("IV"), 255}) +
                     u')'}));
  }
  Localizer().SetLanguage(0);
}

// A sheet of an Excel 5 workbook without a name is listed and read under a
// made one, "Sheet" and its place (or the next number no other sheet has),
// the same on every system.
TEST_F(XlsTables, ASheetWithoutANameIsListedUnderAMadeOne)
{
  const struct
  {
    QStringList Names;
    QStringList Tables;
  } Cases[] = {
    {{"", "Preise"}, {"Sheet1$", "Preise$"}},
    {{"Sheet1", ""}, {"Sheet1$", "Sheet2$"}},
    {{"", "sheet1", "Sheet2"}, {"Sheet3$", "sheet1$", "Sheet2$"}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Names.join(u',').toStdString());
    Book B;
    B.Biff5 = true;
    B.CodePage = 1252;
    for (int i = 0; i < C.Names.size(); ++i)
      B.Sheets << Sheet{C.Names[i], Label(0, 0, 0, QStringLiteral("Nr"), 1252) + Number(1, 0, 0, i + 1)};
    const QString File = Write(QStringLiteral("namenlos.xls"), B.File());
    ASSERT_EQ(datasource::XlsTables(File), C.Tables);
    for (int i = 0; i < C.Tables.size(); ++i) {
      TDataSet D;
      ReadXlsTable(File, C.Tables[i], D);
      ASSERT_EQ(D.RecordCount(), 1);
      EXPECT_EQ(D.Cell(0, 0), QVariant(qint64(i + 1))) << C.Tables[i].toStdString();
    }
    auto Source = OpenSourceConnection(dskExcel5, File, QString(), nullptr);
    EXPECT_EQ(Source->Tables(), C.Tables);
  }
}

// What a spreadsheet program opens under the name ".xls" without its being
// one is named as what it is, with what to do, not as damaged: workbooks of
// a later kind (written by python3-openpyxl and python3-odf; one that may
// hold macros says so in its content types, deflated as in every package),
// one saved with a password (its package encrypted in a storage), and
// tables kept as text (HTML and SpreadsheetML as a spreadsheet saves them,
// CSV, SYLK and DIF written from their descriptions). Any other zip
// package, storage or bytes stay damaged.
TEST_F(XlsTables, FilesNamedXlsThatAreNoneAreNamedAsWhatTheyAre)
{
  const auto File = [&](const char* Name) { return Dir.filePath(QString::fromLatin1(Name)); };
  QString Out;
  ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, zipfile, openpyxl
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableRow, TableCell
from odf.text import P
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Preise'
ws['A1'] = 'Preis'
ws['A2'] = 2.5
wb.save(sys.argv[1])
# The same with the content type of a workbook that may hold macros.
with zipfile.ZipFile(sys.argv[1]) as z, zipfile.ZipFile(sys.argv[4], 'w', zipfile.ZIP_DEFLATED) as m:
    for i in z.infolist():
        data = z.read(i.filename)
        if i.filename == '[Content_Types].xml':
            data = data.replace(b'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml',
                                b'application/vnd.ms-excel.sheet.macroEnabled.main+xml')
            assert b'macroEnabled' in data
        m.writestr(i.filename, data)
doc = OpenDocumentSpreadsheet()
t = Table(name='Preise')
r = TableRow()
c = TableCell(valuetype='float', value=2.5)
c.addElement(P(text='2.5'))
r.addElement(c)
t.addElement(r)
doc.spreadsheet.addElement(t)
doc.save(sys.argv[2])
with zipfile.ZipFile(sys.argv[3], 'w') as z:
    z.writestr('liesmich.txt', 'kein Blatt')
)"),
                        {File("mappe.xls"), File("blatt.xls"), File("paket.xls"), File("makros.xls")}, &Out))
    << Out.toStdString();
  Write(QStringLiteral("seite.xls"),
        "\xEF\xBB\xBF<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\r\n<head><meta name=ProgId content=Excel.Sheet>"
        "</head>\r\n<body><table><tr><td>Preis</td></tr><tr><td>2,5</td></tr></table></body></html>\r\n");
  Write(QStringLiteral("liste.xls"), "<table border=1><tr><th>Preis</th></tr><tr><td>2,5</td></tr></table>");
  Write(QStringLiteral("xml.xls"),
        "<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n <Worksheet ss:Name=\"Preise\">\r\n"
        "  <Table><Row><Cell><Data ss:Type=\"String\">Preis</Data></Cell></Row></Table>\r\n </Worksheet>\r\n"
        "</Workbook>\r\n");
  Write(QStringLiteral("komma.xls"), "Preis;Ort\r\n2,50;K\xF6ln\r\n");
  // Unicode text as a spreadsheet saves it: UTF-16 with its mark.
  {
    QByteArray Utf16("\xFF\xFE", 2);
    for (const QChar C : QStringLiteral("Preis\tOrt\r\n2,5\tK\u00F6ln\r\n")) {
      Utf16 += char(C.unicode() & 0xFF);
      Utf16 += char(C.unicode() >> 8);
    }
    Write(QStringLiteral("unicode.xls"), Utf16);
  }
  Write(QStringLiteral("sylk.xls"), "ID;PWXL;N;E\r\nC;Y1;X1;K\"Preis\"\r\nC;Y2;X1;K2.5\r\nE\r\n");
  // Letters outside ASCII as SYLK writes them: an escape, "N", the accent
  // and the letter ("\x1BNHu" an u with umlaut, "\x1BN{" a sharp s).
  Write(QStringLiteral("umlaute.xls"), "ID;PWXL;N;E\r\nC;Y1;X1;K\"Stra\x1BN{e\"\r\n"
                                       "C;Y2;X1;K\"M\x1BNHunchen\"\r\nE\r\n");
  Write(QStringLiteral("dif.xls"),
        "TABLE\r\n0,1\r\n\"EXCEL\"\r\nVECTORS\r\n0,1\r\n\"\"\r\nTUPLES\r\n0,2\r\n\"\"\r\n"
        "DATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"Preis\"\r\n-1,0\r\nEOD\r\n");
  // A workbook saved with a password: its package encrypted, in a storage
  // beside the description of the encryption.
  Write(QStringLiteral("kennwort.xls"),
        OleStorageFile(QStringLiteral("EncryptedPackage"),
                       QByteArray("\x40\x00\x00\x00\x00\x00\x00\x00", 8) + QByteArray(64, '\x5A')));
  Write(QStringLiteral("fremd.xls"), OleStorageFile(QStringLiteral("WordDocument"), QByteArray(600, '\0')));
  Write(QStringLiteral("binaer.xls"), QByteArray("\x01\x02\x03\x04 kein Text", 15));
  // Bytes after "ID;" that no SYLK file holds.
  Write(QStringLiteral("idbinaer.xls"), QByteArray("ID;PWXL\r\n\x00\x01\x02", 12));

  const struct
  {
    const char* File;
    const char* Key;
    const char* Kind;
  } Cases[] = {
    {"mappe.xls", "IDS_DQ_MAPPENFORMAT", ".xlsx"},
    {"makros.xls", "IDS_DQ_MAPPENFORMAT", ".xlsm"},
    {"blatt.xls", "IDS_DQ_MAPPENFORMAT", ".ods"},
    {"kennwort.xls", "IDS_DQ_MAPPEVERSCHLUESSELT", nullptr},
    {"seite.xls", "IDS_DQ_TABELLENTEXT", "HTML"},
    {"liste.xls", "IDS_DQ_TABELLENTEXT", "HTML"},
    {"xml.xls", "IDS_DQ_TABELLENTEXT", "XML 2003 (SpreadsheetML)"},
    {"komma.xls", "IDS_DQ_TABELLENTEXT", "CSV"},
    {"unicode.xls", "IDS_DQ_TABELLENTEXT", "CSV"},
    {"sylk.xls", "IDS_DQ_TABELLENTEXT", "SYLK"},
    {"umlaute.xls", "IDS_DQ_TABELLENTEXT", "SYLK"},
    {"dif.xls", "IDS_DQ_TABELLENTEXT", "DIF"},
    {"paket.xls", "IDS_DQ_BESCHAEDIGT", nullptr},
    {"fremd.xls", "IDS_DQ_BESCHAEDIGT", nullptr},
    {"binaer.xls", "IDS_DQ_BESCHAEDIGT", nullptr},
    {"idbinaer.xls", "IDS_DQ_BESCHAEDIGT", nullptr},
  };
  for (const int Language : {0, 1}) {
    Localizer().SetLanguage(Language);
    for (const auto& C : Cases) {
      SCOPED_TRACE(C.File);
      const QString Why = C.Kind ? FormatLangText(QLatin1String(C.Key), {QString::fromLatin1(C.Kind)})
                                 : GetLangText(QLatin1String(C.Key));
      const QString Expected = FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File(C.File)}) +
                               QStringLiteral("\r\n\r\n") + Why;
      try {
        datasource::XlsTables(File(C.File));
        ADD_FAILURE() << "listed";
      } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), Expected);
        if (C.Kind) {
          EXPECT_TRUE(E.Message().contains(QString::fromLatin1(C.Kind))) << E.Message().toStdString();
        }
      }
      try {
        OpenSourceConnection(dskExcel97, File(C.File), QString(), nullptr);
        ADD_FAILURE() << "opened";
      } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), Expected);
      }
    }
  }
  Localizer().SetLanguage(0);
}

} // namespace printing_xls_tables_test_cases
