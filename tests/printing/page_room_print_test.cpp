// What every kind of figure draws on a printed page counts against the
// page's room, where every kind's drawing passes (the printer's canvas):
// what a page reserves is what its PDF page then holds, kind by kind of
// those the program registers, and a page of any kind past its room ends
// the job with the reason before the memory is taken, with no PDF and
// nothing left behind; the same job prints with the program's own room.
#include "PdfPrintSupport.h"

#include "common/PdfContent.h"
#include "document/DressedFigure.h"

#include "core/FillData.h"
#include "document/Ellipse.h"
#include "document/FigureRegistry.h"
#include "document/Rechteck.h"
#include "platform/PrintedPage.h"
#include "platform/ResidentMemory.h"
#include "platform/print/QtPrinter.h"

#include <QDir>
#include <QRegularExpression>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace printing_page_room_print_test_cases {

namespace {

class PageRoomPrintTest : public PrintJobTest
{
protected:
  PageRoomPrintTest()
  {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    qputenv("TMPDIR", QFile::encodeName(Temp.path()));
    // One label of 200 x 150 mm on its own page.
    Child.SetSheet(1, 1, 200, 150, 0, 0, 0, 0, 200, 150);
    Design = Child.AddDesign(&Ctx, "Figuren");
    Answers->Auswahl.LabelCount = 1;
    Answers->Auswahl.Pattern = QStringLiteral("1");
  }
  ~PageRoomPrintTest() override
  {
    qputenv("TMPDIR", SavedTemp);
    platform::SetPrintedPageRoom(0);
    platform::SetApplicationPrinter(nullptr);
  }
  // Count figures of the registered class Code on the label, dressed as a
  // user makes them, spread over it; false when the class makes none.
  bool Fill(uint8_t Code, int Count)
  {
    // The design owns its figures.
    for (TFigure* F : Design->FigureList)
      delete F;
    Design->FigureList.Clear();
    for (int i = 0; i < Count; ++i) {
      std::unique_ptr<TFigure> F = FindFigureClass(Code)->Create(&Ctx);
      if (!F)
        return false;
      double W = 0, H = 0;
      DressFigure(*F, W, H, i);
      F->SetWidth(W);
      F->SetHeight(H);
      F->SetCenterX(20 + (i % 8) * 22);
      F->SetCenterY(15 + (i / 8) * 25);
      Design->AddFigure(std::move(F), false);
    }
    return true;
  }
  // Prints the label to File: the texts shown, and whether the file is there.
  QStringList PrintTo(const QString& File)
  {
    Env.Fakes.Messages->Shown.clear();
    Env.Fakes.FileDialogs->SaveAnswers = {File};
    Labels.clear();
    Print();
    return Env.Fakes.Messages->Texts();
  }
  QStringList LeftInTemp() const
  {
    return QDir(Temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // The content of the PDF's page, inflated: the writer starts every page
  // with its graphics state.
  static qint64 PageBytes(const QString& File)
  {
    qint64 Bytes = 0;
    for (const QByteArray& Plain : InflatedPdfStreams(File))
      if (Plain.startsWith("/GSa gs"))
        Bytes += Plain.size();
    return Bytes;
  }
  // The number sheet's 3 x 8 labels of 70 x 36 mm, every one printed, the
  // design's figures made by Make for each of Count places on the label.
  void SheetOf(int Count, const std::function<std::unique_ptr<TFigure>(int)>& Make)
  {
    Child.SetSheet(3, 8, 70, 36, 0, 4.5f, 0, 0);
    Answers->Auswahl.LabelCount = 24;
    Answers->Auswahl.Pattern = QString(24, '1');
    for (TFigure* F : Design->FigureList)
      delete F;
    Design->FigureList.Clear();
    for (int i = 0; i < Count; ++i) {
      std::unique_ptr<TFigure> F = Make(i);
      F->SetCenterX(5 + (i % 10) * 6.5);
      F->SetCenterY(4 + (i / 10 % 5) * 7);
      Design->AddFigure(std::move(F), false);
    }
  }
  TEinzelEtikett* Design = nullptr;
  QTemporaryDir Dir, Temp;
  QByteArray SavedTemp = qgetenv("TMPDIR");
};

} // namespace

// Kind by kind of those the program registers: what a page of 40 of them
// reserved is what its PDF page then holds of them, within a quarter
// either way (the page without them subtracted from both). A kind that
// draws next to nothing as its class makes it reserves next to nothing.
TEST_F(PageRoomPrintTest, EveryKindReservesWhatItsPdfPageHolds)
{
  const QString File = Dir.filePath("kinds.pdf");
  ASSERT_TRUE(PrintTo(File).isEmpty());
  const qint64 EmptyPage = PageBytes(File), EmptyReserved = platform::PrintedPageReserved();
  int Kinds = 0, Drawing = 0;
  for (int Code = 0; Code < 256; ++Code) {
    const TFigureClass* Class = FindFigureClass(uint8_t(Code));
    if (!Class || Class->Kind < 0 || !Class->Create)
      continue;
    SCOPED_TRACE(Class->ClassName.toStdString());
    ++Kinds;
    ASSERT_TRUE(Fill(uint8_t(Code), 40));
    QFile::remove(File);
    ASSERT_TRUE(PrintTo(File).isEmpty()) << PrintTo(File).join('\n').toStdString();
    const qint64 Held = PageBytes(File) - EmptyPage;
    const qint64 Reserved = platform::PrintedPageReserved() - EmptyReserved;
    if (Held < 2000) {
      EXPECT_LT(Reserved, 4000) << Held;
      continue;
    }
    ++Drawing;
    const double Ratio = double(Reserved) / double(Held);
    EXPECT_GE(Ratio, 0.8) << Reserved << " reserved for " << Held;
    EXPECT_LE(Ratio, 1.25) << Reserved << " reserved for " << Held;
  }
  EXPECT_GE(Kinds, 19);
  EXPECT_GE(Drawing, 12);
}

// A page past its room, of any of these kinds, ends the job before its
// memory is taken: the user reads why (the room, and that nothing was
// printed), no PDF is written and nothing is left in the temporary folder.
// With the program's own room the same job prints.
TEST_F(PageRoomPrintTest, APagePastItsRoomEndsTheJobWithTheReason)
{
  RequirePoppler();
  const char* Kinds[] = {"TEllipse",       "TAutoForm", "TCharSymbol", "TWordart",    "TRTFText",
                         "TRotateRTFText", "TBarcode",  "TBild32",     "TZaehlerfeld"};
  for (const char* Kind : Kinds) {
    SCOPED_TRACE(Kind);
    uint8_t Code = 0;
    for (int C = 0; C < 256; ++C)
      if (const TFigureClass* Class = FindFigureClass(uint8_t(C)); Class && Class->ClassName == Kind)
        Code = uint8_t(C);
    ASSERT_NE(Code, 0);
    ASSERT_TRUE(Fill(Code, 48));
    const QString File = Dir.filePath(QStringLiteral("%1.pdf").arg(Kind));
    platform::SetPrintedPageRoom(4 << 10);
    // The one label is what costs: the message names how many of its
    // elements passed the room.
    const QStringList Said = PrintTo(File);
    ASSERT_EQ(Said.size(), 1);
    const QRegularExpressionMatch M =
      QRegularExpression(
        QStringLiteral(
          "^Der Druckauftrag wurde abgebrochen: Die Seite braucht zum Drucken mehr Arbeitsspeicher, "
          "als ihr zusteht \\(4,1\u00a0KB\\)\\. Schon die ersten (\\d+) der 48 Elemente eines "
          "Etiketts brauchen mehr\\. Alles, was auf einer Seite gedruckt wird, bleibt bis zu "
          "ihrem Ende im Speicher\\. Es wurde nichts gedruckt\\. Verteilen Sie die Elemente auf "
          "mehrere Etiketten\\.$"))
        .match(Said.front());
    ASSERT_TRUE(M.hasMatch()) << Said.front().toStdString();
    EXPECT_GE(M.captured(1).toInt(), 1);
    EXPECT_LE(M.captured(1).toInt(), 48);
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(", ").toStdString();
    // The page stopped at its room.
    EXPECT_LE(platform::PrintedPageReserved() * 5 / 4, 4 << 10);

    platform::SetPrintedPageRoom(0);
    EXPECT_TRUE(PrintTo(File).isEmpty());
    EXPECT_EQ(Labels.size(), 1u);
    EXPECT_EQ(ReadPdf(File).Pages, 1);
    EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(", ").toStdString();
  }
}

// A sheet of labels of which each fits, whose page passes its room: the
// user reads how many labels the page holds and what each needs, and to
// give the label fewer elements or the sheet fewer labels, not to spread
// the elements of a label that fits over several labels.
TEST_F(PageRoomPrintTest, APageOfManyLightLabelsSaysSoInsteadOfSpreadingTheElements)
{
  SheetOf(20, [this](int) {
    auto E = std::make_unique<TEllipse>(&Ctx);
    E->SetWidth(5);
    E->SetHeight(5);
    E->SetFillColor(clYellow);
    return E;
  });
  const QString File = Dir.filePath(QStringLiteral("ellipses.pdf"));
  ASSERT_TRUE(PrintTo(File).isEmpty());
  ASSERT_EQ(Labels.size(), 24u);
  // Room for some ten labels.
  const qint64 PerLabel = platform::PrintedPageReserved() / 24;
  platform::SetPrintedPageRoom(PerLabel * 5 / 4 * 21 / 2);
  QFile::remove(File);
  const QStringList Said = PrintTo(File);
  ASSERT_EQ(Said.size(), 1);
  const QRegularExpressionMatch M =
    QRegularExpression(
      QStringLiteral("^Der Druckauftrag wurde abgebrochen: Die Seite braucht zum Drucken mehr "
                     "Arbeitsspeicher, als ihr zusteht \\([^)]+\\)\\. Sie hält schon (\\d+) "
                     "Etiketten, von denen jedes bis zu [^;]+ braucht; Platz ist für (\\d+) "
                     "Etiketten wie diese\\. Alles, was auf einer Seite gedruckt wird, bleibt bis "
                     "zu ihrem Ende im Speicher\\. Es wurde nichts gedruckt\\. Geben Sie dem "
                     "Etikett weniger Elemente, oder drucken Sie auf Bögen mit weniger "
                     "Etiketten\\.$"))
      .match(Said.front());
  ASSERT_TRUE(M.hasMatch()) << Said.front().toStdString();
  const int Held = M.captured(1).toInt(), Fit = M.captured(2).toInt();
  EXPECT_GE(Held, 9);
  EXPECT_LE(Held, 12);
  EXPECT_GE(Fit, Held - 2);
  EXPECT_LT(Fit, Held);
  EXPECT_FALSE(QFile::exists(File));
}

// A page that prints alone prints the same beside what the rest of the
// program holds (another window's large pictures, here a block of memory
// in their place): past the 480 MiB a page's room was once measured
// against, and with a page past the 64 MiB it then kept.
TEST_F(PageRoomPrintTest, APageThatPrintsAlonePrintsBesideAProgramHoldingMuch)
{
  RequirePoppler();
  // 24 labels of 48 radial gradients of a few hundred shapes each.
  SheetOf(48, [this](int i) {
    auto R = std::make_unique<TRechteck>(&Ctx);
    R->SetWidth(60 - i);
    R->SetHeight(30);
    TFillData F;
    F.SetFillKind(fkGradient);
    F.SetTyp(gtRadial);
    for (int Stop = 1; Stop < 20; ++Stop)
      F.Palette().AddEntry(Stop * 5, Stop % 2 ? clRed : clBlue);
    F.Palette().SetColorCount(1024);
    R->SetFillData(F);
    return R;
  });
  std::vector<char> Elsewhere(size_t(512) << 20);
  std::memset(Elsewhere.data(), 1, Elsewhere.size());
  ASSERT_GT(platform::ResidentSetBytes(), platform::DefaultPrintedPageLimit);

  const QString File = Dir.filePath(QStringLiteral("gradients.pdf"));
  const QStringList Said = PrintTo(File);
  EXPECT_TRUE(Said.isEmpty()) << Said.join('\n').toStdString();
  EXPECT_EQ(Labels.size(), 24u);
  EXPECT_GT(platform::PrintedPageReserved() * 5 / 4, qint64(64) << 20);
  EXPECT_EQ(ReadPdf(File).Pages, 1);
  EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(", ").toStdString();
}

} // namespace printing_page_room_print_test_cases
