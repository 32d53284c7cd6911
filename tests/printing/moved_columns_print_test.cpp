// Column formats stored with a document belong to their columns by name. A
// CSV written by Python's csv module, "1.000,00" chosen for its amount, the
// document saved; then whoever keeps the list rewrites it with the columns
// in another order. The document opens and prints serially to a PDF, read
// back by pdftotext: the amount keeps its format, the text prints as it is,
// nothing stops the print.
#include "DataSourceSupport.h"
#include "MergeFigures.h"
#include "PdfPrintSupport.h"
#include "document/DocFileWindow.h"

#include "document/EtikettFiler.h"
#include "platform/print/QtPrinter.h"
#include "printing/DataSources.h"

namespace printing_moved_columns_print_test_cases {

namespace {

// Writes sys.argv[1] with the columns in the order of sys.argv[2:].
const char* const MovedColumnsCsv = R"(
import csv, sys
rows = [{'id': '1', 'betrag': '1234,5', 'text': 'Müller'},
        {'id': '2', 'betrag': '10', 'text': 'Schmidt'},
        {'id': '3', 'betrag': '0,5', 'text': 'Zorn'}]
with open(sys.argv[1], 'w', newline='', encoding='utf-8-sig') as f:
    w = csv.DictWriter(f, fieldnames=sys.argv[2:], delimiter=';')
    w.writeheader()
    w.writerows(rows)
)";

class MovedColumnsPrint : public PrintJobTest
{
protected:
  MovedColumnsPrint()
  {
    ResetLocalizer();
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    Job.Child = &Child;
    Child.SetSheet(2, 4, 100, 30, 5, 8, 0, 0);
    Csv = Dir.filePath(QStringLiteral("kunden.csv"));
    WriteFile(Dir.filePath(QStringLiteral("schema.ini")),
              "[kunden.csv]\r\nColNameHeader=True\r\nCharacterSet=65001\r\nFormat=Delimited(;)\r\n"
              "DecimalSymbol=,\r\n");
    Ui.Kind = dskText;
    Ui.File = Csv;
    // "<id>: <text> <betrag>" on every label.
    TEinzelEtikett* D = Child.AddDesign(&Job, QStringLiteral("Kunde"));
    auto T = std::make_unique<TRTFText>(&Job);
    platform::RichEdit E;
    E.SetFontName(QStringLiteral("DejaVu Sans"));
    E.SetFontSize(10);
    E.InsertField(QStringLiteral("id"));
    E.InsertText(QStringLiteral(": "));
    E.InsertField(QStringLiteral("text"));
    E.InsertText(QStringLiteral(" "));
    E.InsertField(QStringLiteral("betrag"));
    T->SetRTFText(E.SaveRTF());
    T->SetCenterX(50);
    T->SetCenterY(15);
    T->SetWidth(96);
    T->SetHeight(26);
    D->AddFigure(std::move(T), false);
  }
  ~MovedColumnsPrint() override { platform::SetApplicationPrinter(nullptr); }

  void WriteCsv(const QStringList& Columns)
  {
    QString Out;
    ASSERT_TRUE(RunPython(QString::fromUtf8(MovedColumnsCsv), QStringList{Csv} + Columns, &Out))
      << Out.toStdString();
  }

  // The document of Chosen's records saved as Name, and opened again into
  // Opened after the source's columns were written in the order Columns.
  void SaveAndReopenWith(TDataBaseConnector& Chosen, const QString& Name, const QStringList& Columns,
                         TDataBaseConnector& Opened)
  {
    const QString Doc = Dir.filePath(Name);
    {
      TestDocumentWindow W;
      W.Connection = &Chosen;
      TEtikettFiler F(W);
      ASSERT_TRUE(F.Save(Doc));
    }
    WriteCsv(Columns);
    TestDocumentWindow W;
    W.Connection = &Opened;
    TEtikettFiler F(W);
    ASSERT_TRUE(F.Load(Doc));
  }

  // A document of an older version, whose formats name no columns (they
  // follow the columns' places), on the CSV, opened into Opened.
  void OpenOlderDocument(const QList<int>& Formats, TDataBaseConnector& Opened)
  {
    TRSCatcher C;
    C.SourcePath = Csv;
    C.SourceKind = dskText;
    C.ConnectionString = MakeConnectionString(dskText, Csv);
    C.ColFormats = Formats;
    TMemoryStream S;
    C.SaveToStream(S);
    {
      // The block goes into a document as an older version wrote it.
      TestDocumentWindow W;
      TEtikettFiler F(W);
      ASSERT_TRUE(F.Save(Dir.filePath(QStringLiteral("leer.lzq"))));
    }
    QByteArray Bytes = ReadFile(Dir.filePath(QStringLiteral("leer.lzq")));
    const qsizetype Stock = Bytes.indexOf(char(3), 17);
    ASSERT_GT(Stock, 0);
    HandBytes H;
    H.Byte(24).Byte(2).Int(100).Byte(2).Int(int32_t(S.buffer().size())).Byte(8).Raw(S.buffer());
    WriteFile(Dir.filePath(QStringLiteral("alt.lzq")), Bytes.left(Stock) + H.B + Bytes.mid(Stock));
    TestDocumentWindow W;
    W.Connection = &Opened;
    TEtikettFiler F(W);
    ASSERT_TRUE(F.Load(Dir.filePath(QStringLiteral("alt.lzq"))));
  }

  // The records of the connector printed serially to a PDF: each label's
  // text as pdftotext reads it.
  QStringList PrintedLabels(TDataSet& Records)
  {
    Child.Records = &Records;
    const QString Pdf = Dir.filePath(QStringLiteral("kunden.pdf"));
    Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
    Answers->Dataset.Serial.Pattern = QString(8, '1');
    Print([this](TEtikettPrinter& P) { Job.Job = &P; });
    Job.Job = nullptr;
    const double pt = 72 / 25.4;
    QStringList Out;
    for (int k = 0; k < Records.RecordCount(); ++k) {
      const double X = 5 + 100 * (k % 2), Y = 8 + 30 * (k / 2);
      Out << RunTool("pdftotext", {"-f", "1", "-l", "1", "-x", QString::number(int(X * pt)), "-y",
                                   QString::number(int(Y * pt)), "-W", QString::number(int(100 * pt)), "-H",
                                   QString::number(int(30 * pt)), Pdf, "-"})
               .simplified();
    }
    return Out;
  }

  // The messages the print showed.
  QStringList ShownTexts() const
  {
    QStringList L;
    for (const ShownMessage& M : Env.Fakes.Messages->Shown)
      L << M.Text;
    return L;
  }

  FakeDataSourceUi Ui;
  JobContext Job;
  QTemporaryDir Dir;
  QString Csv;
};

} // namespace

TEST_F(MovedColumnsPrint, FormatsFollowTheirColumnsByName)
{
  RequirePoppler();
  WriteCsv({"id", "betrag", "text"});
  Ui.PickFormats = {0, 7, 0}; // "1.000,00" for betrag
  TDataBaseConnector Chosen;
  ASSERT_TRUE(Chosen.OpenDataSource());
  ASSERT_EQ(Chosen.DataSet()->Fields[1].Name, QStringLiteral("betrag"));
  // The list now keeps the amount last.
  TDataBaseConnector Opened;
  ASSERT_NO_FATAL_FAILURE(
    SaveAndReopenWith(Chosen, QStringLiteral("kunden.lzq"), {"id", "text", "betrag"}, Opened));
  ASSERT_NE(Opened.DataSet(), nullptr);
  const TDataSet& D = *Opened.DataSet();
  ASSERT_EQ(D.Fields[2].Name, QStringLiteral("betrag"));
  EXPECT_EQ(D.Fields[1].Tag, 0);
  EXPECT_EQ(D.Fields[2].Tag, 7);
  EXPECT_EQ(D.DisplayText(0, 1), QStringLiteral("Müller"));
  EXPECT_EQ(D.DisplayText(0, 2), QStringLiteral("1.234,50"));

  TDataSet Records = D;
  EXPECT_EQ(PrintedLabels(Records), QStringList({"1: Müller 1.234,50", "2: Schmidt 10,00", "3: Zorn 0,50"}));
  EXPECT_EQ(ShownTexts(), QStringList());
  EXPECT_TRUE(Ui.Errors.isEmpty()) << Ui.Errors.join('\n').toStdString();
}

// The sort belongs to its column by name: the amounts sorted from the
// smallest (against the file's order) stay so when the column moved.
TEST_F(MovedColumnsPrint, TheSortFollowsItsColumnByName)
{
  WriteCsv({"id", "betrag", "text"});
  Ui.PickSort = 2; // betrag, from the smallest
  TDataBaseConnector Chosen;
  ASSERT_TRUE(Chosen.OpenDataSource());
  EXPECT_EQ(ColumnTexts(*Chosen.DataSet(), 0), QStringList({"3", "2", "1"}));
  TDataBaseConnector Opened;
  ASSERT_NO_FATAL_FAILURE(
    SaveAndReopenWith(Chosen, QStringLiteral("sortiert.lzq"), {"id", "text", "betrag"}, Opened));
  ASSERT_NE(Opened.DataSet(), nullptr);
  EXPECT_EQ(ColumnTexts(*Opened.DataSet(), 0), QStringList({"3", "2", "1"}));
}

// A document of an older version keeps its formats by position: where the
// columns did not move they print as before; a number format that lands on
// a column of texts is not applied there.
TEST_F(MovedColumnsPrint, FormatsOfOlderDocumentsFollowThePosition)
{
  RequirePoppler();
  for (const QStringList& Columns :
       {QStringList{"id", "betrag", "text"}, QStringList{"id", "text", "betrag"}}) {
    SCOPED_TRACE(Columns.join(u';').toStdString());
    WriteCsv(Columns);
    TDataBaseConnector Opened;
    ASSERT_NO_FATAL_FAILURE(OpenOlderDocument({0, 7, 0}, Opened));
    ASSERT_NE(Opened.DataSet(), nullptr);
    TDataSet Records = *Opened.DataSet();
    Labels.clear();
    const QStringList Expected = Columns[1] == QStringLiteral("betrag")
                                   ? QStringList({"1: Müller 1.234,50", "2: Schmidt 10,00", "3: Zorn 0,50"})
                                   : QStringList({"1: Müller 1234,5", "2: Schmidt 10", "3: Zorn 0,5"});
    EXPECT_EQ(PrintedLabels(Records), Expected);
    EXPECT_EQ(ShownTexts(), QStringList());
  }
}

// An older document's amount format by position lands on a column of
// article codes: the codes print as written ("0815"), not as amounts
// ("815,00"), and nothing stops the print.
TEST_F(MovedColumnsPrint, ANumberFormatByPositionLeavesCodesAsWritten)
{
  RequirePoppler();
  WriteFile(Csv, "\xEF\xBB\xBFid;text;betrag\r\n1;0815;1234,5\r\n2;0042;10\r\n3;007;0,5\r\n");
  TDataBaseConnector Opened;
  ASSERT_NO_FATAL_FAILURE(OpenOlderDocument({0, 7, 0}, Opened));
  ASSERT_NE(Opened.DataSet(), nullptr);
  const TDataSet& D = *Opened.DataSet();
  ASSERT_EQ(D.Fields[1].DataType, TFieldType::String);
  EXPECT_EQ(D.DisplayText(0, 1), QStringLiteral("0815"));
  TDataSet Records = D;
  EXPECT_EQ(PrintedLabels(Records), QStringList({"1: 0815 1234,5", "2: 0042 10", "3: 007 0,5"}));
  EXPECT_EQ(ShownTexts(), QStringList());
}

} // namespace printing_moved_columns_print_test_cases
