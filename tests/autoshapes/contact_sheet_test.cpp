// Every registered shape, in the flyout's order and then the four it does
// not offer, filled and outlined at two sizes and two angles with a solid
// and a gradient fill. Away from edges the painted pixels must agree with
// the shape's own area hit test; one sheet per flyout row is written out to
// look at.
#include "ShapeTestSupport.h"

#include "autoshapes/AutoShapeClassNames.h"
#include "autoshapes/AutoShapeFactory.h"
#include "core/FillData.h"
#include "platform/CanvasPainter.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>

namespace autoshapes_contact_sheet_test_cases {

namespace {

constexpr int CellW = 220;
constexpr int Header = 18;

struct Variant
{
  int W, H;
  float Angle;
  bool Gradient;
  int RowH;
};
const Variant Variants[] = {
  {80, 50, 0, false, 100},   {80, 50, 0, true, 100},   {80, 50, 30, false, 100},   {80, 50, 30, true, 100},
  {160, 100, 0, false, 190}, {160, 100, 0, true, 190}, {160, 100, 30, false, 190}, {160, 100, 30, true, 190},
};

const TColor Colours[] = {RGB(230, 80, 60), RGB(60, 160, 90), RGB(70, 110, 220), RGB(240, 190, 40)};

// Where painting and the area hit test differ by design, and why.
const QMap<QString, QString> Differences = {};

bool IsWhite(const QImage& Img, int X, int Y) { return (Img.pixel(X, Y) & 0xFFFFFF) == 0xFFFFFF; }

// Pixels whose 5 x 5 neighbourhood is all painted or all white: away from
// every edge, where rounding cannot decide.
bool Settled(const QImage& Img, int X, int Y)
{
  const bool white = IsWhite(Img, X, Y);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (IsWhite(Img, X + dx, Y + dy) != white)
        return false;
  return true;
}

int SheetHeight()
{
  int h = Header;
  for (const Variant& v : Variants)
    h += v.RowH;
  return h;
}

// Paints one row of the sheet and counts disagreements per shape.
void PaintRow(const QStringList& Names, const QString& File)
{
  platform::ImageCanvas canvas(int(Names.size()) * CellW, SheetHeight());
  for (int i = 0; i < Names.size(); ++i) {
    const QString& name = Names[i];
    const int x0 = i * CellW;
    canvas.GetFont().SetHeight(-10);
    canvas.TextOut(x0 + 3, 2, name);
    int y0 = Header;
    int disagreements = 0, fillPixels = 0;
    for (int v = 0; v < int(std::size(Variants)); ++v) {
      const Variant& var = Variants[v];
      const int cx = x0 + CellW / 2, cy = y0 + var.RowH / 2;
      auto shape = AutoShapeFactory().CreateShape(name);
      Place(*shape, cx, cy, var.W, var.H, var.Angle);
      TFillData fill;
      const TColor colour = Colours[(i + v / 2) % std::size(Colours)];
      if (var.Gradient) {
        fill.SetFillKind(fkGradient);
        fill.SetTyp(gtLinear);
        fill.SetPalette(TGradientpalette(colour, RGB(235, 235, 235)));
      } else {
        fill.SetFillKind(fkSolid);
        fill.SetColor(colour);
      }
      canvas.GetPen() = platform::Pen{clBlack, 1, platform::PenStyle::Solid};
      shape->Paint(canvas, fill);

      // The comparison is made on the fill alone (a clear pen), so that
      // outline pixels filling narrow notches do not count as inside.
      platform::ImageCanvas fillOnly(CellW, var.RowH);
      fillOnly.GetPen() = platform::Pen{clBlack, 1, platform::PenStyle::Clear};
      Place(*shape, CellW / 2, var.RowH / 2, var.W, var.H, var.Angle);
      shape->Paint(fillOnly, fill);
      const QImage& img = fillOnly.Image();
      // Pixel rules differ within a pixel of an edge (thin slivers at tips):
      // points near the outline do not count either.
      std::vector<TPointArray> lines;
      shape->EnumOutline([&](std::span<const TPoint> L) { lines.emplace_back(L.begin(), L.end()); });
      auto nearOutline = [&](int X, int Y) {
        for (const TPointArray& l : lines)
          if (TAbstractAutoShape::HitTestPolyline(l, X, Y, 2))
            return true;
        return false;
      };
      for (int y = 3; y < var.RowH - 3; y += 2)
        for (int x = 3; x < CellW - 3; x += 2) {
          if (!var.Gradient && FromQRgb(img.pixel(x, y)) == colour)
            ++fillPixels;
          if (Settled(img, x, y) && !nearOutline(x, y) &&
              shape->HitTest(x, y, false, 0) == IsWhite(img, x, y)) {
            ++disagreements;
            if (qEnvironmentVariableIsSet("SHEET_DEBUG"))
              qDebug() << name << v << x - CellW / 2 << y - var.RowH / 2 << IsWhite(img, x, y);
          }
        }
      y0 += var.RowH;
    }
    if (Differences.contains(name))
      EXPECT_GT(disagreements, 0) << name.toStdString() << ": " << Differences[name].toStdString();
    else
      EXPECT_EQ(disagreements, 0) << name.toStdString();
    EXPECT_GT(fillPixels, 100) << name.toStdString();
  }
  ASSERT_TRUE(canvas.Image().save(QDir(QUIRA_TEST_OUT).filePath(File)));
}

} // namespace

TEST(ContactSheet, EveryShapeFilledAndOutlinedInFlyoutOrder)
{
  FakeServices fakes;
  const QStringList registered = AutoShapeFactory().Names();
  auto isRegistered = [&](const QString& N) { return registered.contains(N, Qt::CaseInsensitive); };
  const QStringList& offered = AutoShapeClassNames();
  for (int row = 0; row * 8 < offered.size(); ++row) {
    QStringList names;
    for (const QString& n : offered.mid(row * 8, 8))
      if (isRegistered(n))
        names << n;
    PaintRow(names, QString("autoshapes_sheet_row%1.png").arg(row));
  }
  PaintRow(UnofferedShapeClassNames(), "autoshapes_sheet_unoffered.png");
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}
} // namespace autoshapes_contact_sheet_test_cases
