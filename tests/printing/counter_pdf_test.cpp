// A counter printed on three labels of a sheet to the PDF printer: poppler
// reads the numbers back.
#include "PdfPrintSupport.h"

#include "document/Zaehlerfeld.h"
#include "platform/print/QtPrinter.h"

#include <algorithm>

namespace printing_counter_pdf_test_cases {

namespace {

class CounterPdfTest : public PrintJobTest
{
protected:
  CounterPdfTest()
  {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    Env.Fakes.FileDialogs->SaveAnswers.push_back(Pdf);
  }
  ~CounterPdfTest() override { platform::SetApplicationPrinter(nullptr); }
  QTemporaryDir Dir;
  QString Pdf = Dir.filePath("counter.pdf");
};

} // namespace

TEST_F(CounterPdfTest, ThreeLabelsRead10And15And20)
{
  RequirePoppler();
  Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
  TEinzelEtikett* D = Child.AddDesign(&Ctx, "Zähler");
  auto Z = std::make_unique<TZaehlerfeld>(&Ctx);
  Z->SetFontSize(14);
  Z->SetCenterX(35);
  Z->SetCenterY(18);
  Z->SetWidth(40);
  Z->SetHeight(12);
  Z->Prefix = QStringLiteral("Nr");
  Z->Value = 10;
  Z->Increment = 5;
  Z->Digits = 0;
  Z->KeepValue = true;
  Z->Recalc();
  TZaehlerfeld* Counter = Z.get();
  D->AddFigure(std::move(Z), false);
  Ctx.Modified = false;
  Answers->Auswahl.LabelCount = 3;
  Answers->Auswahl.Pattern = QString(24, '1');
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  const PdfFacts F = ReadPdf(Pdf);
  EXPECT_EQ(F.Pages, 1);
  std::vector<PdfWord> Words = F.Words;
  std::sort(Words.begin(), Words.end(),
            [](const PdfWord& A, const PdfWord& B) { return A.XMinMM < B.XMinMM; });
  QStringList Read;
  for (const PdfWord& W : Words)
    Read << W.Text;
  EXPECT_EQ(Read, QStringList({"Nr10", "Nr15", "Nr20"}));
  // One per label of the first row.
  for (size_t i = 0; i < Words.size() && i < 3; ++i)
    EXPECT_LT(std::abs(Words[i].XMinMM - (NumberBreite * double(i) + 35)), 20) << i;
  // A real print with the keep flag: the reached value stays.
  EXPECT_EQ(Counter->Value, 25);
  EXPECT_TRUE(Ctx.Modified);
  SaveRaster(Pdf, QUIRA_TEST_OUT "/pdf_counter", 40);
}

} // namespace printing_counter_pdf_test_cases
