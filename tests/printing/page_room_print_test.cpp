// What every kind of figure draws on a printed page counts against the
// page's room, where every kind's drawing passes (the printer's canvas):
// what a page reserves is what its PDF page then holds, kind by kind of
// those the program registers, and a page of any kind past its room ends
// the job with the reason before the memory is taken, with no PDF and
// nothing left behind; the same job prints with the program's own room.
#include "PdfPrintSupport.h"

#include "common/PdfContent.h"
#include "document/DressedFigure.h"

#include "document/FigureRegistry.h"
#include "platform/PrintedPage.h"
#include "platform/print/QtPrinter.h"

#include <QDir>

#include <memory>
#include <string>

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
    EXPECT_EQ(
      PrintTo(File),
      QStringList{QStringLiteral(
        "Der Druckauftrag wurde abgebrochen: Die Seite braucht zum Drucken mehr Arbeitsspeicher, als "
        "ihr zusteht (4,1\u00a0KB): Alles, was auf einer Seite gedruckt wird, bleibt bis zu ihrem Ende "
        "im Speicher. Es wurde nichts gedruckt. Verteilen Sie die Elemente auf mehrere Etiketten.")});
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

} // namespace printing_page_room_print_test_cases
