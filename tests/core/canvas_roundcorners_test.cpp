// Rounded corners and stars, checked on the recording canvas.
#include "core/RoundCorners.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

#include <cmath>

namespace core_canvas_roundcorners_test_cases {

using namespace platform;

namespace {

// A recorder whose pen stands elsewhere, so the drawing starts with MoveTo.
struct Recorder : RecordingCanvas
{
  // Moving and then clearing leaves the pen at (-1,-1) with no call recorded, so a drawing from
  // any real point has to begin with MoveTo.
  Recorder()
  {
    MoveTo(-1, -1);
    Clear();
  }
  // The lines only, without the pen and brush notes.
  std::string Joined() const
  {
    QStringList L;
    for (const CanvasCall& C : Calls())
      if (C.Name == "MoveTo" || C.Name == "LineTo")
        L << C.ToString();
    return L.join(" ").toStdString();
  }
};

// Moves and lines both count, in call order, so P[0] is the MoveTo when one was made.
std::vector<TPoint> LinePoints(const RecordingCanvas& R)
{
  std::vector<TPoint> P;
  for (const CanvasCall& C : R.Calls())
    if (C.Name == "LineTo" || C.Name == "MoveTo")
      P.push_back({C.Args[0], C.Args[1]});
  return P;
}

TEST(RoundCornersTest, CornerTurningRight)
{
  Recorder R;
  // Radius 20 at the corner (100,0): the arc starts 20 before it at (80,0), ends 20 after it at
  // (100,20), and is centred on (80,20).
  DrawRoundedCorner(R, {0, 0}, {100, 0}, {100, 100}, 20);
  const std::vector<TPoint> P = LinePoints(R);
  // MoveTo, 11 arc points, the end
  ASSERT_EQ(P.size(), 13u);
  EXPECT_EQ(R.Calls()[0].Name, "MoveTo");
  EXPECT_EQ(P[1], TPoint(80, 0));
  // The midpoint of the arc: 80 + 20·sin45° ≈ 94.1 and 20 − 20·cos45° ≈ 5.9, rounded.
  EXPECT_EQ(P[6], TPoint(94, 6));
  EXPECT_EQ(P[11], TPoint(100, 20));
  EXPECT_EQ(P[12], TPoint(100, 100));
  for (size_t i = 1; i <= 11; ++i)
    EXPECT_NEAR(std::hypot(P[i].X - 80, P[i].Y - 20), 20, 0.75) << i;
}

TEST(RoundCornersTest, CornerTurningLeft)
{
  RecordingCanvas R; // the pen already stands at From: no MoveTo
  // Turning the other way puts the arc's centre at (80,-20), on the other side of the line.
  DrawRoundedCorner(R, {0, 0}, {100, 0}, {100, -100}, 20);
  const std::vector<TPoint> P = LinePoints(R);
  ASSERT_EQ(P.size(), 12u);
  EXPECT_TRUE(R.CallsNamed("MoveTo").empty());
  EXPECT_EQ(P[0], TPoint(80, 0));
  EXPECT_EQ(P[10], TPoint(100, -20));
  for (size_t i = 0; i <= 10; ++i)
    EXPECT_NEAR(std::hypot(P[i].X - 80, P[i].Y + 20), 20, 0.75) << i;
}

TEST(RoundCornersTest, SegmentCountAndPlainCases)
{
  struct Case
  {
    int Radius;
    size_t ArcPoints;
  } Cases[] = {{250, 26}, {50, 11}, {5, 11}};
  for (const Case& C : Cases) {
    Recorder R;
    DrawRoundedCorner(R, {0, 0}, {1000, 0}, {1000, 1000}, C.Radius);
    EXPECT_EQ(LinePoints(R).size(), C.ArcPoints + 2) << C.Radius;
  }
  Recorder Zero;
  DrawRoundedCorner(Zero, {0, 0}, {10, 0}, {10, 10}, 0);
  // Radius 0 draws the corner sharp, as two plain lines.
  EXPECT_EQ(Zero.Joined(), "MoveTo(0,0) LineTo(10,0) LineTo(10,10)");
  Recorder Straight;
  DrawRoundedCorner(Straight, {0, 0}, {10, 0}, {20, 0}, 5);
  // Three points in a line, or From equal to the corner, give one straight line with no arc.
  EXPECT_EQ(Straight.Joined(), "MoveTo(0,0) LineTo(20,0)");
  Recorder Empty;
  DrawRoundedCorner(Empty, {0, 0}, {0, 0}, {20, 0}, 5);
  EXPECT_EQ(Empty.Joined(), "MoveTo(0,0) LineTo(20,0)");
}

TEST(RoundCornersTest, StarClosesOnItsFirstPoint)
{
  Recorder R;
  DrawRoundedStar(R, 5, 100, 100, 50, 20, 0);
  const std::vector<TPoint> P = LinePoints(R);
  // The first notch lies 36°, half of a point's 72° step, back from the first tip at angle 0, on
  // the inner radius 20.
  const double A = -36 * M_PI / 180;
  const TPoint Notch(100 + int(std::nearbyint(20 * std::cos(A))),
                     100 + int(std::nearbyint(20 * std::sin(A))));
  // The outline starts and ends halfway between that notch and the first tip (150,100), so it
  // closes in the middle of an edge.
  const TPoint First((Notch.X + 150) / 2, (Notch.Y + 100) / 2);
  ASSERT_FALSE(P.empty());
  EXPECT_EQ(R.Calls()[0].Name, "MoveTo");
  EXPECT_EQ(P.front(), First);
  EXPECT_EQ(P.back(), First);
  EXPECT_EQ(R.CallsNamed("MoveTo").size(), 1u);
  // ten corners of two lines each (radius 0)
  EXPECT_EQ(R.CallsNamed("LineTo").size(), 20u);
  EXPECT_EQ(P[1], TPoint(150, 100)); // the first tip

  Recorder Round;
  DrawRoundedStar(Round, 6, 0, 0, 100, 60, 8);
  EXPECT_EQ(Round.CallsNamed("MoveTo").size(), 1u);
  // A rounded star must also close on its first point.
  EXPECT_EQ(LinePoints(Round).front(), LinePoints(Round).back());
}

} // namespace
} // namespace core_canvas_roundcorners_test_cases
