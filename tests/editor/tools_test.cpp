// The drawing tools and the select tool of a document window, driven by
// mouse and key events on its drawing surface.
#include "EditorEnv.h"

#include "core/ScaleCanvas.h"
#include "core/ui/SpeedButton.h"
#include "document/EinzelEtikett.h"
#include "document/Ellipse.h"
#include "document/FigureDialogs.h"
#include "document/Linie.h"
#include "document/RTFTabelle.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "document/Text.h"
#include "document/Zaehlerfeld.h"
#include "editor/SnapGrid.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/DlgTextNeu.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/ZaehlerfeldDlg.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFTabelleData.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <functional>

namespace editor_tools_test_cases {

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// Answers the next modal dialog: the text dialog gets Text and OK, or
// Cancel when Text is null.
void AnswerTextDialog(const QString* Text)
{
  const QString text = Text ? *Text : QString();
  const bool ok = Text != nullptr;
  QTimer::singleShot(0, [text, ok] {
    auto* d = qobject_cast<TDlgTextNeu*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->Memo1->setPlainText(text);
    if (ok)
      d->accept();
    else
      d->reject();
  });
}

class ToolsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    M = Env.MakeMaster();
    M->resize(1200, 900);
    M->show();
    C = M->NewChild();
    ShowDocumentWindowNormal(C);
    Settle();
    SetGridStep(1);
    C->SetZoom(1);
    C->ModifierSource = [this] { return Mods; };
    Settle();
  }
  void TearDown() override
  {
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    Settle();
    M.reset();
  }

  QWidget* Surface() const { return C->MMWin->viewport(); }
  TEinzelEtikett& D() const { return *C->ActiveDesign(); }
  TScaleCanvas& S() const { return C->GetScaler(); }
  void Tool(int State) { C->SetDrawState(TDrawState(State)); }
  void Press(QPoint P, Qt::KeyboardModifiers K = {}) { QTest::mousePress(Surface(), Qt::LeftButton, K, P); }
  void MoveTo(QPoint P, Qt::KeyboardModifiers K = {})
  {
    QMouseEvent e(QEvent::MouseMove, P, Surface()->mapToGlobal(P), Qt::NoButton, Qt::LeftButton, K);
    QApplication::sendEvent(Surface(), &e);
  }
  void Release(QPoint P, Qt::KeyboardModifiers K = {})
  {
    QTest::mouseRelease(Surface(), Qt::LeftButton, K, P);
  }
  void DragBy(QPoint From, QPoint To, Qt::KeyboardModifiers K = {})
  {
    Press(From, K);
    MoveTo((From + To) / 2, K);
    MoveTo(To, K);
    Release(To, K);
  }
  void Key(int K, Qt::KeyboardModifiers Mod = {}) { QTest::keyClick(C->MMWin, Qt::Key(K), Mod); }
  // Millimetre box of the figure a rubber band from A to B gives.
  void ExpectBox(const TFigure& F, TPoint A, TPoint B)
  {
    const double l = SnapToGridX(S().DeviceToX(std::min(A.X, B.X)));
    const double r = SnapToGridX(S().DeviceToX(std::max(A.X, B.X)));
    const double t = SnapToGridY(S().DeviceToY(std::min(A.Y, B.Y)));
    const double b = SnapToGridY(S().DeviceToY(std::max(A.Y, B.Y)));
    EXPECT_NEAR(F.CenterX, (l + r) / 2, 1e-4);
    EXPECT_NEAR(F.CenterY, (t + b) / 2, 1e-4);
    EXPECT_NEAR(F.Width, r - l, 1e-4);
    EXPECT_NEAR(F.Height, b - t, 1e-4);
  }
  void AddRect(double CX, double CY, double W, double H)
  {
    auto r = std::make_unique<TRechteck>(C->Context());
    r->SetCenterX(CX);
    r->SetCenterY(CY);
    r->SetWidth(W);
    r->SetHeight(H);
    // Filled, so that a press anywhere inside hits it.
    r->SetFillColor(0xFFFFFF);
    r->SetFillStyle(0);
    r->Recalc();
    D().AddLoadedFigure(std::move(r));
  }
  // Places a figure of the current tool by a click or a drag from From; the
  // tool's dialog comes up inside the release and Answer fills it in.
  template <class Dlg>
  bool PlaceAnswering(bool Click, QPoint From, const std::function<void(Dlg*)>& Answer)
  {
    QTimer answer;
    bool answered = false;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* d = qobject_cast<Dlg*>(QApplication::activeModalWidget());
      if (!d || answered)
        return;
      answered = true;
      Answer(d);
    });
    answer.start(10);
    if (Click) {
      Press(From);
      Release(From);
    } else {
      DragBy(From, From + QPoint(60, 40));
    }
    return answered;
  }
  QPoint DevicePoint(double X, double Y) const
  {
    return QPoint(S().XToDevice(float(X)), S().YToDevice(float(Y)));
  }

  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
  Qt::KeyboardModifiers Mods;
};

TEST_F(ToolsTest, AClickDrawsAHundredPixelFigureAtTheSnappedPoint)
{
  const TPoint p = SnapDevicePoint(TPoint(203, 151), S());
  struct Case
  {
    int State;
    TPoint To;
  } cases[] = {{2, TPoint(p.X + 100, p.Y + 100)}, {1, TPoint(p.X + 100, p.Y)}};
  for (const Case& c : cases) {
    Tool(c.State);
    Press(QPoint(203, 151));
    Release(QPoint(203, 151));
    ASSERT_EQ(D().GetFigureCount(), 1);
    ExpectBox(*D().GetFigure(0), p, c.To);
    EXPECT_EQ(c.State == 1, dynamic_cast<TLinie*>(D().GetFigure(0)) != nullptr &&
                              !dynamic_cast<TRechteck*>(D().GetFigure(0)));
    // The new figure is the selection; the select tool is back.
    EXPECT_EQ(D().GetSelectedCount(), 1);
    EXPECT_EQ(C->DrawState, TDrawState::Select);
    EXPECT_TRUE(M->SpeedButton(QStringLiteral("cmdPfeil"))->Down());
    EXPECT_TRUE(C->Session().Modified);
    D().Undo();
    EXPECT_EQ(D().GetFigureCount(), 0);
  }
}

// A rich text placed by a click gets a box of 100 pixels, which at a high
// zoom would show "Gr" of "Grüße": it grows from the click point until every
// line of the text shows whole. A box drawn by a drag keeps its size.
TEST_F(ToolsTest, ARichTextPlacedByAClickShowsItsLinesWhole)
{
  const QStringList Lines{QStringLiteral("Grüße"), QStringLiteral("aus der Hauptstraße 12")};
  // The width of a line of Liberation Sans (Arial's stand-in) in mm.
  const auto LineWidth = [](const QString& Text, int Points) {
    QFont F(QStringLiteral("Liberation Sans"));
    F.setPixelSize(Points * 10);
    const QRawFont Raw = QRawFont::fromFont(F);
    double W = 0;
    for (const QPointF& A : Raw.advancesForGlyphIndexes(Raw.glyphIndexesForString(Text)))
      W += A.x();
    return W / 10 * 25.4 / 72;
  };
  // The program's own figure dialogs, for the rich-text dialog.
  struct Dialogs
  {
    Dialogs() { SetFigureDialogs(std::make_unique<TEditorFigureDialogs>()); }
    ~Dialogs() { SetFigureDialogs(nullptr); }
  } dialogs;
  C->SetZoom(8);
  Settle();
  for (const bool Click : {true, false}) {
    SCOPED_TRACE(Click ? "click" : "drag");
    Tool(int(TDrawState::RTFText));
    const QPoint From(120, 90);
    ASSERT_TRUE(PlaceAnswering<TDlgRTFText>(Click, From, [&](TDlgRTFText* d) {
      d->rtf->textCursor().insertText(Lines.join(QLatin1Char('\n')));
      d->BtnOK->click();
    }));
    ASSERT_EQ(D().GetFigureCount(), 1);
    auto* T = dynamic_cast<TRTFText*>(D().GetFigure(0));
    ASSERT_NE(T, nullptr);
    const TPoint P = SnapDevicePoint(TPoint(From.x(), From.y()), S());
    EXPECT_NEAR(T->CenterX - T->Width / 2, SnapToGridX(S().DeviceToX(P.X)), 1e-4);
    EXPECT_NEAR(T->CenterY - T->Height / 2, SnapToGridY(S().DeviceToY(P.Y)), 1e-4);
    const int Points = T->TextProperties.FontSize;
    ASSERT_GT(Points, 0);
    if (Click) {
      EXPECT_GE(T->BoxWidth(), LineWidth(Lines[1], Points)) << T->Width;
      EXPECT_GT(T->BoxWidth(), LineWidth(Lines[0], Points));
      // Two lines of at least the font's size each.
      EXPECT_GE(T->BoxHeight(), 2 * Points * 25.4 / 72) << T->Height;
      // More than the 100 pixels of a click, and no wider than needed.
      EXPECT_GT(S().MMToPixels(float(T->Width)), 100);
      EXPECT_LT(T->BoxWidth(), LineWidth(Lines[1], Points) + 2);
    } else {
      ExpectBox(*T, SnapDevicePoint(TPoint(From.x(), From.y()), S()),
                SnapDevicePoint(TPoint(From.x() + 60, From.y() + 40), S()));
    }
    D().Undo();
    ASSERT_EQ(D().GetFigureCount(), 0);
  }
}

// A counter placed by a click grows the same way: its prefix, number and
// postfix show whole ("Nummer 01", not "Nu"); a dragged box keeps its size.
TEST_F(ToolsTest, ACounterPlacedByAClickShowsItsTextWhole)
{
  struct Dialogs
  {
    Dialogs() { SetFigureDialogs(std::make_unique<TEditorFigureDialogs>()); }
    ~Dialogs() { SetFigureDialogs(nullptr); }
  } dialogs;
  C->SetZoom(8);
  Settle();
  for (const bool Click : {true, false}) {
    SCOPED_TRACE(Click ? "click" : "drag");
    Tool(int(TDrawState::Zaehlerfeld));
    const QPoint From(120, 90);
    ASSERT_TRUE(PlaceAnswering<TZaehlerfeldDlg>(Click, From, [](TZaehlerfeldDlg* d) {
      d->findChild<QLineEdit*>(QStringLiteral("edPrefix"))->setText(QStringLiteral("Nummer "));
      d->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    }));
    ASSERT_EQ(D().GetFigureCount(), 1);
    auto* Z = dynamic_cast<TZaehlerfeld*>(D().GetFigure(0));
    ASSERT_NE(Z, nullptr);
    // The text's own width, laid out without wrapping.
    Z->Drawer().Layout(1e6f);
    double TextWidth = 0;
    for (const TRTFLine& L : Z->Drawer().Lines())
      TextWidth = std::max(TextWidth, double(L.Width));
    ASSERT_GT(TextWidth, 0);
    if (Click) {
      EXPECT_GE(Z->BoxWidth(), TextWidth) << Z->Width;
      EXPECT_GT(S().MMToPixels(float(Z->Width)), 100);
    } else {
      ExpectBox(*Z, SnapDevicePoint(TPoint(From.x(), From.y()), S()),
                SnapDevicePoint(TPoint(From.x() + 60, From.y() + 40), S()));
    }
    D().Undo();
    ASSERT_EQ(D().GetFigureCount(), 0);
  }
}

TEST_F(ToolsTest, ATenByTwoDragIsAClickForTheRectangleAndALineForTheLine)
{
  SetGridStep(0.1); // fine enough to keep every pixel
  const TPoint p = SnapDevicePoint(TPoint(200, 200), S());
  Tool(2);
  DragBy(QPoint(200, 200), QPoint(210, 202));
  const TPoint q = SnapDevicePoint(TPoint(210, 202), S());
  ASSERT_EQ(q.X - p.X, 10);
  ASSERT_EQ(q.Y - p.Y, 2);
  ExpectBox(*D().GetFigure(0), p, TPoint(p.X + 100, p.Y + 100));
  Tool(1);
  DragBy(QPoint(200, 200), QPoint(210, 202));
  ExpectBox(*D().GetFigure(1), p, q);
}

TEST_F(ToolsTest, CtrlAndShiftDrawACircleAboutThePressPoint)
{
  Tool(3);
  const TPoint p = SnapDevicePoint(TPoint(200, 200), S());
  const TPoint q = SnapDevicePoint(TPoint(230, 210), S());
  Mods = Qt::ControlModifier | Qt::ShiftModifier;
  Press(QPoint(200, 200), Mods);
  MoveTo(QPoint(230, 210), Mods);
  const int e = std::max(q.X - p.X, q.Y - p.Y);
  EXPECT_EQ(C->RubberTo, TPoint(p.X + e, p.Y + e));
  EXPECT_EQ(C->RubberFrom, TPoint(p.X - e, p.Y - e));
  Release(QPoint(230, 210), Mods);
  ASSERT_EQ(D().GetFigureCount(), 1);
  auto* f = dynamic_cast<TEllipse*>(D().GetFigure(0));
  ASSERT_NE(f, nullptr);
  ExpectBox(*f, TPoint(p.X - e, p.Y - e), TPoint(p.X + e, p.Y + e));
}

TEST_F(ToolsTest, ZoomBoxClickZoomsInCtrlClickZoomsOut)
{
  Tool(10);
  Press(QPoint(300, 300));
  Release(QPoint(300, 300));
  EXPECT_NEAR(C->Zoom(), 1 / 0.7, 1e-4);
  EXPECT_EQ(C->DrawState, TDrawState::Select);
  Tool(10);
  const double z = C->Zoom();
  Press(QPoint(300, 300), Qt::ControlModifier);
  Release(QPoint(300, 300), Qt::ControlModifier);
  EXPECT_NEAR(C->Zoom(), z * 0.7, 1e-4);
}

TEST_F(ToolsTest, TextToolAsksForTheTextAndACancelAddsNothing)
{
  Tool(4);
  AnswerTextDialog(nullptr);
  Press(QPoint(200, 200));
  Release(QPoint(200, 200));
  EXPECT_EQ(D().GetFigureCount(), 0);
  EXPECT_EQ(D().UndoList.Count(), 0);
  EXPECT_EQ(C->DrawState, TDrawState::Select);
  Tool(4);
  const QString hello = QStringLiteral("Hallo");
  AnswerTextDialog(&hello);
  Press(QPoint(200, 200));
  Release(QPoint(200, 200));
  ASSERT_EQ(D().GetFigureCount(), 1);
  EXPECT_EQ(D().UndoList.Count(), 1);
  auto* t = dynamic_cast<TText*>(D().GetFigure(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Text, hello);
}

TEST_F(ToolsTest, ToolsWhoseDialogIsCancelledAddNothing)
{
  // Without the editor's figure dialogs every dialog answers Cancel; states
  // without a figure end as well.
  for (int state : {15, 16, 18, 20, 9, 5}) {
    Tool(state);
    Press(QPoint(200, 200));
    Release(QPoint(200, 200));
    EXPECT_EQ(D().GetFigureCount(), 0) << state;
    EXPECT_EQ(D().UndoList.Count(), 0) << state;
    EXPECT_EQ(C->DrawState, TDrawState::Select) << state;
  }
  // The auto-shape tool draws its shape class.
  C->AutoShapeClass = QStringLiteral("TPfeilShape");
  Tool(14);
  DragBy(QPoint(200, 200), QPoint(260, 240));
  ASSERT_EQ(D().GetFigureCount(), 1);
  EXPECT_EQ(D().GetFigure(0)->ClassName(), QStringLiteral("TAutoForm"));
}

TEST_F(ToolsTest, AMoveOfThreePixelsIsNoMove)
{
  AddRect(50, 40, 20, 10);
  const QPoint c = DevicePoint(50, 40);
  DragBy(c, c + QPoint(3, -3));
  EXPECT_EQ(D().GetSelectedCount(), 1);
  EXPECT_EQ(D().UndoList.Count(), 0);
  EXPECT_DOUBLE_EQ(D().GetFigure(0)->CenterX, 50);
  DragBy(c, c + QPoint(4 * 10, 0));
  EXPECT_EQ(D().UndoList.Count(), 1);
  EXPECT_GT(D().GetFigure(0)->CenterX, 55);
}

TEST_F(ToolsTest, ShiftClickAndTheBandToggleTheSelection)
{
  AddRect(30, 30, 10, 10);
  AddRect(80, 30, 10, 10);
  AddRect(30, 80, 10, 10);
  const QPoint a = DevicePoint(30, 30), b = DevicePoint(80, 30), c = DevicePoint(30, 80);
  Press(a);
  Release(a);
  EXPECT_EQ(D().GetSelectedCount(), 1);
  Press(b, Qt::ShiftModifier);
  Release(b, Qt::ShiftModifier);
  EXPECT_EQ(D().GetSelectedCount(), 2);
  Press(a, Qt::ShiftModifier);
  Release(a, Qt::ShiftModifier);
  ASSERT_EQ(D().GetSelectedCount(), 1);
  EXPECT_EQ(D().GetSelected(0), D().GetFigure(1));
  // A band round the first and the third toggles both of them.
  DragBy(DevicePoint(20, 20), DevicePoint(40, 90), Qt::ShiftModifier);
  EXPECT_EQ(D().GetSelectedCount(), 3);
  // A press on empty space puts the selection away and starts a band.
  DragBy(DevicePoint(20, 20), DevicePoint(40, 40));
  ASSERT_EQ(D().GetSelectedCount(), 1);
  EXPECT_EQ(D().GetSelected(0), D().GetFigure(0));
  (void)c;
}

TEST_F(ToolsTest, ArrowsMoveByTheGridCtrlTurnsShiftResizes)
{
  SetGridStep(2);
  AddRect(50, 40, 20, 10);
  D().SelectAll();
  struct Case
  {
    int Key;
    Qt::KeyboardModifiers Mod;
    double CX, CY, W, H, A;
  } cases[] = {
    {Qt::Key_Right, {}, 52, 40, 20, 10, 0},
    {Qt::Key_Up, {}, 52, 38, 20, 10, 0},
    {Qt::Key_Right, Qt::ControlModifier, 52, 38, 20, 10, 15},
    {Qt::Key_Left, Qt::ControlModifier, 52, 38, 20, 10, 0},
    {Qt::Key_Right, Qt::ShiftModifier, 52, 38, 22, 10, 0},
    {Qt::Key_Up, Qt::ShiftModifier, 52, 38, 22, 12, 0},
  };
  int undo = 0;
  for (const Case& c : cases) {
    Key(c.Key, c.Mod);
    const TFigure& f = *D().GetFigure(0);
    EXPECT_NEAR(f.CenterX, c.CX, 1e-6) << c.Key;
    EXPECT_NEAR(f.CenterY, c.CY, 1e-6) << c.Key;
    EXPECT_NEAR(f.Width, c.W, 1e-6) << c.Key;
    EXPECT_NEAR(f.Height, c.H, 1e-6) << c.Key;
    EXPECT_NEAR(f.Angle, c.A, 1e-6) << c.Key;
    EXPECT_EQ(D().UndoList.Count(), ++undo);
  }
}

TEST_F(ToolsTest, ArrowsInAFieldEditMoveTheCaretNotTheFigures)
{
  AddRect(50, 40, 20, 10);
  D().SelectAll();
  auto* edit = new QLineEdit(C);
  edit->setText(QStringLiteral("abc"));
  edit->show();
  edit->setFocus();
  edit->setCursorPosition(3);
  QTest::keyClick(edit, Qt::Key_Left);
  EXPECT_EQ(edit->cursorPosition(), 2);
  EXPECT_DOUBLE_EQ(D().GetFigure(0)->CenterX, 50);
  EXPECT_EQ(D().UndoList.Count(), 0);
  delete edit;
}

TEST_F(ToolsTest, DeleteDeletesOnce)
{
  AddRect(30, 30, 10, 10);
  AddRect(80, 30, 10, 10);
  D().SelectAll();
  C->MMWin->setFocus();
  M->ActiveFormChange();
  Settle();
  Key(Qt::Key_Delete);
  Settle();
  EXPECT_EQ(D().GetFigureCount(), 0);
  EXPECT_EQ(D().UndoList.Count(), 1);
}

TEST_F(ToolsTest, AMovedSelectionLandsWithAnEdgeOnTheGrid)
{
  SetGridStep(5);
  AddRect(31.3, 30, 10, 10); // left edge 26.3, right 36.3
  const QPoint c = DevicePoint(31.3, 30);
  DragBy(c, c + QPoint(37, 0));
  const TFigure& f = *D().GetFigure(0);
  auto onGrid = [](double V) { return std::fabs(V / 5 - std::nearbyint(V / 5)) < 0.15; };
  EXPECT_TRUE(onGrid(f.GetLeft()) || onGrid(f.GetRight())) << f.GetLeft() << " " << f.GetRight();
  EXPECT_DOUBLE_EQ(f.CenterY, 30);
}

TEST_F(ToolsTest, DraggingACornerHandleResizesThroughTheTracker)
{
  AddRect(50, 40, 20, 10);
  D().SelectAll();
  D().ShowTrackers(true);
  const QPoint corner = DevicePoint(60, 45) + QPoint(7, 7);
  Press(corner);
  ASSERT_NE(C->DragTracker(), nullptr);
  MoveTo(corner + QPoint(40, 20));
  Release(corner + QPoint(40, 20));
  EXPECT_EQ(C->DragTracker(), nullptr);
  const TFigure& f = *D().GetFigure(0);
  EXPECT_GT(f.Width, 25);
  EXPECT_NEAR(f.Width / f.Height, 2, 1e-3);
  EXPECT_NEAR(f.GetLeft(), 40, 1e-3);
  EXPECT_NEAR(f.GetTop(), 35, 1e-3);
  EXPECT_EQ(D().UndoList.Count(), 1);
  EXPECT_TRUE(C->Session().Modified);
  EXPECT_EQ(C->SelectMode, 4);
  EXPECT_FALSE(C->Dragging);
}

// The document window does not scroll by itself while a drag reaches its
// edge: the pointer held there moves nothing.
TEST_F(ToolsTest, ADragHeldAtTheEdgeDoesNotScroll)
{
  Tool(2);
  const int h = C->MMWin->horizontalScrollBar()->value();
  const int v = C->MMWin->verticalScrollBar()->value();
  Press(QPoint(200, 200));
  MoveTo(QPoint(Surface()->width() + 10, Surface()->height() + 10));
  EXPECT_FALSE(C->MMWin->AutoScrollTimerObject()->isActive());
  C->MMWin->AutoScrollTimer();
  EXPECT_EQ(C->MMWin->horizontalScrollBar()->value(), h);
  EXPECT_EQ(C->MMWin->verticalScrollBar()->value(), v);
  Release(QPoint(Surface()->width() + 10, Surface()->height() + 10));
}

// A zoom or a scroll while the button is held (Ctrl+wheel, Ctrl+".", the
// scroll of a window that scrolls at its edge) does not throw the drag off:
// it starts where it was pressed and ends under the pointer, in millimetres.
TEST_F(ToolsTest, ADragEndsUnderThePointerWhenTheViewMovesMeanwhile)
{
  SetGridStep(0.1);
  enum Drag { Draw, Move, Resize, Column };
  enum View { Wheel, ZoomKey, EdgeScroll };
  for (Drag drag : {Draw, Move, Resize, Column})
    for (View view : {Wheel, ZoomKey, EdgeScroll})
      for (bool settle : {false, true}) {
        SCOPED_TRACE(testing::Message() << "drag " << drag << ", view " << view << ", settled " << settle);
        D().SelectAll();
        D().DeleteSelection();
        C->MMWin->AutoScroll = view == EdgeScroll;
        // Off the centre of the view, where a zoom shifts what lies under
        // the pointer.
        C->MMWin->ZoomAt(2, 35, 30);
        Settle();
        QPoint a, b;
        if (drag == Draw) {
          Tool(2);
          a = DevicePoint(40, 30);
          b = a + QPoint(80, 60);
        } else if (drag == Column) {
          // A table 60 x 15 mm from (20, 32.5): the first column's border
          // on its top edge.
          Tool(0);
          auto t = std::make_unique<TRTFTabelle>(C->Context());
          t->SetCenterX(50);
          t->SetCenterY(40);
          t->SetWidth(60);
          t->SetHeight(15);
          D().AddLoadedFigure(std::move(t));
          D().SelectAll();
          C->UpdateTableManipulator();
          a = DevicePoint(40, 32.5);
          b = a + QPoint(60, 0);
        } else {
          Tool(0);
          AddRect(50, 40, 20, 10);
          if (drag == Resize) {
            D().SelectAll();
            D().ShowTrackers(true);
          }
          // The centre, or the right edge's handle 7 pixels out.
          a = drag == Move ? DevicePoint(50, 40) : DevicePoint(60, 40) + QPoint(7, 0);
          b = a + QPoint(60, 0);
        }
        if (view == EdgeScroll)
          b.setX(Surface()->width() - 5);
        TScaler before;
        before.AssignScaling(S());
        Press(a);
        MoveTo((a + b) / 2);
        MoveTo(b);
        if (view == Wheel) {
          QWheelEvent e(b, Surface()->mapToGlobal(b), QPoint(), QPoint(0, -120), Qt::LeftButton,
                        Qt::ControlModifier, Qt::NoScrollPhase, false);
          QApplication::sendEvent(Surface(), &e);
        } else if (view == ZoomKey) {
          Key(Qt::Key_Period, Qt::ControlModifier);
        } else {
          C->MMWin->AutoScrollTimer();
        }
        ASSERT_TRUE(S().Zoom != before.Zoom || S().ScrollX != before.ScrollX) << "the view did not move";
        if (settle)
          Settle();
        Release(b);
        // The pointer's millimetres when pressed and when released.
        const double ax = before.DeviceToX(a.x()), ay = before.DeviceToY(a.y());
        const double bx = S().DeviceToX(b.x()), by = S().DeviceToY(b.y());
        ASSERT_EQ(D().GetFigureCount(), 1);
        const TFigure& f = *D().GetFigure(0);
        const double tolerance = 0.15;
        if (drag == Draw) {
          EXPECT_NEAR(f.GetLeft(), ax, tolerance);
          EXPECT_NEAR(f.GetTop(), ay, tolerance);
          EXPECT_NEAR(f.GetRight(), bx, tolerance);
          EXPECT_NEAR(f.GetBottom(), by, tolerance);
        } else if (drag == Move) {
          EXPECT_NEAR(f.CenterX, 50 + bx - ax, tolerance);
          EXPECT_NEAR(f.CenterY, 40 + by - ay, tolerance);
          EXPECT_NEAR(f.Width, 20, 1e-4);
        } else if (drag == Column) {
          const auto* t = dynamic_cast<const TRTFTabelle*>(&f);
          ASSERT_NE(t, nullptr);
          EXPECT_NEAR(t->Table().GetColWidth(0), bx - 20, 0.2);
          EXPECT_NEAR(f.GetLeft(), 20, 1e-3);
        } else {
          EXPECT_NEAR(f.GetLeft(), 40, 1e-4);
          EXPECT_NEAR(f.GetRight(), 60 + bx - ax, tolerance);
          EXPECT_NEAR(f.Height, 10, 1e-4);
        }
        EXPECT_FALSE(C->Dragging);
        EXPECT_EQ(C->DragTracker(), nullptr);
      }
}

TEST_F(ToolsTest, EveryToolCursorComesFromTheScreenTable)
{
  struct Case
  {
    int State, Cursor;
  } cases[] = {{1, 4},  {2, 5},   {3, 6},   {4, 7},   {7, 10},  {9, 13}, {10, 14},
               {12, 7}, {14, 18}, {16, 11}, {19, 10}, {22, 10}, {20, 23}};
  for (const Case& c : cases) {
    Tool(c.State);
    EXPECT_EQ(C->StateCursor({}), c.Cursor) << c.State;
  }
  EXPECT_EQ(C->StateCursor(Qt::ControlModifier), 23);
  Tool(10);
  EXPECT_EQ(C->StateCursor(Qt::ControlModifier), 20);
}

} // namespace

namespace {

// Pictures of the handles and of a drag outline, written under the build
// folder for a look.
TEST_F(ToolsTest, HandlesAndDragOutlinePictures)
{
  AddRect(50, 40, 30, 15);
  D().SelectAll();
  D().ShowTrackers(true);
  C->MMWin->ZoomAt(2, 50, 40);
  Settle();
  QImage still = C->MMWin->viewport()->grab().toImage();
  still.save(QStringLiteral("tools_handles.png"));
  const QPoint corner = DevicePoint(65, 47.5) + QPoint(7, 7);
  Press(corner);
  MoveTo(corner + QPoint(30, 15));
  QImage drag = C->MMWin->viewport()->grab().toImage();
  drag.save(QStringLiteral("tools_drag.png"));
  // The outline is blue-ish where the new frame runs, outside the figure.
  const QPoint c = DevicePoint(50, 40);
  bool outline = false;
  for (int x = corner.x(); x < corner.x() + 40 && !outline; ++x) {
    const QColor px = drag.pixelColor(x, corner.y() + 15 - 7);
    outline = px.blue() > 150 && px.red() < 200;
  }
  EXPECT_TRUE(outline);
  Release(corner + QPoint(30, 15));
  (void)c;
}

} // namespace
} // namespace editor_tools_test_cases
