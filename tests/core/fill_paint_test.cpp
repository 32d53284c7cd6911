// Painting of fills: solid and gradient fills of polygons, poly-polygons and
// regions, the screen cache, the printer renderings, the shades.
#include "common/PdfContent.h"
#include "core/FillData.h"
#include "core/GradientCache.h"
#include "core/GradientGeometry.h"
#include "core/GradientPainters.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasPrinter.h"
#include "platform/CanvasRecording.h"
#include "platform/PrintedPage.h"
#include "platform/ResidentMemory.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core_fill_paint_test_cases {

namespace {

using platform::RecordingCanvas;

int Diff(TColor A, TColor B)
{
  return std::max({std::abs(GetRValue(A) - GetRValue(B)), std::abs(GetGValue(A) - GetGValue(B)),
                   std::abs(GetBValue(A) - GetBValue(B))});
}

TColor Pixel(const QImage& Img, TPoint P) { return FromQRgb(Img.pixel(P.X, P.Y)); }

// A 200 x 100 rectangle turned by 30 degrees about (150, 150).
std::vector<TPoint> TurnedRect()
{
  std::vector<TPoint> p = {{50, 100}, {250, 100}, {250, 200}, {50, 200}};
  for (TPoint& q : p)
    q = RotateIntPoint(q, TPoint(150, 150), 30);
  return p;
}

// A point at Distance from (150, 150) in the direction Degrees (clockwise).
TPoint Along(double Degrees, double Distance)
{
  const double a = Degrees * M_PI / 180;
  return TPoint(150 + static_cast<int>(std::lround(std::cos(a) * Distance)),
                150 + static_cast<int>(std::lround(std::sin(a) * Distance)));
}

void MakeGradient(TFillData& F, TGradienttyp Typ)
{
  F.SetFillKind(fkGradient);
  F.SetTyp(Typ);
  F.Palette().GetEntry(0)->SetColor(clRed);
  F.Palette().GetEntry(1)->SetColor(clBlue);
  F.SetWinkel(30);
  F.SetRandabstand(0.4f);
}

// A gradient of Typ turned by Angle with a margin and its centre off the
// middle: every setting the painters take.
void MakeOffsetGradient(TFillData& F, TGradienttyp Typ, float Angle)
{
  MakeGradient(F, Typ);
  F.SetWinkel(Angle);
  F.SetRandabstand(0.2f);
  F.SetAbstandX(0.1f);
  F.SetAbstandY(-0.2f);
}

// The band painter's own bands of F, step 1, straight into a W x H picture.
QImage BandsPaintedDirectly(TFillData& F, int W, int H)
{
  platform::ImageCanvas Direct(W, H);
  const TRect R(0, 0, W, H);
  TGradientpalette& P = F.Palette();
  const double Margin = F.Randabstand(), X = F.AbstandX(), Y = F.AbstandY(), Angle = F.Winkel();
  switch (F.Typ()) {
  case gtLinear: PaintLinearGradient(Direct, R, P, 1, Margin, Angle); break;
  case gtRadial: PaintRadialGradient(Direct, R, P, 1, Margin, X, Y); break;
  case gtKegel: PaintConeGradient(Direct, R, P, Angle, X, Y); break;
  default: PaintSquareGradient(Direct, R, P, 1, Margin, Angle, X, Y); break;
  }
  return Direct.Snapshot();
}

// The length of a linear gradient's run over a W x H box turned by Angle
// degrees: the turned box's width, grown by a pixel on each side.
int LinearRunLength(int W, int H, double Angle)
{
  const double a = Angle * M_PI / 180;
  return static_cast<int>(std::lround(W * std::cos(a) + H * std::sin(a))) + 2;
}

// The bytes of a two-stop gradient's key: the form and settings, and each
// stop's position and colour.
constexpr int GradientKeyBytes = 40 + 2 * 8;

// What the heap holds now, mapped pieces included.
qint64 FillPaintHeapInUse()
{
  const struct mallinfo2 m = ::mallinfo2();
  return qint64(m.uordblks) + qint64(m.hblkhd);
}

struct ScanlinesOn
{
  ScanlinesOn() { UseScanlines = true; }
  ~ScanlinesOn() { UseScanlines = false; }
};

} // namespace

TEST(FillPaint, TurnedPolygonWithEachGradientKind)
{
  const struct
  {
    TGradienttyp Typ;
    const char* Name;
    TPoint FirstAt, LastAt;
  } cases[] = {
    // Linear: the run goes along 30 degrees; the margin keeps the ends.
    {gtLinear, "linear", Along(210, 85), Along(30, 85)},
    // Radial and square: colour 0 outside, the last colour at the centre.
    {gtRadial, "radial", Along(30 + 26.6 + 180, 105), {150, 150}},
    {gtRect, "square", Along(30 + 26.6, 105), {150, 150}},
    // Conical: colour 0 in the start direction, the last opposite.
    {gtKegel, "conical", Along(30, 80), Along(210, 80)},
  };
  for (const auto& c : cases) {
    TFillData f;
    MakeGradient(f, c.Typ);
    platform::ImageCanvas canvas(300, 300);
    const auto pts = TurnedRect();
    f.FillPolygon(canvas, pts);
    const QImage img = canvas.Snapshot();
    img.save(QStringLiteral(QUIRA_TEST_OUT "/fill_%1.png").arg(c.Name));
    EXPECT_LE(Diff(Pixel(img, c.FirstAt), clRed), 4) << c.Name;
    EXPECT_LE(Diff(Pixel(img, c.LastAt), clBlue), 4) << c.Name;
    // Outside the polygon nothing is painted.
    EXPECT_EQ(Pixel(img, {5, 5}), clWhite) << c.Name;
    EXPECT_EQ(Pixel(img, Along(30 + 90, 70)), clWhite) << c.Name;
    EXPECT_FALSE(f.GradientDirty);
  }
}

TEST(FillPaint, ScreenCacheIsReused)
{
  TFillData f;
  MakeGradient(f, gtLinear);
  platform::ImageCanvas canvas(400, 200);
  const std::vector<TPoint> box = {{0, 0}, {300, 0}, {300, 100}, {0, 100}};
  f.FillPolygon(canvas, box);
  // A linear gradient keeps the one row of its bands along the run: the
  // box turned by 30 degrees, grown by a pixel on each side.
  EXPECT_EQ(f.Bitmap().size(), QSize(LinearRunLength(300, 100, 30), 1));
  const qint64 key = f.Bitmap().cacheKey();
  f.FillPolygon(canvas, box);
  EXPECT_EQ(f.Bitmap().cacheKey(), key); // not rendered again
  f.Palette().GetEntry(1)->SetColor(clLime);
  EXPECT_TRUE(f.GradientDirty);
  f.FillPolygon(canvas, box);
  EXPECT_NE(f.Bitmap().cacheKey(), key);
  EXPECT_LE(Diff(FromQRgb(canvas.Image().pixel(295, 50)), clLime), 4);
  f.SetTyp(gtRadial);
  f.FillPolygon(canvas, box);
  EXPECT_EQ(f.Bitmap().size(), QSize(256, 85));
}

// The same figure on the next label of a sheet rounds to a box a pixel
// larger or smaller: the rendering is kept while each side stays within a
// pixel or a 32nd of the box it was made for.
TEST(FillPaint, ScreenCacheKeptWhileTheBoxBarelyChanges)
{
  struct Step
  {
    int W, H;
    bool Rendered;
  };
  const Step Steps[] = {
    {300, 100, true}, {301, 100, false}, {299, 101, false}, {309, 97, false}, {291, 103, false},
    {310, 100, true}, {300, 100, true},  {300, 104, true},  {20, 10, true},   {21, 9, false},
    {19, 11, false},  {22, 10, true},    {20, 10, true},    {20, 10, false},
  };
  TFillData f;
  MakeGradient(f, gtLinear);
  platform::ImageCanvas canvas(400, 200);
  qint64 key = 0;
  for (const Step& s : Steps) {
    f.FillPolygon(canvas, std::vector<TPoint>{{0, 0}, {s.W, 0}, {s.W, s.H}, {0, s.H}});
    EXPECT_EQ(f.Bitmap().cacheKey() != key, s.Rendered) << s.W << "x" << s.H;
    if (s.Rendered) {
      EXPECT_EQ(f.Bitmap().size(), QSize(LinearRunLength(s.W, s.H, 30), 1)) << s.W << "x" << s.H;
    }
    key = f.Bitmap().cacheKey();
  }
}

// A thousand figures of the same gradient at the same size (a duplicated
// rectangle) hold one rendering between them, not one each.
TEST(FillPaint, EqualGradientsShareOneRendering)
{
  TGradientCache& Cache = TGradientCache::Instance();
  Cache.Clear();
  platform::ImageCanvas canvas(400, 200);
  const std::vector<TPoint> box = {{0, 0}, {300, 0}, {300, 100}, {0, 100}};
  std::vector<std::unique_ptr<TFillData>> Fills;
  for (int i = 0; i < 1000; ++i) {
    Fills.push_back(std::make_unique<TFillData>());
    MakeGradient(*Fills.back(), gtLinear);
    Fills.back()->FillPolygon(canvas, box);
  }
  EXPECT_EQ(Cache.Count(), 1);
  EXPECT_EQ(Cache.Bytes(), TGradientCache::CostOf(QByteArray(GradientKeyBytes, 0), Fills[0]->Bitmap()));
  for (const auto& F : Fills)
    EXPECT_EQ(F->Bitmap().cacheKey(), Fills[0]->Bitmap().cacheKey());
  // Another colour is another gradient.
  Fills[1]->Palette().GetEntry(1)->SetColor(clLime);
  Fills[1]->FillPolygon(canvas, box);
  EXPECT_EQ(Cache.Count(), 2);
  EXPECT_NE(Fills[1]->Bitmap().cacheKey(), Fills[0]->Bitmap().cacheKey());
  EXPECT_LE(Diff(FromQRgb(canvas.Image().pixel(295, 50)), clLime), 4);
}

// The renderings of all fills together stay within their bound, however
// many different gradients are drawn: those drawn longest ago are let go,
// and drawn again they are rendered again, the same.
TEST(FillPaint, RenderingsOfAllFillsStayWithinTheirBound)
{
  TGradientCache& Cache = TGradientCache::Instance();
  Cache.Clear();
  const QSize Row(LinearRunLength(300, 100, 30), 1);
  const qint64 One =
    TGradientCache::CostOf(QByteArray(GradientKeyBytes, 0), QImage(Row, QImage::Format_RGB32));
  Cache.SetLimit(10 * One);
  platform::ImageCanvas canvas(400, 200);
  const std::vector<TPoint> box = {{0, 0}, {300, 0}, {300, 100}, {0, 100}};
  std::vector<std::unique_ptr<TFillData>> Fills;
  for (int i = 0; i < 200; ++i) {
    Fills.push_back(std::make_unique<TFillData>());
    MakeGradient(*Fills.back(), gtLinear);
    Fills.back()->Palette().GetEntry(1)->SetColor(RGB(0, i, 255));
    Fills.back()->FillPolygon(canvas, box);
    EXPECT_LE(Cache.Bytes(), 10 * One);
  }
  EXPECT_EQ(Cache.Count(), 10);
  EXPECT_EQ(Fills[0]->Bitmap().size(), QSize(1, 1)); // let go
  EXPECT_EQ(Fills[199]->Bitmap().size(), Row);
  Fills[0]->FillPolygon(canvas, box);
  EXPECT_EQ(Fills[0]->Bitmap().size(), Row);
  EXPECT_LE(Diff(FromQRgb(canvas.Image().pixel(295, 50)), RGB(0, 0, 255)), 4);
  EXPECT_LE(Cache.Bytes(), 10 * One);
  Cache.SetLimit(0);
  EXPECT_EQ(Cache.Limit(), TGradientCache::kBytes);
}

// A document of many gradients each of its own colours: what drawing them
// leaves on the heap is the renderings' bound, counted with all an entry
// holds (a small row's pixels are a fraction of it), and once the
// renderings are let go the fills hold no more than before they were drawn.
TEST(FillPaint, ManyGradientsTakeNoMoreHeapThanTheRenderingsBound)
{
  TGradientCache& Cache = TGradientCache::Instance();
  Cache.Clear();
  constexpr qint64 Limit = qint64(2) << 20;
  Cache.SetLimit(Limit);
  constexpr int N = 20000;
  std::vector<std::unique_ptr<TFillData>> Fills;
  Fills.reserve(N);
  for (int i = 0; i < N; ++i) {
    Fills.push_back(std::make_unique<TFillData>());
    MakeGradient(*Fills.back(), gtLinear);
    Fills.back()->SetWinkel(0);
    Fills.back()->Palette().GetEntry(0)->SetColor(RGB(i & 0xFF, i >> 8, 0));
  }
  platform::ImageCanvas canvas(64, 64);
  // Boxes of 10 to 40 pixels: rows of a few dozen pixels each.
  auto Box = [](int i) {
    const int W = 10 + i % 31;
    return std::vector<TPoint>{{0, 0}, {W, 0}, {W, 8}, {0, 8}};
  };
  Fills[0]->FillPolygon(canvas, Box(0)); // the painter's own first allocations
  Cache.Clear();
  const qint64 Before = FillPaintHeapInUse();
  for (int i = 0; i < N; ++i)
    Fills[size_t(i)]->FillPolygon(canvas, Box(i));
  const qint64 Drawn = FillPaintHeapInUse() - Before;
  EXPECT_LE(Cache.Bytes(), Limit);
  // The index's table is sized for its most entries and kept: a tenth.
  EXPECT_LE(Drawn, Limit + Limit / 10) << Cache.Count() << " renderings held";
  Cache.Clear();
  const qint64 Kept = FillPaintHeapInUse() - Before;
  EXPECT_LE(Kept, qint64(N) * 4) << Kept / N << " bytes per fill";
  // Drawn again, each is rendered again.
  Fills[0]->FillPolygon(canvas, Box(0));
  EXPECT_EQ(Fills[0]->Bitmap().size(), QSize(10 + 2, 1));
  Cache.SetLimit(0);
}

// On the printer a radial, conical or square gradient is drawn as its
// bands, each a shape, without a picture: as many shapes as there are
// bands a printer tells apart (of 256 from red to blue a few dozen), clipped
// to the polygon, and the canvas's pen and brush as they were.
TEST(FillPaint, PrinterDrawsTheBandsAsShapesWithoutAPicture)
{
  for (TGradienttyp Typ : {gtRadial, gtKegel, gtRect}) {
    TFillData f;
    MakeGradient(f, Typ);
    RecordingCanvas c(platform::DT_RASPRINTER, 600, 600, 5000, 5000);
    c.GetPen().Style = platform::PenStyle::Dash;
    c.GetBrush().Color = clLime;
    c.GetBrush().Style = platform::BrushStyle::Cross;
    c.Clear();
    const std::vector<TPoint> box = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    f.FillPolygon(c, box);
    EXPECT_TRUE(c.CallsNamed("StretchDraw").empty()) << Typ;
    EXPECT_TRUE(c.CallsNamed("PlgBlt").empty()) << Typ;
    // A colour for each band drawn; the cone's bands on both sides.
    const size_t Colours = c.CallsNamed("Brush").size();
    const size_t Shapes =
      c.CallsNamed("Ellipse").size() + c.CallsNamed("Polygon").size() + c.CallsNamed("PolyPolygon").size();
    EXPECT_GE(Colours, 8u) << Typ;
    EXPECT_LE(Colours, 64u) << Typ;
    EXPECT_LE(Shapes, (Typ == gtKegel ? 2 : 1) * Colours) << Typ;
    // Clipped to the polygon for the draw, the clip removed afterwards.
    const auto clips = c.CallsNamed("SelectClipRgn");
    ASSERT_EQ(clips.size(), 2u) << Typ;
    EXPECT_EQ(clips[0].Args, std::vector<int>({0, 0, 4000, 3000}));
    EXPECT_TRUE(clips[1].Args.empty());
    EXPECT_EQ(c.GetPen().Style, platform::PenStyle::Dash) << Typ;
    EXPECT_EQ(c.GetBrush().Color, clLime) << Typ;
    EXPECT_EQ(c.GetBrush().Style, platform::BrushStyle::Cross) << Typ;
    EXPECT_EQ(f.Bitmap().size(), QSize(1, 1)); // the printer does not touch the screen cache
  }
}

// A printer that draws nothing: it counts the shapes it is given.
class CountingPrinter : public platform::Canvas
{
public:
  qint64 Shapes = 0;
  int GetDeviceCaps(int Index) const override
  {
    return Index == platform::TECHNOLOGY ? platform::DT_RASPRINTER : 0;
  }

protected:
  void PaintEllipse(const QRect&) override { ++Shapes; }
  void PaintPolygons(const std::vector<QPolygon>& Polygons, int) override
  {
    Shapes += qint64(Polygons.size());
  }
};

// The page's room put back as the program has it.
struct PageLimitBack
{
  ~PageLimitBack()
  {
    platform::SetPrintedPageLimit(0);
    platform::SetPrintedPageRoom(0);
    platform::BeginPrintedPage();
  }
};

// A room of 64 MiB for the pages of these tests.
constexpr qint64 GradientTestRoom = qint64(64) << 20;

// A page of radial, conical or square gradients takes their shapes in the
// PDF writer's memory until it ends: the fill that would take the page past
// its room is refused before it draws anything, with the room in bytes, and
// the next page starts from nothing. A page's room is the same whatever
// the program holds.
TEST(FillPaint, APrintedPageRefusesTheGradientsPastItsRoom)
{
  PageLimitBack Back;
  const std::vector<TPoint> Box = {{0, 0}, {1200, 0}, {1200, 900}, {0, 900}};
  for (TGradienttyp Typ : {gtRadial, gtKegel, gtRect}) {
    SCOPED_TRACE(int(Typ));
    platform::SetPrintedPageRoom(GradientTestRoom);
    platform::BeginPrintedPage();
    ASSERT_EQ(platform::PrintedPageRoom(), GradientTestRoom);
    TFillData f;
    MakeGradient(f, Typ);
    CountingPrinter c;
    qint64 Drawn = 0, Before = 0, ShapesBefore = 0;
    std::optional<platform::PrinterError> Refusal;
    while (!Refusal && Drawn < 50000) {
      Before = platform::PrintedPageReserved();
      ShapesBefore = c.Shapes;
      try {
        f.FillPolygon(c, Box);
        ++Drawn;
      } catch (const platform::PrinterError& E) {
        Refusal = E;
      }
    }
    ASSERT_TRUE(Refusal);
    EXPECT_EQ(Refusal->Fault(), platform::PrinterFault::PageTooLarge);
    EXPECT_EQ(Refusal->Subject(), QString::number(GradientTestRoom));
    // Nothing of the refused fill is drawn or counted.
    EXPECT_EQ(c.Shapes, ShapesBefore);
    EXPECT_EQ(platform::PrintedPageReserved(), Before);
    // The page holds what fits with a quarter to spare, and one fill more
    // would not.
    ASSERT_GT(Drawn, 100);
    const qint64 PerFill = Before / Drawn;
    EXPECT_LE(Before + Before / 4, GradientTestRoom);
    EXPECT_GT((Before + PerFill) * 5 / 4, GradientTestRoom);
    // The next page starts from nothing.
    platform::BeginPrintedPage();
    EXPECT_EQ(platform::PrintedPageReserved(), 0);
    EXPECT_NO_THROW(f.FillPolygon(c, Box));
    EXPECT_EQ(platform::PrintedPageReserved(), PerFill);
  }
  // A program that holds more than its limit: a page has its whole room.
  platform::SetPrintedPageRoom(0);
  platform::SetPrintedPageLimit(1);
  platform::BeginPrintedPage();
  EXPECT_EQ(platform::PrintedPageRoom(), platform::DefaultPrintedPageRoom);
}

// The page content of a PDF written by Qt, inflated: the writer starts
// every page with its graphics state.
QByteArray PdfPageContent(const QString& File)
{
  QByteArray Content;
  for (const QByteArray& Plain : InflatedPdfStreams(File))
    if (Plain.startsWith("/GSa gs"))
      Content += Plain;
  return Content;
}

// What a gradient reserves of its page is what the PDF writer's page then
// holds of it: bytes of the page's content, measured on the written page.
TEST(FillPaint, PrintedGradientsReserveWhatTheirPdfPageHolds)
{
  PageLimitBack Back;
  constexpr int Dpi = 600;
  // Banded: the print dialog's row by row printing, each row of the
  // shape's region a strip of the rendering (diamonds: a row each).
  const struct
  {
    TGradienttyp Typ;
    int Colours;
    bool Banded;
  } Cases[] = {{gtRadial, 256, false}, {gtRadial, 40, false}, {gtKegel, 256, false}, {gtKegel, 30, false},
               {gtRect, 256, false},   {gtRect, 50, false},   {gtRadial, 256, true}, {gtLinear, 256, true}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(std::to_string(c.Typ) + " of " + std::to_string(c.Colours) + (c.Banded ? " banded" : ""));
    std::optional<ScanlinesOn> Rows;
    if (c.Banded)
      Rows.emplace();
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("gradients.pdf"));
    qint64 Reserved = 0;
    {
      QPdfWriter Writer(File);
      Writer.setResolution(Dpi);
      Writer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter));
      Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      platform::PainterCanvas Canvas(&Writer, platform::DT_RASPRINTER, Dpi, Dpi);
      platform::BeginPrintedPage();
      for (int i = 0; i < 40; ++i) {
        TFillData f;
        MakeGradient(f, c.Typ);
        f.Palette().GetEntry(0)->SetColor(TColor(0x102030 + 0x030507 * i));
        f.Palette().SetColorCount(c.Colours);
        f.SetWinkel(float(9 * i));
        const int X = 40 * i, Y = 30 * i, W = 120 + 40 * i, H = 100 + 25 * i;
        const std::vector<TPoint> Box = {{X, Y}, {X + W, Y}, {X + W, Y + H}, {X, Y + H}};
        const int MX = X + W / 2, MY = Y + H / 2;
        const std::vector<TPoint> Diamond = {{MX, Y}, {X + W, MY}, {MX, Y + H}, {X, MY}};
        f.FillPolygon(Canvas, c.Banded ? Diamond : Box);
      }
      Reserved = platform::PrintedPageReserved();
    }
    const QByteArray Content = PdfPageContent(File);
    ASSERT_GT(Content.size(), 10000);
    const double Ratio = double(Reserved) / double(Content.size());
    EXPECT_GT(Ratio, 0.8) << Reserved << " reserved for " << Content.size() << " bytes";
    EXPECT_LT(Ratio, 1.25) << Reserved << " reserved for " << Content.size() << " bytes";
  }
}

// A box far beyond any page, as a damaged document may give one, prints
// shapes whose corners are where the box lies, none wrapped round past
// the largest int.
TEST(FillPaint, PrinterShapesOfAHugeBoxStayInRange)
{
  constexpr int Huge = 1 << 30;
  for (TGradienttyp Typ : {gtRadial, gtKegel, gtRect}) {
    TFillData f;
    MakeGradient(f, Typ);
    f.SetAbstandX(0.4f);
    f.SetAbstandY(0.3f);
    RecordingCanvas c(platform::DT_RASPRINTER, 600, 600, 5000, 5000);
    f.FillPolygon(c, std::vector<TPoint>{{0, 0}, {Huge, 0}, {Huge, Huge}, {0, Huge}});
    size_t Shapes = 0;
    for (const auto& Call : c.Calls()) {
      if (Call.Name != QLatin1String("Ellipse") && Call.Name != QLatin1String("Polygon"))
        continue;
      ++Shapes;
      for (int V : Call.Args)
        ASSERT_GT(V, -Huge) << Typ << " " << Call.ToString().toStdString();
    }
    EXPECT_GT(Shapes, 0u) << Typ;
  }
}

// What a gradient's rendering may cost: no more pixels than the box it
// fills at the output's resolution, and a linear gradient (whose bands
// change along the run alone) no more than one row of them, on the screen
// and on the printer.
TEST(FillPaint, RenderingIsNoLargerThanTheBoxItFills)
{
  const struct
  {
    TGradienttyp Typ;
    int Technology, W, H;
  } Cases[] = {
    {gtLinear, platform::DT_RASDISPLAY, 20, 15},   {gtRadial, platform::DT_RASDISPLAY, 20, 15},
    {gtKegel, platform::DT_RASDISPLAY, 20, 15},    {gtRect, platform::DT_RASDISPLAY, 20, 15},
    {gtRadial, platform::DT_RASDISPLAY, 100, 300}, {gtLinear, platform::DT_RASDISPLAY, 1500, 900},
    {gtLinear, platform::DT_RASPRINTER, 20, 15},   {gtLinear, platform::DT_RASPRINTER, 4000, 3000},
    {gtRadial, platform::DT_RASPRINTER, 20, 15},   {gtRect, platform::DT_RASPRINTER, 300, 200},
  };
  for (const auto& c : Cases) {
    TFillData f;
    MakeGradient(f, c.Typ);
    RecordingCanvas canvas(c.Technology, 600, 600, 5000, 5000);
    f.FillPolygon(canvas, std::vector<TPoint>{{0, 0}, {c.W, 0}, {c.W, c.H}, {0, c.H}});
    const auto Turned = canvas.CallsNamed("PlgBlt");
    const auto Stretched = canvas.CallsNamed("StretchDraw");
    if (c.Typ != gtLinear && c.Technology == platform::DT_RASPRINTER) {
      // No rendering at all: the bands go onto the page as shapes.
      EXPECT_EQ(Turned.size() + Stretched.size(), 0u) << c.Typ << " " << c.W;
      continue;
    }
    ASSERT_EQ(Turned.size() + Stretched.size(), 1u) << c.Typ << " " << c.W;
    const QSize Rendering = Turned.empty() ? QSize(Stretched[0].Args[4], Stretched[0].Args[5])
                                           : QSize(Turned[0].Args[6], Turned[0].Args[7]);
    EXPECT_LE(qint64(Rendering.width()) * Rendering.height(), qint64(c.W) * c.H) << c.Typ << " " << c.W;
    if (c.Typ == gtLinear) {
      EXPECT_EQ(Rendering.height(), 1) << c.W << " on " << c.Technology;
      EXPECT_NEAR(Rendering.width(), LinearRunLength(c.W, c.H, 30), 1) << c.W << " on " << c.Technology;
    }
  }
}

// Drawn through its rendering (a row turned onto the box, a picture of the
// box, or one of the screen's cache size stretched onto it), or on the
// printer band by band as shapes, a gradient shows the bands its painter
// draws straight into the box.
TEST(FillPaint, RenderedGradientMatchesTheBandsPaintedDirectly)
{
  const struct
  {
    TGradienttyp Typ;
    float Angle;
    int Technology, W, H;
  } Cases[] = {
    {gtLinear, 0, platform::DT_RASDISPLAY, 300, 100},   {gtLinear, 30, platform::DT_RASDISPLAY, 300, 100},
    {gtLinear, 90, platform::DT_RASDISPLAY, 120, 260},  {gtLinear, 135, platform::DT_RASDISPLAY, 700, 500},
    {gtLinear, 250, platform::DT_RASPRINTER, 640, 300}, {gtLinear, 359, platform::DT_RASPRINTER, 33, 9},
    {gtLinear, 0, platform::DT_RASPRINTER, 640, 300},   {gtLinear, 0, platform::DT_RASPRINTER, 33, 9},
    {gtRadial, 0, platform::DT_RASDISPLAY, 200, 150},   {gtRect, 40, platform::DT_RASDISPLAY, 200, 150},
    {gtKegel, 70, platform::DT_RASDISPLAY, 200, 150},   {gtRadial, 0, platform::DT_RASDISPLAY, 600, 400},
    {gtRect, 40, platform::DT_RASPRINTER, 500, 300},    {gtKegel, 70, platform::DT_RASPRINTER, 900, 700},
    {gtRadial, 0, platform::DT_RASPRINTER, 640, 480},   {gtRect, 0, platform::DT_RASPRINTER, 300, 420},
  };
  for (const auto& c : Cases) {
    TFillData f;
    MakeOffsetGradient(f, c.Typ, c.Angle);
    // The painter's own bands, step 1, straight into a picture of the box.
    const QImage Want = BandsPaintedDirectly(f, c.W, c.H);
    QImage Page(c.W + 20, c.H + 20, QImage::Format_RGB32);
    Page.fill(Qt::white);
    {
      platform::PainterCanvas Canvas(&Page, c.Technology, 600, 600);
      f.FillPolygon(Canvas, std::vector<TPoint>{{10, 10}, {10 + c.W, 10}, {10 + c.W, 10 + c.H}, {10, 10 + c.H}});
    }
    // Band edges may fall a pixel apart, where neighbouring bands differ by
    // a few steps of colour (a stretched picture of fewer bands a few more);
    // nowhere another colour.
    int Worst = 0, Off = 0;
    for (int y = 1; y < c.H - 1; ++y)
      for (int x = 1; x < c.W - 1; ++x) {
        const int d = Diff(Pixel(Page, {x + 10, y + 10}), Pixel(Want, {x, y}));
        Worst = std::max(Worst, d);
        Off += d > 6;
      }
    const int Inside = (c.W - 2) * (c.H - 2);
    EXPECT_LE(Worst, 24) << c.Typ << " at " << c.Angle << " on " << c.Technology;
    EXPECT_LE(Off, Inside / 20) << c.Typ << " at " << c.Angle << " on " << c.Technology;
    // Nothing outside the box.
    EXPECT_EQ(Pixel(Page, {5, 5}), clWhite);
    EXPECT_EQ(Pixel(Page, {c.W + 14, c.H + 14}), clWhite);
  }
}

// Printed into a PDF and drawn by poppler at the page's resolution, each
// kind shows the bands its painter draws straight into the box, also where
// a few bands make wide steps of colour; a radial, conical or square
// gradient is no picture on the page.
TEST(FillPaint, PrintedGradientShowsTheBandsThroughAPdfRenderer)
{
  const QString Pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (Pdftoppm.isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  const struct
  {
    TGradienttyp Typ;
    float Angle;
    int Colours;
  } Cases[] = {
    {gtRadial, 0, 256}, {gtRadial, 0, 12}, {gtKegel, 70, 256}, {gtKegel, 200, 20},
    {gtRect, 40, 256},  {gtRect, 0, 10},   {gtRect, 315, 64},  {gtLinear, 30, 256},
  };
  // A page of 120 x 90 points is 500 x 375 pixels at 300 dpi.
  constexpr int Dpi = 300, W = 440, H = 320, At = 20;
  for (const auto& c : Cases) {
    TFillData f;
    MakeOffsetGradient(f, c.Typ, c.Angle);
    f.Palette().SetColorCount(c.Colours);
    const QImage Want = BandsPaintedDirectly(f, W, H);
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("gradient.pdf"));
    {
      QPdfWriter Writer(File);
      Writer.setResolution(Dpi);
      Writer.setPageSize(QPageSize(QSizeF(120, 90), QPageSize::Point));
      Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      platform::PainterCanvas Canvas(&Writer, platform::DT_RASPRINTER, Dpi, Dpi);
      f.FillPolygon(Canvas, std::vector<TPoint>{{At, At}, {At + W, At}, {At + W, At + H}, {At, At + H}});
    }
    QFile Pdf(File);
    ASSERT_TRUE(Pdf.open(QIODevice::ReadOnly));
    const bool HoldsAPicture = Pdf.readAll().contains("/Subtype /Image");
    EXPECT_EQ(HoldsAPicture, c.Typ == gtLinear) << c.Typ << " at " << c.Angle;
    // Drawn sharp, and smoothed as a viewer shows it where neighbouring
    // bands differ by a step or two (a seam between two shapes would show
    // the paper through).
    for (const bool Smooth : {false, true}) {
      if (Smooth && c.Colours < 100)
        continue;
      const QString Aa = Smooth ? QStringLiteral("yes") : QStringLiteral("no");
      QProcess P;
      P.start(Pdftoppm, {"-r", QString::number(Dpi), "-aa", Aa, "-aaVector", Aa, "-singlefile", "-png", File,
                         Dir.filePath(QStringLiteral("page"))});
      ASSERT_TRUE(P.waitForFinished(60000));
      const QImage Page =
        QImage(Dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(Page.size(), QSize(500, 375));
      Page.save(QStringLiteral(QUIRA_TEST_OUT "/fill_printed_%1_%2_%3_%4.png")
                  .arg(c.Typ)
                  .arg(c.Angle)
                  .arg(c.Colours)
                  .arg(Smooth ? "aa" : "sharp"));
      // Each printed pixel shows the colour of the bands at its place, or
      // at a pixel or two beside it (a band's edge drawn by another
      // rasteriser); neighbouring bands that a printer cannot tell apart
      // may print as one, a step or two of colour apart. Where the cone's
      // wedges meet, narrower than a pixel near its centre, any of them.
      const TPoint Centre(W / 2 + int(W * 0.1), H / 2 + int(H * -0.2));
      int Worst = 0, Off = 0;
      TPoint WorstAt(0, 0);
      for (int y = 2; y < H - 2; ++y)
        for (int x = 2; x < W - 2; ++x) {
          const int Near = Smooth ? 16 : 8;
          if (c.Typ == gtKegel && std::abs(x - Centre.X) <= Near && std::abs(y - Centre.Y) <= Near)
            continue;
          int d = 255;
          for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
              d = std::min(d, Diff(Pixel(Page, {x + At, y + At}), Pixel(Want, {x + dx, y + dy})));
          if (d > Worst) {
            Worst = d;
            WorstAt = TPoint(x, y);
          }
          Off += d > 4;
        }
      const auto Where = [&] {
        return std::to_string(c.Typ) + " at " + std::to_string(c.Angle) + " of " + std::to_string(c.Colours) +
               (Smooth ? " smoothed" : " sharp");
      };
      EXPECT_LE(Worst, 8) << Where() << ": at " << WorstAt.X << "," << WorstAt.Y;
      EXPECT_LE(Off, W * H / 1000) << Where();
      EXPECT_EQ(Pixel(Page, {5, 5}), clWhite);
      EXPECT_EQ(Pixel(Page, {W + At + 5, H + At + 5}), clWhite);
    }
  }
}

// The same linear gradient on every label of a printed sheet (two fills of
// one gradient, drawn in boxes of one size) is one picture in the PDF: the
// printer's rendering is held in the program's cache of renderings, and
// the writer keeps a picture it was given before once. Square to its box
// and turned alike.
TEST(FillPaint, PrintedLabelsOfOneLinearGradientShareOnePicture)
{
  for (const float Angle : {0.0f, 30.0f}) {
    TGradientCache::Instance().Clear();
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("labels.pdf"));
    {
      QPdfWriter Writer(File);
      Writer.setResolution(300);
      Writer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter));
      Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      platform::PainterCanvas Canvas(&Writer, platform::DT_RASPRINTER, 300, 300);
      for (const int Top : {50, 600}) {
        TFillData Label;
        MakeGradient(Label, gtLinear);
        Label.SetWinkel(Angle);
        Label.FillPolygon(Canvas,
                          std::vector<TPoint>{{100, Top}, {900, Top}, {900, Top + 400}, {100, Top + 400}});
      }
    }
    QFile Pdf(File);
    ASSERT_TRUE(Pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(Pdf.readAll().count("/Subtype /Image"), 1) << Angle;
  }
  TGradientCache::Instance().Clear();
}

// A PDF page holds every clip, and the clip put back after it, until the
// page ends. On the printer a linear gradient that is not turned, in a
// shape that is its box, is drawn into the box with no clip: the row's
// pixels over the box; turned, or in another shape, it is clipped.
TEST(FillPaint, PrintedGradientSquareToItsBoxIsDrawnWithoutClip)
{
  const std::vector<TPoint> Box = {{100, 50}, {400, 50}, {400, 150}, {100, 150}};
  const std::vector<TPoint> Triangle = {{100, 50}, {400, 50}, {100, 150}};
  const struct
  {
    float Angle;
    const std::vector<TPoint>& Shape;
    bool Clipped;
  } Cases[] = {{0, Box, false}, {30, Box, true}, {90, Box, true}, {0, Triangle, true}};
  for (const auto& c : Cases) {
    TFillData f;
    MakeGradient(f, gtLinear);
    f.SetWinkel(c.Angle);
    RecordingCanvas Canvas(platform::DT_RASPRINTER, 600, 600, 5000, 5000);
    f.FillPolygon(Canvas, c.Shape);
    EXPECT_EQ(Canvas.CallsNamed("SelectClipRgn").size(), c.Clipped ? 2u : 0u) << c.Angle;
    if (!c.Clipped) {
      const auto Draws = Canvas.CallsNamed("StretchDraw");
      ASSERT_EQ(Draws.size(), 1u);
      EXPECT_EQ(Draws[0].Args, std::vector<int>({100, 50, 400, 150, 300, 1}));
      EXPECT_TRUE(Canvas.CallsNamed("PlgBlt").empty());
    }
  }
}

TEST(FillPaint, ExistingClipIsIntersectedAndRestored)
{
  TFillData f;
  MakeGradient(f, gtLinear);
  RecordingCanvas c;
  c.IntersectClipRect(10, 10, 50, 50);
  c.Clear();
  const std::vector<TPoint> box = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  f.FillPolygon(c, box);
  ASSERT_EQ(c.CallsNamed("ExtSelectClipRgn").size(), 1u);
  EXPECT_EQ(c.CallsNamed("ExtSelectClipRgn")[0].Args.back(), platform::RGN_AND);
  platform::Region now;
  ASSERT_TRUE(c.GetClipRgn(now));
  EXPECT_EQ(now.Box(), TRect(10, 10, 50, 50));
}

TEST(FillPaint, BandedPathOnPrinterAndMetafile)
{
  ScanlinesOn on;
  for (int tech : {platform::DT_RASPRINTER, platform::DT_METAFILE}) {
    TFillData f;
    MakeGradient(f, gtLinear);
    RecordingCanvas c(tech);
    const auto pts = TurnedRect();
    f.FillPolygon(c, pts);
    const auto draws = c.CallsNamed("StretchDraw");
    // One strip per band of the region, no clip region at all.
    const auto rgn = platform::Region::CreatePolygonRgn(pts, platform::ALTERNATE);
    EXPECT_EQ(draws.size(), static_cast<size_t>(rgn.ToQRegion().rectCount())) << tech;
    EXPECT_GT(draws.size(), 10u);
    EXPECT_TRUE(c.CallsNamed("SelectClipRgn").empty());
    for (const auto& d : draws)
      EXPECT_TRUE(
        rgn.ToQRegion().contains(QRect(d.Args[0], d.Args[1], d.Args[2] - d.Args[0], d.Args[3] - d.Args[1])));
  }
  // The screen ignores the switch.
  TFillData f;
  MakeGradient(f, gtLinear);
  RecordingCanvas screen;
  f.FillPolygon(screen, TurnedRect());
  EXPECT_EQ(screen.CallsNamed("PlgBlt").size(), 1u);
  EXPECT_TRUE(screen.CallsNamed("StretchDraw").empty());
}

TEST(FillPaint, BandedPathPixels)
{
  ScanlinesOn on;
  QImage page(300, 300, QImage::Format_ARGB32);
  page.fill(Qt::white);
  {
    platform::PainterCanvas c(&page, platform::DT_RASPRINTER, 300, 300);
    c.IntersectClipRect(0, 0, 300, 150); // the upper half only
    TFillData f;
    MakeGradient(f, gtLinear);
    f.FillPolygon(c, TurnedRect());
    platform::Region clip;
    ASSERT_TRUE(c.GetClipRgn(clip)); // given back
  }
  page.save(QStringLiteral(QUIRA_TEST_OUT "/fill_banded.png"));
  EXPECT_LE(Diff(Pixel(page, Along(210, 85)), clRed), 4);
  EXPECT_EQ(Pixel(page, Along(30, 85)), clWhite); // below the clip
  EXPECT_EQ(Pixel(page, {5, 5}), clWhite);
}

TEST(FillPaint, Solid)
{
  TFillData f;
  f.SetFillKind(fkSolid);
  f.SetColor(0x00FF00);
  RecordingCanvas c;
  c.GetPen().Style = platform::PenStyle::Dash;
  const std::vector<TPoint> tri = {{0, 0}, {10, 0}, {0, 10}};
  f.FillPolygon(c, tri);
  ASSERT_EQ(c.CallsNamed("Polygon").size(), 1u);
  EXPECT_EQ(c.CallsNamed("Pen")[0].Args[2], static_cast<int>(platform::PenStyle::Clear));
  EXPECT_EQ(c.CallsNamed("Brush")[0].Args[0], 0x00FF00);
  EXPECT_EQ(c.GetPen().Style, platform::PenStyle::Dash);

  c.Clear();
  const std::vector<TPoint> two = {{0, 0}, {10, 0}, {0, 10}, {20, 20}, {30, 20}, {20, 30}};
  const int counts[] = {3, 3};
  f.FillPolyPolygon(c, two, counts, 2, TRect(0, 0, 30, 30));
  ASSERT_EQ(c.CallsNamed("PolyPolygon").size(), 1u);
  // Counts beyond the points are not followed.
  c.Clear();
  const int tooMany[] = {3, 30};
  f.FillPolyPolygon(c, two, tooMany, 2, TRect(0, 0, 30, 30));
  ASSERT_EQ(c.CallsNamed("PolyPolygon").size(), 1u);
  EXPECT_EQ(c.CallsNamed("PolyPolygon")[0].Args[0], 1);

  c.Clear();
  f.FillRegion(c, platform::Region::CreateRectRgn(0, 0, 5, 5));
  EXPECT_EQ(c.CallsNamed("FillRgn").size(), 1u);
}

TEST(FillPaint, NothingToPaint)
{
  const std::vector<TPoint> tri = {{0, 0}, {10, 0}, {0, 10}};
  const int counts[] = {3};
  for (TFillKind kind : {fkNone, fkSolid, fkGradient, fkBitmap}) {
    TFillData f;
    f.SetFillKind(kind);
    RecordingCanvas c;
    f.FillPolyPolygon(c, tri, counts, 0, TRect(0, 0, 10, 10));
    EXPECT_TRUE(c.Calls().empty()) << kind;
    if (kind == fkNone || kind == fkBitmap) {
      f.FillPolygon(c, tri);
      f.FillRegion(c, platform::Region::CreateRectRgn(0, 0, 5, 5));
      EXPECT_TRUE(c.Calls().empty()) << kind;
    }
  }
  // A gradient without a painter, and one on a box without area.
  TFillData f;
  MakeGradient(f, gtLinearDoppelt);
  RecordingCanvas c;
  f.FillPolygon(c, tri);
  f.SetTyp(gtLinear);
  const std::vector<TPoint> flat = {{0, 5}, {10, 5}, {20, 5}};
  f.FillPolygon(c, flat);
  EXPECT_TRUE(c.CallsNamed("StretchDraw").empty());
}

TEST(FillPaint, Shades)
{
  const struct
  {
    TFillKind Kind;
    TColor Dark, Light;
  } cases[] = {
    {fkNone, clSilver, clSilver},
    {fkSolid, RGB(107, 46, 46), RGB(153, 51, 51)},
    {fkGradient, RGB(107, 46, 46), RGB(153, 51, 51)}, // the first stop is red too
    {fkBitmap, clGray, clGray},
  };
  for (const auto& c : cases) {
    TFillData f;
    f.SetFillKind(c.Kind);
    f.SetColor(clRed);
    f.Palette().GetEntry(0)->SetColor(clRed);
    EXPECT_EQ(DarkShadeColor(f), c.Dark) << c.Kind;
    EXPECT_EQ(LightShadeColor(f), c.Light) << c.Kind;
  }
  // Grey keeps no hue: luminance only.
  TFillData g;
  g.SetFillKind(fkSolid);
  g.SetColor(clGray);
  EXPECT_EQ(DarkShadeColor(g), RGB(76, 76, 76));

  TFillData f;
  f.SetFillKind(fkSolid);
  f.SetColor(clRed);
  RecordingCanvas c;
  const std::vector<TPoint> tri = {{0, 0}, {10, 0}, {0, 10}};
  FillDarkShade(f, c, tri);
  EXPECT_EQ(c.CallsNamed("Brush")[0].Args[0], static_cast<int>(RGB(107, 46, 46)));
  EXPECT_EQ(c.CallsNamed("Pen")[0].Args[2], static_cast<int>(platform::PenStyle::Clear));
  EXPECT_EQ(c.GetPen().Style, platform::PenStyle::Solid);
}
} // namespace core_fill_paint_test_cases
