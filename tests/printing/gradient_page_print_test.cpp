// A print job whose page would hold more gradient shapes than the page's
// room: the job ends before the memory is taken, the user reads why in
// the user's language (the sheet's labels, of which each fits, and what
// each needs), and nothing is printed or left behind; the next job prints
// as before.
#include "PdfPrintSupport.h"

#include "core/FillData.h"
#include "document/Rechteck.h"
#include "platform/PrintedPage.h"
#include "platform/print/QtPrinter.h"

namespace printing_gradient_page_print_test_cases {

namespace {

class GradientPagePrintTest : public PrintJobTest
{
protected:
  GradientPagePrintTest()
  {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    qputenv("TMPDIR", QFile::encodeName(Temp.path()));
  }
  ~GradientPagePrintTest() override
  {
    qputenv("TMPDIR", SavedTemp);
    platform::SetPrintedPageRoom(0);
    platform::SetApplicationPrinter(nullptr);
  }
  // The number sheet, each label with Boxes radial gradients of many
  // colours (red and blue in turn, a few hundred shapes each at 600 dpi).
  void MakeSheet(int Boxes)
  {
    MakeNumberSheet(Child, Ctx);
    for (int i = 0; i < Boxes; ++i) {
      auto R = std::make_unique<TRechteck>(&Ctx);
      R->SetCenterX(35);
      R->SetCenterY(18);
      R->SetWidth(60 - i);
      R->SetHeight(30);
      TFillData F;
      F.SetFillKind(fkGradient);
      F.SetTyp(gtRadial);
      for (int Stop = 1; Stop < 20; ++Stop)
        F.Palette().AddEntry(Stop * 5, Stop % 2 ? clRed : clBlue);
      F.Palette().SetColorCount(1024);
      R->SetFillData(F);
      Child.Designs.front()->AddFigure(std::move(R), false);
    }
    Answers->Auswahl.LabelCount = 24;
    Answers->Auswahl.Pattern = QString(24, '1');
  }
  QStringList LeftInTemp() const
  {
    return QDir(Temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  QTemporaryDir Dir, Temp;
  QByteArray SavedTemp = qgetenv("TMPDIR");
};

} // namespace

TEST_F(GradientPagePrintTest, APageOfTooManyGradientShapesEndsTheJobWithTheReason)
{
  RequirePoppler();
  MakeSheet(48);
  const QString Pdf = Dir.filePath("labels.pdf");
  // A page of 64 MiB.
  constexpr qint64 Room = qint64(64) << 20;
  platform::SetPrintedPageRoom(Room);
  Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
  Print();
  EXPECT_EQ(Env.Fakes.Messages->Texts(),
            QStringList{
              QStringLiteral("Der Druckauftrag wurde abgebrochen: Die Seite braucht zum Drucken mehr "
                             "Arbeitsspeicher, als ihr zusteht (67,1\u00a0MB). Sie hält schon 18 Etiketten, "
                             "von denen jedes bis zu 3,8\u00a0MB braucht; Platz ist für 17 Etiketten wie "
                             "diese. Radiale, konische und quadratische Farbverläufe werden als viele "
                             "Flächen gedruckt. Es wurde nichts gedruckt. Geben Sie dem Etikett weniger "
                             "dieser Farbverläufe, oder wählen Sie lineare Farbverläufe.")});
  EXPECT_FALSE(QFile::exists(Pdf));
  EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(", ").toStdString();
  // The page stopped at its room, not at the end of what it would take.
  EXPECT_LE(platform::PrintedPageReserved() * 5 / 4, Room);
  EXPECT_GT(platform::PrintedPageReserved(), Room / 2);

  // The same job again with the page's own room prints every label.
  platform::SetPrintedPageRoom(0);
  Env.Fakes.Messages->Shown.clear();
  Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
  Labels.clear();
  Print();
  EXPECT_TRUE(Env.Fakes.Messages->Texts().isEmpty()) << Env.Fakes.Messages->Texts().join("\n").toStdString();
  EXPECT_EQ(Labels.size(), 24u);
  const PdfFacts F = ReadPdf(Pdf);
  EXPECT_EQ(F.Pages, 1);
  EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(", ").toStdString();
}

} // namespace printing_gradient_page_print_test_cases
