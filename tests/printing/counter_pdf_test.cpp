// A counter printed on three labels of a sheet to the PDF printer: poppler
// reads the numbers back.
#include "PdfPrintSupport.h"

#include "document/Zaehlerfeld.h"
#include "platform/print/QtPrinter.h"
#include "richtext/RTFDrawer.h"

#include <algorithm>
#include <cmath>
#include <set>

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

// A counter whose box a click made for "Nr. 01", printed on 1,000 labels of
// a 3 x 8 sheet: from label 100 on its number wraps below the box and does
// not come out. Paper shows what the box holds, and the user is told which
// labels lack their number, once, after the run.
TEST_F(CounterPdfTest, AThousandLabelsOfACounterSizedForTwoDigitsTellWhichLackTheirNumber)
{
  RequirePoppler();
  Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
  TEinzelEtikett* D = Child.AddDesign(&Ctx, "Zähler");
  auto Z = std::make_unique<TZaehlerfeld>(&Ctx);
  Z->SetFontSize(12);
  Z->Prefix = QStringLiteral("Nr. ");
  Z->Recalc();
  // The box a click at (10, 10) gives: the unwrapped text and the margins,
  // half a millimetre more, its edges on whole millimetres.
  Z->Drawer().Layout(1e6f);
  const double TextWidth = Z->Drawer().Lines().at(0).Width, TextHeight = Z->Drawer().TotalHeight();
  const double W = std::ceil(10 + TextWidth + Z->MarginLeft + Z->MarginRight + 0.5) - 10;
  const double H = std::ceil(10 + TextHeight + Z->MarginTop + Z->MarginBottom + 0.5) - 10;
  Z->SetWidth(W);
  Z->SetHeight(H);
  Z->SetCenterX(10 + W / 2);
  Z->SetCenterY(10 + H / 2);
  Z->KeepValue = false;
  D->AddFigure(std::move(Z), false);
  Answers->Auswahl.LabelCount = 1000;
  Answers->Auswahl.Pattern = QString(24, '1');
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  const PdfFacts F = ReadPdf(Pdf);
  EXPECT_EQ(F.Pages, 42);
  int Prefixes = 0;
  std::multiset<int> Numbers;
  for (const PdfWord& Word : F.Words) {
    bool Ok = false;
    const int N = Word.Text.toInt(&Ok);
    if (Ok)
      Numbers.insert(N);
    else if (Word.Text == QLatin1String("Nr."))
      ++Prefixes;
  }
  EXPECT_EQ(Prefixes, 1000);
  // 01 .. 99, each on its own label; nothing of 100 and more.
  std::multiset<int> Whole;
  for (int N = 1; N <= 99; ++N)
    Whole.insert(N);
  EXPECT_EQ(Numbers, Whole);
  // Label 100 is position 4 of sheet 5.
  QStringList Listed;
  for (int N = 100; N < 120; ++N)
    Listed << QStringLiteral("%1/%2 (%3)").arg(5 + (N - 97) / 24).arg((N - 97) % 24 + 1).arg(N);
  EXPECT_EQ(
    Env.Fakes.Messages->Texts(),
    QStringList({QStringLiteral("Auf diesen Etiketten (Anzahl: 901) passte ein Text nicht in sein Feld; "
                                "was nicht hineinpasste, fehlt (Seite/Position und fehlender Text): \n") +
                 Listed.join(QStringLiteral("\n")) + QStringLiteral("\n...")}));
}

// A counter in the corner of the first CD ring that the second ring's
// picture covers, both rings printed as pictures: the page shows the first
// ring's number there, not the second's. The printed pixels at the
// counter's place are compared with the first ring printed alone, once
// starting with the first ring's number and once with the second's.
TEST_F(CounterPdfTest, OverlappingRingPicturesShowEachRingsOwnNumber)
{
  RequirePoppler();
  Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
  Child.ClipRing = true;
  Ctx.RingVisible = true;
  Ctx.RingOn = true;
  TEinzelEtikett* D = Child.AddDesign(&Ctx, "CD");
  auto Z = std::make_unique<TZaehlerfeld>(&Ctx);
  Z->SetFontSize(20);
  Z->SetCenterX(90);
  Z->SetCenterY(90);
  Z->SetWidth(10);
  Z->SetHeight(9);
  Z->Increment = 7;
  Z->Digits = 0;
  Z->KeepValue = false;
  TZaehlerfeld* Counter = Z.get();
  D->AddFigure(std::move(Z), false);
  Answers->CIL.PrintStyle = 1;
  Env.Fakes.FileDialogs->SaveAnswers.clear();
  constexpr int Dpi = 150;
  // The dark pixels within 6 mm of the counter's centre on the printed page.
  auto Ink = [&](bool SecondRing, int Start, const QString& Name) {
    Child.Sheet.Regionen.Clear();
    Child.Sheet.Regionen.AddEllipseAt("Ring 1", rfClip | rfZoom, 60, 60, 100, 100, 1);
    if (SecondRing)
      Child.Sheet.Regionen.AddEllipseAt("Ring 2", rfClip | rfZoom, 135, 135, 100, 100, 1);
    Counter->Value = Start;
    Counter->Recalc();
    const QString File = Dir.filePath(Name + ".pdf");
    Env.Fakes.FileDialogs->SaveAnswers.push_back(File);
    Print();
    const QImage Img = SaveRaster(File, QStringLiteral(QUIRA_TEST_OUT "/pdf_ring_counter_") + Name, Dpi);
    const int From = int(84 * Dpi / 25.4), Size = int(12 * Dpi / 25.4);
    std::vector<bool> Dark;
    for (int Y = From; Y < From + Size; ++Y)
      for (int X = From; X < From + Size; ++X)
        Dark.push_back(qGray(Img.pixel(X, Y)) < 128);
    return Dark;
  };
  // Pixels dark in one picture and light in the other.
  auto Differ = [](const std::vector<bool>& A, const std::vector<bool>& B) {
    int N = 0;
    for (size_t i = 0; i < A.size() && i < B.size(); ++i)
      N += A[i] != B[i];
    return N;
  };
  const std::vector<bool> Overlapping = Ink(true, 1, "overlapping");
  // The first ring alone.
  const std::vector<bool> One = Ink(false, 1, "one");
  const std::vector<bool> Eight = Ink(false, 8, "eight");
  const int ToOne = Differ(Overlapping, One), ToEight = Differ(Overlapping, Eight);
  ASSERT_GT(Differ(One, Eight), 100);
  EXPECT_LT(ToOne * 3, ToEight) << ToOne << " " << ToEight;
}

} // namespace printing_counter_pdf_test_cases
