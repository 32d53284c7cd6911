// The preview of a serial run: which records land on which page, the
// progress text, stopping early, the page files and their folder, the data
// set put back, and the preview window's pages and zoom.
#include "DialogDriver.h"
#include "PrintFixture.h"

#include "core/FillData.h"
#include "core/ui/SpeedButton.h"
#include "platform/CanvasPicture.h"
#include "printing/DataSet.h"
#include "printing/PositionPattern.h"
#include "printing/SerialPreview.h"
#include "printing/ui/PreviewProgressDlg.h"
#include "printing/ui/PrintPreviewDlg.h"
#include "richtext/RTFMergeSource.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>

#include <cmath>

namespace printing_print_preview_test_cases {

namespace {

// A black 4 x 4 mm mark at (35, 25) mm of the label that writes down the
// record it shows, where and how it was drawn.
class RecordMark : public TRechteck
{
public:
  RecordMark(TDocumentContext* Ctx, QStringList* Log) : TRechteck(Ctx), FLog(Log)
  {
    SetCenterX(35);
    SetCenterY(25);
    SetWidth(4);
    SetHeight(4);
    SetPenColor(clBlack);
    SetFillColor(clBlack);
  }
  std::function<void(const QString& Record)> OnPaint;

  void MergeRecord(const TRTFMergeSource& Source) override { Source.FieldText("Nr", FRecord); }
  void StartPrintJob() override { *FLog << "Start"; }
  void EndPrintJob(bool Preview) override { *FLog << (Preview ? "EndPreview" : "End"); }
  void PaintTo(TScaleCanvas& Canvas) override
  {
    *FLog << QStringLiteral("%1@%2,%3%4")
               .arg(FRecord)
               .arg(double(Canvas.OriginX))
               .arg(double(Canvas.OriginY))
               .arg(UseScanlines ? "" : " no scanlines");
    if (OnPaint)
      OnPaint(FRecord);
    TRechteck::PaintTo(Canvas);
  }

private:
  QStringList* FLog;
  QString FRecord;
};

class PreviewChild : public FakePrintChild
{
public:
  int DataPrinting = 0;
  void SetDataPrinting(bool On) override { DataPrinting += On ? 1 : -1; }
};

class PreviewTest : public ::testing::Test
{
protected:
  PreviewTest()
  {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 3 x 8 labels of 70 x 36 mm, 4.5 mm from the top.
    Child.SetSheet(3, 8, 70, 36, 0, 4.5f, 0, 0);
    Design = Child.AddDesign(&Ctx, "Adressen");
    auto M = std::make_unique<RecordMark>(&Ctx, &Log);
    Mark = M.get();
    Design->AddFigure(std::move(M), false);
  }
  ~PreviewTest() override { FreePrinterSupport(); }

  void MakeRecords(int Count)
  {
    Records.Clear();
    Records.Fields = {{"Nr", TFieldType::Integer, 0}};
    for (int i = 1; i <= Count; ++i) {
      std::vector<QVariant> Row{qint64(i)};
      Records.AppendRow(Row);
    }
  }
  // Runs the generator; every page gets its progress text.
  void Generate(TSerialPrintAnswers A, TPreviewPageFiles& Pages)
  {
    TSerialPreviewGenerator G(Child.Sheet, *Design, Records, &Child);
    G.Answers = A;
    G.OnStatus = [this](const QString& T) { Status << T; };
    G.Run(Pages);
    EXPECT_FALSE(G.Generating());
    EXPECT_FALSE(G.Failed());
  }
  // "record/page/position" of every label drawn, page counted by the
  // progress texts.
  QStringList Places() const
  {
    QStringList Out;
    for (const QString& L : Log) {
      const auto M = QRegularExpression("^(\\d+)@([-\\d.]+),([-\\d.]+)$").match(L);
      if (!M.hasMatch())
        continue;
      const int Col = int(std::lround(M.captured(2).toDouble() / 70));
      const int Row = int(std::lround((M.captured(3).toDouble() - 4.5) / 36));
      Out << QStringLiteral("%1/%2").arg(M.captured(1)).arg(Row * 3 + Col + 1);
    }
    return Out;
  }
  // The black marks of a page file, as positions.
  static QList<int> MarkedPositions(const QString& File)
  {
    QPicture Pic;
    EXPECT_TRUE(platform::LoadPicture(File, Pic));
    QImage Img(Pic.boundingRect().size(), QImage::Format_RGB32);
    Img.fill(Qt::white);
    QPainter P(&Img);
    P.drawPicture(0, 0, Pic);
    P.end();
    const double PerMM = 96 / 25.4;
    QList<int> Out;
    for (int Pos = 1; Pos <= 24; ++Pos) {
      const double X = 70 * ((Pos - 1) % 3) + 35, Y = 4.5 + 36 * ((Pos - 1) / 3) + 25;
      if (Img.pixelColor(int(X * PerMM), int(Y * PerMM)) == QColor(Qt::black))
        Out << Pos;
    }
    return Out;
  }

  TLocalizerEnv Env;
  FakePrinterList Printer;
  FakeDocumentContext Ctx;
  PreviewChild Child;
  TEinzelEtikett* Design;
  RecordMark* Mark;
  TDataSet Records;
  QStringList Log;
  QStringList Status;
};

QList<int> Range(int From, int To)
{
  QList<int> L;
  for (int i = From; i <= To; ++i)
    L << i;
  return L;
}

} // namespace

TEST_F(PreviewTest, TwentyFiveRecordsFillTwoPages)
{
  MakeRecords(25);
  Records.SetRecNo(7);
  TPreviewPageFiles Pages;
  TSerialPrintAnswers A;
  A.Pattern = FreePositions(24);
  Generate(A, Pages);
  EXPECT_EQ(Status, QStringList({"Seite 1 von 2", "Seite 2 von 2"}));
  ASSERT_EQ(Pages.Files().size(), 2);
  EXPECT_EQ(MarkedPositions(Pages.Files()[0]), Range(1, 24));
  EXPECT_EQ(MarkedPositions(Pages.Files()[1]), QList<int>({1}));
  const QStringList P = Places();
  ASSERT_EQ(P.size(), 25);
  EXPECT_EQ(P.front(), "1/1");
  EXPECT_EQ(P[23], "24/24");
  EXPECT_EQ(P.back(), "25/1");
  // Bitmaps were drawn row by row meanwhile; the flag is back afterwards.
  EXPECT_FALSE(Log.join('\n').contains("no scanlines"));
  EXPECT_FALSE(UseScanlines);
  EXPECT_EQ(Log.front(), "Start");
  EXPECT_EQ(Log.back(), "EndPreview");
  EXPECT_EQ(Child.DataPrinting, 0);
  EXPECT_EQ(Records.RecNo(), 1);
}

TEST_F(PreviewTest, UsedPositionsOfTheFirstSheetCountForThePages)
{
  MakeRecords(23);
  QString Mask = FreePositions(24);
  Mask[0] = Mask[4] = '0';
  TPreviewPageFiles Pages;
  TSerialPrintAnswers A;
  A.Pattern = Mask;
  Generate(A, Pages);
  EXPECT_EQ(Status, QStringList({"Seite 1 von 2", "Seite 2 von 2"}));
  ASSERT_EQ(Pages.Files().size(), 2);
  QList<int> First = Range(1, 24);
  First.removeAll(1);
  First.removeAll(5);
  EXPECT_EQ(MarkedPositions(Pages.Files()[0]), First);
  EXPECT_EQ(MarkedPositions(Pages.Files()[1]), QList<int>({1}));
}

// The page count and the pages of the preview with a first sheet whose
// positions are all used (a fresh sheet: no empty page), one used, none used.
TEST_F(PreviewTest, FirstSheetAllUsedOneUsedNoneUsed)
{
  QString OneUsed = FreePositions(24);
  OneUsed[0] = '0';
  struct Case
  {
    QString Mask;
    int Records;
    QStringList Status;
    QList<int> First, Second;
  } Cases[] = {
    {QString(24, '0'), 2, {"Seite 1 von 1"}, {1, 2}, {}},
    {QString(24, '0'), 25, {"Seite 1 von 2", "Seite 2 von 2"}, Range(1, 24), {1}},
    {OneUsed, 2, {"Seite 1 von 1"}, {2, 3}, {}},
    {OneUsed, 24, {"Seite 1 von 2", "Seite 2 von 2"}, Range(2, 24), {1}},
    {FreePositions(24), 2, {"Seite 1 von 1"}, {1, 2}, {}},
    {FreePositions(24), 24, {"Seite 1 von 1"}, Range(1, 24), {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(QStringLiteral("%1, %2 records").arg(C.Mask).arg(C.Records).toStdString());
    Status.clear();
    MakeRecords(C.Records);
    TPreviewPageFiles Pages;
    TSerialPrintAnswers A;
    A.Pattern = C.Mask;
    Generate(A, Pages);
    EXPECT_EQ(Status, C.Status);
    ASSERT_EQ(Pages.Files().size(), C.Second.isEmpty() ? 1 : 2);
    EXPECT_EQ(MarkedPositions(Pages.Files()[0]), C.First);
    if (!C.Second.isEmpty()) {
      EXPECT_EQ(MarkedPositions(Pages.Files()[1]), C.Second);
    }
  }
}

TEST_F(PreviewTest, RangesAndCopies)
{
  struct Case
  {
    const char* Name;
    int Records, Mode, From, To, Copies;
    const char* Mask;
    QStringList Places;
    int Pages;
  } Cases[] = {
    // Pages 5 and 6 of 25 records on 24 positions: printing takes the last
    // record.
    {"pages beyond", 25, 2, 5, 6, 1, "", {"25/1"}, 1},
    {"records 3-4", 25, 1, 3, 4, 1, "", {"3/1", "4/2"}, 1},
    {"records reversed", 25, 1, 9, 4, 1, "", {}, 1},
    // Three copies side by side, the first two positions used.
    {"copies", 3, 0, 1, 1, 3, "00", {"1/3", "1/4", "1/5", "2/6", "2/7", "2/8", "3/9", "3/10", "3/11"}, 1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    MakeRecords(C.Records);
    Log.clear();
    Status.clear();
    TPreviewPageFiles Pages;
    TSerialPrintAnswers A;
    A.RecordMode = C.Mode;
    A.RecordFrom = A.PageFrom = C.From;
    A.RecordTo = A.PageTo = C.To;
    A.Copies = C.Copies;
    A.Pattern = QString::fromLatin1(C.Mask) + FreePositions(24 - int(strlen(C.Mask)));
    Generate(A, Pages);
    EXPECT_EQ(Places(), C.Places);
    EXPECT_EQ(Pages.Files().size(), C.Pages);
    EXPECT_EQ(Status.size(), C.Pages);
    EXPECT_EQ(Records.RecNo(), 1);
  }
}

TEST_F(PreviewTest, ShowNowDuringPageThreeShowsThreePagesAndCleansUp)
{
  MakeRecords(100);
  Records.SetRecNo(50);
  TSerialPreviewGenerator G(Child.Sheet, *Design, Records, &Child);
  G.Answers.Pattern = FreePositions(24);
  int Shown = 0;
  // On page 3 the user presses "Sofort anzeigen"; the click arrives with the
  // events the generator lets through. Showing the window again on the way
  // does not start the generation a second time.
  Mark->OnPaint = [&](const QString& Record) {
    if (Record != "50")
      return;
    auto* P = qobject_cast<TPreviewProgressDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->lblSeiten->text(), "Seite 3 von 5");
    P->grab().save(PictureFile("previewprogress_deu"));
    P->hide();
    P->show();
    QMetaObject::invokeMethod(P->BtnSofort, "click", Qt::QueuedConnection);
  };
  QString Folder;
  WhenModal<TPrintPreviewDlg>([&](TPrintPreviewDlg& D) {
    ++Shown;
    EXPECT_EQ(D.Files.size(), 3);
    EXPECT_EQ(D.lblSeitenzahl->text(), "1/3");
    Folder = QFileInfo(D.Files.value(0)).absolutePath();
    EXPECT_TRUE(QFile::exists(D.Files.value(2)));
    EXPECT_FALSE(G.Generating());
    D.grab().save(PictureFile("printpreview_deu"));
    QTest::mouseClick(D.BtnSchliessen, Qt::LeftButton);
  });
  RunSerialPreview(nullptr, G);
  EXPECT_EQ(Shown, 1);
  // Page 3 was drawn to its end (records 49 to 72), then the run stopped.
  EXPECT_EQ(Places().size(), 72);
  EXPECT_EQ(Log.count("Start"), 1);
  EXPECT_FALSE(Folder.isEmpty());
  EXPECT_FALSE(QDir(Folder).exists());
  EXPECT_EQ(Records.RecNo(), 1);
  EXPECT_FALSE(UseScanlines);
}

TEST_F(PreviewTest, AFailureEndsTheRunAndCleansUp)
{
  MakeRecords(30);
  // The run's folder goes to a temp folder of this test's own.
  QTemporaryDir Temp;
  const QByteArray SavedTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", Temp.path().toLocal8Bit());
  TSerialPreviewGenerator G(Child.Sheet, *Design, Records, &Child);
  G.Answers.Pattern = FreePositions(24);
  QStringList Folders;
  Mark->OnPaint = [&](const QString& Record) {
    if (Record != "26")
      return;
    Folders = QDir(Temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    throw Exception("Das Bild fehlt");
  };
  RunSerialPreview(nullptr, G);
  qputenv("TMPDIR", SavedTemp);
  EXPECT_EQ(Env.Fakes.Messages->Texts().size(), 1);
  EXPECT_TRUE(Env.Fakes.Messages->Texts().value(0).contains("Das Bild fehlt"));
  // A folder of pages existed while the run lasted, and is gone.
  EXPECT_EQ(Folders.size(), 1);
  EXPECT_TRUE(QDir(Temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_EQ(Log.back(), "EndPreview");
  EXPECT_EQ(Child.DataPrinting, 0);
  EXPECT_EQ(Records.RecNo(), 1);
  EXPECT_FALSE(UseScanlines);
}

TEST_F(PreviewTest, StopFromTheSerialDialogEndsAfterTheRecord)
{
  MakeRecords(40);
  TSerialPreviewGenerator G(Child.Sheet, *Design, Records, &Child);
  G.Answers.Pattern = FreePositions(24);
  Mark->OnPaint = [&](const QString& Record) {
    EXPECT_TRUE(G.Generating());
    if (Record == "5")
      G.Stop();
  };
  TPreviewPageFiles Pages;
  G.Run(Pages);
  EXPECT_EQ(Places().size(), 5);
  EXPECT_EQ(Pages.Files().size(), 1);
}

namespace {

class PreviewWindowTest : public ::testing::Test
{
protected:
  PreviewWindowTest()
  {
    // Two pages 100 x 141 pixels, and one file that is no page.
    for (int i = 0; i < 2; ++i) {
      platform::PictureCanvas C(100, 141, 96, 96);
      C.GetBrush().Color = i ? clBlue : clRed;
      C.FillRect(TRect(10, 10, 90, 131));
      const QString F = Dir.filePath(QStringLiteral("p%1.pic").arg(i));
      EXPECT_TRUE(C.Save(F));
      Files << F;
    }
    QFile Bad(Dir.filePath("bad.pic"));
    EXPECT_TRUE(Bad.open(QIODevice::WriteOnly));
    Bad.write("no picture");
    Bad.close();
    Files << Bad.fileName();
  }
  TLocalizerEnv Env;
  QTemporaryDir Dir;
  QStringList Files;
};

} // namespace

TEST_F(PreviewWindowTest, ZoomStepsAndLimits)
{
  TPrintPreviewDlg D;
  D.Files = Files;
  D.show();
  EXPECT_EQ(D.lblSeitenzahl->text(), "1/3");
  EXPECT_EQ(D.FitMode, TPrintPreviewDlg::fmPage);
  QTest::mouseClick(D.Btn1zu1, Qt::LeftButton);
  EXPECT_EQ(D.ImageSize(), QSize(100, 141));
  QList<int> Widths;
  for (int i = 0; i < 20; ++i) {
    QTest::mouseClick(D.BtnZoomIn, Qt::LeftButton);
    Widths << D.ImageSize().width();
  }
  EXPECT_EQ(Widths.mid(0, 3), QList<int>({110, 121, 133}));
  EXPECT_TRUE(std::is_sorted(Widths.begin(), Widths.end()));
  EXPECT_EQ(Widths.back(), 400);
  EXPECT_EQ(Widths[Widths.size() - 2], 400);
  EXPECT_EQ(D.ImageSize().height(), 564);
  EXPECT_DOUBLE_EQ(D.Zoom, 4.0);
  // The scroll range keeps a 20-pixel border below and right of the page.
  EXPECT_EQ(D.sb->widget()->size(), QSize(20 + 400 + 20, 20 + 564 + 20));
  for (int i = 0; i < 40; ++i)
    QTest::mouseClick(D.BtnZoomOut, Qt::LeftButton);
  EXPECT_EQ(D.ImageSize().width(), 10);
  EXPECT_EQ(D.ImageSize().height(), 14);
  EXPECT_EQ(D.FitMode, TPrintPreviewDlg::fmFree);
}

TEST_F(PreviewWindowTest, FitsFollowTheWindow)
{
  TPrintPreviewDlg D;
  D.Files = Files;
  D.resize(700, 500);
  D.show();
  const QSize Box = D.sb->maximumViewportSize();
  // Whole page: the page and its border fit the box's height.
  EXPECT_EQ(D.ImageSize().height() + 40, Box.height());
  EXPECT_LE(D.ImageSize().width() + 40, Box.width());
  QTest::mouseClick(D.BtnZoomBreite, Qt::LeftButton);
  const int Bar = D.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  EXPECT_EQ(D.ImageSize().width(), Box.width() - 40 - Bar);
  D.resize(800, 500);
  QApplication::processEvents();
  EXPECT_EQ(D.ImageSize().width(), D.sb->maximumViewportSize().width() - 40 - Bar);
  QTest::mouseClick(D.BtnZoomHoehe, Qt::LeftButton);
  EXPECT_EQ(D.ImageSize().height(), D.sb->maximumViewportSize().height() - 40 - Bar);
  EXPECT_EQ(D.FitMode, TPrintPreviewDlg::fmHeight);
}

TEST_F(PreviewWindowTest, PageKeysAndAnUnreadablePage)
{
  TPrintPreviewDlg D;
  D.Files = Files;
  ShowActive(D);
  QTest::keyClick(&D, Qt::Key_PageDown);
  EXPECT_EQ(D.PageIndex, 1);
  EXPECT_EQ(D.ImageWidth, 100);
  // The scroll box does not take the keys for itself.
  D.sb->setFocus();
  QTest::keyClick(D.sb, Qt::Key_PageDown);
  EXPECT_EQ(D.lblSeitenzahl->text(), "3/3");
  EXPECT_EQ(D.ImageWidth, 1);
  EXPECT_EQ(D.ImageHeight, 1);
  QTest::keyClick(D.sb, Qt::Key_PageDown);
  EXPECT_EQ(D.PageIndex, 2);
  QTest::mouseClick(D.BtnNext, Qt::LeftButton);
  EXPECT_EQ(D.PageIndex, 2);
  QTest::keyClick(&D, Qt::Key_PageUp);
  QTest::mouseClick(D.BtnPrevious, Qt::LeftButton);
  EXPECT_EQ(D.PageIndex, 0);
  QTest::mouseClick(D.BtnPrevious, Qt::LeftButton);
  EXPECT_EQ(D.PageIndex, 0);
  EXPECT_EQ(D.lblSeitenzahl->text(), "1/3");
}

TEST_F(PreviewWindowTest, TakesTheMainWindowsPlace)
{
  QMainWindow Main;
  Main.setGeometry(40, 50, 640, 480);
  Main.show();
  TPrintPreviewDlg D;
  EXPECT_EQ(D.geometry(), Main.geometry());
}
} // namespace printing_print_preview_test_cases
