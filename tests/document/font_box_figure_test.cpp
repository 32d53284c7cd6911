// The font-holding box figures (folder listings, track table, plain text)
// share their font setters and the turned-box hit test: one table of the
// four shows they agree where they should and differ where they must.
#include "document/FontBoxFigure.h"
#include "FakeDocumentContext.h"
#include "common/FakeServices.h"
#include "document/DirOutline.h"
#include "document/DirOutline2.h"
#include "document/Text.h"
#include "document/Tracktabelle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace document_font_box_figure_test_cases {

namespace {

struct FontBoxCase
{
  const char* Name;
  std::function<std::unique_ptr<TFontBoxFigure>(TDocumentContext*)> Make;
  // Hit anywhere inside before any painting (the text only on its outline
  // until it knows where its words are).
  bool InsideHits;
  // The user's font size is limited to what a record may carry (the old
  // text keeps any size given).
  bool LimitsSize;
};

const FontBoxCase kFontBoxCases[] = {
  {"DirOutline", [](TDocumentContext* C) { return std::make_unique<TDirOutline>(C); }, true, true},
  {"DirOutline2", [](TDocumentContext* C) { return std::make_unique<TDirOutline2>(C); }, true, true},
  {"Tracktabelle", [](TDocumentContext* C) { return std::make_unique<TTracktabelle>(C); }, true, true},
  {"Text", [](TDocumentContext* C) { return std::make_unique<TText>(C); }, false, false},
};

class FontBoxFigures : public ::testing::Test
{
protected:
  FakeServices Fakes;
  FakeDocumentContext Ctx{800, 600, 4};

  // Centre (60, 50), 80 x 40 mm, turned by 30 degrees.
  std::unique_ptr<TFontBoxFigure> Place(const FontBoxCase& C)
  {
    auto f = C.Make(&Ctx);
    f->CenterX = 60;
    f->CenterY = 50;
    f->Width = 80;
    f->Height = 40;
    f->SetAngle(30);
    f->Recalc();
    return f;
  }

  // The device point at (Dx, Dy) mm from the centre along the turned axes.
  TPoint At(double Dx, double Dy)
  {
    const double a = 30 * M_PI / 180;
    return TPoint(Ctx.Scaler.XToDevice(float(60 + Dx * std::cos(a) - Dy * std::sin(a))),
                  Ctx.Scaler.YToDevice(float(50 + Dx * std::sin(a) + Dy * std::cos(a))));
  }
};

TEST_F(FontBoxFigures, TurnedBoxHitTest)
{
  for (const FontBoxCase& c : kFontBoxCases) {
    SCOPED_TRACE(c.Name);
    auto f = Place(c);
    EXPECT_EQ(f->HitTest(At(0, 0)), c.InsideHits);
    EXPECT_EQ(f->HitTest(At(30, 10)), c.InsideHits);
    // On the turned outline every figure is hit, beyond it none.
    EXPECT_TRUE(f->HitTest(At(40, 0)));
    EXPECT_TRUE(f->HitTest(At(0, -20)));
    EXPECT_FALSE(f->HitTest(At(0, 26)));
    EXPECT_FALSE(f->HitTest(At(-46, 0)));
    // Inside the unturned box but outside the turned one.
    EXPECT_FALSE(f->HitTest(TPoint(Ctx.Scaler.XToDevice(60 + 38), Ctx.Scaler.YToDevice(50 - 18))));
  }
}

TEST_F(FontBoxFigures, FontSettersRepaintAndKeepTheirLimits)
{
  for (const FontBoxCase& c : kFontBoxCases) {
    SCOPED_TRACE(c.Name);
    auto f = Place(c);
    Ctx.Invalidated.clear();
    EXPECT_TRUE(f->SetFontName(QStringLiteral("Courier New")));
    EXPECT_EQ(f->Font.Name(), QStringLiteral("Courier New"));
    // Only bold, italic, underline and strike-out are kept.
    EXPECT_TRUE(f->SetFontStyle(0xff));
    EXPECT_EQ(f->Font.Style(),
              platform::fsBold | platform::fsItalic | platform::fsUnderline | platform::fsStrikeOut);
    EXPECT_TRUE(f->SetFontStyle(platform::fsUnderline, 0));
    EXPECT_EQ(f->Font.Style(), platform::fsUnderline);
    // "No colour" leaves the colour alone.
    EXPECT_TRUE(f->SetFontColor(0x00ff00));
    EXPECT_TRUE(f->SetFontColor(NoColor2));
    EXPECT_EQ(f->Font.Color(), TColor(0x00ff00));
    EXPECT_TRUE(f->SetFontSize(18));
    EXPECT_EQ(f->Font.Size(), 18);
    EXPECT_TRUE(f->SetFontSize(5000));
    EXPECT_EQ(f->Font.Size(), c.LimitsSize ? TFontBoxFigure::MaxFontSize : 5000);
    EXPECT_TRUE(f->SetFontSize(-5000));
    EXPECT_EQ(f->Font.Size(), c.LimitsSize ? -TFontBoxFigure::MaxFontSize : -5000);
    // Every change repainted the figure.
    EXPECT_GE(Ctx.Invalidated.size(), 8u);
  }
}

} // namespace

} // namespace document_font_box_figure_test_cases
