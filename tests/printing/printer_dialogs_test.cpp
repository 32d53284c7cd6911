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

TEST_F(PrinterDialogsTest, InkjetQuestionOncePerPrinterStoredOnOkOnly)
{
  auto& Shown = Env.Fakes.Messages->Shown;
  Env.Fakes.Messages->Answers = {platform::mbYes, platform::mbNo};
  {
    TCILDruckDlg D;
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Text, "Ist der Drucker Fake Jet 3000 ein Tintenstrahldrucker");
    EXPECT_EQ(Shown[0].Type, platform::MsgType::Confirmation);
    EXPECT_EQ(D.GetDruckstil(), 0);
    EXPECT_FALSE(D.gbDruckstil->isHidden());
    D.grab().save(PictureFile("cildruckdlg_deu"));
    WhenModal<TCILDruckDlg>([&](TCILDruckDlg& D) {
      D.cbDrucker->setCurrentIndex(1);
      EXPECT_EQ(Shown.size(), 2);
      EXPECT_EQ(D.GetDruckstil(), 1);
      // Back to the first printer: its answer is known.
      D.cbDrucker->setCurrentIndex(0);
      EXPECT_EQ(Shown.size(), 2);
      EXPECT_EQ(D.GetDruckstil(), 0);
      QTest::mouseClick(D.BtnAbbrechen, Qt::LeftButton);
    });
    EXPECT_EQ(D.exec(), QDialog::Rejected);
  }
  EXPECT_EQ(Style("Fake Printer"), 2);
  EXPECT_EQ(Style("Other Printer"), 2);

  // Asked again after Cancel; OK stores the style the dialog shows.
  Env.Fakes.Messages->Answers = {platform::mbYes, platform::mbNo};
  {
    TCILDruckDlg D;
    EXPECT_EQ(Shown.size(), 3);
    WhenModal<TCILDruckDlg>([](TCILDruckDlg& D) {
      D.cbDrucker->setCurrentIndex(1);
      D.cbDrucker->setCurrentIndex(0);
      D.rbSeiteAlsBitmap->click();
      QTest::mouseClick(D.BtnOK, Qt::LeftButton);
    });
    EXPECT_EQ(D.exec(), QDialog::Accepted);
  }
  EXPECT_EQ(Shown.size(), 4);
  EXPECT_EQ(Style("Fake Printer"), 1);
  EXPECT_EQ(Style("Other Printer"), 1);
  {
    TCILDruckDlg D;
    EXPECT_EQ(Shown.size(), 4);
    EXPECT_EQ(D.GetDruckstil(), 1);
    D.SetDruckstil(7);
    EXPECT_EQ(D.GetDruckstil(), 1);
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
