// The print-position dialog: half-millimetre steps shown as text and red
// arrows, a test print to PDF at the offset being edited (measured in the
// raster of the file), and the stored offset changed by OK only.
#include "DialogDriver.h"
#include "PdfPrintSupport.h"

#include "platform/print/QtPrinter.h"
#include "printing/ui/DlgDruckPosition2.h"
#include "printing/ui/PaintBox.h"
#include "printing/ui/VXDruckDlg.h"

#include "core/ui/SpeedButton.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace printing_dlg_druck_position2_test_cases {

namespace {

class DruckPositionTest : public ::testing::Test
{
protected:
  DruckPositionTest()
  {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 2 x 5 labels of 90 x 50 mm, 10 mm from the left, 20 mm from the top.
    Sheet.AnzahlX = 2;
    Sheet.AnzahlY = 5;
    Sheet.Breite = 90;
    Sheet.Hoehe = 50;
    Sheet.RandLinks = 10;
    Sheet.RandOben = 20;
    Sheet.AbstandX = 10;
    Sheet.AbstandY = 5;
    SetActiveSheetQuery([this] { return &Sheet; });
  }
  ~DruckPositionTest() override
  {
    SetActiveSheetQuery(nullptr);
    FreePrinterSupport();
  }
  static double Stored(const char* Name) { return GetRegIniFile().ReadFloat("Drucker", Name, -99); }

  TLocalizerEnv Env;
  TEtikett Sheet;
};

// Red pixels of the picture, by side of the centre.
struct RedCount
{
  int Left = 0, Right = 0, Up = 0, Down = 0;
};

RedCount CountRed(const QImage& Img)
{
  RedCount R;
  const int cx = Img.width() / 2, cy = Img.height() / 2;
  for (int y = 0; y < Img.height(); ++y)
    for (int x = 0; x < Img.width(); ++x) {
      const QColor C = Img.pixelColor(x, y);
      if (C.red() < 200 || C.green() > 60 || C.blue() > 60)
        continue;
      // Beyond the other arrows' heads (4 pixels off their axis).
      R.Left += x < cx - 6;
      R.Right += x > cx + 6;
      R.Up += y < cy - 6;
      R.Down += y > cy + 6;
    }
  return R;
}

} // namespace

TEST_F(DruckPositionTest, HalfMillimetreStepsWithArrows)
{
  TDlgDruckPosition2 D;
  D.show();
  EXPECT_EQ(D.windowTitle(), "Druckposition");
  EXPECT_EQ(D.labHori->text(), "keine Verschiebung");
  EXPECT_EQ(D.labVert->text(), "keine Verschiebung");
  RedCount None = CountRed(D.pbBogen->grab().toImage());
  EXPECT_EQ(None.Left + None.Right + None.Up + None.Down, 0);

  for (int i = 0; i < 5; ++i)
    QTest::mouseClick(D.sbRight, Qt::LeftButton);
  EXPECT_EQ(D.labHori->text(), "2,5 mm nach rechts");
  EXPECT_EQ(D.OffsetX(), 2.5);
  RedCount Right = CountRed(D.pbBogen->grab().toImage());
  EXPECT_GT(Right.Right, 40);
  EXPECT_EQ(Right.Left, 0);
  D.grab().save(PictureFile("dlgdruckposition2_deu"));

  for (int i = 0; i < 7; ++i)
    QTest::mouseClick(D.sbLeft, Qt::LeftButton);
  QTest::mouseClick(D.sbUp, Qt::LeftButton);
  EXPECT_EQ(D.labHori->text(), "1 mm nach links");
  EXPECT_EQ(D.labVert->text(), "0,5 mm nach oben");
  RedCount LeftUp = CountRed(D.pbBogen->grab().toImage());
  EXPECT_GT(LeftUp.Left, 40);
  EXPECT_EQ(LeftUp.Right, 0);
  EXPECT_GT(LeftUp.Up, 40);
  EXPECT_EQ(LeftUp.Down, 0);
  D.grab().save(PictureFile("dlgdruckposition2_links_oben_deu"));

  // Cancel keeps what is stored; OK stores the offset shown.
  D.reject();
  EXPECT_EQ(Stored("OffsetX"), -99);
  TDlgDruckPosition2 E;
  QTest::mouseClick(E.sbDown, Qt::LeftButton);
  QTest::mouseClick(E.sbDown, Qt::LeftButton);
  QTest::mouseClick(E.BtnOK, Qt::LeftButton);
  EXPECT_EQ(E.result(), QDialog::Accepted);
  EXPECT_EQ(Stored("OffsetX"), 0);
  EXPECT_EQ(Stored("OffsetY"), 1);
  TDlgDruckPosition2 F;
  EXPECT_EQ(F.labVert->text(), "1 mm nach unten");
}

// From the keyboard alone: Tab reaches the arrow buttons, the one with the
// focus shows it, Space presses it and an arrow key presses the button of
// its direction; Enter is OK.
TEST_F(DruckPositionTest, TheOffsetIsSetFromTheKeyboard)
{
  TDlgDruckPosition2 D;
  ShowActive(D);
  auto Press = [](int Key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(Key)); };
  QStringList Reached;
  for (int i = 0; i < 8; ++i) {
    Press(Qt::Key_Tab);
    Reached << QApplication::focusWidget()->objectName();
  }
  for (const char* Arrow : {"sbUp", "sbLeft", "sbRight", "sbDown"})
    EXPECT_TRUE(Reached.contains(Arrow)) << Arrow << " not in " << Reached.join(' ').toStdString();

  D.BtnOK->setFocus();
  const QImage Plain = D.sbRight->grab().toImage();
  D.sbRight->setFocus();
  EXPECT_NE(D.sbRight->grab().toImage(), Plain) << "the focus is not shown";

  Press(Qt::Key_Space);
  Press(Qt::Key_Space);
  EXPECT_EQ(D.labHori->text(), "1 mm nach rechts");
  Press(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), D.sbDown);
  EXPECT_EQ(D.labVert->text(), "0,5 mm nach unten");
  for (int i = 0; i < 3; ++i)
    Press(Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), D.sbLeft);
  EXPECT_EQ(D.labHori->text(), "0,5 mm nach links");
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);
  EXPECT_EQ(D.labVert->text(), "0,5 mm nach oben");
  D.grab().save(PictureFile("dlgdruckposition2_keyboard_deu"));
  Press(Qt::Key_Return);
  EXPECT_EQ(D.result(), QDialog::Accepted);
  EXPECT_EQ(Stored("OffsetX"), -0.5);
  EXPECT_EQ(Stored("OffsetY"), -0.5);
}

TEST_F(DruckPositionTest, TestPrintUsesTheOffsetBeingEdited)
{
  RequirePoppler();
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  QTemporaryDir Dir;
  struct Case
  {
    const char* Name;
    int Right, Down;
  } Cases[] = {{"plain", 0, 0}, {"shifted", 4, 6}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Pdf = Dir.filePath(QString::fromLatin1(C.Name) + ".pdf");
    Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
    {
      TDlgDruckPosition2 D;
      for (int i = 0; i < C.Right; ++i)
        QTest::mouseClick(D.sbRight, Qt::LeftButton);
      for (int i = 0; i < C.Down; ++i)
        QTest::mouseClick(D.sbDown, Qt::LeftButton);
      WhenModal<TVXDruckDlg>([](TVXDruckDlg& P) {
        EXPECT_EQ(P.cbDrucker->currentText(), platform::PdfPrinterName());
        QTest::mouseClick(P.BtnOK, Qt::LeftButton);
      });
      QTest::mouseClick(D.BtnTestdruck, Qt::LeftButton);
      D.reject();
    }
    // The test print leaves the stored offset alone.
    EXPECT_EQ(Stored("OffsetX"), -99);
    const PdfFacts F = ReadPdf(Pdf);
    EXPECT_EQ(F.Pages, 1);
    EXPECT_NEAR(F.WidthMM, 210, 0.4);
    EXPECT_NEAR(F.HeightMM, 297, 0.4);
    const int Dpi = 300;
    const QImage Img = SaveRaster(Pdf, QStringLiteral(QUIRA_TEST_OUT "/testdruck_%1").arg(C.Name), Dpi);
    ASSERT_FALSE(Img.isNull());
    // The left edge of the first label, along its middle row, and its top
    // edge along its middle column; from inside the page's margin.
    const double DX = C.Right * 0.5, DY = C.Down * 0.5;
    auto ToPx = [Dpi](double MM) { return int(MM * Dpi / 25.4); };
    int Left = -1, Top = -1;
    for (int x = ToPx(5 + DX); x < ToPx(30) && Left < 0; ++x)
      if (!IsWhite(Img.pixel(x, ToPx(45 + DY))))
        Left = x;
    for (int y = ToPx(15 + DY); y < ToPx(40) && Top < 0; ++y)
      if (!IsWhite(Img.pixel(ToPx(55 + DX), y)))
        Top = y;
    EXPECT_NEAR(Left * 25.4 / Dpi, 10 + DX, 0.3);
    EXPECT_NEAR(Top * 25.4 / Dpi, 20 + DY, 0.3);
    // The page's own outline moved with the labels.
    int Outline = 0;
    for (int x = std::max(0, ToPx(DX - 0.3)); x <= ToPx(DX + 0.3); ++x)
      Outline += !IsWhite(Img.pixel(x, ToPx(150)));
    EXPECT_GT(Outline, 0);
  }
  platform::SetApplicationPrinter(nullptr);
}

// A test print onto a printer without the sheet's paper asks as every
// print does ("Nein" prints nothing, "Ja" prints on its paper), and the
// printer and paper chosen for it are not those of the document's next job.
TEST_F(DruckPositionTest, TestPrintAsksAboutThePaperAndLeavesTheJobsPrinter)
{
  const QString LetterOnly = QStringLiteral("Letter Only");
  const platform::PaperInfo Letter{QStringLiteral("Letter"), 2159, 2794, platform::DMPAPER_LETTER};
  FakePrinterList Printer;
  Printer->Printers = {QStringLiteral("Fake Printer"), LetterOnly};
  Printer->OwnPapers[LetterOnly] = {Letter};
  Sheet.SeitenBreite = 210;
  Sheet.SeitenHoehe = 297;
  const QString Question = QStringLiteral("Der Drucker verwendet das Papierformat 215,90 x 279,40 mm statt "
                                          "210,00 x 297,00 mm. Trotzdem drucken?");
  for (const int Answer : {platform::mbNo, platform::mbYes}) {
    SCOPED_TRACE(Answer == platform::mbYes ? "Ja" : "Nein");
    Env.Fakes.Messages->Clear();
    Env.Fakes.Messages->Answers = {Answer};
    Printer->Log.clear();
    {
      TDlgDruckPosition2 D;
      WhenModal<TVXDruckDlg>([&](TVXDruckDlg& P) {
        P.cbDrucker->setCurrentIndex(P.cbDrucker->findData(LetterOnly));
        QTest::mouseClick(P.BtnOK, Qt::LeftButton);
      });
      QTest::mouseClick(D.BtnTestdruck, Qt::LeftButton);
    }
    ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1) << Env.Fakes.Messages->Texts().join('\n').toStdString();
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, Question);
    if (Answer == platform::mbNo) {
      EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty());
    } else {
      EXPECT_EQ(Printer->LogOf("EndDoc").size(), 1);
      EXPECT_EQ(Printer->JobPrinter, LetterOnly);
      EXPECT_EQ(Printer->JobPaper, Letter);
    }
    // The document's next job: the printer and paper it had.
    EXPECT_EQ(Printer->DeviceName(), QStringLiteral("Fake Printer"));
    EXPECT_EQ(Printer->CurrentPaper, FakePrinterDevice::A4());
  }
}

// The document's printer was deleted meanwhile: the test print names the
// printer jobs go to now, prints where the user says, and the document's
// next job goes to the printer named, not to the test print's.
TEST_F(DruckPositionTest, ATestPrintAfterTheDocumentsPrinterWentLeavesTheOneNamed)
{
  FakePrinterList Printer;
  Printer->Printers = {QStringLiteral("Fake Printer"), QStringLiteral("Other Printer"), QStringLiteral("Gone")};
  Printer->Index = 2;
  Printer->Deleted = {QStringLiteral("Gone")};
  {
    TDlgDruckPosition2 D;
    WhenModal<TVXDruckDlg>([&](TVXDruckDlg& P) {
      P.cbDrucker->setCurrentIndex(P.cbDrucker->findData(QStringLiteral("Other Printer")));
      QTest::mouseClick(P.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(D.BtnTestdruck, Qt::LeftButton);
  }
  EXPECT_EQ(Printer->JobPrinter, QStringLiteral("Other Printer"));
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1) << Env.Fakes.Messages->Texts().join('\n').toStdString();
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text,
            QStringLiteral("Den Drucker Gone gibt es nicht mehr. Druckaufträge gehen jetzt an: Fake Printer"));
  EXPECT_EQ(Printer->DeviceName(), QStringLiteral("Fake Printer"));
}

TEST_F(DruckPositionTest, TestPrintCancelledPrintsNothing)
{
  FakePrinterList Printer;
  TDlgDruckPosition2 D;
  WhenModal<TVXDruckDlg>([](TVXDruckDlg& P) { QTest::mouseClick(P.BtnAbbrechen, Qt::LeftButton); });
  QTest::mouseClick(D.BtnTestdruck, Qt::LeftButton);
  EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty());
  // A page the sheet's size was asked for.
  EXPECT_FALSE(Printer->LogOf("SetPaper").isEmpty());
}
} // namespace printing_dlg_druck_position2_test_cases
