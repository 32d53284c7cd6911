// Printing to the PDF printer, read back with poppler's tools: page size
// and count, where the labels' texts landed, and the pixels of CD rings.
#include "PdfPrintSupport.h"

#include "platform/QtPrinter.h"

namespace {

// Each test prints through a Qt printer device, and the faked file dialog answers the save prompt
// with Pdf; the destructor clears the application printer again.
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
  // Dir is declared before Pdf, so the temporary folder exists when Pdf's path is taken from it.
  QString Pdf = Dir.filePath("labels.pdf");
};

} // namespace

TEST_F(PdfPrintTest, SheetOfRunningNumbersLandsOnItsLabels)
{
  RequirePoppler();
  GetRegIniFile().WriteFloat("Drucker", "OffsetX", 1.5);
  GetRegIniFile().WriteFloat("Drucker", "OffsetY", 2);
  MakeNumberSheet(Child, Ctx);
  // 30 labels on the 3 x 8 sheet fill page one's 24 and six of page two, hence two pages below.
  Answers->Auswahl.LabelCount = 30;
  Answers->Auswahl.Pattern = QString(24, '1');
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  const PdfFacts F = ReadPdf(Pdf);
  EXPECT_EQ(F.Pages, 2);
  EXPECT_NEAR(F.WidthMM, 210, 0.4);
  EXPECT_NEAR(F.HeightMM, 297, 0.4);
  // The offsets written above (1.5 and 2 mm) must shift every running number by that much.
  CheckNumberPositions(F, 1.5, 2);
  SaveRaster(Pdf, QUIRA_TEST_OUT "/pdf_sheet", 40);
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
    // Each case replaces the save answers with its own file, so every print lands in a separate
    // PDF.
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
