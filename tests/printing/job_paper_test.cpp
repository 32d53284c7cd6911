// The paper of a print job is checked on the printer the job goes to: a
// printer chosen in a print dialog that has no paper of the sheet's size
// brings the question whether to print on its own paper, in each of the
// four print paths; "Nein" prints nothing, "Ja" prints on that paper.
#include "DialogDriver.h"
#include "PrintFixture.h"

#include "core/FillData.h"
#include "core/RegIniFile.h"
#include "printing/ui/CILDruckDlg.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/DlgDruckauswahl.h"
#include "printing/ui/PrintDialogsUi.h"
#include "printing/ui/VXDruckDlg.h"

#include <QComboBox>
#include <QPushButton>

namespace printing_job_paper_test_cases {

namespace {

const QString LetterOnly = QStringLiteral("Letter Only");

const platform::PaperInfo Letter{QStringLiteral("Letter"), 2159, 2794, platform::DMPAPER_LETTER};

// Picks the printer named Name in a dialog's printer list, as a user does.
void ChoosePrinter(QWidget& Dialog, const QString& Name)
{
  auto* Box = Dialog.findChild<QComboBox*>(QStringLiteral("cbDrucker"));
  ASSERT_NE(Box, nullptr);
  const int Index = Box->findData(Name);
  ASSERT_GE(Index, 0);
  Box->setCurrentIndex(Index);
}

void Click(QPushButton* B)
{
  ASSERT_NE(B, nullptr);
  QTest::mouseClick(B, Qt::LeftButton);
}

enum class Path { SingleLabel, CDRegions, Sheets, Serial };

class JobPaperTest : public PrintJobTest
{
protected:
  JobPaperTest()
  {
    SetPrintAnswers(std::make_unique<TPrintDialogsUi>());
    // An A4 printer is current; the other one has Letter only.
    Printer->Printers = {QStringLiteral("Fake Printer"), LetterOnly};
    Printer->OwnPapers[LetterOnly] = {Letter};
    // The CD dialog asks a printer's print style once; these have theirs.
    for (const QString& Name : Printer->Printers)
      GetRegIniFile().WriteInteger(QStringLiteral("Druckoption\\") + Name, QStringLiteral("Druckstil"), 0);
    Child.AddDesign(&Ctx, QStringLiteral("Vorne"));
  }
  ~JobPaperTest() override { UseScanlines = false; }

  // The document and the dialog of Which; the dialog gets the other printer
  // and is confirmed.
  void PrepareWithLetterPrinter(Path Which)
  {
    Printer->Index = 0;
    Printer->CurrentPaper = FakePrinterDevice::A4();
    Child.Sheet.Regionen.Clear();
    Child.ClipRing = false;
    Child.Records = nullptr;
    switch (Which) {
    case Path::SingleLabel:
      Child.SetSheet(1, 1, 200, 287, 5, 5, 0, 0);
      WhenModal<TVXDruckDlg>([](TVXDruckDlg& D) {
        ChoosePrinter(D, LetterOnly);
        Click(D.BtnOK);
      });
      break;
    case Path::CDRegions:
      Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
      Child.Sheet.Regionen.AddEllipseAt("Ring 1", rfClip | rfZoom, 105, 75, 120, 120, 1);
      Child.ClipRing = true;
      WhenModal<TCILDruckDlg>([](TCILDruckDlg& D) {
        ChoosePrinter(D, LetterOnly);
        Click(D.BtnOK);
      });
      break;
    case Path::Sheets:
      Child.SetSheet(2, 2, 90, 130, 10, 10, 10, 10);
      WhenModal<TDlgDruckauswahl>([](TDlgDruckauswahl& D) {
        ChoosePrinter(D, LetterOnly);
        while (D.cmdWeiter->isVisible())
          Click(D.cmdWeiter);
        Click(D.cmdDrucken);
      });
      break;
    case Path::Serial:
      Child.SetSheet(2, 2, 90, 130, 10, 10, 10, 10);
      Records.Clear();
      Records.Fields = {{"Nr", TFieldType::Integer, 0}};
      for (qint64 i = 1; i <= 3; ++i) {
        std::vector<QVariant> Row{i};
        Records.AppendRow(Row);
      }
      Child.Records = &Records;
      WhenModal<TDatasetDruckDlg>([](TDatasetDruckDlg& D) {
        ChoosePrinter(D, LetterOnly);
        for (int i = 0; i < 10 && D.isVisible(); ++i)
          Click(D.BtnWeiter);
      });
      break;
    }
  }

  TDataSet Records;
};

} // namespace

TEST_F(JobPaperTest, APrinterChosenInTheDialogGetsThePaperQuestion)
{
  const QString Question = QStringLiteral("Der Drucker verwendet das Papierformat 215,90 x 279,40 mm statt "
                                          "210,00 x 297,00 mm. Trotzdem drucken?");
  const struct
  {
    Path Which;
    const char* Name;
  } Cases[] = {
    {Path::SingleLabel, "one label per sheet"},
    {Path::CDRegions, "CD regions"},
    {Path::Sheets, "sheet wizard"},
    {Path::Serial, "serial print"},
  };
  for (const auto& C : Cases) {
    for (const int Answer : {platform::mbNo, platform::mbYes}) {
      SCOPED_TRACE(std::string(C.Name) + (Answer == platform::mbYes ? ", Ja" : ", Nein"));
      Env.Fakes.Messages->Clear();
      Env.Fakes.Messages->Answers = {Answer};
      Printer->Log.clear();
      Labels.clear();
      PrepareWithLetterPrinter(C.Which);
      Print();
      EXPECT_EQ(Printer->DeviceName(), LetterOnly);
      ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1) << Env.Fakes.Messages->Texts().join('\n').toStdString();
      EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
      EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, Question);
      if (Answer == platform::mbNo) {
        EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty());
        EXPECT_TRUE(Labels.empty());
      } else {
        EXPECT_EQ(Printer->LogOf("EndDoc").size(), 1);
        EXPECT_EQ(Printer->CurrentPaper.Name, Letter.Name);
      }
    }
  }
}

// A printer that has the sheet's page asks nothing, whether it was current
// before the dialog or chosen in it.
TEST_F(JobPaperTest, APrinterWithTheSheetsPageAsksNothing)
{
  Printer->OwnPapers[LetterOnly] = {Letter, FakePrinterDevice::A4()};
  for (Path Which : {Path::SingleLabel, Path::CDRegions, Path::Sheets, Path::Serial}) {
    SCOPED_TRACE(int(Which));
    Env.Fakes.Messages->Clear();
    Printer->Log.clear();
    PrepareWithLetterPrinter(Which);
    Print();
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();
    EXPECT_EQ(Printer->LogOf("EndDoc").size(), 1);
    EXPECT_EQ(Printer->CurrentPaper.Name, QStringLiteral("A4"));
  }
}

} // namespace printing_job_paper_test_cases
