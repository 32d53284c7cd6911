// The preview of a print of sheets of several labels against what the label
// printer sends to the printer for the same answers, and the wizard's
// preview button.
#include "DialogDriver.h"
#include "PrintFixture.h"

#include "core/ui/ZRTValidateEdit.h"
#include "platform/CanvasPicture.h"
#include "printing/SheetPreview.h"
#include "printing/ui/DlgDruckauswahl.h"
#include "printing/ui/PrintPreviewDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace printing_sheet_preview_test_cases {

namespace {

// 2 x 3 labels of 90 x 80 mm, margins 10 and 15 mm, gaps 10 and 8 mm.
constexpr int SheetColumns = 2;
constexpr int SheetRows = 3;
constexpr double LabelPitchX = 100, LabelPitchY = 88, SheetLeft = 10, SheetTop = 15;
// Each design's mark: a 10 x 10 mm square at the label's middle.
constexpr double MarkX = 45, MarkY = 40;

class SheetPreviewTest : public PrintJobTest
{
protected:
  SheetPreviewTest()
  {
    Child.SetSheet(SheetColumns, SheetRows, 90, 80, 10, 15, 10, 8);
    for (TColor Colour : {clBlack, clRed}) {
      TEinzelEtikett* D = Child.AddDesign(&Ctx, Colour == clBlack ? "Vorne" : "Hinten");
      auto Mark = std::make_unique<TRechteck>(&Ctx);
      Mark->SetCenterX(float(MarkX));
      Mark->SetCenterY(float(MarkY));
      Mark->SetWidth(10);
      Mark->SetHeight(10);
      Mark->SetPenColor(Colour);
      Mark->SetFillColor(Colour);
      D->AddFigure(std::move(Mark), false);
    }
  }

  // The position (from 1) of a point of the sheet in millimetres; 0 when it
  // is no mark's middle.
  static int PositionAt(double X, double Y)
  {
    const double C = (X - SheetLeft - MarkX) / LabelPitchX, R = (Y - SheetTop - MarkY) / LabelPitchY;
    const int Ci = int(std::lround(C)), Ri = int(std::lround(R));
    if (std::abs(C - Ci) > 0.05 || std::abs(R - Ri) > 0.05 || Ci < 0 || Ri < 0 || Ci >= SheetColumns ||
        Ri >= SheetRows)
      return 0;
    return Ri * SheetColumns + Ci + 1;
  }

  // "page/position/design" of every mark the printer was sent: the filled
  // shapes drawn with a black (design 0) or red (design 1) brush.
  QStringList PrintedMarks() const
  {
    QStringList Out;
    const double PerMM = Printer->DpiX / 25.4;
    // A brush is written down when it changes, so it carries over a page
    // turn.
    int Brush = -1;
    for (int Page = 1; Page <= Printer->Pages; ++Page) {
      for (const QString& L : Printer->PageLines(Page)) {
        const QString Name = L.section('(', 0, 0);
        QList<int> A;
        for (const QString& V : L.section('(', 1).chopped(1).split(',', Qt::SkipEmptyParts))
          A << V.toInt();
        if (Name == "Brush") {
          Brush = A.value(0);
          continue;
        }
        if ((Brush != int(clBlack) && Brush != int(clRed)) || (Name != "Rectangle" && Name != "Polygon"))
          continue;
        // The shape's middle: its corners for a rectangle, its points'
        // bounds for a polygon.
        int X0 = INT_MAX, Y0 = INT_MAX, X1 = INT_MIN, Y1 = INT_MIN;
        for (int i = 0; i + 1 < A.size(); i += 2) {
          X0 = std::min(X0, A[i]);
          X1 = std::max(X1, A[i]);
          Y0 = std::min(Y0, A[i + 1]);
          Y1 = std::max(Y1, A[i + 1]);
        }
        const int Pos = PositionAt((X0 + X1) / 2.0 / PerMM, (Y0 + Y1) / 2.0 / PerMM);
        EXPECT_NE(Pos, 0) << L.toStdString();
        Out << QStringLiteral("%1/%2/%3").arg(Page).arg(Pos).arg(Brush == int(clBlack) ? 0 : 1);
      }
    }
    std::sort(Out.begin(), Out.end());
    return Out;
  }

  static QImage Render(const QString& File)
  {
    QPicture Pic;
    EXPECT_TRUE(platform::LoadPicture(File, Pic));
    QImage Img(Pic.boundingRect().size(), QImage::Format_RGB32);
    Img.fill(Qt::white);
    QPainter P(&Img);
    P.drawPicture(0, 0, Pic);
    return Img;
  }

  // The same from the preview's pages: the colour at each mark's middle.
  static QStringList PreviewMarks(const QStringList& Files)
  {
    QStringList Out;
    const double PerMM = 96 / 25.4;
    for (int Page = 1; Page <= Files.size(); ++Page) {
      const QImage Img = Render(Files[Page - 1]);
      for (int Pos = 1; Pos <= SheetColumns * SheetRows; ++Pos) {
        const double X = SheetLeft + LabelPitchX * ((Pos - 1) % SheetColumns) + MarkX;
        const double Y = SheetTop + LabelPitchY * ((Pos - 1) / SheetColumns) + MarkY;
        const QColor C = Img.pixelColor(int(X * PerMM), int(Y * PerMM));
        if (C == QColor(Qt::black))
          Out << QStringLiteral("%1/%2/0").arg(Page).arg(Pos);
        else if (C == QColor(Qt::red))
          Out << QStringLiteral("%1/%2/1").arg(Page).arg(Pos);
      }
    }
    std::sort(Out.begin(), Out.end());
    return Out;
  }

  std::vector<TEinzelEtikett*> AllDesigns() const
  {
    std::vector<TEinzelEtikett*> L;
    for (const auto& D : Child.Designs)
      L.push_back(D.get());
    return L;
  }
};

} // namespace

// Every way of filling the sheets, with and without used positions on the
// first sheet: the preview shows as many pages as the printer gets, and
// every label on the same page and position.
TEST_F(SheetPreviewTest, SamePagesAndPositionsAsOnPaper)
{
  struct Mode
  {
    const char* Name;
    bool Sheets;
    bool Together;
  } Modes[] = {{"sheets together", true, true},
               {"sheets in turn", true, false},
               {"labels together", false, true},
               {"labels in turn", false, false}};
  const char* Masks[] = {"111111", "011010", "000000"};
  for (const Mode& M : Modes)
    for (const char* Mask : Masks) {
      SCOPED_TRACE(QStringLiteral("%1, mask %2").arg(M.Name, Mask).toStdString());
      TSheetPrintAnswers A;
      A.CountIsSheets = M.Sheets;
      A.KeepTogether = M.Together;
      A.SheetCount = 2;
      A.LabelCount = 4;
      A.Pattern = Mask;

      Printer->Log.clear();
      Answers->Auswahl.CountIsSheets = A.CountIsSheets;
      Answers->Auswahl.KeepTogether = A.KeepTogether;
      Answers->Auswahl.SheetCount = A.SheetCount;
      Answers->Auswahl.LabelCount = A.LabelCount;
      Answers->Auswahl.Pattern = A.Pattern;
      Print();
      const QStringList OnPaper = PrintedMarks();

      TPreviewPageFiles Pages;
      TSheetPreviewGenerator G(Child.Sheet, AllDesigns());
      G.Answers = A;
      QStringList Status;
      G.OnStatus = [&Status](const QString& T) { Status << T; };
      G.Run(Pages);
      EXPECT_FALSE(G.Failed());
      EXPECT_FALSE(G.Generating());

      EXPECT_GE(OnPaper.size(), 7);
      EXPECT_EQ(Pages.Files().size(), Printer->Pages);
      EXPECT_EQ(PreviewMarks(Pages.Files()), OnPaper);
      // The progress shows the page number alone.
      QStringList Numbers;
      for (int i = 1; i <= Pages.Files().size(); ++i)
        Numbers << QString::number(i);
      EXPECT_EQ(Status, Numbers);
    }
}

// The wizard's (hidden) preview button: the selected designs with the
// wizard's answers, through the progress window to the preview window.
TEST_F(SheetPreviewTest, WizardButtonShowsThePreviewWindow)
{
  TDlgDruckauswahl D;
  D.SetEtikett(Child.Sheet);
  for (int i = 0; i < 2; ++i) {
    D.lbEtikett->addItem(Child.Captions[i]);
    D.SetItemDesign(i, Child.Designs[size_t(i)].get());
  }
  // Only the red design, five labels, position 1 used.
  D.lbEtikett->item(1)->setSelected(true);
  D.edNrLabel->SetValue(5);
  D.Pattern[0] = '0';
  EXPECT_FALSE(D.BtnDruckvorschau->isVisible());
  int Shown = 0;
  WhenModal<TPrintPreviewDlg>([&](TPrintPreviewDlg& P) {
    ++Shown;
    ASSERT_EQ(P.Files.size(), 1);
    EXPECT_EQ(PreviewMarks(P.Files), QStringList({"1/2/1", "1/3/1", "1/4/1", "1/5/1", "1/6/1"}));
    Render(P.Files[0]).save(PictureFile("sheetpreview_page"));
    P.resize(700, 800);
    P.grab().save(PictureFile("sheetpreview_window"));
    QTest::mouseClick(P.BtnSchliessen, Qt::LeftButton);
  });
  D.BtnDruckvorschau->click();
  EXPECT_EQ(Shown, 1);

  // No design chosen: nothing to share the labels out among.
  D.lbEtikett->clearSelection();
  D.BtnDruckvorschau->click();
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList({"Es ist kein Design zum Drucken ausgewählt."}));
}

} // namespace printing_sheet_preview_test_cases
