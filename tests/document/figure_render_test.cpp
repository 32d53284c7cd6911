#include "FakeDocumentContext.h"

#include "core/FillData.h"
#include "document/Ellipse.h"
#include "document/FieldText.h"
#include "document/FigureGroup.h"
#include "document/Linie.h"
#include "document/Rechteck.h"
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <vector>

namespace document_figure_render_test_cases {

namespace {

// Figures of each kind, turned and filled, painted on a bitmap scaler at 4
// pixels per millimetre; written to figures.png for a look.
class FigureRender : public ::testing::Test
{
protected:
  FigureRender() : Ctx(800, 520, 4)
  {
    Ctx.Scaler.GetBrush().Color = clWhite;
    Ctx.Scaler.GetBrush().Style = platform::BrushStyle::Solid;
    Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 800, 520));
  }

  template <class T>
  T& Add(double CX, double CY, double W, double H, double A)
  {
    auto f = std::make_unique<T>(&Ctx);
    f->SetCenterX(CX);
    f->SetCenterY(CY);
    f->SetWidth(W);
    f->SetHeight(H);
    f->SetAngle(A);
    T& r = *f;
    Figures.push_back(std::move(f));
    return r;
  }

  QColor Pixel(double XMM, double YMM)
  {
    const QImage& img = Ctx.Scaler.Bitmap->Image();
    return img.pixelColor(Ctx.Scaler.XToDevice(float(XMM)), Ctx.Scaler.YToDevice(float(YMM)));
  }

  // The colour within a pixel of the point.
  bool NearColor(double XMM, double YMM, const QColor& C)
  {
    const QImage& img = Ctx.Scaler.Bitmap->Image();
    const int x = Ctx.Scaler.XToDevice(float(XMM)), y = Ctx.Scaler.YToDevice(float(YMM));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (img.pixelColor(x + dx, y + dy) == C)
          return true;
    return false;
  }

  FakeDocumentContext Ctx;
  std::vector<std::unique_ptr<TFigure>> Figures;
};

TEST_F(FigureRender, KindsTurnedAndFilled)
{
  // Row 1: lines of several widths and styles, one turned.
  for (int i = 0; i < 4; ++i) {
    auto& l = Add<TLinie>(20 + 25 * i, 15, 20, 10, 0);
    l.Falling = i % 2 == 0;
    l.PenWidth = 0.1f + 0.4f * i;
    l.PenColor = i == 3 ? clRed : clBlack;
  }
  auto& dashed = Add<TLinie>(120, 15, 20, 0, 0);
  dashed.PenWidth = 0;
  dashed.PenStyle = psDash;
  Add<TLinie>(150, 15, 20, 0, 60).PenWidth = 0.5f; // turned by its setter
  // Row 2: rectangles, solid and gradient, turned.
  auto& solid = Add<TRechteck>(25, 50, 30, 16, 0);
  solid.SetFillColor(0x00C000);
  auto& turned = Add<TRechteck>(70, 50, 30, 16, 30);
  turned.SetFillColor(0x0000FF);
  turned.PenWidth = 0.8f;
  auto& gradient = Add<TRechteck>(115, 50, 30, 16, 0);
  gradient.Fill->SetFillKind(fkGradient);
  gradient.Fill->Palette().AddEntry(50, 0xFF8000);
  gradient.SetAngle(45);
  Add<TRechteck>(160, 50, 30, 16, 75).PenColor = clRed; // unfilled
  // Row 3: ellipses.
  auto& e1 = Add<TEllipse>(25, 85, 30, 16, 0);
  e1.SetFillColor(0x00FFFF);
  auto& e2 = Add<TEllipse>(70, 85, 30, 16, 30);
  e2.Fill->SetFillKind(fkGradient);
  e2.PenWidth = 0.5f;
  Add<TEllipse>(115, 85, 30, 12, 120).PenColor = clGreen;
  // A group of a box, an ellipse and a line, turned with its children.
  auto& g = Add<TFigureGroup>(160, 100, 30, 30, 0);
  auto gb = std::make_unique<TRechteck>(&Ctx);
  gb->SetCenterX(155);
  gb->SetCenterY(95);
  gb->SetWidth(16);
  gb->SetHeight(10);
  gb->SetFillColor(0xC08000);
  g.AddChild(std::move(gb));
  auto ge = std::make_unique<TEllipse>(&Ctx);
  ge->SetCenterX(167);
  ge->SetCenterY(105);
  ge->SetWidth(12);
  ge->SetHeight(12);
  ge->SetFillColor(0x0080FF);
  g.AddChild(std::move(ge));
  auto gl = std::make_unique<TLinie>(&Ctx);
  gl->SetCenterX(160);
  gl->SetCenterY(112);
  gl->SetWidth(24);
  gl->PenWidth = 0.6f;
  g.AddChild(std::move(gl));
  g.SetAngle(35);

  for (auto& f : Figures)
    f->Paint();
  ASSERT_TRUE(Ctx.Scaler.Bitmap->Image().save(QStringLiteral(QUIRA_TEST_OUT "/figures.png")));

  // Fills at the centres, white where nothing is.
  EXPECT_EQ(Pixel(25, 50), QColor(0, 0xC0, 0));
  EXPECT_EQ(Pixel(70, 50), QColor(0xFF, 0, 0));
  EXPECT_EQ(Pixel(25, 85), QColor(0xFF, 0xFF, 0));
  EXPECT_EQ(Pixel(160, 50), QColor(Qt::white));
  EXPECT_EQ(Pixel(5, 120), QColor(Qt::white));
  // The outline of the upright box: blue pen on its top edge.
  EXPECT_EQ(Pixel(25, 42), QColor(0, 0, 0xFF));
  // Turned by 30 degrees, the box covers a point beyond its upright corner.
  EXPECT_EQ(Pixel(76, 60), QColor(0xFF, 0, 0));
  // The ellipse's outline passes its box's right edge at mid-height, and
  // leaves the box's corners free.
  EXPECT_TRUE(NearColor(40, 85, QColor(0, 0, 0xFF)));
  EXPECT_EQ(Pixel(25 - 14, 85 - 7), QColor(Qt::white));
  // The group's box child turned about the group's centre by 35 degrees.
  const QColor groupBox(0, 0x80, 0xC0);
  EXPECT_EQ(Pixel(148, 99), QColor(Qt::white));
  EXPECT_EQ(Pixel(160 + 0.5, 100 - 5.7), groupBox);
}

} // namespace

namespace {

// Dark pixels (a text's ink, not the silver guide or the red fill) in the
// columns From..To of the bitmap.
int DarkPixels(const QImage& Image, int From, int To)
{
  int n = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = From; x < To; ++x) {
      const QColor c = Image.pixelColor(x, y);
      n += c.red() < 100 && c.green() < 100 && c.blue() < 100;
    }
  return n;
}

// The clip ring on the window: a figure is clipped to the region that holds
// its centre; a group's children to the region of the group's centre, also
// those painted after a nested group or a field text, and the field text
// itself.
TEST(FigureClipRing, WindowPaintIsClippedToTheCentresRegion)
{
  enum TBefore { Nothing, NestedGroup, FieldText };
  const struct
  {
    const char* Name;
    bool On;
    bool Grouped;
    TBefore Before; // a child painted before the box
    double CX;      // centre of the filled box, mm
    bool InnerPainted, OuterPainted;
  } cases[] = {
    {"ring off", false, false, Nothing, 25, true, true},
    {"centre inside", true, false, Nothing, 25, true, false},
    {"centre outside", true, false, Nothing, 62.5, false, true},
    {"child outside, group inside", true, true, Nothing, 62.5, true, false},
    {"after a nested group", true, true, NestedGroup, 62.5, true, false},
    {"after a field text", true, true, FieldText, 62.5, true, false},
  };
  for (const auto& c : cases) {
    FakeDocumentContext ctx(400, 200, 4);
    ctx.Scaler.GetBrush().Color = clWhite;
    ctx.Scaler.GetBrush().Style = platform::BrushStyle::Solid;
    ctx.Scaler.Canvas->FillRect(TRect(0, 0, 400, 200));
    ctx.RingVisible = true;
    ctx.RingOn = c.On;
    ctx.Regions.push_back(platform::Region::CreateRectRgn(0, 0, 200, 200));
    platform::Region outside = platform::Region::CreateRectRgn(-5000, -5000, 5400, 5200);
    outside.Combine(outside, ctx.Regions[0], platform::RGN_DIFF);
    ctx.Regions.push_back(outside);

    auto box = std::make_unique<TRechteck>(&ctx);
    box->SetCenterX(c.CX);
    box->SetCenterY(25);
    box->SetWidth(90);
    box->SetHeight(20);
    box->SetFillColor(0x0000FF);
    std::unique_ptr<TFigure> f = std::move(box);
    if (c.Grouped) {
      auto g = std::make_unique<TFigureGroup>(&ctx);
      g->SetCenterX(25);
      g->SetCenterY(25);
      g->SetWidth(10);
      g->SetHeight(10);
      if (c.Before == NestedGroup)
        g->AddChild(std::make_unique<TFigureGroup>(&ctx));
      if (c.Before == FieldText) {
        // Its centre in the outer region, its text across the border.
        auto t = std::make_unique<TFieldText>(&ctx);
        t->SetCenterX(50);
        t->SetCenterY(42);
        t->SetWidth(90);
        t->SetHeight(14);
        t->SetFontSize(28);
        g->AddChild(std::move(t));
      }
      g->AddChild(std::move(f));
      f = std::move(g);
    }
    f->Paint();
    EXPECT_FALSE(ClipRingSuppressed) << c.Name;
    const QImage& img = ctx.Scaler.Bitmap->Image();
    EXPECT_EQ(img.pixelColor(190, 100) == QColor(0xFF, 0, 0), c.InnerPainted) << c.Name;
    EXPECT_EQ(img.pixelColor(210, 100) == QColor(0xFF, 0, 0), c.OuterPainted) << c.Name;
    if (c.Before == FieldText) {
      EXPECT_GT(DarkPixels(img, 0, 200), 50) << c.Name;
      EXPECT_EQ(DarkPixels(img, 200, 400), 0) << c.Name;
    }
  }
}

TEST(FigureClipRing, FiguresOutsideThePaintRectangleAreSkipped)
{
  FakeDocumentContext ctx(400, 200, 4);
  ctx.Scaler.GetBrush().Color = clWhite;
  ctx.Scaler.Canvas->FillRect(TRect(0, 0, 400, 200));
  ctx.PaintRectValue = TRect(300, 0, 400, 200);
  TRechteck r(&ctx);
  r.SetCenterX(25);
  r.SetCenterY(25);
  r.SetWidth(10);
  r.SetHeight(10);
  r.SetFillColor(0x0000FF);
  r.Paint();
  EXPECT_EQ(ctx.Scaler.Bitmap->Image().pixelColor(100, 100), QColor(Qt::white));
  ctx.PaintRectValue = TRect(0, 0, 400, 200);
  r.Paint();
  EXPECT_EQ(ctx.Scaler.Bitmap->Image().pixelColor(100, 100), QColor(0xFF, 0, 0));
}

} // namespace
} // namespace document_figure_render_test_cases
