// The colour and fill dialog: entry points, the colour page driven by the
// mouse, the grids and the edits, and the working copy of the user colours.
#include "common/FakeServices.h"
#include "core/ColorList.h"
#include "core/Exception.h"
#include "core/UserIniFile.h"
#include "core/ui/GradientPreview.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/PropertyPageContainer.h"
#include "core/ui/TabFrameColor.h"
#include "core/ui/TabFrameGradient.h"
#include "core/ui/VXColorPopupButton.h"

#include "SettingsEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <cmath>
#include <functional>

namespace core_colour_dialog_test_cases {

namespace {

// The zero timer fires once the dialog's modal loop is running, so the script finds the dialog as
// the active modal widget. It must be set up before the Execute call, and it must close the
// dialog, or that call does not return.
template <typename D>
void WhenShown(std::function<void(D&)> Script)
{
  QTimer::singleShot(0, [Script] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    Script(*d);
  });
}

// Custom colours are cleared around each test, so the user grid and the stored list start empty.
struct ColourDialog : ::testing::Test
{
  TSettingsEnv Env;
  FakeServices Fakes;
  void SetUp() override { ResetCustomColors(); }
  void TearDown() override { ResetCustomColors(); }
};

// Panels carry their colour in a "Color" property, read here as an unsigned value.
TColor PanelColor(QFrame* P) { return TColor(P->property("Color").toUInt()); }

// The pen dialog shows BtnOhneFarbe with its caption, and clicking it returns true with colour 1.
// The plain colour dialog has one tab and hides that button. With eight columns, SelectCell(3, 1)
// picks standard entry 1 * 8 + 3 = 11. Cancel returns false and leaves the colour unchanged,
// whatever cell was picked.
TEST_F(ColourDialog, PenDialogOffersNoPen)
{
  TColor c = 0x123456;
  QString caption;
  bool visible = false;
  WhenShown<TPropertyPageContainer>([&](TPropertyPageContainer& d) {
    caption = d.BtnOhneFarbe->text();
    visible = d.BtnOhneFarbe->isVisible();
    d.BtnOhneFarbe->click();
  });
  ASSERT_TRUE(ExecutePenColorDlg(c));
  EXPECT_EQ(caption, QStringLiteral("Ohne Stift"));
  EXPECT_TRUE(visible);
  EXPECT_EQ(c, 1u);

  // The plain colour dialog has no such button and gives the colour shown.
  c = 0x123456;
  WhenShown<TPropertyPageContainer>([&](TPropertyPageContainer& d) {
    visible = d.BtnOhneFarbe->isVisible();
    EXPECT_EQ(d.tab->count(), 1);
    EXPECT_EQ(PanelColor(d.ColorPage()->panAlt), 0x123456u);
    d.ColorPage()->dgStandardFarben->SelectCell(3, 1);
    d.BtnOK->click();
  });
  ASSERT_TRUE(ExecuteColorDlg(c));
  EXPECT_FALSE(visible);
  EXPECT_EQ(c, StandardColors[11]);

  WhenShown<TPropertyPageContainer>([&](TPropertyPageContainer& d) {
    d.ColorPage()->dgStandardFarben->SelectCell(0, 0);
    d.BtnAbbrechen->click();
  });
  EXPECT_FALSE(ExecuteColorDlg(c));
  EXPECT_EQ(c, StandardColors[11]);
}

TEST_F(ColourDialog, NoPagesIsAnError)
{
  TPropertyPageContainer d;
  try {
    // Passing 0 as the pages value makes SetPages throw; the test needs the exception's exact
    // message.
    d.SetPages(0);
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Eine Fülloption muß mindestens angegeben werden"));
  }
}

// The fill dialog is opened on page 1, the gradient page, out of two tabs. OK makes the fill a
// gradient and keeps the type, the three palette entries (two ends plus the one at 40), the stripe
// count, the offsets and the angle. It also writes them to the LastGradient section, with offsets
// in hundredths: 0.2 becomes 20 and -0.3 becomes -30.
TEST_F(ColourDialog, FillDialogOnGradientPageKeepsTheGradient)
{
  TFillData fill;
  fill.SetFillKind(fkSolid);
  fill.SetColor(0x0000FF);
  fill.SetTyp(gtKegel);
  TGradientpalette pal(0x0000FF, 0x00FF00);
  pal.AddEntry(40, 0xFF0000);
  pal.SetColorCount(40);
  fill.SetPalette(pal);
  fill.SetAbstandX(0.2f);
  fill.SetAbstandY(-0.3f);
  fill.SetWinkel(45);
  int tabs = 0;
  bool gradientVisible = false;
  WhenShown<TPropertyPageContainer>([&](TPropertyPageContainer& d) {
    tabs = d.tab->count();
    gradientVisible = d.GradientPage()->isVisible() && !d.ColorPage()->isVisible();
    d.BtnOK->click();
  });
  ASSERT_TRUE(ExecuteFillDlg(fill, 1));
  EXPECT_EQ(tabs, 2);
  EXPECT_TRUE(gradientVisible);
  EXPECT_EQ(fill.Kind(), fkGradient);
  EXPECT_EQ(fill.Typ(), gtKegel);
  ASSERT_EQ(fill.Palette().Count(), 3);
  EXPECT_EQ(fill.Palette().GetEntry(1)->Position(), 40);
  EXPECT_EQ(fill.Palette().GetEntry(1)->Color(), 0xFF0000u);
  EXPECT_EQ(fill.Palette().ColorCount(), 40);
  EXPECT_FLOAT_EQ(fill.AbstandX(), 0.2f);
  EXPECT_FLOAT_EQ(fill.AbstandY(), -0.3f);
  EXPECT_FLOAT_EQ(fill.Winkel(), 45);

  const TUserIniFile ini(TTabFrameGradient::GradientFileName());
  EXPECT_EQ(ini.ReadInteger("LastGradient", "Typ", -1), 2);
  EXPECT_EQ(ini.ReadInteger("LastGradient", "AbstandX", 0), 20);
  EXPECT_EQ(ini.ReadInteger("LastGradient", "AbstandY", 0), -30);
  EXPECT_EQ(ini.ReadInteger("LastGradient", "Winkel", 0), 45);
  EXPECT_EQ(ini.ReadInteger("LastGradient", "Streifen", 0), 40);
  EXPECT_EQ(ini.ReadInteger("LastGradient", "PalNumColor", 0), 3);

  // The colour page of the same dialog gives a solid fill; "ohne" none.
  WhenShown<TPropertyPageContainer>([&](TPropertyPageContainer& d) {
    EXPECT_TRUE(d.ColorPage()->isVisible());
    d.BtnOK->click();
  });
  // Page 0 opens the colour page. OK there turns the fill solid, keeping its colour. BtnOhneFarbe
  // makes it fkNone.
  ASSERT_TRUE(ExecuteFillDlg(fill, 0));
  EXPECT_EQ(fill.Kind(), fkSolid);
  EXPECT_EQ(fill.Color(), 0x0000FFu);
  WhenShown<TPropertyPageContainer>([&](TPropertyPageContainer& d) { d.BtnOhneFarbe->click(); });
  ASSERT_TRUE(ExecuteFillDlg(fill, 0));
  EXPECT_EQ(fill.Kind(), fkNone);
}

// The key press is sent synchronously to the widget, with no matching release.
void PressKey(QWidget* W, int Key)
{
  QKeyEvent e(QEvent::KeyPress, Key, Qt::NoModifier);
  QApplication::sendEvent(W, &e);
}

// The page edits its own copy of the custom colours. Delete empties slot 1 there (-1), and Cancel
// leaves the global list as it was. After Delete and OK, the global list closes the gap, so the
// third colour moves to slot 1 and two remain in use.
TEST_F(ColourDialog, UserColoursChangeOnlyThroughOk)
{
  GetCustomColors().AddColor(0x111111, 0);
  GetCustomColors().AddColor(0x222222, 0);
  GetCustomColors().AddColor(0x333333, 0);
  TColor c = 0;
  WhenShown<TPropertyPageContainer>([&](TPropertyPageContainer& d) {
    TTabFrameColor* p = d.ColorPage();
    p->dgBenutzerfarben->SelectCell(1, 0);
    EXPECT_EQ(p->GetColor(), 0x222222u);
    PressKey(p->dgBenutzerfarben, Qt::Key_Delete);
    EXPECT_EQ(p->CustomColors.GetColor(1), -1);
    d.BtnAbbrechen->click();
  });
  EXPECT_FALSE(ExecuteColorDlg(c));
  EXPECT_EQ(GetCustomColors().GetColor(1), 0x222222);

  WhenShown<TPropertyPageContainer>([&](TPropertyPageContainer& d) {
    TTabFrameColor* p = d.ColorPage();
    p->dgBenutzerfarben->SelectCell(1, 0);
    PressKey(p->dgBenutzerfarben, Qt::Key_Delete);
    // An empty slot only moves the selection.
    p->dgStandardFarben->SelectCell(0, 0);
    const TColor before = p->GetColor();
    p->dgBenutzerfarben->SelectCell(1, 0);
    EXPECT_EQ(p->GetColor(), before);
    d.BtnOK->click();
  });
  ASSERT_TRUE(ExecuteColorDlg(c));
  EXPECT_EQ(GetCustomColors().GetColor(0), 0x111111);
  EXPECT_EQ(GetCustomColors().GetColor(1), 0x333333); // the hole is gone
  EXPECT_EQ(GetCustomColors().UsedCount(), 2);
}

// Adding a colour that is already present selects its cell (5, 0) and adds nothing. A new colour
// goes into the first empty slot, 1, and selects it.
TEST_F(ColourDialog, AddingAKnownColourSelectsItsCell)
{
  TTabFrameColor p(nullptr);
  p.CustomColors.SetColor(0, 0x0000FF);
  p.CustomColors.SetColor(5, 0x00FF00);
  p.dgBenutzerfarben->SelectCell(2, 2);
  p.SetColor(0x00FF00);
  p.BtnColorAddClick();
  EXPECT_EQ(p.dgBenutzerfarben->Col(), 5);
  EXPECT_EQ(p.dgBenutzerfarben->Row(), 0);
  EXPECT_EQ(p.CustomColors.UsedCount(), 2);
  // A new colour takes the first empty slot.
  p.SetColor(0x808080);
  p.BtnColorAddClick();
  EXPECT_EQ(p.CustomColors.GetColor(1), 0x808080);
  EXPECT_EQ(p.dgBenutzerfarben->Col(), 1);
}

// The picture is centred on (100,100). The square spans 50..150, with saturation along x and
// lightness along y. The ring runs from radius 73 to radius 95, and its marker sits at radius 84.
// A press sets drag mode 2 in the square, 1 on the ring and 0 elsewhere. Hue grows clockwise from
// the right, so straight down is 0.25. Radius 60, between the square and the ring, hits nothing.
TEST_F(ColourDialog, PressesOnTheColourImage)
{
  TTabFrameColor p(nullptr);
  p.SetColor(0x0000FF); // red
  p.imColorMouseDown(150, 150);
  EXPECT_EQ(p.GetColor(), 0xFFFFFFu);
  EXPECT_EQ(p.DragMode(), 2);
  // Dragging out of the square clamps.
  p.imColorMouseMove(10, 100);
  EXPECT_DOUBLE_EQ(p.Current().Saturation, 0);
  EXPECT_DOUBLE_EQ(p.Current().Luminance, 0.5);
  p.imColorMouseUp();
  EXPECT_EQ(p.DragMode(), 0);

  // The ring at its inner edge, straight down: a hue of a quarter turn.
  p.SetColor(0x0000FF);
  p.imColorMouseDown(100, 173);
  EXPECT_EQ(p.DragMode(), 1);
  EXPECT_NEAR(p.Current().Hue, 0.25, 1e-9);
  EXPECT_EQ(p.HueMarker(), QPoint(100, 184));
  // Between the square and the ring: nothing.
  const TColor before = p.GetColor();
  p.imColorMouseUp();
  p.imColorMouseDown(100, 40);
  EXPECT_EQ(p.DragMode(), 0);
  EXPECT_EQ(p.GetColor(), before);
  // After a press that hit nothing, moves change nothing.
  p.imColorMouseMove(100, 120);
  EXPECT_EQ(p.GetColor(), before);
  // The outer edge still counts, one pixel further does not.
  p.imColorMouseDown(195, 100);
  EXPECT_EQ(p.DragMode(), 1);
  EXPECT_NEAR(p.Current().Hue, 0, 1e-9);
  p.imColorMouseDown(196, 100);
  EXPECT_EQ(p.DragMode(), 0);

  // The picture: ring colours where the hue says, the square's corners.
  const QImage& img = p.imColor->Picture;
  EXPECT_EQ(img.pixelColor(184, 100).red(), 255);
  EXPECT_LT(img.pixelColor(184, 100).green(), 40);
  p.SetColor(0x0000FF);
  const QImage& now = p.imColor->Picture;
  EXPECT_GT(now.pixelColor(149, 100).red(), 245); // saturated, half light
  EXPECT_LT(now.pixelColor(149, 100).green(), 10);
  EXPECT_EQ(now.pixelColor(50, 50), QColor(0, 0, 0)); // no light
  EXPECT_EQ(now.pixelColor(50, 149).lightness(), now.pixelColor(149, 149).lightness());
}

// The edits use 0..255 scales. Red 255 on black gives saturation 255 and lightness 128. panNeu
// shows the new colour while panAlt keeps the starting one. The marker is placed at x = 50 + 100S
// and y = 50 + 100L; for example, S = 1 and L = 1 give (150,150).
TEST_F(ColourDialog, TypedValuesMoveMarkersAndPanel)
{
  TTabFrameColor p(nullptr);
  p.SetColor(0x000000);
  EXPECT_EQ(p.edR->text(), QStringLiteral("0"));
  p.edR->setText(QStringLiteral("255"));
  EXPECT_EQ(p.GetColor(), 0x0000FFu);
  EXPECT_EQ(PanelColor(p.panNeu), 0x0000FFu);
  EXPECT_EQ(PanelColor(p.panAlt), 0x000000u);
  EXPECT_EQ(p.edL->text(), QStringLiteral("128"));
  EXPECT_EQ(p.edS->text(), QStringLiteral("255"));
  // An edit starts Timer1. Calling Timer1Timer directly runs it and stops it.
  EXPECT_TRUE(p.Timer1->isActive());
  p.Timer1Timer();
  EXPECT_FALSE(p.Timer1->isActive());
  EXPECT_EQ(p.SLMarker(), QPoint(150, 100));
  // Lightness typed: the marker moves down.
  p.edL->setText(QStringLiteral("255"));
  EXPECT_EQ(p.SLMarker(), QPoint(150, 150));
  EXPECT_EQ(p.GetColor(), 0xFFFFFFu);
  EXPECT_EQ(p.edR->text(), QStringLiteral("255"));
  // Hue typed: the ring marker follows.
  p.edL->setText(QStringLiteral("128"));
  // A hue of 85 is a third of 255, so the marker sits a third of a turn round, on the ring's
  // middle radius of 84.
  p.edH->setText(QStringLiteral("85")); // a third: green
  EXPECT_EQ(p.HueMarker(), QPoint(int(std::lround(100 + 84 * std::cos(2 * M_PI / 3))),
                                  int(std::lround(100 + 84 * std::sin(2 * M_PI / 3)))));
  EXPECT_GT(GetGValue(p.GetColor()), 250);
}

} // namespace
} // namespace core_colour_dialog_test_cases
