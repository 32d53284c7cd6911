// Float matrices, the figure and picture transforms, float contours.
#include "core/Exception.h"
#include "core/FloatKontur.h"
#include "core/FloatMatrix.h"
#include "core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace core_matrix_test_cases {

namespace {

struct MapCase
{
  const char* Name;
  void (*Build)(TFloatMatrix&);
  float X0, Y0, X, Y;
};

TEST(FloatMatrixTest, StepsActAfterWhatTheMatrixAlreadyDoes)
{
  const MapCase Cases[] = {
    {"rotate 90 is clockwise on the page", [](TFloatMatrix& M) { MatrixRotate(M, 90); }, 1, 0, 0, 1},
    {"rotate about (10,10)", [](TFloatMatrix& M) { MatrixRotateAt(M, 90, 10, 10); }, 20, 10, 10, 20},
    {"translate then scale",
     [](TFloatMatrix& M) {
       MatrixTranslate(M, 5, 0);
       MatrixScale(M, 2, 2);
     },
     1, 0, 12, 0},
    {"scale then translate",
     [](TFloatMatrix& M) {
       MatrixScale(M, 2, 3);
       MatrixTranslate(M, 5, 1);
     },
     1, 1, 7, 4},
    {"identity", [](TFloatMatrix&) {}, 3.5f, -2, 3.5f, -2},
  };
  for (const MapCase& C : Cases) {
    TFloatMatrix M;
    MatrixIdentity(M);
    C.Build(M);
    float X, Y;
    MatrixTransformPoint(M, C.X0, C.Y0, X, Y);
    EXPECT_NEAR(X, C.X, 1e-5) << C.Name;
    EXPECT_NEAR(Y, C.Y, 1e-5) << C.Name;
    EXPECT_FLOAT_EQ(M[6], 0);
    EXPECT_FLOAT_EQ(M[8], 1);
  }
}

TEST(FloatMatrixTest, MultiplyAndRoundedPoints)
{
  const TFloatMatrix A = {1, 2, 3, 4, 5, 6, 0, 0, 1};
  const TFloatMatrix B = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  TFloatMatrix R;
  MatrixMultiply(R, A, B);
  EXPECT_EQ(R, (TFloatMatrix{2, 1, 3, 5, 4, 6, 0, 0, 1}));
  TFloatMatrix Same = A;
  MatrixMultiply(Same, Same, B); // in place
  EXPECT_EQ(Same, R);

  TFloatMatrix M;
  MatrixIdentity(M);
  MatrixTranslate(M, 0.5f, 1.5f);
  TPoint P;
  MatrixTransformPointRound(M, 2, 1, P); // 2.5 and 2.5 round to even
  EXPECT_EQ(P, TPoint(2, 2));
  MatrixTransformPointRound(M, 3, 2, P); // 3.5 and 3.5
  EXPECT_EQ(P, TPoint(4, 4));
}

TEST(TransformTest, RotatesAboutTheOriginAndBack)
{
  TTransform T;
  T.Reset();
  T.Rotate(90);
  T.SetOrigin(10, 10);
  const TDoublePoint P = T.TransformPoint(20, 10);
  EXPECT_NEAR(P.X, 10, 1e-9);
  EXPECT_NEAR(P.Y, 20, 1e-9);
  TPoint Q;
  T.InverseTransformPoint({10, 20}, Q);
  EXPECT_EQ(Q, TPoint(20, 10));
  // rotations add up; Reset keeps the origin
  T.Rotate(90);
  const TDoublePoint Half = T.TransformPoint(20, 10);
  EXPECT_NEAR(Half.X, 0, 1e-9);
  EXPECT_NEAR(Half.Y, 10, 1e-9);
  T.Reset();
  EXPECT_EQ(T.OriginX, 10);
  EXPECT_NEAR(T.TransformPoint(20, 10).X, 20, 1e-12);
}

TEST(TransformationTest, TurnsCounterClockwiseOnThePage)
{
  TTransformation T;
  T.Rotate(0, 0, 90);
  // row vectors: x' = x*m0 + y*m3 + m6
  const float X = 1 * T.Matrix[0] + 0 * T.Matrix[3] + T.Matrix[6];
  const float Y = 1 * T.Matrix[1] + 0 * T.Matrix[4] + T.Matrix[7];
  EXPECT_NEAR(X, 0, 1e-6);
  EXPECT_NEAR(Y, -1, 1e-6);
  int XO, YO;
  T.TransformFixed(1000, 0, XO, YO);
  EXPECT_EQ(XO, 0);
  EXPECT_EQ(YO, -1000);
  // about a pivot: (20, 10) about (10, 10) goes to (10, 0)
  TTransformation P;
  P.Rotate(10, 10, 90);
  P.TransformFixed(20, 10, XO, YO);
  EXPECT_EQ(XO, 10);
  EXPECT_EQ(YO, 0);
}

TEST(TransformationTest, FixedPointCopiesAndInverse)
{
  TTransformation I;
  int X, Y;
  I.TransformFixed(7, -3, X, Y);
  EXPECT_EQ(X, 7);
  EXPECT_EQ(Y, -3);
  EXPECT_TRUE(I.Prepared);

  TTransformation H;
  H.Scale(0.5f, 0.5f);
  EXPECT_FALSE(H.Prepared);
  H.TransformFixed(3, 3, X, Y);
  EXPECT_EQ(H.FixedMatrix[0], 2048);
  EXPECT_EQ(X, 1); // (3*2048 + 2047) >> 12
  EXPECT_EQ(H.FixedInverse[0], 8192);
  EXPECT_EQ(H.FixedMatrix[2], 0); // only 0, 1, 3, 4, 6, 7 are filled

  TTransformation S;
  S.Translate(10, 20);
  S.Scale(2, 2);
  S.Prepare();
  EXPECT_FLOAT_EQ(S.Inverse[0], 0.5f);
  EXPECT_FLOAT_EQ(S.Inverse[6], -10);
  EXPECT_FLOAT_EQ(S.Inverse[7], -20);
  EXPECT_EQ(S.FixedInverse[6], -40960);

  TTransformation Z;
  Z.Scale(0, 0);
  Z.Prepare();
  EXPECT_EQ(Z.Inverse, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(PixPosTest, SettersMarkOnlyRealChanges)
{
  TPixPos P;
  P.SetX(0);
  P.SetAngle(0);
  EXPECT_FALSE(P.Changed);
  P.SetWidth(5);
  EXPECT_TRUE(P.Changed);
  P.Changed = false;
  P.SetWidth(5);
  P.SetY(0);
  EXPECT_FALSE(P.Changed);
  P.SetAngle(10);
  EXPECT_TRUE(P.Changed);
}

// The distance of the contour piece's midpoint M from the chord A-B.
double ChordDistance(TFloatPoint M, TFloatPoint A, TFloatPoint B)
{
  const double DX = B.X - A.X, DY = B.Y - A.Y;
  const double L = std::hypot(DX, DY);
  if (L < 1e-9)
    return std::hypot(M.X - A.X, M.Y - A.Y);
  return std::fabs((M.X - A.X) * DY - (M.Y - A.Y) * DX) / L;
}

TEST(FloatKonturTest, BezierStartsAtTheCentreOfAnEmptyContour)
{
  TFloatKontur K(5, 6, 1, 1);
  K.BezierTo(5, 6, 5, 6, 5, 6);
  ASSERT_GE(K.Count, 1);
  EXPECT_EQ(K.Points[0], FloatPoint(5, 6));
}

TEST(FloatKonturTest, StraightCubicFlattensToItsEndPoint)
{
  TFloatKontur K(0, 0, 0, 0);
  K.MoveTo(0, 0);
  K.BezierTo(10, 10, 20, 20, 30, 30);
  ASSERT_EQ(K.Count, 2);
  EXPECT_EQ(K.Points[1], FloatPoint(30, 30));
}

// Damaged geometry: a curve with a point that is not finite ends at its
// first split instead of splitting to the deepest level (65,536 points).
TEST(FloatKonturTest, CurvesThroughPointsThatAreNotFiniteEndAtOnce)
{
  for (float Bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    TFloatKontur K(0, 0, 0, 0);
    K.MoveTo(0, 0);
    K.BezierTo(10, Bad, 20, 20, 30, 30);
    EXPECT_EQ(K.Count, 2) << Bad;
    TFloatKontur A(0, 0, 0, 0);
    A.AddArc(0, 0, Bad, 10, 0, 90);
    EXPECT_EQ(A.Count, 1) << Bad;
  }
}

TEST(FloatKonturTest, QuarterCircleInCurveOrderWithinTolerance)
{
  TFloatKontur K(0, 0, 0, 0);
  K.MoveTo(100, 0);
  K.ArcTo(100, 100, 0, 100);
  ASSERT_GT(K.Count, 8);
  EXPECT_EQ(K.Points[size_t(K.Count - 1)], FloatPoint(0, 100));
  // every piece: points run counter to x, and the true curve between two
  // neighbours stays within 0.7 of their chord (checked on the circle,
  // which the corner Bezier follows to within 0.03 %)
  double PrevAngle = -1;
  for (int i = 1; i < K.Count; ++i) {
    const TFloatPoint A = K.Points[size_t(i - 1)], B = K.Points[size_t(i)];
    const double Angle = std::atan2(B.Y, B.X);
    EXPECT_GT(Angle, PrevAngle);
    PrevAngle = Angle;
    const double MidAngle = (std::atan2(A.Y, A.X) + Angle) / 2;
    const TFloatPoint M{float(100 * std::cos(MidAngle)), float(100 * std::sin(MidAngle))};
    EXPECT_LE(ChordDistance(M, A, B), 0.7 + 0.05) << i;
    EXPECT_NEAR(std::hypot(B.X, B.Y), 100, 0.05) << i;
  }
}

TEST(FloatKonturTest, EveryFlattenedMidpointLiesNearItsChord)
{
  // An S-shaped cubic: evaluate the curve at the parameter midpoint of
  // every piece by tracking the parameters the flattening used.
  const TFloatPoint P0{0, 0}, P1{300, -200}, P2{-100, 400}, P3{250, 180};
  auto Curve = [&](double T) {
    const double U = 1 - T;
    return TFloatPoint{
      float(U * U * U * P0.X + 3 * U * U * T * P1.X + 3 * U * T * T * P2.X + T * T * T * P3.X),
      float(U * U * U * P0.Y + 3 * U * U * T * P1.Y + 3 * U * T * T * P2.Y + T * T * T * P3.Y)};
  };
  TFloatKontur K(0, 0, 0, 0);
  K.MoveTo(P0.X, P0.Y);
  K.BezierTo(P1.X, P1.Y, P2.X, P2.Y, P3.X, P3.Y);
  // The pieces are dyadic intervals: recover each end parameter by search.
  double T0 = 0;
  for (int i = 1; i < K.Count; ++i) {
    double Best = T0, BestD = 1e9;
    for (int Level = 1; Level <= 17; ++Level) {
      const double Step = 1.0 / (1 << Level);
      for (double T = T0 + Step; T <= 1.0 + 1e-12; T += Step) {
        const TFloatPoint Q = Curve(T);
        const double D = std::hypot(Q.X - K.Points[size_t(i)].X, Q.Y - K.Points[size_t(i)].Y);
        if (D < BestD) {
          BestD = D;
          Best = T;
        }
        if (Level <= 17 && T > T0 + 4 * Step)
          break;
      }
    }
    ASSERT_LT(BestD, 0.01) << i;
    const TFloatPoint M = Curve((T0 + Best) / 2);
    EXPECT_LE(ChordDistance(M, K.Points[size_t(i - 1)], K.Points[size_t(i)]), 0.7 + 1e-3) << i;
    T0 = Best;
  }
  EXPECT_EQ(K.Points[size_t(K.Count - 1)], P3);
}

TEST(FloatKonturTest, ArcsRunForwardOrBackward)
{
  TFloatKontur Fwd(0, 0, 0, 0);
  Fwd.AddArc(0, 0, 100, 100, 350, 10);
  ASSERT_GT(Fwd.Count, 1);
  // ends at 370 degrees = 10 degrees, having passed through 0 degrees
  const TFloatPoint End{float(50 + 50 * std::cos(10 * M_PI / 180)),
                        float(50 + 50 * std::sin(10 * M_PI / 180))};
  EXPECT_NEAR(Fwd.Points[size_t(Fwd.Count - 1)].X, End.X, 1e-3);
  EXPECT_NEAR(Fwd.Points[size_t(Fwd.Count - 1)].Y, End.Y, 1e-3);
  float MaxX = 0;
  for (int i = 0; i < Fwd.Count; ++i)
    MaxX = std::max(MaxX, Fwd.Points[size_t(i)].X);
  EXPECT_NEAR(MaxX, 100, 0.1);

  TFloatKontur Back(0, 0, 0, 0);
  Back.AddEllipseArc(0, 0, 100, 100, 350, 10);
  // from 350 down to 10 degrees: through 180, the far side
  float MinX = 100;
  for (int i = 0; i < Back.Count; ++i)
    MinX = std::min(MinX, Back.Points[size_t(i)].X);
  EXPECT_NEAR(MinX, 0, 0.1);
  EXPECT_GT(Back.Count, Fwd.Count);

  TFloatKontur One(0, 0, 0, 0);
  One.AddEllipseArc(0, 0, 100, 100, 90, 90);
  ASSERT_EQ(One.Count, 1);
  EXPECT_NEAR(One.Points[0].Y, 100, 1e-4);
}

TEST(FloatKonturTest, CapacityStaysAboveTheCount)
{
  TFloatKontur K(0, 0, 10, 10);
  EXPECT_EQ(K.Points.size(), 100u);
  for (int i = 0; i < 99; ++i)
    K.LineTo(float(i), 0);
  EXPECT_EQ(K.Points.size(), 100u);
  K.LineTo(99, 0);
  EXPECT_EQ(K.Points.size(), 200u);
  K.Clear();
  EXPECT_EQ(K.Count, 0);
  EXPECT_EQ(K.Points.size(), 200u);
}

TEST(FloatKonturTest, PolarAndMirrorPoints)
{
  TFloatKontur K(10, 20, 4, 2);
  TFloatPoint P;
  K.AddPolarPoint(P, 0.5f, 90);
  EXPECT_NEAR(P.X, 10, 1e-5);
  EXPECT_NEAR(P.Y, 21, 1e-5);
  EXPECT_EQ(K.Count, 1);
  EXPECT_EQ(K.MirrorX({12, 3}), FloatPoint(8, 3));
  EXPECT_EQ(K.MirrorXY({12, 3}), FloatPoint(8, 37));
}

TEST(FloatKonturTest, RotatedPointsAndTheirArraySize)
{
  TFloatKontur K(10, 10, 0, 0);
  std::vector<TPoint> Wrong(4, TPoint(-1, -1));
  K.GetRotatedPoints(Wrong, 90); // empty contour: untouched
  EXPECT_EQ(Wrong[0], TPoint(-1, -1));
  K.LineTo(20, 10);
  K.LineTo(10.5f, 10);
  K.LineTo(11.5f, 10);
  try {
    K.GetRotatedPoints(Wrong, 90);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Punktarray ist nicht richtig dimensioniert");
  }
  std::vector<TPoint> Out(3);
  K.GetRotatedPoints(Out, 90);
  EXPECT_EQ(Out[0], TPoint(10, 20));
}

// An outline that is symmetric about its centre stays symmetric in whole
// pixels, also where its points fall on a pixel's half: each point lands
// within half a pixel of where it was and never further out, and each pair
// of mirrored points lands mirrored.
TEST(FloatKonturTest, SymmetricOutlinesStaySymmetricInPixels)
{
  const float CX = 10, CY = 10;
  std::vector<TFloatPoint> Half;
  for (float X : {10.5f, 11.5f, 12.5f, 12.4999f, 12.6f, 15.5f, 16.0f})
    Half.push_back({X, 2 * CY - X + 0.5f});
  Half.push_back({CX, CY + 5.5f});
  Half.push_back({CX + 7.5f, CY});
  for (float Angle : {0.0f, 90.0f, 180.0f}) {
    SCOPED_TRACE(testing::Message() << "turned " << Angle);
    TFloatKontur M(CX, CY, 0, 0);
    for (const TFloatPoint& P : Half)
      M.LineTo(P.X, P.Y);
    for (const TFloatPoint& P : Half)
      M.LineTo(2 * CX - P.X, 2 * CY - P.Y);
    std::vector<TPoint> Q(2 * Half.size());
    M.GetRotatedPoints(Q, Angle);
    for (size_t i = 0; i < Half.size(); ++i) {
      const TPoint A = Q[i], B = Q[i + Half.size()];
      EXPECT_EQ(A.X + B.X, 2 * CX) << "point " << i;
      EXPECT_EQ(A.Y + B.Y, 2 * CY) << "point " << i;
      // Where the point went, turned as the outline is.
      const float DX = Half[i].X - CX, DY = Half[i].Y - CY;
      const double R = Angle * M_PI / 180;
      const double X = CX + DX * std::cos(R) - DY * std::sin(R), Y = CY + DX * std::sin(R) + DY * std::cos(R);
      EXPECT_LE(std::abs(A.X - X), 0.5 + 1e-3) << "point " << i;
      EXPECT_LE(std::abs(A.Y - Y), 0.5 + 1e-3) << "point " << i;
      // A point on a pixel's half never ends up further out than it lies:
      // the ends of an odd-sized outline stay in line with their
      // neighbours instead of sticking out by a pixel.
      auto OnAHalf = [](double V) { return std::abs(V - std::floor(V) - 0.5) <= 1e-3; };
      if (OnAHalf(X)) {
        EXPECT_LE(std::abs(A.X - CX), std::abs(X - CX)) << "point " << i << " sticks out";
      }
      if (OnAHalf(Y)) {
        EXPECT_LE(std::abs(A.Y - CY), std::abs(Y - CY)) << "point " << i << " sticks out";
      }
    }
  }
}

} // namespace
} // namespace core_matrix_test_cases
