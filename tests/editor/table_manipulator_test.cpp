// A table's column border dragged with the mouse on a real work area: the
// drag lines show in the window while the button is held and are gone
// after the release; the handles stay.
#include "common/FakeServices.h"
#include "core/ScaleCanvas.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/MMWindowManipulatorArea.h"
#include "platform/Canvas.h"
#include "richtext/RTFTabelleData.h"
#include "richtext/RTFTabelleDataManipulator.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <cmath>

namespace editor_table_manipulator_test_cases {

namespace {

// CountColor counts the pixels inside R whose RGB equals that of C. Alpha is masked off by
// 0xFFFFFF, and R is clipped to the image, so a rectangle reaching past the edges only counts what
// lies inside.
int CountColor(const QImage& Img, QRgb C, const QRect& R)
{
  int n = 0;
  for (int y = std::max(0, R.top()); y <= std::min(Img.height() - 1, R.bottom()); ++y)
    for (int x = std::max(0, R.left()); x <= std::min(Img.width() - 1, R.right()); ++x)
      n += (Img.pixel(x, y) & 0xFFFFFF) == (C & 0xFFFFFF);
  return n;
}

} // namespace

TEST(TableManipulator, DragLinesShowDuringTheDragOnly)
{
  FakeServices Fakes;
  TMMWindow Win;
  // The template is 100 mm and the world 200 mm square at zoom 2. AutoScroll is off, so the device
  // positions computed below are taken to stay valid through the drag.
  Win.SetTemplateWidth(100);
  Win.SetTemplateHeight(100);
  Win.SetWorldWidth(200);
  Win.SetWorldHeight(200);
  Win.AutoScroll = false;
  Win.resize(500, 400);
  Win.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Win));
  Win.SetZoom(2);

  TRTFTabelleData Table;
  TMMWindowManipulatorArea Area(Win);
  TRTFTabelleDataManipulator M(Table, Area);
  TScaleCanvas& S = Win.GetScaler();
  // The table's top-left corner 60 pixels into the window, on whole mm.
  const float L = std::round(S.DeviceToX(60)), T = std::round(S.DeviceToY(60));
  // The manipulator is placed by its centre. A 60 × 15 mm table with its top-left corner at (L, T)
  // has its centre at (L + 30, T + 7.5).
  M.CenterX = L + 30;
  M.CenterY = T + 7.5f;
  M.Width = 60;
  M.Height = 15;
  M.Step = 1;
  int Changes = 0;
  // OnChange counts the changes the manipulator reports. The test expects none during the drag and
  // one on release.
  M.OnChange = [&](TElementManipulator*) { ++Changes; };
  // The table is painted from the manipulator's own geometry, so after the drag it is drawn at its
  // new width. The handles and drag lines come from the separate overlay.
  Win.OnPaint = [&](QObject*) {
    TScaleCanvas& S = Win.GetScaler();
    S.GetPen().Color = clBlack;
    S.GetPen().Style = platform::PenStyle::Solid;
    Table.Draw(S, M.CenterX, M.CenterY, M.Width, M.Height, M.Angle);
  };
  Win.OnPaintOverlay = [&](QObject*) { M.Paint(); };
  Win.OnMouseDown = [&](QObject*, Qt::MouseButton B, Qt::KeyboardModifiers K, int X, int Y) {
    M.MouseDown(B, K, X, Y);
  };
  Win.OnMouseMove = [&](QObject*, Qt::MouseButtons, Qt::KeyboardModifiers K, int X, int Y) {
    M.MouseMove(K, X, Y);
  };
  Win.OnMouseUp = [&](QObject*, Qt::MouseButton B, Qt::KeyboardModifiers K, int X, int Y) {
    M.MouseUp(B, K, X, Y);
  };
  Win.viewport()->update();
  QApplication::processEvents();

  // Spot is the handle of the first column border, on the top edge 20 mm from the left. Dragging
  // it to 30 mm widens column 0 from 20 to 30 mm and the table from 60 to 70 mm.
  const QPoint Spot(S.XToDevice(L + 20), S.YToDevice(T));
  const int NewBorder = S.XToDevice(L + 30);
  // The strip is 3 pixels wide, centred on the new border, and runs 13 mm down starting 1 mm below
  // the top edge.
  const QRect Column(NewBorder - 1, S.YToDevice(T + 1), 3, S.MMToPixels(13));
  QWidget* VP = Win.viewport();

  QImage Before = VP->grab().toImage();
  Before.save(QStringLiteral(QUIRA_TEST_OUT "/table_manipulator_before.png"));
  // More than 10 yellow pixels in the 9 × 9 box around Spot show the handle before any drag.
  EXPECT_GT(CountColor(Before, qRgb(255, 255, 0), QRect(Spot - QPoint(4, 4), QSize(9, 9))), 10) << "handle";

  QTest::mousePress(VP, Qt::LeftButton, {}, Spot);
  // The mouse moves in two steps: first 5 mm right, then onto the new border.
  QTest::mouseMove(VP, Spot + QPoint(S.MMToPixels(5), 0));
  QTest::mouseMove(VP, QPoint(NewBorder, Spot.y()));
  QApplication::processEvents();
  QImage During = VP->grab().toImage();
  During.save(QStringLiteral(QUIRA_TEST_OUT "/table_manipulator_during.png"));
  EXPECT_GT(CountColor(During, qRgb(0x80, 0x80, 0x80), Column), 5) << "drag line at 40 mm";
  // While the button is held, the table is not changed yet.
  EXPECT_EQ(Changes, 0);

  QTest::mouseRelease(VP, Qt::LeftButton, {}, QPoint(NewBorder, Spot.y()));
  QApplication::processEvents();
  QImage After = VP->grab().toImage();
  After.save(QStringLiteral(QUIRA_TEST_OUT "/table_manipulator_after.png"));
  EXPECT_EQ(Changes, 1);
  EXPECT_FLOAT_EQ(Table.GetColWidth(0), 30);
  EXPECT_FLOAT_EQ(M.Width, 70);
  // After the release, no grey pixel is left anywhere in the viewport.
  EXPECT_EQ(CountColor(After, qRgb(0x80, 0x80, 0x80), QRect(0, 0, After.width(), After.height())), 0)
    << "no drag lines left";
  // The handle now sits on the moved border, at NewBorder.
  EXPECT_GT(CountColor(After, qRgb(255, 255, 0), QRect(QPoint(NewBorder - 4, Spot.y() - 4), QSize(9, 9))),
            10);
}
} // namespace editor_table_manipulator_test_cases
