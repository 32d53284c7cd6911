// The outlines a region keeps for vector pages: made with the shapes,
// kept where a clip narrows, dropped where they would say the region in
// more bytes than its rectangles, and lying where its pixels lie.
#include "platform/CanvasRegion.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform_region_outlines_test_cases {

using namespace platform;

namespace {

const std::vector<TPoint> Diamond{{500, 100}, {800, 300}, {500, 500}, {200, 300}};

Region Ellipse() { return Region::CreateEllipticRgn(0, 0, 1000, 600); }

Region Combined(const Region& A, const Region& B, int Mode)
{
  Region R;
  R.Combine(A, B, Mode);
  return R;
}

} // namespace

TEST(RegionOutlines, MadeKeptAndDropped)
{
  struct Case
  {
    const char* What;
    std::function<Region()> Make;
    // Outlines kept, and the points of each.
    std::vector<int> Points;
  } Cases[] = {
    // An ellipse: four curves from where it starts.
    {"ellipse", [] { return Ellipse(); }, {13}},
    {"rectangle", [] { return Region::CreateRectRgn(10, 20, 300, 200); }, {5}},
    {"polygon", [] { return Region::CreatePolygonRgn(Diamond, ALTERNATE); }, {5}},
    {"polygons",
     [] {
       const std::vector<TPoint> P{{0, 0}, {100, 0}, {100, 100}, {200, 0}, {300, 0}, {300, 100}};
       const int Counts[] = {3, 3};
       return Region::CreatePolyPolygonRgn(P, Counts, WINDING);
     },
     {8}},
    {"round rectangle", [] { return Region::CreateRoundRectRgn(0, 0, 400, 300, 40, 40); }, {17}},
    // Two rows of pixels say it shorter than thirteen points.
    {"tiny ellipse", [] { return Region::CreateEllipticRgn(0, 0, 2, 2); }, {}},
    // Its point count passes five for each row it covers.
    {"many-pointed polygon",
     [] {
       std::vector<TPoint> P;
       for (int i = 0; i < 100; ++i)
         P.emplace_back(i * 10, i % 2);
       P.emplace_back(1000, 10);
       P.emplace_back(0, 10);
       return Region::CreatePolygonRgn(P, ALTERNATE);
     },
     {}},
    {"pixels alone", [] { return Region(QRegion(0, 0, 100, 100)); }, {}},
    // Narrowed: both shapes; copied: the same.
    {"and",
     [] { return Combined(Ellipse(), Region::CreatePolygonRgn(Diamond, ALTERNATE), RGN_AND); },
     {13, 5}},
    {"copy", [] { return Combined(Ellipse(), Region::CreateRectRgn(0, 0, 5, 5), RGN_COPY); }, {13}},
    {"and with pixels alone",
     [] { return Combined(Ellipse(), Region(QRegion(0, 0, 500, 500)), RGN_AND); },
     {}},
    {"or", [] { return Combined(Ellipse(), Region::CreateRectRgn(900, 0, 1200, 600), RGN_OR); }, {}},
    {"xor", [] { return Combined(Ellipse(), Region::CreateRectRgn(900, 0, 1200, 600), RGN_XOR); }, {}},
    {"diff", [] { return Combined(Ellipse(), Region::CreateRectRgn(900, 0, 1200, 600), RGN_DIFF); }, {}},
    // Narrowed to nothing: the pixels say it.
    {"and to nothing",
     [] { return Combined(Ellipse(), Region::CreateRectRgn(2000, 0, 2100, 10), RGN_AND); },
     {}},
    // Narrowed again and again: the rectangles past four shapes.
    {"four narrowings",
     [] {
       Region R = Ellipse();
       for (int i = 0; i < 3; ++i)
         R.Combine(R, Region::CreateRectRgn(i, i, 1000 - i, 600 - i), RGN_AND);
       return R;
     },
     {13, 5, 5, 5}},
    {"five narrowings",
     [] {
       Region R = Ellipse();
       for (int i = 0; i < 4; ++i)
         R.Combine(R, Region::CreateRectRgn(i, i, 1000 - i, 600 - i), RGN_AND);
       return R;
     },
     {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    const Region R = C.Make();
    std::vector<int> Points;
    for (const QPainterPath& P : R.Outlines())
      Points.push_back(P.elementCount());
    EXPECT_EQ(Points, C.Points);
  }
}

// Pixel by pixel, the outlines hold a pixel where the region holds it, but
// along their edge (an ellipse's curves are not quite the ellipse, and
// their points lie on whole pixels; a polygon's region takes the pixels its
// edges pass as the device context's rules say): where they differ, the
// outlines' edge passes within a pixel.
TEST(RegionOutlines, LieWhereThePixelsLie)
{
  const Region Cases[] = {
    Ellipse(),
    Region::CreateEllipticRgn(-31, 17, 240, 1201),
    Region::CreateRectRgn(10, 20, 300, 200),
    Region::CreatePolygonRgn(Diamond, ALTERNATE),
    Combined(Ellipse(), Region::CreatePolygonRgn(Diamond, WINDING), RGN_AND),
  };
  for (size_t i = 0; i < std::size(Cases); ++i) {
    SCOPED_TRACE(i);
    const Region& R = Cases[i];
    ASSERT_FALSE(R.Outlines().isEmpty());
    auto InOutlines = [&](double X, double Y) {
      for (const QPainterPath& P : R.Outlines())
        if (!P.contains(QPointF(X, Y)))
          return false;
      return true;
    };
    const QRect Box = R.ToQRegion().boundingRect().adjusted(-3, -3, 3, 3);
    int Edge = 0, Wrong = 0;
    for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
      for (int X = Box.left(); X <= Box.right(); ++X) {
        if (InOutlines(X + 0.5, Y + 0.5) == R.PtInRegion(X, Y))
          continue;
        // The edge passes where the pixel's neighbourhood lies on both sides.
        bool Inside = false, Outside = false;
        for (double DY : {-0.5, 0.5, 1.5})
          for (double DX : {-0.5, 0.5, 1.5})
            (InOutlines(X + DX, Y + DY) ? Inside : Outside) = true;
        ++(Inside && Outside ? Edge : Wrong);
      }
    EXPECT_EQ(Wrong, 0) << Edge << " at the edge";
  }
}

TEST(RegionOutlines, MoveWithTheRegion)
{
  Region R = Combined(Ellipse(), Region::CreatePolygonRgn(Diamond, ALTERNATE), RGN_AND);
  const TRect Box = R.Box();
  R.Offset(1000, -50);
  ASSERT_EQ(R.Outlines().size(), 2);
  EXPECT_EQ(R.Outlines()[0].boundingRect(), QRectF(1000, -50, 1000, 600));
  EXPECT_EQ(R.Outlines()[1].boundingRect(), QRectF(1200, 50, 600, 400));
  EXPECT_EQ(R.Box(), TRect(Box.Left + 1000, Box.Top - 50, Box.Right + 1000, Box.Bottom - 50));
}

// A vector page that holds one region's outlines is given only what a
// region narrowed from it adds.
TEST(RegionOutlines, SharedWhereOneGoesOnFromTheOther)
{
  const Region Ring = Ellipse();
  const Region Narrowed = Combined(Ring, Region::CreatePolygonRgn(Diamond, ALTERNATE), RGN_AND);
  EXPECT_EQ(Region::SharedOutlines(Ring, Narrowed), 1);
  EXPECT_EQ(Region::SharedOutlines(Narrowed, Ring), 0);
  EXPECT_EQ(Region::SharedOutlines(Ring, Ring), 0);
  EXPECT_EQ(Region::SharedOutlines(Region::CreateRectRgn(0, 0, 10, 10), Narrowed), 0);
  EXPECT_EQ(Region::SharedOutlines(Region(QRegion(0, 0, 9, 9)), Narrowed), 0);
  EXPECT_TRUE(Ring.SameShape(Ellipse()));
  EXPECT_FALSE(Ring.SameShape(Region(Ring.ToQRegion())));
  EXPECT_TRUE(Ring == Region(Ring.ToQRegion()));
}

} // namespace platform_region_outlines_test_cases
