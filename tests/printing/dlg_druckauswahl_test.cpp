// The print wizard of sheets as a user goes through it: pages, the sheet
// preview with its clicks, the printer's scan-line setting, the caption, the
// answers arriving at a print job, and the print position and printer the
// position dialog leaves behind.
#include "DialogDriver.h"
#include "PositionDialogDriver.h"
#include "PrintFixture.h"

#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/ZRTValidateEdit.h"
#include "printing/CardWords.h"
#include "printing/ui/DlgDruckPosition2.h"
#include "printing/ui/DlgDruckauswahl.h"
#include "printing/ui/PositionPreview.h"
#include "printing/ui/PrintDialogsUi.h"
#include "printing/ui/VXDruckDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <cmath>

namespace printing_dlg_druckauswahl_test_cases {

namespace {

// A4 with 2 x 5 labels of 90 x 50 mm, 10 mm left, 20 mm top, gaps 10 and 5.
void TwoByFive(TEtikett& E)
{
  E.AnzahlX = 2;
  E.AnzahlY = 5;
  E.Breite = 90;
  E.Hoehe = 50;
  E.RandLinks = 10;
  E.RandOben = 20;
  E.AbstandX = 10;
  E.AbstandY = 5;
  E.SeitenBreite = 210;
  E.SeitenHoehe = 297;
}

// The point of the 181 x 219 preview that shows (X, Y) mm of an A4 page on
// a 96-dpi screen: the page is fitted to the box's height.
QPoint PreviewPoint(double X, double Y)
{
  const double PerMM = 96 / 25.4;
  const double Zoom = std::min(218.0 / std::lround(297 * PerMM), 180.0 / std::lround(210 * PerMM));
  return QPoint(int(std::lround(X * PerMM * Zoom)), int(std::lround(Y * PerMM * Zoom)));
}

class DruckauswahlTest : public ::testing::Test
{
protected:
  DruckauswahlTest() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~DruckauswahlTest() override
  {
    UseScanlines = false;
    FreePrinterSupport();
  }
  static void AddDesigns(TDlgDruckauswahl& D, int Count)
  {
    for (int i = 0; i < Count; ++i)
      D.lbEtikett->addItem(QStringLiteral("Design %1").arg(i + 1));
  }
  // Buttons in their middle; check boxes and radio buttons on their box.
  static void Click(QWidget* W)
  {
    if (qobject_cast<QCheckBox*>(W) || qobject_cast<QRadioButton*>(W))
      QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(8, W->height() / 2));
    else
      QTest::mouseClick(W, Qt::LeftButton);
  }

  TLocalizerEnv Env;
  FakePrinterList Printer;
};

} // namespace

TEST_F(DruckauswahlTest, OneDesignSkipsTheDesignPageBothWays)
{
  for (int Designs : {1, 2}) {
    SCOPED_TRACE(Designs);
    TDlgDruckauswahl D;
    AddDesigns(D, Designs);
    D.show();
    EXPECT_EQ(D.nb->currentIndex(), 0);
    EXPECT_FALSE(D.cmdZurueck->isEnabled());
    EXPECT_TRUE(D.cmdDrucken->isHidden());
    Click(D.cmdWeiter);
    EXPECT_EQ(D.nb->currentIndex(), Designs == 1 ? 2 : 1);
    Click(D.cmdZurueck);
    EXPECT_EQ(D.nb->currentIndex(), 0);
    EXPECT_FALSE(D.cmdZurueck->isEnabled());
    while (D.nb->currentIndex() < 3)
      Click(D.cmdWeiter);
    EXPECT_TRUE(D.cmdWeiter->isHidden());
    EXPECT_FALSE(D.cmdDrucken->isHidden());
    Click(D.cmdZurueck);
    EXPECT_EQ(D.nb->currentIndex(), 2);
    Click(D.cmdZurueck);
    EXPECT_EQ(D.nb->currentIndex(), Designs == 1 ? 0 : 1);
    EXPECT_FALSE(D.cmdWeiter->isHidden());
    EXPECT_TRUE(D.cmdDrucken->isHidden());
  }
}

TEST_F(DruckauswahlTest, ClicksOnTheSheetToggleTheirPosition)
{
  TDlgDruckauswahl D;
  TEtikett Sheet;
  TwoByFive(Sheet);
  D.SetEtikett(Sheet);
  AddDesigns(D, 1);
  D.show();
  Click(D.cmdWeiter);
  Click(D.cmdWeiter);
  ASSERT_EQ(D.nb->currentIndex(), 3);
  EXPECT_EQ(D.pbPreview->size(), QSize(181, 219));
  EXPECT_EQ(D.Panel1->size(), QSize(185, 221));
  const QString Free(1024, '1');
  EXPECT_EQ(D.Pattern, Free);

  // Position 5: first column, third row; its middle is at (55, 155) mm.
  const QPoint Fifth = PreviewPoint(55, 155);
  QTest::mouseClick(D.pbPreview, Qt::LeftButton, {}, Fifth);
  QString Expected = Free;
  Expected[4] = '0';
  EXPECT_EQ(D.Pattern, Expected);
  D.grab().save(PictureFile("dlgdruckauswahl_page3_deu"));
  QTest::mouseClick(D.pbPreview, Qt::LeftButton, {}, Fifth);
  EXPECT_EQ(D.Pattern, Free);
  // Between the two columns (100 to 110 mm) and in the top margin.
  QTest::mouseClick(D.pbPreview, Qt::LeftButton, {}, PreviewPoint(105, 155));
  QTest::mouseClick(D.pbPreview, Qt::LeftButton, {}, PreviewPoint(55, 10));
  EXPECT_EQ(D.Pattern, Free);
  // Position 10, bottom right.
  QTest::mouseClick(D.pbPreview, Qt::LeftButton, {}, PreviewPoint(155, 265));
  EXPECT_EQ(D.Pattern.indexOf('0'), 9);

  // "Kein Etikett fehlt" frees every position of the mask, not only the sheet's.
  D.Pattern[1000] = '0';
  Click(D.cmdKeinsFehlt);
  EXPECT_EQ(D.Pattern, Free);
  EXPECT_TRUE(D.cmdAlleFehlen->isHidden());
  EXPECT_TRUE(D.BtnDruckvorschau->isHidden());
}

// The page of the count takes a number typed at once, over the count shown,
// coming to it by Enter or by a click on "Weiter", with one design or two;
// after the sheets were chosen too.
TEST_F(DruckauswahlTest, ANumberTypedOnTheCountPageIsTheCount)
{
  for (const int Designs : {1, 2})
    for (const bool Keys : {true, false}) {
      SCOPED_TRACE(
        QStringLiteral("%1 designs, %2").arg(Designs).arg(Keys ? "Enter" : "clicks").toStdString());
      TDlgDruckauswahl D;
      AddDesigns(D, Designs);
      ShowActive(D);
      auto Next = [&] {
        if (Keys)
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
          Click(D.cmdWeiter);
      };
      while (D.nb->currentIndex() < 2)
        Next();
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
      EXPECT_EQ(D.edNrLabel->text(), QStringLiteral("7"));
      EXPECT_TRUE(D.rbNrLabels->isChecked());

      // Sheets chosen, back to the first page and on again: the sheets' count.
      Click(D.rbNrBoegen);
      while (D.nb->currentIndex() > 0)
        Click(D.cmdZurueck);
      while (D.nb->currentIndex() < 2)
        Next();
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
      EXPECT_EQ(D.edNrBoegen->text(), QStringLiteral("12"));
      EXPECT_EQ(D.edNrLabel->text(), QStringLiteral("7"));

      // On to the last page and back to the count with "Zurück", pressed
      // with the keyboard or clicked: the number typed is the count again.
      Next();
      ASSERT_EQ(D.nb->currentIndex(), 3);
      if (Keys) {
        D.cmdZurueck->setFocus(Qt::TabFocusReason);
        QTest::keyClick(D.cmdZurueck, Qt::Key_Space);
      } else {
        Click(D.cmdZurueck);
      }
      ASSERT_EQ(D.nb->currentIndex(), 2);
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15"));
      EXPECT_EQ(D.edNrBoegen->text(), QStringLiteral("15"));
      EXPECT_TRUE(D.rbNrBoegen->isChecked());
    }
}

// From the keyboard alone: Enter goes on page by page; on the last page Tab
// reaches the sheet, which frames the label the keys work on; the arrow
// keys, Home and End move the frame, Space toggles the framed label, and
// Enter prints.
TEST_F(DruckauswahlTest, UsedLabelsAreMarkedFromTheKeyboard)
{
  TDlgDruckauswahl D;
  TEtikett Sheet;
  TwoByFive(Sheet);
  D.SetEtikett(Sheet);
  AddDesigns(D, 1);
  ShowActive(D);
  auto Press = [](int Key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(Key)); };
  Press(Qt::Key_Return);
  Press(Qt::Key_Return);
  ASSERT_EQ(D.nb->currentIndex(), 3);
  for (int i = 0; i < 8 && QApplication::focusWidget() != D.pbPreview; ++i)
    Press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), D.pbPreview) << "Tab does not reach the sheet";

  // The frame around label 1 in the focus colour.
  const QColor Frame = D.pbPreview->palette().color(QPalette::Highlight);
  auto Framed = [&] {
    const QImage Img = D.pbPreview->grab().toImage();
    // Label 1 spans 10..100 x 20..70 mm.
    const QRect Around(PreviewPoint(10, 20) - QPoint(3, 3), PreviewPoint(100, 70) + QPoint(3, 3));
    int n = 0;
    for (int y = 0; y < Img.height(); ++y)
      for (int x = 0; x < Img.width(); ++x)
        if (Img.pixelColor(x, y) == Frame)
          n += Around.contains(x, y) ? 1 : -1000;
    return n > 2 * (Around.width() + Around.height());
  };
  EXPECT_TRUE(Framed());
  D.cmdKeinsFehlt->setFocus();
  EXPECT_FALSE(Framed());
  D.pbPreview->setFocus();

  Press(Qt::Key_Space);
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  EXPECT_EQ(D.pbPreview->CurrentPosition(), 6);
  Press(Qt::Key_Space);
  Press(Qt::Key_End);
  Press(Qt::Key_Down);
  Press(Qt::Key_Space);
  Press(Qt::Key_Home);
  Press(Qt::Key_Left);
  Press(Qt::Key_Up);
  Press(Qt::Key_Space);
  EXPECT_EQ(D.Pattern.left(10), "1111101110");
  EXPECT_EQ(QApplication::focusWidget(), D.pbPreview);
  D.grab().save(PictureFile("dlgdruckauswahl_keyboard_deu"));
  Press(Qt::Key_Return);
  EXPECT_EQ(D.result(), QDialog::Accepted);
}

// On the last page Enter presses "Drucken", the button drawn as the
// default one, however the user got there: "Weiter" clicked, or Enter
// pressed in the count field; the way back and forth again too.
TEST_F(DruckauswahlTest, EnterOnTheLastPagePrints)
{
  const struct
  {
    int Designs;
    bool Keys;
    bool BackAndForth;
  } Cases[] = {{1, false, false}, {1, true, false}, {2, false, false},
               {2, true, false},  {1, true, true},  {2, false, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(QStringLiteral("%1 designs, %2%3")
                   .arg(C.Designs)
                   .arg(C.Keys ? "keys" : "clicks")
                   .arg(C.BackAndForth ? ", back and forth" : "")
                   .toStdString());
    TDlgDruckauswahl D;
    AddDesigns(D, C.Designs);
    ShowActive(D);
    auto Next = [&] {
      if (!C.Keys) {
        Click(D.cmdWeiter);
        return;
      }
      // Into the page's first field, then Enter.
      if (D.nb->currentIndex() == 2)
        D.edNrLabel->setFocus(Qt::TabFocusReason);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    while (D.nb->currentIndex() < 3)
      Next();
    if (C.BackAndForth) {
      Click(D.cmdZurueck);
      Next();
    }
    ASSERT_EQ(D.nb->currentIndex(), 3);
    ASSERT_TRUE(D.cmdDrucken->isVisible());
    EXPECT_TRUE(D.cmdDrucken->isDefault());
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr);
    // A button that takes Enter for itself is the one drawn as default.
    if (auto* B = qobject_cast<QPushButton*>(Focus); B && B->autoDefault()) {
      EXPECT_EQ(B, D.cmdDrucken) << B->objectName().toStdString();
    }
    QTest::keyClick(Focus, Qt::Key_Return);
    EXPECT_EQ(D.result(), QDialog::Accepted);
    EXPECT_EQ(D.Pattern, QString(1024, '1'));
  }
}

TEST_F(DruckauswahlTest, UsedPositionsShowGreyAndCrossed)
{
  TDlgDruckauswahl D;
  TEtikett Sheet;
  TwoByFive(Sheet);
  D.SetEtikett(Sheet);
  D.Pattern[0] = '0';
  D.resize(D.size());
  const QImage Img = D.pbPreview->grab().toImage();
  // Position 1 spans 10..100 x 20..70 mm: grey with a cross through its
  // middle; position 2 shows the stock's face there.
  auto BlackNear = [&](QPoint P) {
    int Black = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        Black += Img.pixelColor(P + QPoint(dx, dy)) == QColor(Qt::black);
    return Black;
  };
  EXPECT_GT(BlackNear(PreviewPoint(55, 45)), 0);
  EXPECT_EQ(Img.pixelColor(PreviewPoint(40, 45)), QColor(0xF3, 0xF3, 0xF3));
  EXPECT_EQ(BlackNear(PreviewPoint(140, 45)), 0);
  EXPECT_NE(Img.pixelColor(PreviewPoint(140, 45)), QColor(0xF3, 0xF3, 0xF3));
  // The page around the labels is light grey too.
  EXPECT_EQ(Img.pixelColor(PreviewPoint(105, 5)), QColor(0xF3, 0xF3, 0xF3));
}

TEST_F(DruckauswahlTest, CaptionNamesThePrinterWithTheLanguagesColon)
{
  {
    TDlgDruckauswahl D;
    EXPECT_EQ(D.windowTitle(), "Drucken: Fake Printer");
  }
  Env.WriteLanguage(2, "[Default]\nIDS_DLGDRUCKENCAPTION=Imprimer\n");
  Localizer().SetLanguage(2);
  TDlgDruckauswahl D;
  EXPECT_EQ(D.windowTitle(), "Imprimer : Fake Printer");
  Localizer().SetLanguage(0);
}

// The PDF printer is named in the language; its settings stay under its
// device name, the same in every language.
TEST_F(DruckauswahlTest, ThePdfPrinterIsNamedInTheLanguageAndKeepsItsSettings)
{
  Printer->Printers = {QStringLiteral("Fake Printer"), platform::PdfPrinterName()};
  GetRegIniFile().WriteBool("Druckoption\\PDF Datei", "UseBMPScanlines", true);
  Env.WriteLanguage(0, "[Default]\n");
  Env.WriteLanguage(1, "[Default]\nIDS_PDFPRINTER=PDF file\nIDS_DLGDRUCKENCAPTION=Print\n");
  Localizer().SetLanguage(1);
  {
    TDlgDruckauswahl D;
    AddDesigns(D, 1);
    D.show();
    EXPECT_EQ(D.cbDrucker->findText("PDF Datei"), -1);
    const int Pdf = D.cbDrucker->findText("PDF file");
    ASSERT_GE(Pdf, 0);
    D.cbDrucker->setCurrentIndex(Pdf);
    EXPECT_EQ(Printer->Index, 1);
    EXPECT_EQ(D.windowTitle(), "Print: PDF file");
    EXPECT_TRUE(D.cbUseScanlines->isChecked());
  }
  Localizer().SetLanguage(0);
  TDlgDruckauswahl D;
  EXPECT_EQ(D.windowTitle(), "Drucken: PDF Datei");
}

TEST_F(DruckauswahlTest, PrinterChangeReadsItsScanlineSettingWhichOnlyPrintStores)
{
  const QString Other = "Druckoption\\Other Printer";
  GetRegIniFile().WriteBool(Other, "UseBMPScanlines", true);
  {
    TDlgDruckauswahl D;
    AddDesigns(D, 1);
    D.show();
    EXPECT_FALSE(D.cbUseScanlines->isChecked());
    EXPECT_EQ(D.cbDrucker->count(), 2);
    D.cbDrucker->setCurrentIndex(D.cbDrucker->findText("Other Printer"));
    EXPECT_EQ(Printer->Index, 1);
    EXPECT_EQ(D.windowTitle(), "Drucken: Other Printer");
    EXPECT_TRUE(D.cbUseScanlines->isChecked());
    EXPECT_TRUE(UseScanlines);
    Click(D.cbUseScanlines);
    EXPECT_FALSE(UseScanlines);
    D.reject();
  }
  EXPECT_TRUE(GetRegIniFile().ReadBool(Other, "UseBMPScanlines", false));
  {
    TDlgDruckauswahl D;
    AddDesigns(D, 1);
    D.show();
    EXPECT_TRUE(D.cbUseScanlines->isChecked());
    Click(D.cbUseScanlines);
    Click(D.cmdWeiter);
    Click(D.cmdWeiter);
    EXPECT_TRUE(GetRegIniFile().ReadBool(Other, "UseBMPScanlines", false));
    Click(D.cmdDrucken);
    EXPECT_EQ(D.result(), QDialog::Accepted);
  }
  EXPECT_FALSE(GetRegIniFile().ReadBool(Other, "UseBMPScanlines", true));
  EXPECT_FALSE(GetRegIniFile().ReadBool("Druckoption\\Fake Printer", "UseBMPScanlines", false));
}

TEST_F(DruckauswahlTest, TheChosenCountKindEnablesItsField)
{
  TDlgDruckauswahl D;
  AddDesigns(D, 1);
  D.show();
  Click(D.cmdWeiter);
  ASSERT_EQ(D.nb->currentIndex(), 2);
  EXPECT_TRUE(D.rbNrLabels->isChecked());
  EXPECT_TRUE(D.edNrLabel->isEnabled());
  EXPECT_FALSE(D.edNrBoegen->isEnabled());
  Click(D.rbNrBoegen);
  EXPECT_FALSE(D.edNrLabel->isEnabled());
  EXPECT_TRUE(D.edNrBoegen->isEnabled());
  EXPECT_TRUE(D.lBoegen->isEnabled());
  EXPECT_FALSE(D.lLabel->isEnabled());
  EXPECT_TRUE(D.cbZusammenhalten->isChecked());
}

// The counts take 1 to 1,000, as the copies of the other print dialogs: a
// number outside (typed, then Enter for "Weiter") is answered by the range
// message in the user's language, and the wizard stays on the page with
// the field focused; a number inside goes on.
TEST_F(DruckauswahlTest, CountsOutsideTheirRangeAreToldAndKeepThePage)
{
  const struct
  {
    int Language;
    const char* Field;
    const char* Typed;
    const char* Message; // "" for none
  } Cases[] = {
    {0, "edNrLabel", "99999999", "Wert muß zwischen 1 und 1000 liegen"},
    {6, "edNrLabel", "99999999", "Wartość musi się mieścić między 1 a 1000"},
    {6, "edNrBoegen", "99999999", "Wartość musi się mieścić między 1 a 1000"},
    {0, "edNrBoegen", "0", "Wert muß zwischen 1 und 1000 liegen"},
    {0, "edNrLabel", "1001", "Wert muß zwischen 1 und 1000 liegen"},
    {1, "edNrLabel", "-5", "Value must be between 1 and 1000"},
    {0, "edNrLabel", "1000", ""},
    {6, "edNrBoegen", "1", ""},
  };
  struct German
  {
    ~German()
    {
      Localizer().SetLanguage(0);
      LocalizeValidationMessages();
    }
  } german;
  // The program's own German, English and Polish texts.
  for (int Language : {0, 1, 6})
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/lang/%1.ini").arg(100 + Language), Env.LanguageFile(Language)));
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Field) + " " + C.Typed + " in language " + std::to_string(C.Language));
    Localizer().SetLanguage(C.Language);
    LocalizeValidationMessages();
    Env.Fakes.Messages->Clear();
    TDlgDruckauswahl D;
    AddDesigns(D, 1);
    D.show();
    QApplication::setActiveWindow(&D);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&D));
    Click(D.cmdWeiter);
    ASSERT_EQ(D.nb->currentIndex(), 2);
    auto* E = D.findChild<TZRTIntegerEdit*>(QLatin1String(C.Field));
    ASSERT_NE(E, nullptr);
    Click(E == D.edNrLabel ? D.rbNrLabels : D.rbNrBoegen);
    QTest::mouseClick(E, Qt::LeftButton);
    QTest::keyClick(E, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(E, QLatin1String(C.Typed));
    ASSERT_EQ(E->text(), QLatin1String(C.Typed));
    QTest::keyClick(E, Qt::Key_Return);
    if (*C.Message) {
      EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{CommandErrorText(QString::fromUtf8(C.Message))});
      EXPECT_EQ(D.nb->currentIndex(), 2);
      EXPECT_EQ(QApplication::focusWidget(), E);
    } else {
      EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty())
        << Env.Fakes.Messages->Texts().join('\n').toStdString();
      EXPECT_EQ(D.nb->currentIndex(), 3);
      EXPECT_EQ(E->GetValue(), QString::fromLatin1(C.Typed).toInt());
    }
  }
}

namespace {

class DruckauswahlJobTest : public PrintJobTest
{
protected:
  DruckauswahlJobTest() { SetPrintAnswers(std::make_unique<TPrintDialogsUi>()); }
  ~DruckauswahlJobTest() override { UseScanlines = false; }
};

} // namespace

TEST_F(DruckauswahlJobTest, AnswersReachTheJob)
{
  Child.SetSheet(2, 2, 90, 50, 10, 20, 10, 5);
  Child.AddDesign(&Ctx, "Vorne");
  Child.AddDesign(&Ctx, "Hinten");
  QStringList Seen;
  WhenModal<TDlgDruckauswahl>([&](TDlgDruckauswahl& D) {
    Seen << D.windowTitle();
    for (int i = 0; i < D.lbEtikett->count(); ++i)
      Seen << D.lbEtikett->item(i)->text() + (D.lbEtikett->item(i)->isSelected() ? "+" : "-");
    QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    D.lbEtikett->item(1)->setSelected(false);
    QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    D.edNrLabel->SetValue(3);
    QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    // Position 1 is used.
    QTest::mouseClick(D.pbPreview, Qt::LeftButton, {}, PreviewPoint(55, 45));
    QTest::mouseClick(D.cmdDrucken, Qt::LeftButton);
  });
  Print();
  EXPECT_EQ(Seen, QStringList({"Drucken: Fake Printer", "Vorne+", "Hinten+"}));
  EXPECT_EQ(Places(), QStringList({"1/2/0", "1/3/0", "1/4/0"}));
  EXPECT_EQ(Printer->LogOf("BeginDoc").size(), 1);
  EXPECT_EQ(Printer->LogOf("EndDoc").size(), 1);
}

TEST_F(DruckauswahlJobTest, APositionChangedInTheWizardMovesThisPrint)
{
  // 2 x 2 labels from (10, 20) mm; a black 4 mm square 3 mm into the label.
  Child.SetSheet(2, 2, 90, 50, 10, 20, 10, 5);
  auto Square = std::make_unique<TRechteck>(&Ctx);
  Square->SetCenterX(5);
  Square->SetCenterY(5);
  Square->SetWidth(4);
  Square->SetHeight(4);
  Square->SetFillColor(clBlack);
  Child.AddDesign(&Ctx, "Vorne")->AddFigure(std::move(Square), false);
  QStringList Seen;
  WhenModal<TDlgDruckauswahl>([&](TDlgDruckauswahl& D) {
    WhenModal<TDlgDruckPosition2>([](TDlgDruckPosition2& P) { MoveThePositionAndConfirm(P, 5, 2); });
    QTest::mouseClick(D.BtnDruckpositionAendern, Qt::LeftButton);
    Seen << D.lblDruckpositionHorz->text() << D.lblDruckpositionVert->text();
    QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    QTest::mouseClick(D.cmdDrucken, Qt::LeftButton);
  });
  Print();
  EXPECT_EQ(Seen, QStringList({"2,5 mm nach rechts", "1 mm nach unten"}));
  // The square at (13, 23) mm of the page, 2.5 mm right and 1 mm down.
  ExpectOnePrintedShapeAt(Printer, 15.5, 24);
}

// The test print's printer is the test print's alone: the wizard shows and
// the job prints on the printer chosen before.
TEST_F(DruckauswahlJobTest, ATestPrintLeavesTheJobOnItsPrinter)
{
  Child.SetSheet(2, 2, 90, 50, 10, 20, 10, 5);
  Child.AddDesign(&Ctx, "Vorne");
  GetRegIniFile().WriteBool("Druckoption\\Other Printer", "UseBMPScanlines", true);
  QStringList Seen;
  WhenModal<TDlgDruckauswahl>([&](TDlgDruckauswahl& D) {
    Seen << D.windowTitle() << D.cbDrucker->currentText()
         << (D.cbUseScanlines->isChecked() ? "rows" : "whole");
    WhenModal<TDlgDruckPosition2>([](TDlgDruckPosition2& P) {
      TestPrintOnThePrinter(P, "Other Printer");
      QTest::mouseClick(P.BtnAbbrechen, Qt::LeftButton);
    });
    QTest::mouseClick(D.BtnDruckpositionAendern, Qt::LeftButton);
    Seen << D.windowTitle() << D.cbDrucker->currentText()
         << (D.cbUseScanlines->isChecked() ? "rows" : "whole");
    QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    QTest::mouseClick(D.cmdDrucken, Qt::LeftButton);
  });
  int JobPrinter = -1;
  OnLabel = [&](const TPrintedLabel&) { JobPrinter = Printer->Index; };
  Print();
  EXPECT_EQ(Seen, QStringList({"Drucken: Fake Printer", "Fake Printer", "whole", "Drucken: Fake Printer",
                               "Fake Printer", "whole"}));
  // The test print and the job.
  EXPECT_EQ(Printer->LogOf("BeginDoc").size(), 2);
  EXPECT_EQ(JobPrinter, 0);
  EXPECT_FALSE(UseScanlines);
}

TEST_F(DruckauswahlJobTest, ATestPrintOnTheSamePrinterKeepsTheWizardsScanlineChoice)
{
  Child.SetSheet(2, 2, 90, 50, 10, 20, 10, 5);
  Child.AddDesign(&Ctx, "Vorne");
  WhenModal<TDlgDruckauswahl>([&](TDlgDruckauswahl& D) {
    QTest::mouseClick(D.cbUseScanlines, Qt::LeftButton, {}, QPoint(8, D.cbUseScanlines->height() / 2));
    ASSERT_TRUE(D.cbUseScanlines->isChecked());
    // The test print's dialog shows the stored setting of the same printer.
    WhenModal<TDlgDruckPosition2>([](TDlgDruckPosition2& P) {
      WhenModal<TVXDruckDlg>([](TVXDruckDlg& T) {
        EXPECT_FALSE(T.cbUseScanlines->isChecked());
        QTest::mouseClick(T.BtnOK, Qt::LeftButton);
      });
      QTest::mouseClick(P.BtnTestdruck, Qt::LeftButton);
      QTest::mouseClick(P.BtnAbbrechen, Qt::LeftButton);
    });
    QTest::mouseClick(D.BtnDruckpositionAendern, Qt::LeftButton);
    EXPECT_TRUE(D.cbUseScanlines->isChecked());
    QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    QTest::mouseClick(D.cmdDrucken, Qt::LeftButton);
  });
  QList<bool> Rows;
  OnLabel = [&](const TPrintedLabel&) { Rows << UseScanlines; };
  Print();
  EXPECT_EQ(Rows, QList<bool>({true}));
  EXPECT_EQ(Printer->Index, 0);
}

TEST_F(DruckauswahlJobTest, CancelPrintsNothing)
{
  Child.SetSheet(2, 2, 90, 50, 10, 20, 10, 5);
  Child.AddDesign(&Ctx, "Vorne");
  WhenModal<TDlgDruckauswahl>([](TDlgDruckauswahl& D) { QTest::mouseClick(D.cmdAbbruch, Qt::LeftButton); });
  Print();
  EXPECT_TRUE(Labels.empty());
  EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty());
}

TEST_F(DruckauswahlTest, Pictures)
{
  TDlgDruckauswahl D;
  TEtikett Sheet;
  TwoByFive(Sheet);
  D.SetEtikett(Sheet);
  AddDesigns(D, 3);
  D.lbEtikett->item(0)->setSelected(true);
  D.Pattern[0] = D.Pattern[3] = '0';
  D.show();
  for (int Page = 0; Page < 4; ++Page) {
    D.grab().save(PictureFile(QStringLiteral("dlgdruckauswahl_%1_deu").arg(Page)));
    Click(D.cmdWeiter);
  }
}

TEST_F(DruckauswahlTest, TheEditionsWordForLabels)
{
  SetCardWordsHook([](const QString& Text) { return QString(Text).replace("Etiketten", "Visitenkarten"); });
  TDlgDruckauswahl D;
  SetCardWordsHook(nullptr);
  EXPECT_EQ(D.Label5->text(), "Welche Visitenkarten fehlen auf dem ersten Bogen?");
  EXPECT_EQ(D.Label7->text(), "Bitte markieren Sie die Visitenkarten, die auf dem ersten Bogen fehlen");
  EXPECT_EQ(D.cmdKeinsFehlt->text(), "Kein Etikett fehlt");
  EXPECT_EQ(D.Label1->text(), "Welche Designs sollen gedruckt werden?");
  TDlgDruckauswahl Plain;
  EXPECT_EQ(Plain.Label5->text(), "Welche Etiketten fehlen auf dem ersten Bogen?");
}
} // namespace printing_dlg_druckauswahl_test_cases
