// The serial print wizard as a user goes through it: the pages a document
// needs, the button's word on the last page, typing into a range choosing
// it, the last page following the copies, closing refused while preview
// pages are made, the answers arriving at the job, German and English.
#include "DialogDriver.h"
#include "PrintFixture.h"

#include "core/ui/ZRTValidateEdit.h"
#include "printing/DataSet.h"
#include "printing/PositionPattern.h"
#include "printing/SerialPreview.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/PositionPreview.h"
#include "printing/ui/PreviewProgressDlg.h"
#include "printing/ui/PrintDialogsUi.h"
#include "printing/ui/PrintPreviewDlg.h"
#include "richtext/RTFMergeSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace printing_dataset_druck_dlg_test_cases {

namespace {

// A black mark that shows its record and calls back when it is drawn.
class RecordMark : public TRechteck
{
public:
  explicit RecordMark(TDocumentContext* Ctx) : TRechteck(Ctx)
  {
    SetCenterX(20);
    SetCenterY(10);
    SetWidth(4);
    SetHeight(4);
    SetPenColor(clBlack);
    SetFillColor(clBlack);
  }
  QString Record;
  std::function<void()> OnPaint;
  void MergeRecord(const TRTFMergeSource& Source) override { Source.FieldText("Nr", Record); }
  void PaintTo(TScaleCanvas& Canvas) override
  {
    if (OnPaint)
      OnPaint();
    TRechteck::PaintTo(Canvas);
  }
};

class DatasetDruckDlgTest : public PrintJobTest
{
protected:
  DatasetDruckDlgTest()
  {
    SetPrintAnswers(std::make_unique<TPrintDialogsUi>());
    Child.Records = &Records;
    OnLabel = [this](const TPrintedLabel& L) {
      Printed << QStringLiteral("%1@%2/%3").arg(Mark ? Mark->Record : QString()).arg(L.Sheet).arg(L.Position);
    };
  }
  ~DatasetDruckDlgTest() override { Localizer().SetLanguage(0); }

  void MakeRecords(int Count)
  {
    Records.Clear();
    Records.Fields = {{"Nr", TFieldType::Integer, 0}};
    for (int i = 1; i <= Count; ++i) {
      std::vector<QVariant> Row{qint64(i)};
      Records.AppendRow(Row);
    }
  }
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
    const QString Text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData() + 2), (Bytes.size() - 2) / 2);
    for (const QString& Line : Text.split(QStringLiteral("\r\n"))) {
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
    while (D.PageList().value(D.CurrentPage())->objectName() != Panel &&
           D.CurrentPage() + 1 < D.PageList().size())
      Click(D.BtnWeiter);
    ASSERT_EQ(D.PageList().value(D.CurrentPage())->objectName(), Panel);
  }
  static void Click(QWidget* W)
  {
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
  EXPECT_EQ(Seen, QStringList({"1", "panDrucker", "Drucken", "no back", "preview"}));
  EXPECT_EQ(Printed, QStringList({"1@1/1"}));
}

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
    for (int i = 0; i < D.PageList().size(); ++i) {
      EXPECT_EQ(D.CurrentPage(), i);
      EXPECT_TRUE(D.PageList()[i]->isVisible());
      EXPECT_TRUE(D.PageList()[i]->isEnabled());
      EXPECT_EQ(D.BtnZurueck->isEnabled(), i > 0);
      Words << D.BtnWeiter->text();
      if (i + 1 < D.PageList().size())
        Click(D.BtnWeiter);
    }
    EXPECT_EQ(Words.last(), "Drucken");
    EXPECT_EQ(Words.count("Weiter"), Words.size() - 1);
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
  D.SetPageTo(3);
  D.SetRecordFrom(1);
  EXPECT_TRUE(D.rbDatensaetzeAlle->isChecked());

  D.SetPageTo(5);
  D.edSeiteBis->setFocus();
  D.edSeiteBis->selectAll();
  QTest::keyClicks(D.edSeiteBis, "4");
  EXPECT_TRUE(D.rbSeiteVonBis->isChecked());
  EXPECT_EQ(D.GetRecordMode(), 2);
  EXPECT_EQ(D.GetPageTo(), 4);

  D.edDSVon->setFocus();
  D.edDSVon->selectAll();
  QTest::keyClicks(D.edDSVon, "7");
  EXPECT_TRUE(D.rbDatensaetzeVonBis->isChecked());
  EXPECT_EQ(D.GetRecordFrom(), 7);
  // Letters do not get into a number edit.
  QTest::keyClicks(D.edDSVon, "x");
  EXPECT_EQ(D.edDSVon->text(), "7");
}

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
  EXPECT_EQ(SerialLastPage(48, 1, 24), 2);
  EXPECT_EQ(SerialLastPage(INT_MAX, 1000, 1), INT_MAX);
}

TEST_F(DatasetDruckDlgTest, ClosingWhilePreviewPagesAreMadeIsRefusedAndStopsThem)
{
  Child.SetSheet(3, 8, 70, 36, 0, 4.5f, 0, 0);
  AddMarkedDesign("Adressen");
  MakeRecords(200);
  TDatasetDruckDlg D;
  D.Child = &Child;
  SetUp(D, Child.Sheet, 200, 1);
  ShowActive(D);
  ASSERT_TRUE(D.BtnDruckvorschau->isVisible());
  int Drawn = 0;
  bool StillOpen = false;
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
  EXPECT_LT(Drawn, 60);
  EXPECT_FALSE(D.Generating);
  EXPECT_TRUE(D.isVisible());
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
  Mark = nullptr;
  AddMarkedDesign("Hinten");
  MakeRecords(30);
  QStringList Seen;
  WhenModal<TDatasetDruckDlg>([&](TDatasetDruckDlg& D) {
    Seen << D.windowTitle() << QString::number(D.PageList().size());
    Click(D.BtnWeiter);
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
    Seen << D.Pattern;
    D.grab().save(PictureFile("datasetdruck_positions_deu"));
    Seen << D.BtnWeiter->text();
    Click(D.BtnWeiter);
  });
  Mark = nullptr;
  Printed.clear();
  OnLabel = [this](const TPrintedLabel& L) {
    auto* M = static_cast<RecordMark*>(Child.Designs[1]->GetFigure(0));
    Printed << QStringLiteral("%1@%2/%3").arg(M->Record).arg(L.Sheet).arg(L.Position);
  };
  Print();
  EXPECT_EQ(Seen, QStringList({"Drucken: Fake Printer", "4", "01111111", "Drucken"}));
  EXPECT_EQ(Printed, QStringList({"5@1/2", "5@1/3", "6@1/4", "6@1/5", "7@1/6", "7@1/7"}));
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
  for (const char* Language : {"deu", "eng"}) {
    if (QLatin1String(Language) == QLatin1String("eng")) {
      Keys = UseEnglish();
      EXPECT_EQ(Keys.size(), 24);
    }
    TDatasetDruckDlg D;
    D.Child = &Child;
    SetUp(D, Sheet, 250, 3);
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
