// The serial print wizard as a user goes through it: the pages a document
// needs, the button's word on the last page, typing into a range choosing
// it, the last page following the copies and the used positions (a typed
// page end staying), closing refused while preview pages are made, the
// answers arriving at the job, the print position and printer the position
// dialog leaves behind, German and English.
#include "DialogDriver.h"
#include "PositionDialogDriver.h"
#include "PrintFixture.h"

#include "core/FillData.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/ZRTValidateEdit.h"
#include "printing/DataSet.h"
#include "printing/PositionPattern.h"
#include "printing/SerialPreview.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/DlgDruckPosition2.h"
#include "printing/ui/PositionPreview.h"
#include "printing/ui/PreviewProgressDlg.h"
#include "printing/ui/PrintDialogsUi.h"
#include "printing/ui/PrintPreviewDlg.h"
#include "printing/ui/VXDruckDlg.h"
#include "richtext/RTFMergeSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace printing_dataset_druck_dlg_test_cases {

namespace {

// A black mark that shows its record and calls back when it is drawn.
class RecordMark : public TRechteck
{
public:
  explicit RecordMark(TDocumentContext* Ctx) : TRechteck(Ctx)
  {
    // Centre (20, 10) with a size of 4 x 4 puts the square's corner at (18, 8). A position moved
    // by 2.5 right and 1 down therefore prints it at (20.5, 9).
    SetCenterX(20);
    SetCenterY(10);
    SetWidth(4);
    SetHeight(4);
    SetPenColor(clBlack);
    SetFillColor(clBlack);
  }
  // Holds the "Nr" field of the record merged last. The label callbacks read it to tag each
  // printed label with its record.
  QString Record;
  std::function<void()> OnPaint;
  // The field named "Nr" is the one MakeRecords fills, so Record follows the record being merged.
  void MergeRecord(const TRTFMergeSource& Source) override { Source.FieldText("Nr", Record); }
  // OnPaint runs before the square is drawn. This lets a test act at an exact point of a run, such
  // as closing the dialog at the 30th draw.
  void PaintTo(TScaleCanvas& Canvas) override
  {
    if (OnPaint)
      OnPaint();
    TRechteck::PaintTo(Canvas);
  }
};

// Drives the real wizard through Print(). Records feeds the child document, Mark is the first
// design's mark, and Printed collects one "record@sheet/position" entry per printed label.
class DatasetDruckDlgTest : public PrintJobTest
{
protected:
  DatasetDruckDlgTest()
  {
    // The answers come from the dialogs themselves, so a print opens TDatasetDruckDlg, which the
    // tests catch with WhenModal.
    SetPrintAnswers(std::make_unique<TPrintDialogsUi>());
    Child.Records = &Records;
    // With no mark, the record part stays empty. A label of record 13 on sheet 1, position 1 gives
    // "13@1/1".
    OnLabel = [this](const TPrintedLabel& L) {
      Printed << QStringLiteral("%1@%2/%3").arg(Mark ? Mark->Record : QString()).arg(L.Sheet).arg(L.Position);
    };
  }
  // Language and UseScanlines are process-wide. They are put back to 0 and false so the next test
  // starts in German with whole-image printing.
  ~DatasetDruckDlgTest() override
  {
    Localizer().SetLanguage(0);
    UseScanlines = false;
  }

  // The rows hold 1 to Count in the one Integer field "Nr". A Count of 0 leaves the set empty,
  // with the field still declared.
  void MakeRecords(int Count)
  {
    Records.Clear();
    Records.Fields = {{"Nr", TFieldType::Integer, 0}};
    for (int i = 1; i <= Count; ++i) {
      std::vector<QVariant> Row{qint64(i)};
      Records.AppendRow(Row);
    }
  }
  // Only the first mark made is kept in Mark, unless a test sets Mark back to nullptr before
  // adding the next design.
  TEinzelEtikett* AddMarkedDesign(const QString& Caption)
  {
    TEinzelEtikett* D = Child.AddDesign(&Ctx, Caption);
    auto M = std::make_unique<RecordMark>(&Ctx);
    if (!Mark)
      Mark = M.get();
    D->AddFigure(std::move(M), false);
    return D;
  }
  // The dialog as the serial print path sets it up.
  static void SetUp(TDatasetDruckDlg& D, const TEtikett& Sheet, int Records, int Designs)
  {
    D.SetEtikett(Sheet);
    D.SetRecordCount(Records);
    for (int i = 0; i < Designs; ++i)
      D.lbDesign->addItem(QStringLiteral("Design %1").arg(i + 1));
    // A current row makes the design page start with the first design chosen.
    D.lbDesign->setCurrentRow(0);
  }
  // The shipped English texts; the keys of the window's section.
  QStringList UseEnglish()
  {
    QFile English(":/lang/101.ini");
    EXPECT_TRUE(English.open(QIODevice::ReadOnly));
    const QByteArray Bytes = English.readAll();
    QFile Out(Env.LanguageFile(1));
    EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Bytes);
    Out.close();
    Localizer().SetLanguage(1);
    QStringList Keys;
    bool In = false;
    // The text is UTF-16. The first two bytes are skipped as the byte-order mark, and the line
    // ends are CR LF.
    const QString Text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData() + 2), (Bytes.size() - 2) / 2);
    for (const QString& Line : Text.split(QStringLiteral("\r\n"))) {
      // Each section header turns collecting on or off, so only the keys of the dialog's own
      // section are gathered.
      if (Line.startsWith('['))
        In = Line == "[TDatasetDruckDlg]";
      else if (In && Line.contains('='))
        Keys << Line.section('=', 0, 0);
    }
    return Keys;
  }
  // Forward to the page with this panel.
  static void GoTo(TDatasetDruckDlg& D, const QString& Panel)
  {
    // Clicking stops on the last page if no page has the panel; the assertion then fails with the
    // last page's name.
    while (D.PageList().value(D.CurrentPage())->objectName() != Panel &&
           D.CurrentPage() + 1 < D.PageList().size())
      Click(D.BtnWeiter);
    ASSERT_EQ(D.PageList().value(D.CurrentPage())->objectName(), Panel);
  }
  // A click in the middle of a position of the sheet preview.
  static void ClickPosition(TDatasetDruckDlg& D, int Position)
  {
    // The click point is the mean of all preview pixels that map to Position, so it lands in the
    // middle of that position. The assertion fails if the position is not shown at all.
    QPoint Sum;
    int Count = 0;
    for (int y = 0; y < D.pbPreview->height(); ++y)
      for (int x = 0; x < D.pbPreview->width(); ++x)
        if (D.pbPreview->PositionAt(QPoint(x, y)) == Position) {
          Sum += QPoint(x, y);
          ++Count;
        }
    ASSERT_GT(Count, 0);
    QTest::mouseClick(D.pbPreview, Qt::LeftButton, {}, Sum / Count);
  }
  // selectAll makes the keys replace the old value. Real key presses reach the edit's typing
  // handlers, unlike the Set calls, and only typing chooses a range.
  static void Type(TZRTIntegerEdit* E, const char* Text)
  {
    E->setFocus();
    E->selectAll();
    QTest::keyClicks(E, Text);
  }
  static void Click(QWidget* W)
  {
    // Check boxes and radio buttons are clicked 8 pixels from the left, on their indicator,
    // instead of at the widget's centre.
    if (qobject_cast<QRadioButton*>(W) || qobject_cast<QCheckBox*>(W))
      QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(8, W->height() / 2));
    else
      QTest::mouseClick(W, Qt::LeftButton);
  }

  TDataSet Records;
  RecordMark* Mark = nullptr;
  QStringList Printed;
};

} // namespace

TEST_F(DatasetDruckDlgTest, OneDesignOneRecordOneLabelShowsOnlyThePrinterPage)
{
  // One column and one row, so a single label fills the sheet. With one design and one record,
  // every other page is left out.
  Child.SetSheet(1, 1, 100, 50, 0, 0, 0, 0, 100, 50);
  AddMarkedDesign("Adressen");
  MakeRecords(1);
  QStringList Seen;
  WhenModal<TDatasetDruckDlg>([&](TDatasetDruckDlg& D) {
    Seen << QString::number(D.PageList().size()) << D.PageList().value(0)->objectName() << D.BtnWeiter->text()
         << (D.BtnZurueck->isEnabled() ? "back" : "no back")
         << (D.BtnDruckvorschau->isVisible() ? "preview" : "no preview");
    D.grab().save(PictureFile("datasetdruck_one_deu"));
    Click(D.BtnWeiter);
  });
  Print();
  // The only page is the printer page. Its button already says "Drucken", Back is off, and the
  // preview stays offered.
  EXPECT_EQ(Seen, QStringList({"1", "panDrucker", "Drucken", "no back", "preview"}));
  EXPECT_EQ(Printed, QStringList({"1@1/1"}));
}

// Each case gives the Pages bits and the panels expected. panDrucker comes first in every case,
// whatever the bits.
TEST_F(DatasetDruckDlgTest, PagesFollowTheBitsAndTheButtonSaysWhatComes)
{
  TEtikett Sheet;
  Sheet.AnzahlX = 2;
  Sheet.AnzahlY = 4;
  struct Case
  {
    uint8_t Pages;
    QStringList Panels;
  } Cases[] = {
    {TDatasetDruckDlg::pgDesign | TDatasetDruckDlg::pgAnzahl | TDatasetDruckDlg::pgPositionen,
     {"panDrucker", "panDesign", "panAnzahl", "panEtikettenauswahl"}},
    {TDatasetDruckDlg::pgAnzahl, {"panDrucker", "panAnzahl"}},
    {TDatasetDruckDlg::pgDesign | TDatasetDruckDlg::pgPositionen,
     {"panDrucker", "panDesign", "panEtikettenauswahl"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Panels.join(',').toStdString());
    TDatasetDruckDlg D;
    D.Pages = C.Pages;
    SetUp(D, Sheet, 30, 2);
    D.show();
    QStringList Panels, Words;
    for (QWidget* W : D.PageList())
      Panels << W->objectName();
    EXPECT_EQ(Panels, C.Panels);
    // Walks forward page by page: only the current page is visible, Back is enabled from the
    // second page on, and the button word is collected for each page.
    for (int i = 0; i < D.PageList().size(); ++i) {
      EXPECT_EQ(D.CurrentPage(), i);
      EXPECT_TRUE(D.PageList()[i]->isVisible());
      EXPECT_TRUE(D.PageList()[i]->isEnabled());
      EXPECT_EQ(D.BtnZurueck->isEnabled(), i > 0);
      Words << D.BtnWeiter->text();
      if (i + 1 < D.PageList().size())
        Click(D.BtnWeiter);
    }
    // Only the last page says "Drucken"; every earlier page says "Weiter".
    EXPECT_EQ(Words.last(), "Drucken");
    EXPECT_EQ(Words.count("Weiter"), Words.size() - 1);
    // Going back from the last page hides it and gives the button back its "Weiter".
    Click(D.BtnZurueck);
    EXPECT_EQ(D.CurrentPage(), D.PageList().size() - 2);
    EXPECT_FALSE(D.PageList().last()->isVisible());
    EXPECT_EQ(D.BtnWeiter->text(), "Weiter");
    EXPECT_TRUE(D.isVisible());
  }
}

TEST_F(DatasetDruckDlgTest, TypingIntoARangeChoosesItAndSettingValuesDoesNot)
{
  TEtikett Sheet;
  Sheet.AnzahlX = 3;
  Sheet.AnzahlY = 8;
  TDatasetDruckDlg D;
  SetUp(D, Sheet, 100, 1);
  ShowActive(D);
  GoTo(D, "panAnzahl");
  EXPECT_TRUE(D.rbDatensaetzeAlle->isChecked());
  // Setting values from code leaves "all records" chosen.
  D.SetPageTo(3);
  D.SetRecordFrom(1);
  EXPECT_TRUE(D.rbDatensaetzeAlle->isChecked());

  D.SetPageTo(5);
  D.edSeiteBis->setFocus();
  D.edSeiteBis->selectAll();
  // Typing into the page end chooses the page range, which GetRecordMode reports as 2.
  QTest::keyClicks(D.edSeiteBis, "4");
  EXPECT_TRUE(D.rbSeiteVonBis->isChecked());
  EXPECT_EQ(D.GetRecordMode(), 2);
  EXPECT_EQ(D.GetPageTo(), 4);

  D.edDSVon->setFocus();
  D.edDSVon->selectAll();
  // Typing into the record start chooses the record range in the same way.
  QTest::keyClicks(D.edDSVon, "7");
  EXPECT_TRUE(D.rbDatensaetzeVonBis->isChecked());
  EXPECT_EQ(D.GetRecordFrom(), 7);
  // Letters do not get into a number edit.
  QTest::keyClicks(D.edDSVon, "x");
  EXPECT_EQ(D.edDSVon->text(), "7");
}

// Sheets of Columns x Rows labels. LastPage is the records times the copies over the labels per
// sheet, rounded up. For example, 49 records on 24 labels give 3, and 10 x 1000 on 8 labels give
// 1250. No records still gives one page.
TEST_F(DatasetDruckDlgTest, TheLastPageFollowsRecordsAndCopies)
{
  struct Case
  {
    int Columns, Rows, Records;
    const char* Copies;
    int LastPage;
  } Cases[] = {
    {3, 8, 48, "1", 2}, {3, 8, 49, "1", 3}, {3, 8, 48, "3", 6},       {3, 8, 1, "1", 1},
    {3, 8, 0, "1", 1},  {1, 1, 5, "2", 10}, {2, 4, 10, "1000", 1250},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Records << " x " << C.Copies);
    TEtikett Sheet;
    Sheet.AnzahlX = C.Columns;
    Sheet.AnzahlY = C.Rows;
    TDatasetDruckDlg D;
    SetUp(D, Sheet, C.Records, 1);
    ShowActive(D);
    GoTo(D, "panAnzahl");
    // The record end and its limit are never below 1, even with no records.
    EXPECT_EQ(D.GetRecordTo(), std::max(1, C.Records));
    EXPECT_EQ(D.edDSBis->UpperLimit, std::max(1, C.Records));
    EXPECT_EQ(D.edAnzahl->UpperLimit, 1000);
    D.edAnzahl->setFocus();
    D.edAnzahl->selectAll();
    QTest::keyClicks(D.edAnzahl, C.Copies);
    EXPECT_EQ(D.GetPageTo(), C.LastPage);
    EXPECT_EQ(D.edSeiteBis->UpperLimit, C.LastPage);
    EXPECT_EQ(D.edSeiteVon->UpperLimit, C.LastPage);
  }
  // SerialLastPage takes records, copies and labels per sheet: 48 x 1 over 24 gives 2.
  EXPECT_EQ(SerialLastPage(48, 1, 24), 2);
  // INT_MAX records with 1000 copies give INT_MAX, not a wrapped product.
  EXPECT_EQ(SerialLastPage(INT_MAX, 1000, 1), INT_MAX);
}

TEST_F(DatasetDruckDlgTest, ATypedPageEndStaysWhenTheCopiesChange)
{
  // 200 records on 3 x 8: pages 2 to 3, then 2 labels of each record.
  Child.SetSheet(3, 8, 70, 36, 0, 4.5f, 0, 0);
  AddMarkedDesign("Adressen");
  MakeRecords(200);
  QStringList Seen;
  WhenModal<TDatasetDruckDlg>([&](TDatasetDruckDlg& D) {
    GoTo(D, "panAnzahl");
    // With 2 copies, 200 records make 400 labels, so the page limit becomes 17. Pages 2 to 3 are
    // labels 25 to 72, which means records 13 to 36.
    Type(D.edSeiteVon, "2");
    Type(D.edSeiteBis, "3");
    Type(D.edAnzahl, "2");
    Seen << QString::number(D.GetPageTo()) << QString::number(D.edSeiteBis->UpperLimit);
    Click(D.BtnWeiter);
    Click(D.BtnWeiter);
  });
  Print();
  EXPECT_EQ(Seen, QStringList({"3", "17"}));
  // Page 2 begins with record 13 when each record gives two labels; two
  // sheets of 24 labels.
  ASSERT_EQ(Printed.size(), 48);
  EXPECT_EQ(Printed.first(), "13@1/1");
  EXPECT_EQ(Printed.last(), "36@2/24");
  EXPECT_EQ(Printer->Pages, 2);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();

  // Fewer copies: a typed page end beyond the run's last page becomes it;
  // untyped it follows the copies.
  struct Case
  {
    const char* Name;
    std::vector<std::pair<const char*, const char*>> Steps;
    int PageTo, Limit;
  } Cases[] = {
    {"typed, then fewer copies", {{"edAnzahl", "2"}, {"edSeiteBis", "15"}, {"edAnzahl", "1"}}, 9, 9},
    {"typed within, then fewer copies", {{"edAnzahl", "2"}, {"edSeiteBis", "4"}, {"edAnzahl", "1"}}, 4, 9},
    {"not typed", {{"edAnzahl", "3"}, {"edSeiteVon", "2"}}, 25, 25},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TDatasetDruckDlg D;
    SetUp(D, Child.Sheet, 200, 1);
    ShowActive(D);
    GoTo(D, "panAnzahl");
    // The steps are typed in order into the edits found by object name.
    for (const auto& [Edit, Text] : C.Steps)
      Type(D.findChild<TZRTIntegerEdit*>(Edit), Text);
    EXPECT_EQ(D.GetPageTo(), C.PageTo);
    EXPECT_EQ(D.edSeiteBis->UpperLimit, C.Limit);
  }
}

TEST_F(DatasetDruckDlgTest, UsedPositionsPushTheLastPageOn)
{
  // 48 records on 3 x 8 with the first two positions used need three
  // sheets; every page of them is reachable by the page range.
  Child.SetSheet(3, 8, 70, 36, 0, 4.5f, 0, 0);
  AddMarkedDesign("Adressen");
  MakeRecords(48);
  QStringList Seen;
  WhenModal<TDatasetDruckDlg>([&](TDatasetDruckDlg& D) {
    // Records the current page end and its limit as "end/limit" at each step.
    auto Limits = [&] { Seen << QStringLiteral("%1/%2").arg(D.GetPageTo()).arg(D.edSeiteBis->UpperLimit); };
    Limits();
    GoTo(D, "panEtikettenauswahl");
    // Using position 1 turns 48 labels into 49 slots, which need a third sheet.
    ClickPosition(D, 1);
    Limits();
    ClickPosition(D, 2);
    Limits();
    // Every position used counts as a fresh sheet.
    Click(D.BtnAlleFehlen);
    // With every position marked used, the 48 labels count as if on fresh sheets again: 2 pages.
    Limits();
    Click(D.BtnKeinsFehlt);
    Limits();
    ClickPosition(D, 1);
    ClickPosition(D, 2);
    Click(D.BtnZurueck);
    Click(D.rbSeiteVonBis);
    // With the first two positions used again, the typed end 3 is allowed, because the limit is 3.
    Type(D.edSeiteBis, "3");
    Limits();
    GoTo(D, "panEtikettenauswahl");
    Click(D.BtnWeiter);
  });
  Print();
  EXPECT_EQ(Seen, QStringList({"2/2", "3/3", "3/3", "2/2", "2/2", "3/3"}));
  ASSERT_EQ(Printed.size(), 48);
  // Two skipped slots put record 1 on position 3. Slot 50 is sheet 3, position 2, where record 48
  // lands.
  EXPECT_EQ(Printed.first(), "1@1/3");
  EXPECT_EQ(Printed.last(), "48@3/2");
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();
  // In the pattern, '0' marks a used position and '1' a free one. Two used positions plus 46
  // records make 48 slots, exactly two sheets.
  EXPECT_EQ(SerialLastPage(48, 1, 24, "00" + QString(22, '1')), 3);
  EXPECT_EQ(SerialLastPage(46, 1, 24, "00" + QString(22, '1')), 2);
  // A pattern with every position used counts like an unused sheet.
  EXPECT_EQ(SerialLastPage(48, 1, 24, QString(24, '0')), 2);
}

TEST_F(DatasetDruckDlgTest, APositionChangedOnThePrinterPageMovesThisPrint)
{
  // One label of 100 x 50 mm; the record's mark is a 4 mm square at
  // (18, 8) mm.
  Child.SetSheet(1, 1, 100, 50, 0, 0, 0, 0, 100, 50);
  AddMarkedDesign("Adressen");
  MakeRecords(1);
  QStringList Seen;
  WhenModal<TDatasetDruckDlg>([&](TDatasetDruckDlg& D) {
    // The position dialog opens from the printer page. Its moved and confirmed offset is shown on
    // the labels and applied only to this run's print.
    WhenModal<TDlgDruckPosition2>([](TDlgDruckPosition2& P) { MoveThePositionAndConfirm(P, 5, 2); });
    Click(D.BtnDruckpositionAendern);
    Seen << D.lblDruckpositionHorz->text() << D.lblDruckpositionVert->text();
    Click(D.BtnWeiter);
  });
  Print();
  EXPECT_EQ(Seen, QStringList({"2,5 mm nach rechts", "1 mm nach unten"}));
  // The mark's corner, at (18, 8), moves by the 2.5 mm and 1 mm shown.
  ExpectOnePrintedShapeAt(Printer, 20.5, 9);
}

// The test print's printer is the test print's alone: the dialog shows and
// the run prints on the printer chosen before.
TEST_F(DatasetDruckDlgTest, ATestPrintLeavesTheRunOnItsPrinter)
{
  Child.SetSheet(1, 1, 100, 50, 0, 0, 0, 0, 100, 50);
  AddMarkedDesign("Adressen");
  MakeRecords(1);
  // Other Printer is set to print in scanlines. If the dialog took that printer over, it would
  // show "rows" after the test print.
  GetRegIniFile().WriteBool("Druckoption\\Other Printer", "UseBMPScanlines", true);
  QStringList Seen;
  WhenModal<TDatasetDruckDlg>([&](TDatasetDruckDlg& D) {
    auto Shown = [&] {
      Seen << D.windowTitle() << D.cbDrucker->currentText()
           << (D.cbUseScanlines->isChecked() ? "rows" : "whole");
    };
    Shown();
    WhenModal<TDlgDruckPosition2>([](TDlgDruckPosition2& P) {
      TestPrintOnThePrinter(P, "Other Printer");
      QTest::mouseClick(P.BtnAbbrechen, Qt::LeftButton);
    });
    // The position dialog makes a test print on Other Printer and is then cancelled.
    Click(D.BtnDruckpositionAendern);
    Shown();
    Click(D.BtnWeiter);
  });
  int JobPrinter = -1;
  OnLabel = [&](const TPrintedLabel&) { JobPrinter = Printer->Index; };
  Print();
  // Title, printer and scanline choice are the same before and after the test print.
  EXPECT_EQ(Seen, QStringList({"Drucken: Fake Printer", "Fake Printer", "whole", "Drucken: Fake Printer",
                               "Fake Printer", "whole"}));
  // One BeginDoc comes from the test print and one from the run. OnLabel shows that the run
  // printed on printer 0.
  EXPECT_EQ(Printer->LogOf("BeginDoc").size(), 2);
  EXPECT_EQ(JobPrinter, 0);
  EXPECT_FALSE(UseScanlines);
}

TEST_F(DatasetDruckDlgTest, ClosingWhilePreviewPagesAreMadeIsRefusedAndStopsThem)
{
  Child.SetSheet(3, 8, 70, 36, 0, 4.5f, 0, 0);
  AddMarkedDesign("Adressen");
  MakeRecords(200);
  TDatasetDruckDlg D;
  // A dialog made directly has its preview draw the fixture's document through Child.
  D.Child = &Child;
  SetUp(D, Child.Sheet, 200, 1);
  ShowActive(D);
  ASSERT_TRUE(D.BtnDruckvorschau->isVisible());
  int Drawn = 0;
  bool StillOpen = false;
  // On the 30th draw, which is on the second sheet of 24 labels, the close request is made while
  // pages are being generated. The dialog stays open and StopPreview is set.
  Mark->OnPaint = [&] {
    if (++Drawn != 30)
      return;
    EXPECT_TRUE(D.Generating);
    D.close();
    StillOpen = D.isVisible();
    EXPECT_TRUE(D.StopPreview);
  };
  int Shown = 0;
  WhenModal<TPrintPreviewDlg>([&](TPrintPreviewDlg& P) {
    ++Shown;
    // The run stopped with its second page.
    EXPECT_EQ(P.Files.size(), 2);
    QTest::mouseClick(P.BtnSchliessen, Qt::LeftButton);
  });
  Click(D.BtnDruckvorschau);
  EXPECT_TRUE(StillOpen);
  EXPECT_EQ(Shown, 1);
  // Far fewer draws than the run's 200 labels show that the generation stopped early.
  EXPECT_LT(Drawn, 60);
  EXPECT_FALSE(D.Generating);
  EXPECT_TRUE(D.isVisible());
  // The record cursor is back on the first record after the stopped preview.
  EXPECT_EQ(Records.RecNo(), 1);
  // Afterwards the dialog closes as usual.
  Click(D.BtnAbbrechen);
  EXPECT_FALSE(D.isVisible());
  EXPECT_EQ(D.result(), QDialog::Rejected);
}

TEST_F(DatasetDruckDlgTest, AnswersReachTheJob)
{
  // 2 x 4 labels; two designs; 30 records.
  Child.SetSheet(2, 4, 90, 60, 10, 20, 10, 5);
  AddMarkedDesign("Vorne");
  // Clearing Mark makes the second design's mark the one remembered.
  Mark = nullptr;
  AddMarkedDesign("Hinten");
  MakeRecords(30);
  QStringList Seen;
  WhenModal<TDatasetDruckDlg>([&](TDatasetDruckDlg& D) {
    Seen << D.windowTitle() << QString::number(D.PageList().size());
    Click(D.BtnWeiter);
    // Row 1 chooses the second design, "Hinten".
    D.lbDesign->setCurrentRow(1);
    Click(D.BtnWeiter);
    D.edDSVon->setFocus();
    D.edDSVon->selectAll();
    QTest::keyClicks(D.edDSVon, "5");
    D.edDSBis->setFocus();
    D.edDSBis->selectAll();
    QTest::keyClicks(D.edDSBis, "7");
    D.edAnzahl->setFocus();
    D.edAnzahl->selectAll();
    QTest::keyClicks(D.edAnzahl, "2");
    Click(D.BtnWeiter);
    // Position 1 is used: a click in its middle.
    QPoint Sum;
    int Count = 0;
    for (int y = 0; y < D.pbPreview->height(); ++y)
      for (int x = 0; x < D.pbPreview->width(); ++x)
        if (D.pbPreview->PositionAt(QPoint(x, y)) == 1) {
          Sum += QPoint(x, y);
          ++Count;
        }
    ASSERT_GT(Count, 0);
    const QPoint First = Sum / Count;
    QTest::mouseClick(D.pbPreview, Qt::LeftButton, {}, First);
    // Position 1 is now used: "0" for it, then seven free "1"s.
    Seen << D.Pattern;
    D.grab().save(PictureFile("datasetdruck_positions_deu"));
    Seen << D.BtnWeiter->text();
    Click(D.BtnWeiter);
  });
  Mark = nullptr;
  Printed.clear();
  OnLabel = [this](const TPrintedLabel& L) {
    // Figure 0 of design 1 is the RecordMark added by AddMarkedDesign, so the labels are tagged
    // with the chosen design's record.
    auto* M = static_cast<RecordMark*>(Child.Designs[1]->GetFigure(0));
    Printed << QStringLiteral("%1@%2/%3").arg(M->Record).arg(L.Sheet).arg(L.Position);
  };
  Print();
  EXPECT_EQ(Seen, QStringList({"Drucken: Fake Printer", "4", "01111111", "Drucken"}));
  // Records 5 to 7, each twice, on positions 2 to 7 of sheet 1, because position 1 was used.
  EXPECT_EQ(Printed, QStringList({"5@1/2", "5@1/3", "6@1/4", "6@1/5", "7@1/6", "7@1/7"}));
}

// "Datensatz von 4 bis 2" names no record: "Weiter" and "Druckvorschau"
// say so and stay on the count page with the keyboard in the range's end;
// the end typed again, the records named are printed.
TEST_F(DatasetDruckDlgTest, AReversedRangeIsRefusedForPrintAndPreview)
{
  Child.SetSheet(2, 4, 90, 60, 10, 20, 10, 5);
  AddMarkedDesign("Adressen");
  MakeRecords(10);
  const QString Refusal = "Der Bereich von 4 bis 2 ist leer, denn sein Ende liegt vor seinem Anfang. Bitte "
                          "geben Sie als Ende 4 oder eine größere Zahl ein.";
  // A preview, should one be made, is closed and counted.
  int Previews = 0;
  // Every 10 ms, an open preview is closed and counted, so a preview made by mistake can neither
  // block the test nor go unseen.
  QTimer Closer;
  QObject::connect(&Closer, &QTimer::timeout, [&] {
    if (auto* P = qobject_cast<TPrintPreviewDlg*>(QApplication::activeModalWidget())) {
      ++Previews;
      P->reject();
    }
  });
  Closer.start(10);
  QStringList Seen;
  WhenModal<TDatasetDruckDlg>([&](TDatasetDruckDlg& D) {
    GoTo(D, "panAnzahl");
    Type(D.edDSVon, "4");
    Type(D.edDSBis, "2");
    // Returns the current panel, the focused control and the end edit's selected text. "edDSBis 2"
    // means the keyboard is in the range end with its value selected.
    const auto Where = [&] {
      return QStringLiteral("%1 %2 %3")
        .arg(D.PageList().value(D.CurrentPage())->objectName(),
             D.focusWidget() ? D.focusWidget()->objectName() : QString(), D.edDSBis->selectedText());
    };
    Click(D.BtnDruckvorschau);
    Seen << Where();
    Click(D.BtnWeiter);
    Seen << Where();
    // Enter in the field is "Weiter" too.
    QTest::keyClick(D.edDSBis, Qt::Key_Return);
    Seen << Where();
    // A valid end of 6 lets the wizard move on to the positions page.
    Type(D.edDSBis, "6");
    Click(D.BtnWeiter);
    Seen << D.PageList().value(D.CurrentPage())->objectName();
    Click(D.BtnWeiter);
  });
  Print();
  Closer.stop();
  EXPECT_EQ(Seen, QStringList({"panAnzahl edDSBis 2", "panAnzahl edDSBis 2", "panAnzahl edDSBis 2",
                               "panEtikettenauswahl"}));
  EXPECT_EQ(Previews, 0);
  // One warning for each of the three refused attempts: preview, Weiter and Enter.
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList({Refusal, Refusal, Refusal}));
  for (const auto& M : Env.Fakes.Messages->Shown)
    EXPECT_EQ(M.Type, platform::MsgType::Warning);
  // Records 4 to 6 on positions 1 to 3.
  EXPECT_EQ(Printed, QStringList({"4@1/1", "5@1/2", "6@1/3"}));
}

// Whatever page "Drucken" is pressed on, a range that names no record is
// refused there and shown on the count page: page 1 alone has no room for
// a record's 5 labels on a sheet of 4 once its first position is used.
TEST_F(DatasetDruckDlgTest, ARangeEmptiedOnTheLastPageIsRefusedOnTheCountPage)
{
  Child.SetSheet(2, 2, 90, 60, 10, 20, 10, 5);
  AddMarkedDesign("Adressen");
  MakeRecords(10);
  QStringList Seen;
  WhenModal<TDatasetDruckDlg>([&](TDatasetDruckDlg& D) {
    GoTo(D, "panAnzahl");
    // Four copies on a 2 x 2 sheet fill page 1 with one record.
    Type(D.edAnzahl, "4");
    Type(D.edSeiteVon, "1");
    Type(D.edSeiteBis, "1");
    Click(D.BtnWeiter);
    // One record fits on page 1 until a position is used.
    ClickPosition(D, 1);
    Click(D.BtnWeiter);
    Seen << D.PageList().value(D.CurrentPage())->objectName()
         << (D.focusWidget() ? D.focusWidget()->objectName() : QString());
    Click(D.BtnAbbrechen);
  });
  Print();
  // "Drucken" on the positions page goes back to the count page, with the keyboard in the page
  // end.
  EXPECT_EQ(Seen, QStringList({"panAnzahl", "edSeiteBis"}));
  EXPECT_EQ(
    Env.Fakes.Messages->Texts(),
    QStringList({"Auf den Seiten 1 bis 1 hat kein Datensatz mit seinen 4 gleichen Etiketten Platz, es "
                 "würde nichts gedruckt. Bitte wählen Sie mehr Seiten oder weniger gleiche Etiketten."}));
  // Cancelling after the refusal prints nothing.
  EXPECT_TRUE(Printed.isEmpty());
}

TEST_F(DatasetDruckDlgTest, PicturesInGermanAndEnglish)
{
  TEtikett Sheet;
  Sheet.AnzahlX = 3;
  Sheet.AnzahlY = 8;
  Sheet.Breite = 70;
  Sheet.Hoehe = 36;
  Sheet.RandOben = 4.5f;
  Sheet.SeitenBreite = 210;
  Sheet.SeitenHoehe = 297;
  QStringList Keys;
  // German runs first, with no keys collected, so the key check applies only to English.
  for (const char* Language : {"deu", "eng"}) {
    if (QLatin1String(Language) == QLatin1String("eng")) {
      Keys = UseEnglish();
      EXPECT_EQ(Keys.size(), 24);
    }
    TDatasetDruckDlg D;
    D.Child = &Child;
    SetUp(D, Sheet, 250, 3);
    // The first two positions are marked used for the pictures.
    D.Pattern[0] = D.Pattern[1] = '0';
    ShowActive(D);
    for (int Page = 0; Page < D.PageList().size(); ++Page) {
      D.grab().save(PictureFile(QStringLiteral("datasetdruck_%1_%2").arg(Page).arg(Language)));
      if (Page + 1 < D.PageList().size())
        Click(D.BtnWeiter);
    }
    if (QLatin1String(Language) == QLatin1String("eng")) {
      EXPECT_EQ(D.Label1->text(), "How many labels do you want to print?");
      EXPECT_EQ(D.BtnWeiter->text(), "Print");
      EXPECT_EQ(D.BtnZurueck->text(), "Back");
      Click(D.BtnZurueck);
      EXPECT_EQ(D.BtnWeiter->text(), "Next");
    } else {
      EXPECT_EQ(D.Label1->text(), "Wieviele Etiketten sollen gedruckt werden?");
    }
    // Every English key names the window or a control of it.
    for (const QString& K : Keys)
      EXPECT_TRUE(K.section('.', 0, 0) == D.objectName() || D.findChild<QObject*>(K.section('.', 0, 0)))
        << K.toStdString();
  }
}
} // namespace printing_dataset_druck_dlg_test_cases
