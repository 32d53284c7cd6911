// The rulers of a document window mark where the mouse is over the work
// area: each mark sits at the pointer's position on the ruler's scale, moves
// without leaving a line behind, and goes with a zoom or a scroll.
#include "EditorEnv.h"

#include "core/ScaleCanvas.h"
#include "core/ui/KVLineal.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <set>

namespace editor_ruler_marks_test_cases {

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// What the screen shows of a widget (its top-level window's surface, so a
// line left behind by a partial repaint would show).
QImage Grab(QWidget* W)
{
  QWidget* top = W->window();
  const QPoint at = W->mapTo(top, QPoint(0, 0));
  QScreen* screen = top->windowHandle()->screen();
  return screen->grabWindow(top->winId(), at.x(), at.y(), W->width(), W->height())
    .toImage()
    .convertToFormat(QImage::Format_RGB32);
}

// Columns (horizontal ruler) or rows (vertical ruler) where two pictures of
// a ruler differ.
std::set<int> Differing(const QImage& A, const QImage& B, bool Horizontal)
{
  std::set<int> out;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x)
      if (A.pixel(x, y) != B.pixel(x, y))
        out.insert(Horizontal ? x : y);
  return out;
}

// True when every pixel of the marked line is the plain one inverted.
bool LineInverted(const QImage& Plain, const QImage& Marked, int Pos, bool Horizontal)
{
  const int n = Horizontal ? Plain.height() : Plain.width();
  for (int i = 0; i < n; ++i) {
    const QPoint p = Horizontal ? QPoint(Pos, i) : QPoint(i, Pos);
    if ((Marked.pixel(p) & 0xFFFFFF) != (~Plain.pixel(p) & 0xFFFFFF))
      return false;
  }
  return true;
}

// Millimetres of a ruler position on the ruler's own scale.
double RulerMM(const TKVLineal* R, int Pos) { return (Pos - R->StartNull()) * 100.0 / R->PixPerdm(); }

class RulerMarks : public ::testing::Test
{
protected:
  void SetUp() override
  {
    M = Env.MakeMaster(TEdition::Label);
    M->resize(1100, 850);
    M->show();
    M->mnuNeuClick();
    Settle();
    C = M->ActiveChild();
    ASSERT_NE(C, nullptr);
    ShowDocumentWindowNormal(C);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(M.get()));
    C->SetZoom(1);
    Settle();
    Surface = C->MMWin->viewport();
  }

  QPoint At(double X, double Y)
  {
    const TScaleCanvas& s = C->GetScaler();
    return QPoint(s.XToDevice(float(X)), s.YToDevice(float(Y)));
  }

  void Move(QPoint P)
  {
    QMouseEvent move(QEvent::MouseMove, P, Surface->mapToGlobal(P), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(Surface, &move);
    Settle();
  }

  // Plain pictures of both rulers (no mark).
  void GrabPlain()
  {
    C->LinHori->HideMarker();
    C->LinVert->HideMarker();
    Settle();
    PlainH = Grab(C->LinHori);
    PlainV = Grab(C->LinVert);
  }

  // Checks that the marks show exactly the work-area point P (viewport
  // pixels), nothing else differs from the plain rulers, and the marks read
  // the millimetres of P on the rulers' scales.
  void ExpectMarksAt(QPoint P, const char* Where)
  {
    SCOPED_TRACE(Where);
    const QPoint global = Surface->mapToGlobal(P);
    const int mx = C->LinHori->MarkerX();
    const int my = C->LinVert->MarkerY();
    EXPECT_EQ(C->LinHori->mapToGlobal(QPoint(mx, 0)).x(), global.x());
    EXPECT_EQ(C->LinVert->mapToGlobal(QPoint(0, my)).y(), global.y());
    const QImage h = Grab(C->LinHori);
    const QImage v = Grab(C->LinVert);
    EXPECT_EQ(Differing(PlainH, h, true), std::set<int>{mx});
    EXPECT_EQ(Differing(PlainV, v, false), std::set<int>{my});
    EXPECT_TRUE(LineInverted(PlainH, h, mx, true));
    EXPECT_TRUE(LineInverted(PlainV, v, my, false));
    // In ruler units: the same millimetres as the work area under the
    // pointer, to within half a pixel.
    const TScaleCanvas& s = C->GetScaler();
    const double halfPixel = 0.5 / (s.Zoom * s.PixelsPerMMX);
    EXPECT_NEAR(RulerMM(C->LinHori, mx), s.DeviceToX(P.x()), halfPixel);
    EXPECT_NEAR(RulerMM(C->LinVert, my), s.DeviceToY(P.y()), halfPixel);
  }

  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
  QWidget* Surface = nullptr;
  QImage PlainH, PlainV;
};

// The ruler's "0" division lies over the work area's 0 mm (the label's left
// and top edges), read from the pictures: the zero division's column in the
// ruler is a division line, and it is the column of the work area's 0 mm.
TEST_F(RulerMarks, ZeroDivisionLinesUpWithTheLabelEdge)
{
  GrabPlain();
  const QPoint zero = Surface->mapToGlobal(At(0, 0));
  const int hx = C->LinHori->mapFromGlobal(zero).x();
  const int vy = C->LinVert->mapFromGlobal(zero).y();
  const QRgb dark = C->LinHori->palette().color(QPalette::Dark).rgb();
  // Division lines run from the far edge half-way across, past the quarter
  // marks (which stop at three quarters).
  EXPECT_EQ(PlainH.pixel(hx, PlainH.height() - 2), dark);
  EXPECT_EQ(PlainH.pixel(hx, PlainH.height() - 5), dark);
  EXPECT_EQ(PlainV.pixel(PlainV.width() - 2, vy), dark);
  EXPECT_EQ(PlainV.pixel(PlainV.width() - 5, vy), dark);
}

TEST_F(RulerMarks, FollowTheMouseWithoutAStaleLine)
{
  GrabPlain();
  const QPoint p1 = At(30, 20);
  Move(p1);
  ExpectMarksAt(p1, "first move");
  // The first mark sits on the 3-cm division of the drawn scale.
  const QRgb dark = C->LinHori->palette().color(QPalette::Dark).rgb();
  EXPECT_EQ(PlainH.pixel(C->LinHori->MarkerX(), PlainH.height() - 5), dark);
  EXPECT_EQ(PlainV.pixel(PlainV.width() - 5, C->LinVert->MarkerY()), dark);
  const QImage firstH = Grab(C->LinHori);

  const QPoint p2 = At(47.3, 31.9);
  Move(p2);
  ExpectMarksAt(p2, "second move");

  // Back to the first point: the same picture as the first time.
  Move(p1);
  EXPECT_EQ(Grab(C->LinHori), firstH);

  // A move with a button held (a drag) moves the marks too.
  const QPoint p3 = At(12, 8);
  QMouseEvent drag(QEvent::MouseMove, p3, Surface->mapToGlobal(p3), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(Surface, &drag);
  Settle();
  ExpectMarksAt(p3, "drag");

  const QPoint p4 = At(47.3, 31.9);
  Move(p4);
  EXPECT_TRUE(Grab(C).save(QStringLiteral(QUIRA_TEST_OUT "/ruler_marks.png")));
}

TEST_F(RulerMarks, ZoomAndScrollDropTheMarks)
{
  const QPoint p = At(30, 20);
  Move(p);
  ASSERT_GE(C->LinHori->MarkerX(), 0);
  C->mnuZoom200Click();
  Settle();
  EXPECT_EQ(C->LinHori->MarkerX(), -1);
  EXPECT_EQ(C->LinVert->MarkerY(), -1);
  // The next move shows them on the new scale.
  GrabPlain();
  const QPoint q = At(25, 15);
  Move(q);
  ExpectMarksAt(q, "after zoom");

  QScrollBar* bar = C->MMWin->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), bar->value());
  bar->setValue(bar->value() + 40);
  Settle();
  EXPECT_EQ(C->LinHori->MarkerX(), -1);
  EXPECT_EQ(C->LinVert->MarkerY(), -1);
  GrabPlain();
  const QPoint r = At(25, 15);
  Move(r);
  ExpectMarksAt(r, "after scroll");
}

} // namespace

} // namespace editor_ruler_marks_test_cases
