// The two printer dialogs as a user works them: the page range that typing
// chooses, the printer choice put back on Cancel, the copies on OK, and the
// print style asked once per printer.
#include "DialogDriver.h"
#include "PrintFixture.h"

#include "core/FillData.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/ZRTValidateEdit.h"
#include "printing/ui/CILDruckDlg.h"
#include "printing/ui/DlgDruckauswahl.h"
#include "printing/ui/VXDruckDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace printing_printer_dialogs_test_cases {

namespace {

class PrinterDialogsTest : public ::testing::Test
{
protected:
  PrinterDialogsTest()
  {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Printer->Desc.Driver = "Fake Jet 3000";
    Printer->Desc.Port = "usb://fake/1";
    Printer->Desc.Comment = "Im Flur";
    Printer->PaperList = {FakePrinterDevice::A4(), {"A5", 1480, 2100, 11}};
    Printer->CurrentPaper = FakePrinterDevice::A4();
  }
  ~PrinterDialogsTest() override
  {
    UseScanlines = false;
    FreePrinterSupport();
  }
  static int Style(const QString& Printer)
  {
    return GetRegIniFile().ReadInteger("Druckoption\\" + Printer, "Druckstil", 2);
  }

  TLocalizerEnv Env;
  FakePrinterList Printer;
};

} // namespace

TEST_F(PrinterDialogsTest, TypedPagesChooseThePageRangeProgramValuesDoNot)
{
  TVXDruckDlg D;
  EXPECT_EQ(D.windowTitle(), "Drucken");
  EXPECT_EQ(D.lblTyp->text(), "Fake Jet 3000");
  EXPECT_EQ(D.lblOrt->text(), "usb://fake/1");
  EXPECT_EQ(D.lblKommentar->text(), "Im Flur");
  EXPECT_TRUE(D.rbSeiten->isHidden());
  EXPECT_FALSE(D.rbMarkierung->isEnabled());
  D.SetOptions(3);
  D.SetPageFrom(1);
  D.SetPageTo(3);
  ShowActive(D);
  EXPECT_FALSE(D.rbSeiten->isHidden());
  EXPECT_TRUE(D.rbSeiten->isEnabled());
  EXPECT_TRUE(D.rbMarkierung->isEnabled());
  EXPECT_FALSE(D.edVon->isHidden());
  EXPECT_TRUE(D.gbDruckstil->isHidden());
  EXPECT_EQ(D.GetRange(), 0);
  D.grab().save(PictureFile("vxdruckdlg_deu"));

  D.edVon->setFocus(Qt::TabFocusReason);
  QTest::keyClick(D.edVon, Qt::Key_End);
  QTest::keyClick(D.edVon, Qt::Key_Backspace);
  QTest::keyClicks(D.edVon, "2");
  EXPECT_TRUE(D.rbSeiten->isChecked());
  EXPECT_EQ(D.GetRange(), 2);
  EXPECT_EQ(D.GetPageFrom(), 2);

  // An empty "von:" takes the value of "bis:" when it is left.
  D.edVon->selectAll();
  QTest::keyClick(D.edVon, Qt::Key_Backspace);
  EXPECT_EQ(D.edVon->text(), "");
  D.edBis->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(D.edVon->text(), "3");
  EXPECT_EQ(D.GetPageFrom(), 3);
  // And an empty "bis:" the value of "von:".
  D.edBis->clear();
  D.edVon->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(D.edBis->text(), "3");
}

TEST_F(PrinterDialogsTest, StyleGroupGrowsTheForm)
{
  TVXDruckDlg D;
  const int Height = D.height();
  const QPoint Ok = D.BtnOK->pos();
  D.SetOptions(7);
  EXPECT_FALSE(D.gbDruckstil->isHidden());
  const int Grow = D.gbDruckstil->height() + 8;
  EXPECT_EQ(D.height(), Height + Grow);
  EXPECT_EQ(D.BtnOK->pos(), Ok + QPoint(0, Grow));
  EXPECT_EQ(D.gbDruckstil->x(), D.gbDruckbereich->x());
  EXPECT_EQ(D.gbDruckstil->y(), D.gbDruckbereich->geometry().bottom() + 1 + 8);
  D.show();
  QTest::mouseClick(D.Image2, Qt::LeftButton);
  EXPECT_TRUE(D.rbGespiegelt->isChecked());
  QTest::mouseClick(D.Label6, Qt::LeftButton);
  EXPECT_TRUE(D.rbNormal->isChecked());
  // The two pictures differ: one letter the right way round, one mirrored.
  const QImage A = D.Image1->pixmap().toImage(), B = D.Image2->pixmap().toImage();
  EXPECT_NE(A, B);
  D.grab().save(PictureFile("vxdruckdlg_stil_deu"));
}

TEST_F(PrinterDialogsTest, CancelPutsThePrinterBackOkSetsTheCopies)
{
  {
    TVXDruckDlg D;
    WhenModal<TVXDruckDlg>([this](TVXDruckDlg& D) {
      D.cbDrucker->setCurrentIndex(1);
      EXPECT_EQ(Printer->Index, 1);
      // What the printer's own settings dialog may change.
      Printer->CurrentPaper = Printer->PaperList[1];
      Printer->OrientationValue = platform::poLandscape;
      Printer->ColorValue = false;
      Printer->CopiesValue = 4;
      D.SetCopies(7);
      QTest::mouseClick(D.BtnAbbrechen, Qt::LeftButton);
    });
    EXPECT_EQ(D.exec(), QDialog::Rejected);
  }
  EXPECT_EQ(Printer->Index, 0);
  EXPECT_EQ(Printer->CurrentPaper.Name, "A4");
  EXPECT_EQ(Printer->OrientationValue, platform::poPortrait);
  EXPECT_TRUE(Printer->ColorValue);
  EXPECT_EQ(Printer->CopiesValue, 1);

  GetRegIniFile().WriteBool("Druckoption\\Other Printer", "UseBMPScanlines", true);
  {
    TVXDruckDlg D;
    WhenModal<TVXDruckDlg>([](TVXDruckDlg& D) {
      D.cbDrucker->setCurrentIndex(1);
      EXPECT_TRUE(D.cbUseScanlines->isChecked());
      EXPECT_TRUE(UseScanlines);
      D.cbUseScanlines->click();
      D.edAnzahl->setText("3");
      QTest::mouseClick(D.BtnOK, Qt::LeftButton);
    });
    EXPECT_EQ(D.exec(), QDialog::Accepted);
    EXPECT_EQ(D.GetCopies(), 3);
  }
  EXPECT_EQ(Printer->Index, 1);
  EXPECT_EQ(Printer->CopiesValue, 3);
  EXPECT_FALSE(GetRegIniFile().ReadBool("Druckoption\\Other Printer", "UseBMPScanlines", true));
  EXPECT_FALSE(UseScanlines);
}

TEST_F(PrinterDialogsTest, CopiesStayWithinOneToAThousand)
{
  TVXDruckDlg D;
  D.edAnzahl->setText("5000");
  EXPECT_EQ(D.GetCopies(), 1000);
  D.edAnzahl->setText("0");
  EXPECT_EQ(D.GetCopies(), 1);
}

// The print style of CD regions is asked once, of the printer that prints:
// not when the dialog opens on the default printer nor when the user tries
// others, but on OK when the chosen one has no style stored and none was
// picked. The answer is stored on OK only; the PDF printer is not asked.
TEST_F(PrinterDialogsTest, InkjetQuestionAskedOnceOfThePrinterThatPrints)
{
  // Printers named by themselves: the question shows which one it is about.
  Printer->Desc.Driver.clear();
  Printer->Printers = {"Fake Printer", "Other Printer", platform::PdfPrinterName()};
  auto& Shown = Env.Fakes.Messages->Shown;
  const auto Question = [](const QString& Name) {
    return QStringLiteral("Ist der Drucker %1 ein Tintenstrahldrucker?").arg(Name);
  };
  const struct
  {
    const char* Name;
    std::function<void(TCILDruckDlg&)> Work; // ends with a button
    int Answer;                              // platform::mbYes or mbNo when asked
    QStringList Asked;
    int Fake, Other; // "Druckstil" stored afterwards
  } Cases[] = {
    {"OK on the default printer",
     [](TCILDruckDlg& D) { QTest::mouseClick(D.BtnOK, Qt::LeftButton); },
     platform::mbYes,
     {Question("Fake Printer")},
     0,
     2},
    {"another printer tried, the default chosen",
     [](TCILDruckDlg& D) {
       D.cbDrucker->setCurrentIndex(1);
       D.cbDrucker->setCurrentIndex(0);
       QTest::mouseClick(D.BtnOK, Qt::LeftButton);
     },
     platform::mbNo,
     {Question("Fake Printer")},
     1,
     2},
    {"another printer chosen",
     [](TCILDruckDlg& D) {
       D.cbDrucker->setCurrentIndex(1);
       QTest::mouseClick(D.BtnOK, Qt::LeftButton);
     },
     platform::mbNo,
     {Question("Other Printer")},
     2,
     1},
    {"a style picked: nothing to ask",
     [](TCILDruckDlg& D) {
       D.rbSeiteAlsBitmap->click();
       QTest::mouseClick(D.BtnOK, Qt::LeftButton);
     },
     platform::mbYes,
     {},
     1,
     2},
    {"Cancel: nothing asked, nothing stored",
     [](TCILDruckDlg& D) { QTest::mouseClick(D.BtnAbbrechen, Qt::LeftButton); },
     platform::mbYes,
     {},
     2,
     2},
    {"the PDF printer prints directly",
     [](TCILDruckDlg& D) {
       D.cbDrucker->setCurrentIndex(2);
       EXPECT_EQ(D.GetDruckstil(), 0);
       QTest::mouseClick(D.BtnOK, Qt::LeftButton);
     },
     platform::mbYes,
     {},
     2,
     2},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    for (const char* Name : {"Fake Printer", "Other Printer"})
      GetRegIniFile().EraseSection(QStringLiteral("Druckoption\\") + Name);
    Printer->Index = 0;
    Env.Fakes.Messages->Clear();
    Env.Fakes.Messages->Answers = {C.Answer};
    TCILDruckDlg D;
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(D.GetDruckstil(), 2);
    EXPECT_FALSE(D.gbDruckstil->isHidden());
    WhenModal<TCILDruckDlg>([&](TCILDruckDlg& M) {
      // Trying printers asks nothing.
      C.Work(M);
    });
    D.exec();
    EXPECT_EQ(Env.Fakes.Messages->Texts(), C.Asked);
    for (const auto& M : Shown)
      EXPECT_EQ(M.Type, platform::MsgType::Confirmation);
    EXPECT_EQ(Style("Fake Printer"), C.Fake);
    EXPECT_EQ(Style("Other Printer"), C.Other);
  }
  // A stored style is shown and not asked about.
  GetRegIniFile().WriteInteger("Druckoption\\Other Printer", "Druckstil", 1);
  Env.Fakes.Messages->Clear();
  Printer->Index = 1;
  TCILDruckDlg D;
  EXPECT_EQ(D.GetDruckstil(), 1);
  D.SetDruckstil(7);
  EXPECT_EQ(D.GetDruckstil(), 1);
  D.cbDrucker->setCurrentIndex(0);
  EXPECT_EQ(D.GetDruckstil(), 2);
  D.grab().save(PictureFile("cildruckdlg_deu"));
  EXPECT_TRUE(Shown.isEmpty());
}

// Escape at the inkjet question is no answer: the question offers Cancel,
// the dialog stays open with no style chosen and nothing stored; asked
// again, the answer is taken. Escape and then "Abbrechen" print nothing.
TEST_F(PrinterDialogsTest, EscapeAtTheInkjetQuestionChoosesNothing)
{
  Printer->Desc.Driver.clear();
  Printer->Printers = {"Fake Printer", "Other Printer"};
  const QString Question = QStringLiteral("Ist der Drucker Fake Printer ein Tintenstrahldrucker?");
  const struct
  {
    const char* Name;
    int Second; // the answer when OK is pressed again; 0: "Abbrechen" instead
    int Result; // of the dialog
    int Stored; // "Druckstil" afterwards
  } Cases[] = {
    {"asked again, Yes", platform::mbYes, QDialog::Accepted, 0},
    {"asked again, No", platform::mbNo, QDialog::Accepted, 1},
    {"Abbrechen", 0, QDialog::Rejected, 2},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    GetRegIniFile().EraseSection(QStringLiteral("Druckoption\\Fake Printer"));
    Printer->Index = 0;
    Env.Fakes.Messages->Clear();
    Env.Fakes.Messages->Answers = {FakeMessageService::Escape};
    if (C.Second)
      Env.Fakes.Messages->Answers.push_back(C.Second);
    TCILDruckDlg D;
    bool OpenAfterEscape = false;
    int StyleAfterEscape = -1, StoredAfterEscape = -1;
    WhenModal<TCILDruckDlg>([&](TCILDruckDlg& M) {
      QTest::mouseClick(M.BtnOK, Qt::LeftButton);
      OpenAfterEscape = M.isVisible();
      StyleAfterEscape = M.GetDruckstil();
      StoredAfterEscape = Style("Fake Printer");
      QTest::mouseClick(C.Second ? M.BtnOK : M.BtnAbbrechen, Qt::LeftButton);
    });
    EXPECT_EQ(D.exec(), C.Result);
    EXPECT_TRUE(OpenAfterEscape);
    EXPECT_EQ(StyleAfterEscape, 2);
    EXPECT_EQ(StoredAfterEscape, 2);
    ASSERT_GE(Env.Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, Question);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Buttons, platform::mbYes | platform::mbNo | platform::mbCancel);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Answer, platform::mbCancel);
    EXPECT_EQ(Env.Fakes.Messages->Shown.size(), C.Second ? 2 : 1);
    EXPECT_EQ(Style("Fake Printer"), C.Stored);
  }
}

// The printer of the next job deleted meanwhile: the dialog that lists the
// printers names it and the printer that takes its place, once, and shows
// that one.
TEST_F(PrinterDialogsTest, ADeletedPrinterIsNamedWithTheOneUsedInstead)
{
  GetRegIniFile().WriteInteger("Druckoption\\Fake Printer", "Druckstil", 0);
  const struct
  {
    const char* Name;
    std::function<QString()> Open;
  } Cases[] = {
    {"print dialog", [] { return TVXDruckDlg().cbDrucker->currentText(); }},
    {"CD print dialog", [] { return TCILDruckDlg().cbDrucker->currentText(); }},
    {"print wizard", [] { return TDlgDruckauswahl().cbDrucker->currentText(); }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Printer->Printers = {"Fake Printer", "Other Printer", "Gone Printer"};
    Printer->Index = 2;
    Printer->Deleted = {"Gone Printer"};
    Env.Fakes.Messages->Clear();
    EXPECT_EQ(C.Open(), "Fake Printer");
    ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Information);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text,
              "Den Drucker Gone Printer gibt es nicht mehr. Druckaufträge gehen jetzt an: Fake Printer");
    // Told once: the next dialog starts on the printer that is there.
    EXPECT_EQ(C.Open(), "Fake Printer");
    EXPECT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  }
}
} // namespace printing_printer_dialogs_test_cases
