// The serial print's preview draws its pages through the same room as the
// printed page: each preview page counts what its recording holds, kind by
// kind of the figures the program registers, and a page past its room ends
// the preview with the reason (what the page holds, which page) instead of
// recording it, with no page files left behind; the print of that page is
// refused as well, and with the room it has, the same preview shows.
#include "DialogDriver.h"
#include "PrintFixture.h"

#include "document/DressedFigure.h"
#include "document/Ellipse.h"
#include "document/FigureRegistry.h"
#include "platform/PrintedPage.h"
#include "printing/DataSet.h"
#include "printing/SerialPreview.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/PrintDialogsUi.h"
#include "printing/ui/PrintPreviewDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace printing_preview_page_room_test_cases {

namespace {

class PreviewPageRoomTest : public PrintJobTest
{
protected:
  PreviewPageRoomTest()
  {
    qputenv("TMPDIR", QFile::encodeName(Temp.path()));
    // One label of 200 x 150 mm on its own page.
    Child.SetSheet(1, 1, 200, 150, 0, 0, 0, 0, 200, 150);
    Design = Child.AddDesign(&Ctx, "Figuren");
    Child.Records = &Records;
    Records.Fields = {{"Nr", TFieldType::Integer, 0}};
    for (int i = 1; i <= 3; ++i) {
      std::vector<QVariant> Row{qint64(i)};
      Records.AppendRow(Row);
    }
  }
  ~PreviewPageRoomTest() override
  {
    qputenv("TMPDIR", SavedTemp);
    platform::SetPrintedPageRoom(0);
  }
  // Count figures of the registered class Code, dressed as a user makes
  // them, spread over the label.
  void Fill(uint8_t Code, int Count)
  {
    for (TFigure* F : Design->FigureList)
      delete F;
    Design->FigureList.Clear();
    for (int i = 0; i < Count; ++i) {
      std::unique_ptr<TFigure> F = FindFigureClass(Code)->Create(&Ctx);
      double W = 0, H = 0;
      DressFigure(*F, W, H, i);
      F->SetWidth(W);
      F->SetHeight(H);
      F->SetCenterX(20 + (i % 8) * 22);
      F->SetCenterY(15 + (i / 8) * 25);
      Design->AddFigure(std::move(F), false);
    }
  }
  QStringList LeftInTemp() const
  {
    return QDir(Temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Clicks the serial dialog's "Druckvorschau"; the preview windows that
  // show are closed and counted.
  int PreviewFrom(TDatasetDruckDlg& D)
  {
    int Shown = 0;
    QTimer Watch;
    QObject::connect(&Watch, &QTimer::timeout, [&] {
      if (auto* P = qobject_cast<TPrintPreviewDlg*>(QApplication::activeModalWidget())) {
        ++Shown;
        PagesShown = P->Files.size();
        P->close();
      }
    });
    Watch.start(10);
    Env.Fakes.Messages->Shown.clear();
    QTest::mouseClick(D.BtnDruckvorschau, Qt::LeftButton);
    return Shown;
  }
  TEinzelEtikett* Design = nullptr;
  TDataSet Records;
  QTemporaryDir Temp;
  QByteArray SavedTemp = qgetenv("TMPDIR");
  qsizetype PagesShown = 0;
};

uint8_t CodeOf(const char* ClassName)
{
  for (int C = 0; C < 256; ++C)
    if (const TFigureClass* Class = FindFigureClass(uint8_t(C)); Class && Class->ClassName == ClassName)
      return uint8_t(C);
  return 0;
}

} // namespace

// Kind by kind of those the program registers: a preview page of 40 of
// them reserves what its recording then takes (twice what it holds: it is
// copied when it ends), and not many times more.
TEST_F(PreviewPageRoomTest, APreviewPageCountsWhatItsRecordingHolds)
{
  int Kinds = 0, Drawing = 0;
  for (int Code = 0; Code < 256; ++Code) {
    const TFigureClass* Class = FindFigureClass(uint8_t(Code));
    if (!Class || Class->Kind < 0 || !Class->Create)
      continue;
    SCOPED_TRACE(Class->ClassName.toStdString());
    ++Kinds;
    Fill(uint8_t(Code), 40);
    TPreviewPageFiles Pages;
    TSerialPreviewGenerator G(Child.Sheet, *Design, Records, &Child);
    G.Answers.RecordMode = 1;
    G.Answers.RecordFrom = G.Answers.RecordTo = 1;
    platform::BeginPrintedPage();
    G.Run(Pages);
    ASSERT_EQ(Pages.Files().size(), 1);
    const qint64 Held = QFileInfo(Pages.Files().front()).size();
    const qint64 Reserved = platform::PrintedPageReserved();
    if (Held < 4000)
      continue;
    ++Drawing;
    EXPECT_GE(Reserved, 2 * Held * 9 / 10) << Reserved << " reserved for " << Held;
    EXPECT_LE(Reserved, 3 * Held) << Reserved << " reserved for " << Held;
  }
  EXPECT_GE(Kinds, 19);
  EXPECT_GE(Drawing, 10);
}

// A page the print refuses: its serial preview ends with the reason, names
// the page and what of it costs, shows no preview window and leaves no page
// file; the records are back at the first. The print of it is refused too.
// With the room a page has, the preview shows its three pages.
TEST_F(PreviewPageRoomTest, TheSerialPreviewOfAPageThatPrintRefusesIsRefusedToo)
{
  SetPrintAnswers(std::make_unique<TPrintDialogsUi>());
  Fill(CodeOf("TEllipse"), 200);
  platform::SetPrintedPageRoom(16 << 10);
  TDatasetDruckDlg D;
  D.Child = &Child;
  D.SetEtikett(Child.Sheet);
  D.SetRecordCount(3);
  D.lbDesign->addItem(QStringLiteral("Figuren"));
  D.lbDesign->setCurrentRow(0);
  ShowActive(D);
  ASSERT_TRUE(D.BtnDruckvorschau->isVisible());
  EXPECT_EQ(PreviewFrom(D), 0);
  const QStringList Said = Env.Fakes.Messages->Texts();
  ASSERT_EQ(Said.size(), 1);
  EXPECT_TRUE(Said.front().contains(QStringLiteral(
    "Die Druckvorschau konnte nicht erstellt werden: Die Seite 1 braucht für die Vorschau mehr "
    "Arbeitsspeicher, als ihr zusteht (16,4\u00a0KB). Schon die ersten ")))
    << Said.front().toStdString();
  EXPECT_TRUE(Said.front().endsWith(QStringLiteral(
    " der 200 Elemente eines Etiketts brauchen mehr. Alles, was auf einer Seite gedruckt wird, bleibt bis "
    "zu ihrem Ende im Speicher. Verteilen Sie die Elemente auf mehrere Etiketten.")))
    << Said.front().toStdString();
  EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(", ").toStdString();
  EXPECT_EQ(Records.RecNo(), 1);
  EXPECT_FALSE(D.Generating);
  EXPECT_TRUE(D.isVisible());

  // With the room a page has, the same preview shows its pages.
  platform::SetPrintedPageRoom(0);
  EXPECT_EQ(PreviewFrom(D), 1);
  EXPECT_EQ(PagesShown, 3);
  EXPECT_TRUE(Env.Fakes.Messages->Texts().isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();
  EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(", ").toStdString();
  QTest::mouseClick(D.BtnAbbrechen, Qt::LeftButton);
  EXPECT_FALSE(D.isVisible());
}

// The print of that page, with the same room, ends with its reason.
TEST_F(PreviewPageRoomTest, ThePrintOfThatPageIsRefusedWithItsReason)
{
  Fill(CodeOf("TEllipse"), 200);
  platform::SetPrintedPageRoom(16 << 10);
  Answers->Dataset.Serial.RecordMode = 0;
  Print();
  const QStringList Said = Env.Fakes.Messages->Texts();
  ASSERT_EQ(Said.size(), 1);
  EXPECT_TRUE(Said.front().startsWith(QStringLiteral(
    "Der Druckauftrag wurde abgebrochen: Die Seite braucht zum Drucken mehr Arbeitsspeicher, als "
    "ihr zusteht (16,4\u00a0KB). Schon die ersten ")))
    << Said.front().toStdString();
  EXPECT_TRUE(Said.front().endsWith(QStringLiteral("Es wurde nichts gedruckt. Verteilen Sie die Elemente auf "
                                                   "mehrere Etiketten.")))
    << Said.front().toStdString();
  EXPECT_TRUE(Labels.empty());
}

} // namespace printing_preview_page_room_test_cases
