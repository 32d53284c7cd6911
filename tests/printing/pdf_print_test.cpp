// Printing to the PDF printer, read back with poppler's tools: page size
// and count, where the labels' texts landed, and the pixels of CD rings.
#include "MergeFigures.h"
#include "PdfPrintSupport.h"

#include "document/Barcode.h"
#include "document/FieldText.h"
#include "document/RTFText.h"
#include "platform/RichEdit.h"
#include "platform/print/QtPrinter.h"
#include "printing/SourceConnection.h"
#include "specials/VXBarcode.h"

#include <QMap>
#include <QSet>

namespace printing_pdf_print_test_cases {

namespace {

class PdfPrintTest : public PrintJobTest
{
protected:
  PdfPrintTest()
  {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    Env.Fakes.FileDialogs->SaveAnswers.push_back(Pdf);
  }
  ~PdfPrintTest() override { platform::SetApplicationPrinter(nullptr); }
  QTemporaryDir Dir;
  QString Pdf = Dir.filePath("labels.pdf");
};

} // namespace

TEST_F(PdfPrintTest, SheetOfRunningNumbersLandsOnItsLabels)
{
  RequirePoppler();
  GetRegIniFile().WriteFloat("Drucker", "OffsetX", 1.5);
  GetRegIniFile().WriteFloat("Drucker", "OffsetY", 2);
  MakeNumberSheet(Child, Ctx);
  Answers->Auswahl.LabelCount = 30;
  Answers->Auswahl.Pattern = QString(24, '1');
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  const PdfFacts F = ReadPdf(Pdf);
  EXPECT_EQ(F.Pages, 2);
  EXPECT_NEAR(F.WidthMM, 210, 0.4);
  EXPECT_NEAR(F.HeightMM, 297, 0.4);
  CheckNumberPositions(F, 1.5, 2);
  SaveRaster(Pdf, QUIRA_TEST_OUT "/pdf_sheet", 40);
}

// The PDF file dialog starts in the folder the program's file dialogs used
// last (a document saved, a file opened), and a PDF written elsewhere makes
// its folder the one they start in.
TEST_F(PdfPrintTest, TheFileDialogStartsInTheFolderTheFileDialogsUsedLast)
{
  MakeNumberSheet(Child, Ctx);
  Answers->Auswahl.LabelCount = 1;
  const QString Saved = Dir.filePath("Ablage");
  const QString Printed = Dir.filePath("Ausdrucke");
  const QString Later = Dir.filePath("Kunden");
  for (const QString& F : {Saved, Printed, Later})
    ASSERT_TRUE(QDir().mkpath(F));
  struct Step
  {
    // The folder the last Save as or Open went to; empty: none since.
    QString DocumentFolder;
    QString PdfFile;
    QString DialogFolder;
  } Steps[] = {
    {Saved, Printed + "/eins.pdf", Saved},
    {{}, Saved + "/zwei.pdf", Printed},
    {Later, Later + "/drei.pdf", Later},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(S.PdfFile.toStdString());
    if (!S.DocumentFolder.isEmpty())
      GetRegIniFile().WriteString("Allgemein", "SaveDir", S.DocumentFolder);
    Env.Fakes.FileDialogs->SaveAnswers = {S.PdfFile};
    Env.Fakes.FileDialogs->SaveShown.clear();
    Print();
    ASSERT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 1);
    EXPECT_EQ(QDir(Env.Fakes.FileDialogs->SaveShown[0].Folder), QDir(S.DialogFolder));
    ASSERT_TRUE(QFile::exists(S.PdfFile));
    EXPECT_EQ(QDir(GetRegIniFile().ReadString("Allgemein", "SaveDir", QString())),
              QDir(QFileInfo(S.PdfFile).absolutePath()));
  }
}

TEST_F(PdfPrintTest, CDRingsInColourGreyAndAsPictures)
{
  RequirePoppler();
  MakeCDSheet(Child, Ctx);
  struct Case
  {
    const char* Name;
    int Style;
    bool Colour;
  } Cases[] = {
    {"direct", 0, true}, {"raster", 1, true}, {"direct_grey", 0, false}, {"raster_grey", 1, false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString File = Dir.filePath(QStringLiteral("cd_%1.pdf").arg(C.Name));
    Env.Fakes.FileDialogs->SaveAnswers = {File};
    platform::ApplicationPrinter().SetColor(C.Colour);
    Answers->CIL.PrintStyle = C.Style;
    Print();
    ASSERT_TRUE(QFile::exists(File));
    const QImage Img = SaveRaster(File, QStringLiteral(QUIRA_TEST_OUT "/pdf_cd_%1").arg(C.Name), 30);
    ASSERT_FALSE(Img.isNull());
    CheckCDPixels(Img, 30, C.Colour);
  }
}

TEST_F(PdfPrintTest, EachRecordsValuesLandOnItsLabel)
{
  RequirePoppler();
  // 30 records on 3 x 8 labels of 70 x 36 mm: one rich text of two merged
  // fields, 5 mm from the label's corner, and a field text.
  JobContext MCtx;
  MCtx.Child = &Child;
  Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
  TEinzelEtikett* D = Child.AddDesign(&MCtx, "Adressen");
  auto T = std::make_unique<TRTFText>(&MCtx);
  platform::RichEdit E;
  E.SetFontName(QStringLiteral("DejaVu Sans"));
  E.SetFontSize(10);
  E.InsertField(QStringLiteral("Name"));
  E.InsertText(QStringLiteral(" "));
  E.InsertField(QStringLiteral("Ort"));
  T->SetRTFText(E.SaveRTF());
  T->SetCenterX(35);
  T->SetCenterY(12);
  T->SetWidth(60);
  T->SetHeight(14);
  D->AddFigure(std::move(T), false);
  // And a field text of the design under it.
  QString Id;
  D->FeldListe.Add(QStringLiteral("Absender"), QStringLiteral("Absender"), Id);
  auto FT = std::make_unique<TFieldText>(&MCtx);
  FT->FieldId = Id;
  FT->SetCenterX(35);
  FT->SetCenterY(28);
  FT->SetWidth(60);
  FT->SetHeight(8);
  D->AddFigure(std::move(FT), false);
  TDataSet Records;
  Records.Fields = {{"Name", TFieldType::String, 40}, {"Ort", TFieldType::String, 40}};
  for (int i = 1; i <= 30; ++i) {
    std::vector<QVariant> Row{QStringLiteral("Kunde%1").arg(i, 2, 10, QLatin1Char('0')),
                              QStringLiteral("Ort%1").arg(i, 2, 10, QLatin1Char('0'))};
    Records.AppendRow(Row);
  }
  Child.Records = &Records;
  Answers->Dataset.Serial.Pattern = QString(24, '1');
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  const PdfFacts F = ReadPdf(Pdf);
  EXPECT_EQ(F.Pages, 2);
  // Every value once, inside its record's label, the name left of the place;
  // the field text on every label below them.
  QMap<QString, PdfWord> Found;
  std::vector<PdfWord> Fields;
  for (const PdfWord& W : F.Words) {
    if (W.Text == "Absender") {
      Fields.push_back(W);
      continue;
    }
    EXPECT_FALSE(Found.contains(W.Text)) << W.Text.toStdString();
    Found.insert(W.Text, W);
  }
  EXPECT_EQ(Found.size(), 60);
  ASSERT_EQ(Fields.size(), 30u);
  for (int i = 1; i <= 30; ++i) {
    const int P = (i - 1) % 24;
    const PdfWord& W = Fields[size_t(i - 1)];
    EXPECT_EQ(W.Page, (i - 1) / 24 + 1);
    EXPECT_GE(W.XMinMM, NumberBreite * (P % 3) + 4.5);
    EXPECT_GE(W.YMinMM, NumberHoehe * (P / 3) + NumberRandOben + 23.5);
    EXPECT_LT(W.YMinMM, NumberHoehe * (P / 3) + NumberRandOben + NumberHoehe);
  }
  for (int i = 1; i <= 30; ++i) {
    const int P = (i - 1) % 24;
    const double Left = NumberBreite * (P % 3), Top = NumberHoehe * (P / 3) + NumberRandOben;
    for (const QString& Word : {QStringLiteral("Kunde%1"), QStringLiteral("Ort%1")}) {
      const QString Text = Word.arg(i, 2, 10, QLatin1Char('0'));
      SCOPED_TRACE(Text.toStdString());
      ASSERT_TRUE(Found.contains(Text));
      const PdfWord& W = Found[Text];
      EXPECT_EQ(W.Page, (i - 1) / 24 + 1);
      EXPECT_GE(W.XMinMM, Left + 4.5);
      EXPECT_LT(W.XMinMM, Left + NumberBreite - 10);
      EXPECT_GE(W.YMinMM, Top + 4.5);
      EXPECT_LT(W.YMinMM, Top + 19);
    }
    EXPECT_LT(Found[QStringLiteral("Kunde%1").arg(i, 2, 10, QLatin1Char('0'))].XMinMM,
              Found[QStringLiteral("Ort%1").arg(i, 2, 10, QLatin1Char('0'))].XMinMM);
  }
  SaveRaster(Pdf, QUIRA_TEST_OUT "/pdf_serial", 60);
}

// 50 records on three sheets, each label with its name in a rich text and an
// EAN-13 barcode from the record's column: pdftotext finds every name on its
// page, and zbarimg reads every label's barcode on the first and the last page.
TEST_F(PdfPrintTest, EveryRecordsNameAndBarcodeReadBack)
{
  RequirePoppler();
  if (QStandardPaths::findExecutable("zbarimg").isEmpty())
    GTEST_SKIP() << "zbarimg is not installed";
  JobContext MCtx;
  MCtx.Child = &Child;
  Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
  TEinzelEtikett* D = Child.AddDesign(&MCtx, "Artikel");
  auto T = std::make_unique<TRTFText>(&MCtx);
  platform::RichEdit E;
  E.SetFontName(QStringLiteral("Liberation Sans"));
  E.SetFontSize(10);
  E.InsertField(QStringLiteral("Name"));
  T->SetRTFText(E.SaveRTF());
  T->SetCenterX(35);
  T->SetCenterY(7);
  T->SetWidth(60);
  T->SetHeight(8);
  D->AddFigure(std::move(T), false);
  D->AddFigure(NewFieldEan(&MCtx, 35, 22, 40, 16), false);
  // The twelve digits of record i and the check digit a reader adds.
  auto Digits = [](int i) { return QStringLiteral("4006%1").arg(i * 7919, 8, 10, QLatin1Char('0')); };
  auto WithCheck = [](const QString& Twelve) {
    int Sum = 0;
    for (int k = 0; k < 12; ++k)
      Sum += Twelve[k].digitValue() * (k % 2 ? 3 : 1);
    return Twelve + QString::number((10 - Sum % 10) % 10);
  };
  TDataSet Records;
  Records.Fields = {{"Name", TFieldType::String, 40}, {"EAN", TFieldType::String, 40}};
  constexpr int Count = 50;
  for (int i = 1; i <= Count; ++i) {
    std::vector<QVariant> Row{QStringLiteral("Artikel%1").arg(i, 2, 10, QLatin1Char('0')), Digits(i)};
    Records.AppendRow(Row);
  }
  Child.Records = &Records;
  Answers->Dataset.Serial.Pattern = QString(24, '1');
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  const PdfFacts F = ReadPdf(Pdf);
  ASSERT_EQ(F.Pages, 3);
  QMap<QString, int> NamePages;
  for (const PdfWord& W : F.Words)
    if (W.Text.startsWith(QStringLiteral("Artikel")))
      NamePages[W.Text] = W.Page;
  for (int i = 1; i <= Count; ++i)
    EXPECT_EQ(NamePages.value(QStringLiteral("Artikel%1").arg(i, 2, 10, QLatin1Char('0'))), (i - 1) / 24 + 1)
      << i;
  for (int Page : {1, 3}) {
    SCOPED_TRACE(Page);
    const QString Base = Dir.filePath(QStringLiteral("page%1").arg(Page));
    RunTool("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", "-f", QString::number(Page), "-l",
                         QString::number(Page), Pdf, Base});
    const QStringList Read =
      RunTool("zbarimg", {"-q", "--raw", "-Sean13.enable", Base + ".png"}).split(u'\n', Qt::SkipEmptyParts);
    QSet<QString> Expected;
    for (int i = (Page - 1) * 24 + 1; i <= std::min(Count, Page * 24); ++i)
      Expected.insert(WithCheck(Digits(i)));
    EXPECT_EQ(QSet<QString>(Read.begin(), Read.end()), Expected);
    EXPECT_EQ(Read.size(), Expected.size());
  }
}

// The UPC column of a public workbook, formatted "0\\-00000\\-00000\\-0" (the
// sheet shows 0-42272-00558-1 for 42272005581), in a rich text and a UPC-A
// barcode: every label of the first page prints the code as the sheet shows
// it, and zbarimg reads the product the sheet names, its leading zero too
// (an independent reader's texts in sheetjs-display.tsv).
TEST_F(PdfPrintTest, AWorkbooksUpcColumnPrintsAndScansAsTheSheetShowsIt)
{
  RequirePoppler();
  if (QStandardPaths::findExecutable("zbarimg").isEmpty())
    GTEST_SKIP() << "zbarimg is not installed";
  const QString Data = QStringLiteral(QUIRA_TEST_DATA "/sheetformats/");
  // The sheet's texts of the column "12 UPC" (column 4), records 1 to 24.
  QStringList Shown;
  QFile Tsv(Data + QStringLiteral("sheetjs-display.tsv"));
  ASSERT_TRUE(Tsv.open(QIODevice::ReadOnly));
  bool InSheet = false;
  for (const QByteArray& Line : Tsv.readAll().split('\n')) {
    const QStringList P = QString::fromUtf8(Line).split(u'\t');
    if (P.value(0) == u'#')
      InSheet = P.value(1) == u"poi_46250.xls" && P.value(2) == u"Item Info";
    else if (InSheet && P.size() == 5 && P[1] == u"4" && P[0].toInt() >= 1 && P[0].toInt() <= 24)
      Shown << P[4];
  }
  ASSERT_EQ(Shown.size(), 24);
  auto Source = OpenSourceConnection(dskExcel97, Data + QStringLiteral("poi_46250.xls"), QString(), nullptr);
  TDataSet Records;
  Source->Run(TQuerySpec{QStringLiteral("Item Info$"), QString(), 0}, Records, nullptr);
  ASSERT_EQ(Records.RecordCount(), 175);

  JobContext MCtx;
  MCtx.Child = &Child;
  Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
  TEinzelEtikett* D = Child.AddDesign(&MCtx, "UPC");
  auto T = std::make_unique<TRTFText>(&MCtx);
  platform::RichEdit E;
  E.SetFontName(QStringLiteral("Liberation Sans"));
  E.SetFontSize(10);
  E.InsertField(QStringLiteral("12 UPC"));
  T->SetRTFText(E.SaveRTF());
  T->SetCenterX(35);
  T->SetCenterY(7);
  T->SetWidth(60);
  T->SetHeight(8);
  D->AddFigure(std::move(T), false);
  auto B = NewFieldEan(&MCtx, 35, 22, 40, 16);
  B->Barcode().SetBarcodeType(btUPC_A);
  B->Barcode().SetText(QStringLiteral("03600029145"));
  B->Barcode().SetFieldName(QStringLiteral("12 UPC"));
  B->Recalc();
  D->AddFigure(std::move(B), false);
  Child.Records = &Records;
  Answers->Dataset.Serial.Pattern = QString(24, '1');
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();
  const PdfFacts F = ReadPdf(Pdf);
  ASSERT_EQ(F.Pages, 8);
  QSet<QString> Words, Codes;
  for (const PdfWord& W : F.Words)
    if (W.Page == 1)
      Words.insert(W.Text);
  for (const QString& S : Shown) {
    EXPECT_TRUE(Words.contains(S)) << S.toStdString();
    Codes.insert(QString(S).remove(u'-'));
  }
  const QString Base = Dir.filePath(QStringLiteral("upc"));
  RunTool("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", Pdf, Base});
  const QStringList Read =
    RunTool("zbarimg", {"-q", "--raw", "-Supca.enable", Base + ".png"}).split(u'\n', Qt::SkipEmptyParts);
  EXPECT_EQ(QSet<QString>(Read.begin(), Read.end()), Codes);
  EXPECT_EQ(Read.size(), 24);
}

// An address block grouped with its frame, as users make it: a rich text
// "Kunde: «Name» in «Ort»" and an EAN-13 from the column "EAN" grouped with
// a rectangle, that group grouped with a second frame. Five records: each
// label reads its own record in pdftotext and its own code in zbarimg.
TEST_F(PdfPrintTest, AGroupedAddressBlockPrintsEachRecord)
{
  RequirePoppler();
  if (QStandardPaths::findExecutable("zbarimg").isEmpty())
    GTEST_SKIP() << "zbarimg is not installed";
  JobContext MCtx;
  MCtx.Child = &Child;
  Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
  TEinzelEtikett* D = Child.AddDesign(&MCtx, "Kunden");
  MCtx.ActiveDesignValue = D;
  D->AddFigure(NewCustomerText(&MCtx, 35, 7, 60, 8), false);
  D->AddFigure(NewFieldEan(&MCtx, 35, 22, 40, 16), false);
  for (double Inset : {2.0, 1.0}) {
    auto R = std::make_unique<TRechteck>(&MCtx);
    R->SetCenterX(NumberBreite / 2);
    R->SetCenterY(NumberHoehe / 2);
    R->SetWidth(NumberBreite - 2 * Inset);
    R->SetHeight(NumberHoehe - 2 * Inset);
    R->SetPenColor(clBlack);
    D->AddFigure(std::move(R), false);
    D->SelectAll();
    D->GroupSelection();
  }
  ASSERT_EQ(D->GetFigureCount(), 1);
  D->DeselectAll();

  const QStringList Eans{"4006381333931", "4012345678901", "5901234123457", "9780201379624", "4000417025005"};
  TDataSet Records;
  Records.Fields = {
    {"Name", TFieldType::String, 40}, {"Ort", TFieldType::String, 40}, {"EAN", TFieldType::String, 40}};
  for (int i = 0; i < 5; ++i) {
    std::vector<QVariant> Row{QStringLiteral("Name%1").arg(i + 1), QStringLiteral("Ort%1").arg(i + 1),
                              Eans[i].left(12)};
    Records.AppendRow(Row);
  }
  Child.Records = &Records;
  Answers->Dataset.Serial.Pattern = QString(24, '1');
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();

  // The words of the rich text's band of each label, left to right.
  const PdfFacts F = ReadPdf(Pdf);
  ASSERT_EQ(F.Pages, 1);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    const double X0 = NumberBreite * (i % 3), Y0 = NumberRandOben + NumberHoehe * (i / 3);
    std::vector<PdfWord> Band;
    for (const PdfWord& W : F.Words)
      if (W.XMinMM >= X0 && W.XMinMM < X0 + NumberBreite && W.YMinMM >= Y0 + 2 && W.YMinMM < Y0 + 12)
        Band.push_back(W);
    std::sort(Band.begin(), Band.end(),
              [](const PdfWord& A, const PdfWord& B) { return A.XMinMM < B.XMinMM; });
    QStringList Read;
    for (const PdfWord& W : Band)
      Read << W.Text;
    EXPECT_EQ(Read.join(' '), QStringLiteral("Kunde: Name%1 in Ort%1").arg(i + 1));
  }
  const QString Base = Dir.filePath(QStringLiteral("gruppe"));
  RunTool("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", Pdf, Base});
  const QStringList Codes =
    RunTool("zbarimg", {"-q", "--raw", "-Sean13.enable", Base + ".png"}).split(u'\n', Qt::SkipEmptyParts);
  EXPECT_EQ(QSet<QString>(Codes.begin(), Codes.end()), QSet<QString>(Eans.begin(), Eans.end()));
  EXPECT_EQ(Codes.size(), 5);
}

} // namespace printing_pdf_print_test_cases
