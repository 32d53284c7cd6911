// The document window: design tabs, design and zoom bar, saving and the
// close query, painting and the zoom commands.
#include "EditorEnv.h"
#include "common/GreyBmp.h"
#include "common/LoweredDocumentLimit.h"

#include "core/ScaleCanvas.h"
#include "core/ZRTRotate90DIB.h"
#include "core/ui/KVLineal.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/ZRTTabSet.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/Rechteck.h"
#include "editor/SaveCanvas.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>

namespace editor_child_test_cases {

namespace {

// Runs deferred deletes first and then every other posted event, so windows closed by
// mnuSchliessenClick are gone before a check reads Children or ActiveChild, and the events that
// follow from a close have been delivered.
void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// Each test gets a shown 1200 x 900 main window with one new document window in C. TearDown
// unmarks and closes every document window, so no close query runs and none of the fake message
// answers are used up, and then settles before the main window goes.
class ChildTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    M = Env.MakeMaster();
    M->resize(1200, 900);
    M->show();
    C = M->NewChild();
    // Settling here lets the posted events from creating and showing the window run before a test
    // measures bars, rulers or the work area.
    ShowDocumentWindowNormal(C);
    Settle();
  }
  void TearDown() override
  {
    // The read-only hook is static, and one test sets it to a lambda that captures that test's
    // locals by reference, so it has to be cleared before they go out of scope.
    TDocumentSession::ReadOnlyMediumTest = nullptr;
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    Settle();
    // The main window is freed only after Settle, so the document windows' deferred deletes have
    // already run while their parent still exists.
    M.reset();
  }

  // A sheet of Columns x Rows labels of W x H mm.
  void SetSheet(int Columns, int Rows, float W = 70, float H = 37, bool Multi = false)
  {
    TEtikett e;
    // Starts from a copy of the current sheet so that only the listed fields change. SetSheet(2,
    // 5) gives 10 labels, which bounds the number of designs unless Multi is set.
    e.Assign(C->Etikett());
    e.AnzahlX = Columns;
    e.AnzahlY = Rows;
    e.Breite = W;
    e.Hoehe = H;
    e.MehrfachDesign = Multi;
    C->SetEtikett(e);
  }

  QStringList Captions() const
  {
    // Captions in tab order, read from the session rather than from the tab widget.
    QStringList out;
    for (int i = 0; i < C->DesignCount(); ++i)
      out << C->Session().DesignCaption(i);
    return out;
  }

  void AddRect(double L, double T, double R, double B, bool Select = false)
  {
    // Corners become a size and a centre: AddRect(10, 10, 30, 20) gives a 20 x 10 rectangle
    // centred at (20, 15). The copy test relies on these centres.
    auto f = std::make_unique<TRechteck>(C->Context());
    f->SetWidth(R - L);
    f->SetHeight(B - T);
    f->SetCenterX((L + R) / 2);
    f->SetCenterY((T + B) / 2);
    C->ActiveDesign()->AddFigure(std::move(f), Select);
  }

  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
};

// --- design tabs ---------------------------------------------------------

TEST_F(ChildTest, TabsAreNumberedWithTheSmallestFreeNumber)
{
  // A fresh window has one unchanged design, and it is active.
  EXPECT_EQ(Captions(), QStringList{"Design 1"});
  EXPECT_FALSE(C->Session().Modified);
  EXPECT_EQ(C->ActiveDesign(), &C->Design(0));

  C->cmdEtiPlusClick(C->cmdEtiPlus);
  EXPECT_EQ(Captions(), (QStringList{"Design 1", "Design 2"}));
  EXPECT_TRUE(C->Session().Modified);
  EXPECT_EQ(C->ActiveDesign(), &C->Design(1));
  // No figures: nothing is asked.
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());

  C->SetActiveDesign(0);
  // Removal asks even when the design has no figures, so a Yes is queued. After "Design 1" goes,
  // adding again reuses number 1, giving "Design 2", "Design 1".
  Env.Fakes.Messages->Answers.push_back(platform::mbYes);
  C->cmdEtiMinusClick();
  EXPECT_EQ(Captions(), QStringList{"Design 2"});
  EXPECT_EQ(C->ActiveDesign(), &C->Design(0));
  C->cmdEtiPlusClick(C->cmdEtiPlus);
  EXPECT_EQ(Captions(), (QStringList{"Design 2", "Design 1"}));
}

TEST_F(ChildTest, RemovingAsksAndNoKeepsTheTab)
{
  // With two designs, No keeps both and leaves the minus button enabled. After Yes, one design is
  // left and the button is disabled.
  C->cmdEtiPlusClick(C->cmdEtiPlus);
  Env.Fakes.Messages->Answers.push_back(platform::mbNo);
  C->cmdEtiMinusClick();
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, "Soll das Design Design 2 wirklich entfernt werden?");
  EXPECT_EQ(C->DesignCount(), 2);
  EXPECT_TRUE(C->cmdEtiMinus->isEnabled());
  Env.Fakes.Messages->Answers.push_back(platform::mbYes);
  C->cmdEtiMinusClick();
  EXPECT_EQ(C->DesignCount(), 1);
  EXPECT_FALSE(C->cmdEtiMinus->isEnabled());
}

TEST_F(ChildTest, AddButtonFollowsTheNumberOfLabels)
{
  // 2 x 5 = 10 labels: the plus button stays enabled through nine adds, which bring the count to
  // 10, and then turns off.
  SetSheet(2, 5);
  for (int i = 1; i < 10; ++i) {
    EXPECT_TRUE(C->cmdEtiPlus->isEnabled()) << i;
    C->cmdEtiPlusClick(C->cmdEtiPlus);
  }
  EXPECT_EQ(C->DesignCount(), 10);
  EXPECT_FALSE(C->cmdEtiPlus->isEnabled());

  // With several designs allowed, a 1 x 2 sheet keeps plus enabled even though 10 designs already
  // exceed its 2 labels.
  SetSheet(1, 2, 70, 37, true);
  EXPECT_TRUE(C->cmdEtiPlus->isEnabled());
  C->cmdEtiPlusClick(C->cmdEtiPlus);
  EXPECT_TRUE(C->cmdEtiPlus->isEnabled());
}

TEST_F(ChildTest, CopyingFiguresToANewDesignOnYes)
{
  // The rectangles are centred at x = 20 and x = 6.5, and these values come back in the copies.
  AddRect(10, 10, 30, 20);
  AddRect(5, 5, 8, 8);
  TEinzelEtikett* first = C->ActiveDesign();
  Env.Fakes.Messages->Answers.push_back(platform::mbYes);
  C->cmdEtiPlusClick(C->cmdEtiPlus);
  ASSERT_EQ(Env.Fakes.Messages->Texts(),
            QStringList{"Sollen die aktuellen Elemente auf das neue Design kopiert werden?"});
  ASSERT_NE(C->ActiveDesign(), first);
  ASSERT_EQ(C->ActiveDesign()->GetFigureCount(), 2);
  // The copies are new objects at the same positions, and none of them is selected, although the
  // originals were added unselected anyway.
  EXPECT_NE(C->ActiveDesign()->FigureList[0], first->FigureList[0]);
  EXPECT_DOUBLE_EQ(C->ActiveDesign()->FigureList[0]->CenterX, 20);
  EXPECT_DOUBLE_EQ(C->ActiveDesign()->FigureList[1]->CenterX, 6.5);
  EXPECT_EQ(C->ActiveDesign()->GetSelectedCount(), 0);

  // No gives an empty design. Calling AddDesignTab on the session adds a tab without a question,
  // so exactly two questions were shown, one for each click.
  Env.Fakes.Messages->Answers.push_back(platform::mbNo);
  C->cmdEtiPlusClick(C->cmdEtiPlus);
  EXPECT_EQ(C->ActiveDesign()->GetFigureCount(), 0);
  // The reader adds tabs without asking.
  C->Session().AddDesignTab();
  EXPECT_EQ(Env.Fakes.Messages->Shown.size(), 2);
}

// A new design with copies of the current one's figures is not made when
// the document has no room for them: a picture of 1 MiB where a document
// may hold 2 MiB. The user is told the size the document would have; the
// tabs, the design, its undo list and the window's changed flag stay as
// they were. With room the design is made.
TEST_F(ChildTest, ANewDesignWithCopiesBeyondWhatADocumentHoldsIsNotMade)
{
  // A 1024 x 1024 noisy grey picture is used because noise hardly compresses, so the stored copy
  // stays near its pixel size.
  auto picture = std::make_unique<TBild32>(C->Context());
  picture->SetCenterX(30);
  picture->SetCenterY(20);
  picture->SetWidth(40);
  picture->SetHeight(40);
  // Noise: the copy takes about its pixels however it is written.
  picture->Picture->LoadFromData(NoisyGreyBmp(1024, 1024, 0x21), ".bmp");
  C->ActiveDesign()->AddFigure(std::move(picture), false);
  TEinzelEtikett* first = C->ActiveDesign();
  const int undoSteps = first->UndoList.Count();
  C->SetModified(false);

  const QLocale before;
  // The German locale fixes the decimal comma and the non-breaking space in the sizes of the
  // expected message. The previous default is restored right after the comparison.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  LoweredDocumentLimit limit(2000000);
  Env.Fakes.Messages->Answers.push_back(platform::mbYes);
  C->cmdEtiPlusClick(C->cmdEtiPlus);
  EXPECT_EQ(
    Env.Fakes.Messages->Texts(),
    (QStringList{"Sollen die aktuellen Elemente auf das neue Design kopiert werden?",
                 "Das neue Design wird nicht angelegt: Mit den kopierten Elementen wäre das Dokument 2,1\u00a0MB "
                 "groß, mehr, als ein Dokument aufnehmen kann (2,0\u00a0MB)."}));
  QLocale::setDefault(before);
  EXPECT_EQ(Captions(), QStringList{"Design 1"});
  EXPECT_EQ(C->ActiveDesign(), first);
  EXPECT_EQ(first->GetFigureCount(), 1);
  EXPECT_EQ(first->UndoList.Count(), undoSteps);
  EXPECT_FALSE(C->Session().Modified);

  Env.Fakes.Messages->Clear();
  // 3 << 20 is 3,145,728 bytes, enough for the copy. Only the copy question is shown, and the
  // second design gets its one figure.
  limit.Set(3 << 20);
  Env.Fakes.Messages->Answers.push_back(platform::mbYes);
  C->cmdEtiPlusClick(C->cmdEtiPlus);
  EXPECT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Captions(), (QStringList{"Design 1", "Design 2"}));
  EXPECT_EQ(C->ActiveDesign()->GetFigureCount(), 1);
}

TEST_F(ChildTest, MovingTabsExchangesNeighboursAndStopsAtTheEnds)
{
  C->cmdEtiPlusClick(C->cmdEtiPlus);
  C->cmdEtiPlusClick(C->cmdEtiPlus);
  TEinzelEtikett* third = &C->Design(2);
  // Unmarking first lets the check show that a move which does nothing leaves the document
  // unchanged.
  C->SetModified(false);
  C->MoveTab(1); // the last tab: nothing
  EXPECT_EQ(Captions(), (QStringList{"Design 1", "Design 2", "Design 3"}));
  EXPECT_FALSE(C->Session().Modified);
  C->pmTabsetPopup();
  EXPECT_FALSE(C->mnuTabRechts->isEnabled());
  EXPECT_TRUE(C->mnuTabLinks->isEnabled());

  // Moving left from index 2 swaps with index 1. The moved design stays active at its new index
  // and the document becomes modified.
  C->MoveTab(-1);
  EXPECT_EQ(Captions(), (QStringList{"Design 1", "Design 3", "Design 2"}));
  EXPECT_EQ(C->TabIndex(), 1);
  EXPECT_EQ(C->ActiveDesign(), third);
  EXPECT_EQ(&C->Design(1), third);
  EXPECT_TRUE(C->Session().Modified);
  C->MoveTab(-1);
  C->MoveTab(-1); // the first tab: nothing
  EXPECT_EQ(Captions(), (QStringList{"Design 3", "Design 1", "Design 2"}));
  C->pmTabsetPopup();
  EXPECT_FALSE(C->mnuTabLinks->isEnabled());
}

TEST_F(ChildTest, RenamingKeepsThirtyTrimmedCharacters)
{
  C->SetModified(false);
  // RenameDesign runs a modal dialog. The zero timer fires inside its event loop, fills the line
  // edit and accepts.
  QTimer::singleShot(0, [] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Design umbenennen");
    auto* e = d->findChild<QLineEdit*>("edText");
    EXPECT_EQ(e->text(), "Design 1");
    // Three spaces, forty x's with a space at index 5, and two spaces. Trimming leaves 40
    // characters and the cut keeps 30: five x's, the space and 24 x's.
    e->setText("   " + QString(40, 'x').replace(5, 1, ' ') + "  ");
    qobject_cast<QDialog*>(d)->accept();
  });
  C->RenameDesign();
  EXPECT_EQ(C->Session().DesignCaption(0), "xxxxx xxxxxxxxxxxxxxxxxxxxxxxx");
  EXPECT_EQ(C->Session().DesignCaption(0).size(), 30);
  EXPECT_TRUE(C->Session().Modified);
}

// --- design bar and zoom bar ------------------------------------------------------

TEST_F(ChildTest, SingleLabelWithoutZoomRegionsShowsNoBar)
{
  // One 100 x 50 label with no template hides the bar and the tabs, yet ZoomButtons still has two
  // entries. A 3 x 8 sheet shows the bar with its tabs and has no zoom entries.
  SetSheet(1, 1, 100, 50);
  EXPECT_TRUE(C->Panel2->isHidden());
  EXPECT_TRUE(C->EtiTab->isHidden());
  EXPECT_EQ(C->ZoomButtons.size(), 2u);
  SetSheet(3, 8);
  EXPECT_FALSE(C->Panel2->isHidden());
  EXPECT_FALSE(C->EtiTab->isHidden());
  EXPECT_TRUE(C->ZoomButtons.empty());
}

TEST_F(ChildTest, CdSheetZoomBarHasOneButtonPerZoomRegion)
{
  TEtikett e;
  e.Assign(C->Etikett());
  e.AnzahlX = e.AnzahlY = 1;
  e.Breite = 210;
  e.Hoehe = 297;
  // The template on a single A4 label brings zoom regions, and the bar gets one button for each
  // region.
  e.SetVorlage("KV-5527");
  C->SetEtikett(e);
  ASSERT_FALSE(C->Panel2->isHidden());
  QStringList texts;
  // Entries are key/widget pairs. Key 0 appears twice, once for the "Zoom:" label and once for the
  // page button, so a text is read from a QLabel or from a button.
  for (auto& [key, w] : C->ZoomButtons) {
    if (auto* l = qobject_cast<QLabel*>(w))
      texts << key + "=" + l->text();
    else
      texts << key + "=" + qobject_cast<QAbstractButton*>(w)->text();
  }
  EXPECT_EQ(texts, (QStringList{"0=Zoom:", "0=Seite", "1=Ring 1", "2=Ring 2", "3=Etikett 1-2",
                                "4=Etikett 3-4", "5=Etikett 5-6", "6=Etikett 7-8"}));
  // Buttons follow each other from x = 100.
  int left = 100;
  // From the second entry on, each button starts where the previous one ends: x = 100, then 100
  // plus that button's width, and so on.
  for (size_t i = 1; i < C->ZoomButtons.size(); ++i) {
    EXPECT_EQ(C->ZoomButtons[i].second->x(), left);
    left += C->ZoomButtons[i].second->width();
  }
  // Tag 2 fits the second ring; a tag without a region does nothing.
  C->ZoomButtonClick(2);
  const float zoom = C->MMWin->GetZoom();
  const TScaleCanvas& s = C->MMWin->GetScaler();
  // Region 2 is shown centred vertically on its middle, (160 + 277) / 2 = 218.5 mm, within one
  // millimetre.
  EXPECT_NEAR(s.DeviceToY(C->MMWin->ClientHeight() / 2), (160 + 277) / 2.0, 1.0);
  C->ZoomButtonClick(9);
  EXPECT_EQ(C->MMWin->GetZoom(), zoom);
}

// The bar's "Zoom:" is followed by the zoom in percent, whatever changed it.
TEST_F(ChildTest, ZoomBarShowsTheZoomInPercent)
{
  TEtikett e;
  e.Assign(C->Etikett());
  e.AnzahlX = e.AnzahlY = 1;
  e.Breite = 210;
  e.Hoehe = 297;
  e.SetVorlage("KV-5527");
  C->SetEtikett(e);
  ASSERT_NE(C->ZoomValue, nullptr);
  EXPECT_TRUE(C->ZoomValue->isVisibleTo(C->Panel2));
  // The text is the zoom times 100, rounded: 2 gives "200%", 0.75 gives "75%". A zoom button fits
  // a region, so the text changes again and still follows the formula.
  C->MMWin->SetZoom(2);
  EXPECT_EQ(C->ZoomValue->text(), "200%");
  C->MMWin->SetZoom(0.75);
  EXPECT_EQ(C->ZoomValue->text(), "75%");
  C->ZoomButtonClick(1);
  EXPECT_NE(C->ZoomValue->text(), "75%");
  EXPECT_EQ(C->ZoomValue->text(), QString::number(qRound(C->MMWin->GetZoom() * 100)) + "%");
  // The value stays inside the caption's panel, left of the first button.
  const QRect value(C->ZoomValue->mapTo(C->Panel2, QPoint(0, 0)), C->ZoomValue->size());
  EXPECT_LE(value.right(), C->ZoomButtons[1].second->x());
  // A sheet of several labels has no zoom bar.
  SetSheet(3, 8);
  // On a sheet of several labels the bar is rebuilt without the value label, and the pointer
  // becomes null.
  EXPECT_EQ(C->ZoomValue, nullptr);
}

// --- zoom commands -----------------------------------------------------------------

TEST_F(ChildTest, ZoomCommands)
{
  SetSheet(3, 8);
  AddRect(10, 5, 30, 15, true);
  AddRect(40, 20, 60, 30);
  // A zoom of 0 skips the zoom check. The fixed zooms expect fit mode 0, and fitting the label,
  // the width and the height expect modes 1, 2 and 3.
  struct Case
  {
    const char* Name;
    void (TChild::*Command)();
    double Zoom; // 0: not checked
    int FitMode;
  };
  const Case cases[] = {
    {"50", &TChild::mnuZoom050Click, 0.5, 0},     {"100", &TChild::mnuZoom100Click, 1, 0},
    {"200", &TChild::mnuZoom200Click, 2, 0},      {"label", &TChild::mnuGanzClick, 0, 1},
    {"width", &TChild::mnuZoomBreiteClick, 0, 2}, {"height", &TChild::mnuAnsichtEtikettenHoeheClick, 0, 3},
  };
  for (const Case& c : cases) {
    (C->*c.Command)();
    if (c.Zoom > 0) {
      EXPECT_FLOAT_EQ(C->MMWin->GetZoom(), c.Zoom) << c.Name;
    }
    EXPECT_EQ(C->MMWin->FitMode(), c.FitMode) << c.Name;
    // The rulers follow.
    const TScaleCanvas& s = C->MMWin->GetScaler();
    // The ruler counts pixels per decimetre, which is zoom times pixels per mm times 100 mm.
    EXPECT_DOUBLE_EQ(C->LinHori->PixPerdm(), double(s.Zoom * s.PixelsPerMMX * 100)) << c.Name;
    // The work area's pixels start inside its frame.
    EXPECT_EQ(C->LinVert->StartNull(), s.YToDevice(0) + C->MMWin->frameWidth()) << c.Name;
  }
  // The point of the document, in mm, that lies under the middle of the work area.
  auto centre = [&] {
    const TScaleCanvas& s = C->MMWin->GetScaler();
    return QPointF(s.DeviceToX(C->MMWin->ClientWidth() / 2), s.DeviceToY(C->MMWin->ClientHeight() / 2));
  };
  // The two rectangles span x 10 to 60 and y 5 to 30, so fitting all of them centres on (35,
  // 17.5). Only the first is selected, so fitting the selection centres on (20, 10).
  C->mnuAnsichtZoomAlleObjekteClick();
  EXPECT_NEAR(centre().x(), 35, 0.5);
  EXPECT_NEAR(centre().y(), 17.5, 0.5);
  C->mnuAnsichtZoomAuswahlClick();
  EXPECT_NEAR(centre().x(), 20, 0.5);
  EXPECT_NEAR(centre().y(), 10, 0.5);
  const float z = C->MMWin->GetZoom();
  C->ActiveDesign()->DeselectAll();
  C->mnuAnsichtZoomAuswahlClick(); // nothing selected: nothing
  EXPECT_EQ(C->MMWin->GetZoom(), z);
  // No figures: the whole label.
  C->cmdEtiPlusClick(nullptr);
  C->mnuAnsichtZoomAlleObjekteClick();
  EXPECT_EQ(C->MMWin->FitMode(), 1);
}

// --- painting ------------------------------------------------------------------------

// Records what a painting step draws, with the window's scaling.
struct Recorder
{
  explicit Recorder(TChild* C)
  {
    // The scaling is copied from the window, so recorded device coordinates can be compared with
    // the window's XToDevice and YToDevice.
    S.Reset(sdScreen);
    S.AssignScaling(C->MMWin->GetScaler());
  }
  // Lines as (x1, y1, x2, y2) of MoveTo/LineTo pairs drawn in Color.
  std::vector<std::array<int, 4>> Lines(TColor Color) const
  {
    // Walks the recorded calls in order, keeping the last Pen colour and the last MoveTo point.
    // Each LineTo in the given colour yields a segment starting at that MoveTo point.
    std::vector<std::array<int, 4>> out;
    TColor pen = 0;
    TPoint from;
    for (const auto& c : Rec.Calls()) {
      if (c.Name == "Pen")
        pen = TColor(c.Args[0]);
      else if (c.Name == "MoveTo")
        from = TPoint(c.Args[0], c.Args[1]);
      else if (c.Name == "LineTo" && pen == Color)
        out.push_back({from.X, from.Y, c.Args[0], c.Args[1]});
    }
    return out;
  }
  platform::RecordingCanvas Rec;
  TScaleCanvas S{&Rec};
};

TEST_F(ChildTest, GridHasALineEveryFiveMillimetres)
{
  // On 70 x 37 labels the grid lines are 5 mm apart: verticals at 0 to 70 give 15, horizontals at
  // 0 to 35 give 8. They are compared in the order drawn, so they must run from 0 upward.
  SetSheet(3, 8, 70, 37);
  C->GridColor = 0x00ABCDEF;
  Recorder r(C);
  C->PaintGrid(r.S);
  int vertical = 0, horizontal = 0;
  for (const auto& l : r.Lines(0x00ABCDEF)) {
    if (l[0] == l[2]) {
      EXPECT_EQ(l[0], r.S.XToDevice(5.0f * vertical));
      ++vertical;
    } else if (l[1] == l[3]) {
      EXPECT_EQ(l[1], r.S.YToDevice(5.0f * horizontal));
      ++horizontal;
    }
  }
  EXPECT_EQ(vertical, 15);
  EXPECT_EQ(horizontal, 8);
  // The canvas state is given back.
  EXPECT_EQ(r.Rec.GetPen().Color, TColor(clBlack));
  EXPECT_EQ(SaveCanvasStack().Count(), 0);
}

TEST_F(ChildTest, PrinterMarginsOfALandscapeSingleLabel)
{
  TEtikett e;
  e.Assign(C->Etikett());
  e.AnzahlX = e.AnzahlY = 1;
  e.Breite = 100;
  e.Hoehe = 150;
  e.RandLinks = 10;
  e.RandOben = 147;
  e.AbstandX = e.AbstandY = 0;
  // A landscape label of 100 x 150 mm, so the bottom strip of the printer ends up on the left.
  e.Quer = true;
  struct Case
  {
    double StripBottom;
    bool Drawn;
  };
  for (const Case& c : {Case{5, true}, Case{0.1, false}}) {
    // A bottom strip of 5 mm becomes a left margin of 5 mm, which is drawn as one line at x = 5 mm
    // from y 0 to 100. With a strip of 0.1 mm no line is drawn.
    const TPrinterMargins m = ComputePrinterMargins(e, 0, 0, 0, c.StripBottom, 210, 297);
    EXPECT_NEAR(m.Left, c.StripBottom, 1e-4);
    C->SetEtikett(e);
    C->PrinterMargins = m;
    Recorder r(C);
    C->PaintPrinterMargins(r.S);
    const auto lines = r.Lines(0xFFC0C0);
    if (!c.Drawn) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    const int x = r.S.XToDevice(5);
    EXPECT_EQ(lines[0], (std::array<int, 4>{x, r.S.YToDevice(0), x, r.S.YToDevice(100)}));
    // Two printer symbols, 10 pixels above and below the label.
    const auto rects = r.Rec.CallsNamed("Rectangle");
    ASSERT_EQ(rects.size(), 4u);
    // Both printer symbols are 7 pixels wide, from x - 3 to x + 4. One spans from 15 to 8 pixels
    // above the label's top, the other from 5 to 12 pixels below its bottom. Rectangles 1 and 3
    // are not checked.
    EXPECT_EQ(rects[0].Args, (std::vector<int>{x - 3, r.S.YToDevice(0) - 15, x + 4, r.S.YToDevice(0) - 8}));
    EXPECT_EQ(rects[2].Args,
              (std::vector<int>{x - 3, r.S.YToDevice(100) + 5, x + 4, r.S.YToDevice(100) + 12}));
  }
}

// Notes the paint rectangles the window gives its figures.
class TProbeRect : public TRechteck
{
public:
  // Records the window's paint rectangle and its left world edge while being painted, then paints
  // as a plain rectangle would.
  explicit TProbeRect(TChild* C) : TRechteck(C->Context()), FChild(C) {}
  void Paint() override
  {
    ++Paints;
    Rect = FChild->PaintRect();
    WorldLeft = FChild->PaintWorldRect[0];
    TRechteck::Paint();
  }
  TRect Rect;
  double WorldLeft = 0;
  int Paints = 0;

private:
  TChild* FChild;
};

TEST_F(ChildTest, PaintRectIsTheUpdateRectOnlyDuringThePaint)
{
  auto f = std::make_unique<TProbeRect>(C);
  TProbeRect* probe = f.get();
  C->ActiveDesign()->AddFigure(std::move(f), false);
  (void)C->MMWin->viewport()->grab(QRect(10, 20, 30, 40));
  EXPECT_EQ(probe->Rect, TRect(10, 20, 40, 60));
  EXPECT_FLOAT_EQ(probe->WorldLeft, C->MMWin->GetScaler().DeviceToX(10));
  // Outside a paint the rectangle is the whole client area and the world rectangle spans -1000 to
  // 1000.
  EXPECT_EQ(C->PaintRect(), TRect(0, 0, C->MMWin->ClientWidth(), C->MMWin->ClientHeight()));
  EXPECT_EQ(C->PaintWorldRect[0], -1000);
  EXPECT_EQ(C->PaintWorldRect[3], 1000);
}

TEST_F(ChildTest, OutlinesOnlyWhileTheMainWindowMoves)
{
  auto f = std::make_unique<TProbeRect>(C);
  f->SetWidth(20);
  f->SetHeight(10);
  f->SetCenterX(20);
  f->SetCenterY(15);
  TProbeRect* probe = f.get();
  C->ActiveDesign()->AddFigure(std::move(f), false);
  // Paints once through pbPaint and counts the silver lines, which are the outlines.
  auto paint = [&] {
    Recorder r(C);
    C->pbPaint(r.S);
    return r.Lines(clSilver).size();
  };
  EXPECT_EQ(paint(), 0u);
  EXPECT_EQ(probe->Paints, 1);
  // Moving the main window sets MovingOrSizing. Figures are then drawn as outlines and their own
  // Paint is not called, so Paints stays at 1.
  M->move(M->pos() + QPoint(5, 5));
  ASSERT_TRUE(M->MovingOrSizing);
  EXPECT_GT(paint(), 0u);
  EXPECT_EQ(probe->Paints, 1);
  // Resting ends it (the timer fires).
  M->EndMoveOrSize();
  EXPECT_FALSE(M->MovingOrSizing);
  EXPECT_EQ(paint(), 0u);
  EXPECT_EQ(probe->Paints, 2);
}

TEST(SaveCanvas, NestedSavesKeepTheOutermostState)
{
  platform::RecordingCanvas c;
  TSaveCanvas stack;
  c.GetPen().Color = 0x112233;
  c.GetBrush().Color = 0x445566;
  // Two Saves followed by one Restore bring back the state of the first Save and leave the stack
  // empty. A Restore on the empty stack changes nothing.
  stack.Save(&c);
  c.GetPen().Color = 0x778899;
  stack.Save(&c);
  c.GetPen().Color = 0xAABBCC;
  c.GetBrush().Style = platform::BrushStyle::Clear;
  stack.Restore(&c);
  EXPECT_EQ(c.GetPen().Color, TColor(0x112233));
  EXPECT_EQ(c.GetBrush().Color, TColor(0x445566));
  EXPECT_EQ(c.GetBrush().Style, platform::BrushStyle::Solid);
  EXPECT_EQ(stack.Count(), 0);
  stack.Restore(&c); // nothing left: nothing
  EXPECT_EQ(c.GetPen().Color, TColor(0x112233));
}

TEST(DottedRect, DrawnTwiceLeavesThePixels)
{
  // Every pixel gets its own colour, so an inverted pixel always differs from the original.
  QImage img(60, 40, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
  const QImage before = img.copy();
  {
    QPainter p(&img);
    platform::PainterCanvas c(&p, platform::DT_RASDISPLAY, 96, 96);
    DrawDottedRect(c, 5, 5, 30, 50);
  }
  // Three inverted, four untouched along the top edge.
  for (int x = 5; x < 50; ++x) {
    // Along the top edge, starting at x = 5, the pattern repeats every 7 pixels: 5 to 7 are
    // inverted and 8 to 11 are left alone. Inverted pixels have all their colour bits flipped.
    const bool inverted = (x - 5) % 7 < 3;
    EXPECT_EQ(img.pixel(x, 5) != before.pixel(x, 5), inverted) << x;
    if (inverted) {
      EXPECT_EQ(img.pixel(x, 5) & 0xFFFFFF, ~before.pixel(x, 5) & 0xFFFFFF) << x;
    }
  }
  EXPECT_EQ(img.pixel(10, 10), before.pixel(10, 10));
  {
    QPainter p(&img);
    platform::PainterCanvas c(&p, platform::DT_RASDISPLAY, 96, 96);
    // Inversion undoes itself, so drawing the same rectangle a second time restores the original
    // image.
    DrawDottedRect(c, 5, 5, 30, 50);
  }
  EXPECT_EQ(img, before);
}

// --- saving ----------------------------------------------------------------------------

class ChildSaveTest : public ChildTest
{
protected:
  void SetUp() override
  {
    ChildTest::SetUp();
    // A selected rectangle plus a property undo step leave the document modified with at least one
    // undo entry. Messages are then cleared so each test counts only its own.
    AddRect(10, 10, 20, 20, true);
    C->ActiveDesign()->SaveUndoProperty("Stift");
    Undos = C->ActiveDesign()->UndoList.Count();
    ASSERT_GE(Undos, 1);
    ASSERT_TRUE(C->Session().Modified);
    Env.Fakes.Messages->Clear();
  }
  platform::FileDialogService* Dialogs() { return Env.Fakes.FileDialogs; }
  QString Dir() const { return Folder.path(); }
  QTemporaryDir Folder;
  int Undos = 0;
};

TEST_F(ChildSaveTest, CancelledSaveAsWritesNothingAndKeepsUndo)
{
  // No save answer is queued, so the dialog is cancelled. Nothing is written, and the undo list
  // and the modified flag stay.
  C->mnuSpeichernClick(); // a new document: Save as
  ASSERT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 1);
  const auto& o = Env.Fakes.FileDialogs->SaveShown[0];
  EXPECT_EQ(o.Title, "Datei speichern");
  EXPECT_TRUE(o.OverwritePrompt);
  EXPECT_EQ(o.FileName, QFileInfo(C->Session().FileName).fileName());
  EXPECT_FALSE(QFile::exists(C->Session().FileName));
  EXPECT_TRUE(C->Session().Modified);
  EXPECT_TRUE(C->Session().SaveCancelled);
  EXPECT_EQ(C->ActiveDesign()->UndoList.Count(), Undos);
  EXPECT_FALSE(C->Session().FileNamed);
}

TEST_F(ChildSaveTest, SaveAsWritesAndRemembersTheFolder)
{
  const QString path = Dir() + "/Adressen.lzq";
  Env.Fakes.FileDialogs->SaveAnswers.push_back(path);
  // A successful Save as writes the file, names the window after it, clears the undo list, stores
  // the folder as SaveDir and puts the path first in the recent files.
  C->mnuSpeichernUnterClick();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(C->Session().FileName, path);
  EXPECT_TRUE(C->Session().FileNamed);
  EXPECT_FALSE(C->Session().Modified);
  EXPECT_EQ(C->ActiveDesign()->UndoList.Count(), 0);
  EXPECT_EQ(C->windowTitle(), "Adressen.lzq");
  EXPECT_EQ(GetRegIniFile().ReadString("Allgemein", "SaveDir", ""), Dir());
  EXPECT_EQ(M->RecentFiles->Files().value(0), path);
  // A named document saves without asking.
  AddRect(1, 1, 2, 2);
  // The document now has a name, so a second save opens no dialog.
  C->mnuSpeichernClick();
  EXPECT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 1);
  EXPECT_FALSE(C->Session().Modified);
}

// Targets that no user can write, root included: the error is shown, and
// the window keeps its name and path and the settings their folder.
TEST_F(ChildSaveTest, FailedSaveAsChangesNothing)
{
  {
    // A plain file, so no path below it can be created. /proc is the other target no user can
    // write to.
    QFile plain(Dir() + "/Datei.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  const QString before = C->Session().FileName;
  const QString title = C->windowTitle();
  GetRegIniFile().WriteString("Allgemein", "SaveDir", Dir());
  for (const QString& target : {QString("/proc/test.lzq"), Dir() + "/Datei.txt/Adressen.lzq"}) {
    SCOPED_TRACE(target.toStdString());
    Env.Fakes.Messages->Clear();
    Env.Fakes.FileDialogs->SaveAnswers.push_back(target);
    M->Action("mnuSpeichernUnter")->trigger();
    ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
    EXPECT_TRUE(Env.Fakes.Messages->Shown[0].Text.contains(target))
      << Env.Fakes.Messages->Shown[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(GetRegIniFile().ReadString("Allgemein", "SaveDir", ""), Dir());
    EXPECT_EQ(C->Session().FileName, before);
    EXPECT_EQ(C->windowTitle(), title);
    EXPECT_FALSE(C->Session().FileNamed);
    EXPECT_TRUE(C->Session().Modified);
    EXPECT_EQ(C->ActiveDesign()->UndoList.Count(), Undos);
    EXPECT_TRUE(M->RecentFiles->Files().isEmpty());
  }
  // Saved under a name, a failed Save as keeps that name.
  const QString named = Dir() + "/Adressen.lzq";
  Env.Fakes.FileDialogs->SaveAnswers.push_back(named);
  C->mnuSpeichernUnterClick();
  AddRect(1, 1, 2, 2);
  Env.Fakes.FileDialogs->SaveAnswers.push_back("/proc/test.lzq");
  M->Action("mnuSpeichernUnter")->trigger();
  EXPECT_EQ(C->Session().FileName, named);
  EXPECT_EQ(C->windowTitle(), "Adressen.lzq");
  EXPECT_TRUE(C->Session().FileNamed);
  EXPECT_EQ(M->RecentFiles->Files(), QStringList{named});
}

// Save of a document on a read-only medium says why Save as comes, and Save
// as starts where a file can go: the folder last saved into, or, when that
// is the read-only one (opening makes it the last folder), the documents
// folder; never the program's folder. Save as chosen by the user asks no
// question first.
TEST_F(ChildSaveTest, ReadOnlyMediumSaysWhyAndStartsWhereAFileCanGo)
{
  const QString cd = Dir() + "/cd";
  const QString writable = Dir() + "/schreibbar";
  ASSERT_TRUE(QDir().mkpath(cd));
  ASSERT_TRUE(QDir().mkpath(writable));
  const QString personal = Dir() + "/home";
  ASSERT_TRUE(QDir().mkpath(personal + "/Documents"));
  struct HomeScope
  {
    QByteArray Old = qgetenv("HOME");
    ~HomeScope() { qputenv("HOME", Old); }
  } homeScope;
  // HOME is pointed into the temporary folder so the documents folder the dialog falls back to
  // lies there. HomeScope restores it when the test ends.
  qputenv("HOME", QFile::encodeName(personal));
  QStringList asked;
  // Paths under cd count as read-only. Every path asked about is recorded, so the test can check
  // that the document's own path was checked.
  TDocumentSession::ReadOnlyMediumTest = [&](const QString& P) {
    asked << P;
    return P.startsWith(cd);
  };
  C->SetFileName(cd + "/Etikett.lzq");
  C->Session().FileNamed = true;
  const struct
  {
    const char* What;
    QString LastFolder;
    bool AskForName;
    QString Expected;
  } cases[] = {
    {"the last folder takes files", writable, false, writable},
    {"the last folder is the read-only one", cd, false, personal + "/Documents"},
    {"Save as", writable, true, writable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Env.Fakes.Messages->Clear();
    Env.Fakes.FileDialogs->SaveShown.clear();
    asked.clear();
    GetRegIniFile().WriteString("Allgemein", "SaveDir", c.LastFolder);
    if (c.AskForName)
      C->mnuSpeichernUnterClick();
    else
      C->mnuSpeichernClick();
    if (c.AskForName)
      EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
    else {
      ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
      EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text,
                "Die Datei " + cd +
                  "/Etikett.lzq liegt auf einem schreibgeschützten Datenträger. Bitte speichern Sie sie "
                  "unter einem anderen Namen ab.");
    }
    ASSERT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 1);
    EXPECT_EQ(Env.Fakes.FileDialogs->SaveShown[0].Folder, c.Expected);
    // The program folder is compared with a slash appended to the dialog's folder.
    EXPECT_NE(Env.Fakes.FileDialogs->SaveShown[0].Folder + "/", ProgramFolder());
    EXPECT_EQ(Env.Fakes.FileDialogs->SaveShown[0].FileName, "Etikett.lzq");
    EXPECT_TRUE(asked.contains(cd + "/Etikett.lzq"));
    EXPECT_FALSE(QFile::exists(cd + "/Etikett.lzq"));
  }
}

TEST_F(ChildSaveTest, CloseQueryAnswers)
{
  // Yes, then Cancel in Save as: the window stays.
  Env.Fakes.Messages->Answers = {platform::mbYes};
  // Yes with no save answer queued: Save as is cancelled and the window stays. SaveCancelled is
  // false afterwards and the changes stay marked.
  EXPECT_FALSE(C->CloseQuery());
  EXPECT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(Env.Fakes.Messages->Shown[0].Text.startsWith("Die Datei "));
  EXPECT_FALSE(C->Session().SaveCancelled);
  EXPECT_TRUE(C->Session().Modified);
  // Cancel: stays, nothing asked further.
  Env.Fakes.Messages->Answers = {platform::mbCancel};
  EXPECT_FALSE(C->CloseQuery());
  EXPECT_EQ(Env.Fakes.FileDialogs->SaveShown.size(), 1);
  // No: may close unwritten; until it does, the changes stay marked.
  Env.Fakes.Messages->Answers = {platform::mbNo};
  // No lets the window close without writing, yet the document stays marked as changed until it is
  // really closed.
  EXPECT_TRUE(C->CloseQuery());
  EXPECT_TRUE(C->Session().Modified);
  EXPECT_FALSE(QFile::exists(C->Session().FileName));
  // Unchanged: nothing asked.
  C->SetModified(false);
  Env.Fakes.Messages->Clear();
  EXPECT_TRUE(C->CloseQuery());
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
}

TEST_F(ChildSaveTest, FailingWriteFromTheCloseQueryKeepsTheWindow)
{
  // The folders do not exist, so a Yes to the close query leads to a failed write. The error is
  // the second message, and the undo list is kept.
  C->SetFileName(Dir() + "/missing/folder/x.lzq");
  C->Session().FileNamed = true;
  Env.Fakes.Messages->Answers = {platform::mbYes};
  EXPECT_FALSE(C->CloseQuery());
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 2);
  EXPECT_EQ(Env.Fakes.Messages->Shown[1].Type, platform::MsgType::Error);
  EXPECT_TRUE(C->Session().Modified);
  EXPECT_EQ(C->ActiveDesign()->UndoList.Count(), Undos);
  // Closing through the frame: the window stays open.
  Env.Fakes.Messages->Answers = {platform::mbYes};
  auto* sub = qobject_cast<QMdiSubWindow*>(C->parentWidget());
  // Closing the frame runs the same query. The Yes queued here meets the same failing write, so
  // one document window is still there.
  sub->close();
  Settle();
  EXPECT_EQ(M->Children().size(), 1);
}

} // namespace
} // namespace editor_child_test_cases
