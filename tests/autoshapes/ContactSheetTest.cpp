// Every basic shape filled and outlined at two sizes and two angles, rendered
// into a bitmap: the painted pixels must agree with the shapes' own hit test,
// and the sheet is written out to look at.
#include "ShapeTestSupport.h"

#include "autoshapes/AutoShapeFactory.h"
#include "core/FillData.h"
#include "platform/CanvasPainter.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

constexpr int CellW = 200;
constexpr int CellH = 180;
constexpr int Columns = 8;
constexpr int Header = 18;

struct Variant {
  int W, H;
  float Angle;
};
const Variant Variants[] = {
    {80, 50, 0}, {80, 50, 30}, {160, 100, 0}, {160, 100, 30}};

const TColor Colours[] = {RGB(230, 80, 60), RGB(60, 160, 90), RGB(70, 110, 220),
                          RGB(240, 190, 40)};

// Shapes whose centre lies inside their filled area.
bool CentreIsFilled(const QString &Name) {
  return Name != "TRundPfeilShape" && Name != "TRundPfeilRShape";
}

bool IsWhite(const QImage &Img, int X, int Y) {
  return (Img.pixel(X, Y) & 0xFFFFFF) == 0xFFFFFF;
}

} // namespace

TEST(ContactSheet, EveryBasicShapeFilledAndOutlined) {
  FakeServices fakes;
  const QStringList names = AutoShapeFactory().Names();
  const int bands = (int(names.size()) + Columns - 1) / Columns;
  const int bandH = Header + CellH * int(std::size(Variants));
  platform::ImageCanvas canvas(Columns * CellW, bands * bandH);

  for (int i = 0; i < names.size(); ++i) {
    const int col = i % Columns, band = i / Columns;
    const int x0 = col * CellW, y0 = band * bandH;
    canvas.GetFont().SetHeight(-11);
    canvas.TextOut(x0 + 4, y0 + 2, names[i]);
    for (int v = 0; v < int(std::size(Variants)); ++v) {
      const Variant &var = Variants[v];
      const int cx = x0 + CellW / 2, cy = y0 + Header + v * CellH + CellH / 2;
      auto shape = AutoShapeFactory().CreateShape(names[i]);
      Place(*shape, cx, cy, var.W, var.H, var.Angle);

      TFillData fill;
      const TColor colour = Colours[(i + v) % std::size(Colours)];
      if (v < 3) {
        fill.SetFillKind(fkSolid);
        fill.SetColor(colour);
      } else {
        fill.SetFillKind(fkGradient);
        fill.SetTyp(gtLinear);
        fill.SetPalette(TGradientpalette(colour, RGB(235, 235, 235)));
      }
      canvas.GetPen() = platform::Pen{clBlack, 1, platform::PenStyle::Solid};
      shape->Paint(canvas, fill);

      const QImage &img = canvas.Image();
      const std::string what =
          names[i].toStdString() + " variant " + std::to_string(v);
      if (CentreIsFilled(names[i]) && v < 3) {
        EXPECT_EQ(FromQRgb(img.pixel(cx, cy)), colour) << what;
      }
      EXPECT_TRUE(IsWhite(img, x0 + 2, y0 + Header + v * CellH + 2)) << what;

      // Away from the outline, painted exactly where the shape says a point
      // is inside (gradients too: their bitmap is clipped to the outline).
      {
        int disagreements = 0;
        for (int y = cy - CellH / 2 + 2; y < cy + CellH / 2 - 2; y += 3)
          for (int x = cx - CellW / 2 + 2; x < cx + CellW / 2 - 2; x += 3) {
            if (shape->HitTest(x, y, true, 2))
              continue;
            if (shape->HitTest(x, y, false, 0) == IsWhite(img, x, y))
              ++disagreements;
          }
        EXPECT_EQ(disagreements, 0) << what;
      }
    }
  }
  const QString file =
      QDir(QUIRA_TEST_OUT).filePath("autoshapes_contact_sheet.png");
  ASSERT_TRUE(canvas.Image().save(file));
}
