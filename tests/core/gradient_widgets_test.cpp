// The gradient preview, the colour-stop editor and the value tip, driven by
// scripted mouse and key events.
#include "common/FakeServices.h"
#include "core/GradientPalette.h"
#include "core/StreamHelp.h"
#include "core/Localizer.h"
#include "core/Exception.h"
#include "core/ui/GradientPreview.h"
#include "core/ui/GradientStopEditor.h"
#include "core/ui/ScreenCursors.h"
#include "core/ui/ValueTip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace core_gradient_widgets_test_cases {

namespace {

void Send(QWidget* W, QEvent::Type Type, QPoint At, Qt::MouseButton Button = Qt::LeftButton)
{
  const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button);
  QMouseEvent e(Type, QPointF(At), QPointF(W->mapToGlobal(At)), Button, held, Qt::NoModifier);
  QApplication::sendEvent(W, &e);
}

void Move(QWidget* W, QPoint At)
{
  QMouseEvent e(QEvent::MouseMove, QPointF(At), QPointF(W->mapToGlobal(At)), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(W, &e);
}

// A double click as the window system delivers it.
void DoubleClick(QWidget* W, QPoint At)
{
  Send(W, QEvent::MouseButtonPress, At);
  Send(W, QEvent::MouseButtonRelease, At);
  Send(W, QEvent::MouseButtonDblClick, At);
  Send(W, QEvent::MouseButtonRelease, At);
}

int Grey(QRgb C) { return qRed(C); }

class StopEditor : public ::testing::Test
{
protected:
  FakeServices Fakes;
  TDefGradientPanel Panel;
  void SetUp() override
  {
    Panel.show();
    KVDataTip().HideTip();
  }
};

} // namespace

TEST_F(StopEditor, FixedSizeAndColourRun)
{
  EXPECT_EQ(Panel.size(), QSize(255, 50));
  Panel.resize(400, 80);
  EXPECT_EQ(Panel.size(), QSize(255, 50));
  EXPECT_EQ(Panel.Palette().ColorCount(), 255);
  const QImage img = Panel.grab().toImage();
  // White at the start, black at the end of the run.
  EXPECT_GT(Grey(img.pixel(3, 15)), 245);
  EXPECT_LT(Grey(img.pixel(251, 15)), 10);
  EXPECT_GT(Grey(img.pixel(60, 15)), Grey(img.pixel(190, 15)));
}

TEST_F(StopEditor, DoubleClickAddsAStop)
{
  QSignalSpy selection(&Panel, &TDefGradientPanel::OnSelectionChange);
  QSignalSpy changes(&Panel, &TDefGradientPanel::OnChange);
  TGradientpalette ref(clWhite, clBlack);
  ref.SetColorCount(255);
  const TColor expected = ref.GetColor(130); // MulDiv(51, 255, 100)

  DoubleClick(&Panel, QPoint(128, 20));
  ASSERT_EQ(Panel.Palette().Count(), 3);
  TGradientEntry* e = Panel.Palette().GetEntry(1);
  EXPECT_EQ(e->Position(), 51); // round(128 * 100 / 253)
  EXPECT_EQ(e->Color(), expected);
  EXPECT_EQ(Panel.Selected(), e);
  EXPECT_GE(selection.count(), 1);
  EXPECT_GE(changes.count(), 1);

  // The new stop's marker is drawn filled (selected).
  const QImage img = Panel.grab().toImage();
  img.save(QStringLiteral(QUIRA_TEST_OUT "/gradient_stop_editor.png"));
  const int x = Panel.MarkerX(51);
  EXPECT_LT(Grey(img.pixel(x, 35)), 60);

  // Below the markers nothing is added.
  DoubleClick(&Panel, QPoint(128, 45));
  EXPECT_EQ(Panel.Palette().Count(), 3);
}

TEST_F(StopEditor, DragAStopShowsItsPosition)
{
  Panel.AddEntry(51, clRed);
  Panel.ClearSelection();
  QSignalSpy selection(&Panel, &TDefGradientPanel::OnSelectionChange);
  const int x = Panel.MarkerX(51);
  EXPECT_EQ(x, 129);

  Send(&Panel, QEvent::MouseButtonPress, QPoint(x + 2, 35));
  ASSERT_NE(Panel.Selected(), nullptr);
  EXPECT_EQ(selection.count(), 1);
  EXPECT_TRUE(KVDataTip().isVisible());
  EXPECT_EQ(KVDataTip().Text(), " 51%");
  const QPoint g = Panel.mapToGlobal(QPoint(x + 2, 0));
  EXPECT_EQ(KVDataTip().pos(), QPoint(g.x(), g.y() - 20));

  Move(&Panel, QPoint(x + 2 + 30, 35)); // 30 pixels right: round(159 * 100 / 253) = 63
  EXPECT_EQ(Panel.Selected()->Position(), 63);
  EXPECT_EQ(KVDataTip().Text(), " 63%");
  Move(&Panel, QPoint(-100, 35)); // the far left stops at 1
  EXPECT_EQ(Panel.Selected()->Position(), 1);
  EXPECT_EQ(KVDataTip().Text(), " 1%");
  Move(&Panel, QPoint(1000, 35));
  EXPECT_EQ(Panel.Selected()->Position(), 99);

  Send(&Panel, QEvent::MouseButtonRelease, QPoint(1000, 35));
  EXPECT_FALSE(KVDataTip().isVisible());
  Move(&Panel, QPoint(10, 35)); // no longer dragging
  EXPECT_EQ(Panel.Selected()->Position(), 99);
}

TEST_F(StopEditor, ClickAwayAndDelete)
{
  Panel.AddEntry(30, clRed);
  Panel.AddEntry(70, clLime);
  Panel.ClearSelection();
  // The end stops have no marker to grab.
  Send(&Panel, QEvent::MouseButtonPress, QPoint(1, 35));
  EXPECT_EQ(Panel.Selected(), nullptr);
  // A press between markers selects nothing; on the 70 marker selects it.
  Send(&Panel, QEvent::MouseButtonPress, QPoint(Panel.MarkerX(50), 35));
  EXPECT_EQ(Panel.Selected(), nullptr);
  Send(&Panel, QEvent::MouseButtonPress, QPoint(Panel.MarkerX(70) - 5, 35));
  ASSERT_NE(Panel.Selected(), nullptr);
  EXPECT_EQ(Panel.Selected()->Color(), clLime);
  Send(&Panel, QEvent::MouseButtonRelease, QPoint(0, 0));
  // Only the left button selects.
  Send(&Panel, QEvent::MouseButtonPress, QPoint(Panel.MarkerX(30), 35), Qt::RightButton);
  EXPECT_EQ(Panel.Selected()->Color(), clLime);

  Panel.SetSelectedColor(clBlue);
  EXPECT_EQ(Panel.Palette().GetEntry(2)->Color(), clBlue);
  QTest::keyClick(&Panel, Qt::Key_Delete);
  EXPECT_EQ(Panel.Palette().Count(), 3);
  EXPECT_EQ(Panel.Selected(), nullptr);
  QTest::keyClick(&Panel, Qt::Key_Delete); // nothing selected: nothing happens
  EXPECT_EQ(Panel.Palette().Count(), 3);
}

TEST_F(StopEditor, ColoursAndPalette)
{
  Panel.SetStartColor(clRed);
  Panel.SetEndColor(clBlue);
  EXPECT_EQ(Panel.GetStartColor(), clRed);
  EXPECT_EQ(Panel.GetEndColor(), clBlue);
  Panel.AddEntry(50, TDefGradientPanel::MidColor);
  TGradientpalette ref(clRed, clBlue);
  ref.SetColorCount(255);
  EXPECT_EQ(Panel.Selected()->Color(), ref.GetColor(128)); // MulDiv(50, 255, 100)

  TGradientpalette other(clLime, clBlack);
  other.SetColorCount(20);
  Panel.SetPalette(other);
  EXPECT_EQ(Panel.Selected(), nullptr);
  EXPECT_EQ(Panel.Palette().Count(), 2);
  EXPECT_EQ(Panel.Palette().ColorCount(), 20);
}

TEST(GradientPreview, ClicksSetCentreOrAngle)
{
  TGradientPreview p;
  p.resize(200, 100);
  p.show();
  QSignalSpy changes(&p, &TGradientPreview::OnChange);

  p.SetTyp(gtRadial);
  QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_DOUBLE_EQ(p.AbstandX(), 0.25);
  EXPECT_DOUBLE_EQ(p.AbstandY(), 0.5);
  EXPECT_EQ(changes.count(), 1);

  p.SetTyp(gtLinear);
  QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_NEAR(p.Winkel(), 45, 1e-9);
  QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(150, 50)); // on the centre row
  EXPECT_NEAR(p.Winkel(), 45, 1e-9);
  EXPECT_EQ(changes.count(), 3);

  // Dragging keeps applying; outside the control the point is clamped.
  p.SetTyp(gtRect);
  QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(100, 50));
  EXPECT_DOUBLE_EQ(p.AbstandX(), 0);
  Move(&p, QPoint(-40, 300));
  EXPECT_DOUBLE_EQ(p.AbstandX(), -0.5);
  EXPECT_DOUBLE_EQ(p.AbstandY(), 0.5);
  QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(-40, 300));
  Move(&p, QPoint(100, 50));
  EXPECT_DOUBLE_EQ(p.AbstandX(), -0.5);
}

TEST(GradientPreview, CentreLiesUnderTheMouse)
{
  TGradientPreview p;
  p.resize(200, 100);
  p.show();
  for (TGradienttyp typ : {gtRadial, gtRect}) {
    p.SetTyp(typ);
    QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(150, 75));
    const QImage img = p.Render();
    img.save(QStringLiteral(QUIRA_TEST_OUT "/gradient_preview_%1.png").arg(int(typ)));
    // The preview runs from white outside to black at the centre.
    EXPECT_LT(Grey(img.pixel(150, 75)), 8) << typ;
    EXPECT_GT(Grey(img.pixel(100, 50)), 8) << typ;
  }
  TGradientpalette pal(clRed, clBlue);
  p.SetPalette(pal);
  EXPECT_EQ(p.Palette().GetEntry(0)->Color(), clRed);
  const QImage img = p.grab().toImage();
  EXPECT_EQ(img.size(), QSize(200, 100));
}

// The preview's own cursor: a crosshair round a ring, black over a white
// halo, registered as the program's cursor -28.
TEST(GradientPreview, OwnCursor)
{
  TGradientPreview p;
  ASSERT_TRUE(HasScreenCursor(-28));
  EXPECT_EQ(p.cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(p.cursor().hotSpot(), QPoint(15, 15));
  const QImage img = p.cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(img.size(), QSize(32, 32));
  const QRgb black = qRgba(0, 0, 0, 255), white = qRgba(255, 255, 255, 255);
  struct Pixel
  {
    int X, Y;
    QRgb Want;
  } Pixels[] = {
    {15, 3, black},  {14, 3, white},  {16, 3, white},  {13, 3, 0},     // upper arm
    {15, 27, black}, {3, 15, black},  {27, 15, black}, {3, 14, white}, // the other arms
    {15, 11, black}, {19, 15, black}, {15, 15, 0},     {15, 13, 0},    // the ring, empty inside
    {0, 0, 0},       {31, 31, 0},     {5, 5, 0},       {25, 6, 0},     // nothing else
  };
  for (const Pixel& P : Pixels) {
    const QRgb got = img.pixel(P.X, P.Y);
    EXPECT_EQ(qAlpha(P.Want) ? got : QRgb(qAlpha(got)), P.Want) << P.X << "," << P.Y;
  }
  EXPECT_EQ(ScreenCursor(-28).hotSpot(), QPoint(15, 15));
}

TEST(ValueTip, PlacedBesideThePoint)
{
  FakeServices fakes;
  fakes.Screen->Size = QSize(1024, 768);
  TKVDataTip& tip = KVDataTip();
  tip.ShowTipFmt(500, 300, "%d%%", {42});
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.Text(), " 42%");
  EXPECT_EQ(tip.pos(), QPoint(500, 300));
  const QSize s = tip.size();
  EXPECT_GT(s.width(), 10);

  // Beyond the right edge: its width plus 24 pixels further left.
  tip.ShowTipAt(1020, 300, "42%");
  EXPECT_EQ(tip.pos(), QPoint(1020 - s.width() - 24, 300));
  // Beyond the bottom: its height plus 20 pixels higher.
  tip.ShowTipAt(500, 760, "42%");
  EXPECT_EQ(tip.pos(), QPoint(500, 760 - s.height() - 20));

  tip.HideTip();
  EXPECT_FALSE(tip.isVisible());
  EXPECT_EQ(tip.pos(), QPoint(0, 0));
  tip.HideTip();
  EXPECT_FALSE(tip.isVisible());

  tip.Active = false;
  tip.ShowTipAt(10, 10, "x");
  EXPECT_FALSE(tip.isVisible());
  tip.Active = true;
}
// A palette has at most the colour stops a stream may hold: the editor adds
// none past them and says why, and a palette of more is not written.
TEST(GradientWidgets, NoMoreColourStopsThanAStreamHolds)
{
  FakeServices Fakes;
  TDefGradientPanel Panel;
  Panel.SetPalette(TGradientpalette(0x000000, 0xFFFFFF));
  while (Panel.Palette().Count() < TGradientpalette::MaxStops)
    Panel.Palette().AddEntry(50, 0x808080);
  TMemoryStream Written;
  Panel.Palette().SaveToStream(Written);
  Written.seek(0);
  TGradientpalette Back;
  ASSERT_NO_THROW(Back.LoadFromStream(Written));
  EXPECT_EQ(Back.Count(), TGradientpalette::MaxStops);

  Panel.AddEntry(40, 0x00FF00);
  EXPECT_EQ(Panel.Palette().Count(), TGradientpalette::MaxStops);
  EXPECT_EQ(Fakes.Messages->Texts(),
            QStringList{FormatLangText(QStringLiteral("IDS_GRADIENTTOOMANYSTOPS"), {TGradientpalette::MaxStops})});
  // Made past the editor, it is not written.
  Panel.Palette().AddEntry(40, 0x00FF00);
  TMemoryStream More;
  EXPECT_THROW(Panel.Palette().SaveToStream(More), Exception);
}

} // namespace core_gradient_widgets_test_cases
