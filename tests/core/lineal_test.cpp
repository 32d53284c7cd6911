/*
 * Tests the ruler: LinealScale's divisions, labels and quarter marks, and LinealSnap's grid
 * snapping. It also tests the TKVLineal widget's one-column inverted marker by comparing grabbed
 * images before and after moves. The last test only saves a picture of three rulers for
 * inspection.
 */
#include "common/FakeServices.h"
#include "core/LinealScale.h"
#include "core/ui/KVLineal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace core_lineal_test_cases {

TEST(LinealScale, DivisionsAndLabels)
{
  struct Case
  {
    double PixPerdm;
    int StartNull;
    bool Inch;
    std::vector<int> Divisions; // the first few
    std::vector<int> Numbers;
  };
  // At 400 px/dm a centimetre is 40 px, so divisions fall every 40 px and are labelled 0, 1, 2. At
  // 150 px/dm labels go every 5, i.e. 75 px. With StartNull 130 the grid runs back from the zero
  // point: 130 − 4·40 = −30, so the first label is −4.
  const Case Cases[] = {
    {400, 0, false, {0, 40, 80, 120}, {0, 1, 2, 3}},
    {150, 0, false, {0, 75, 150, 225}, {0, 5, 10, 15}},
    {400, 130, false, {-30, 10, 50, 90, 130, 170}, {-4, -3, -2, -1, 0, 1}},
    {400, 120, false, {0, 40, 80, 120}, {-3, -2, -1, 0}},
    {150, 100, false, {-50, 25, 100}, {-10, -5, 0}},
    {50, 0, true, {0, 64, 127, 190}, {0, 5, 10, 15}}, // 127 px per ten inches: every five
    {400, 0, true, {0, 102, 203, 305}, {0, 1, 2, 3}},
  };
  for (const Case& C : Cases) {
    const TLinealScale S = LinealScale(C.PixPerdm, C.StartNull, C.Inch, 400);
    ASSERT_GE(S.Divisions.size(), C.Divisions.size());
    ASSERT_GE(S.Labels.size(), C.Numbers.size());
    for (size_t I = 0; I < C.Divisions.size(); ++I) {
      EXPECT_EQ(S.Divisions[I], C.Divisions[I]) << C.PixPerdm << " " << C.StartNull << " #" << I;
      EXPECT_EQ(S.Labels[I].Number, C.Numbers[I]) << C.PixPerdm << " " << C.StartNull << " #" << I;
    }
    // The last division lies inside the 400-pixel length, and each division has three quarter
    // marks.
    EXPECT_LT(S.Divisions.back(), 400);
    EXPECT_EQ(S.QuarterMarks.size(), 3 * S.Divisions.size());
  }
  // Quarter marks of 40-pixel divisions: 10, 20, 30 after each.
  const TLinealScale S = LinealScale(400, 0, false, 100);
  // Length 100 gives divisions 0, 40 and 80. The marks after 80 run on to 110, past the length.
  EXPECT_EQ(S.QuarterMarks, (std::vector<int>{10, 20, 30, 50, 60, 70, 90, 100, 110}));
  // Nothing sensible to draw: no divisions and no endless loop.
  for (double P : {0.0, -5.0, double(NAN), double(INFINITY)})
    EXPECT_TRUE(LinealScale(P, 1000000000, false, 300).Divisions.empty()) << P;
}

TEST(LinealScale, Snapping)
{
  // 5 mm at 400 px/dm are 20 px, counted from 130.
  EXPECT_EQ(LinealSnap(141, true, 5, 400, 130), 150);
  EXPECT_EQ(LinealSnap(139, true, 5, 400, 130), 130);
  EXPECT_EQ(LinealSnap(141, false, 5, 400, 130), 141);
  EXPECT_EQ(LinealSnap(141, true, 0, 400, 130), 141);
  EXPECT_EQ(LinealSnap(141, true, 5, 0, 130), 141);
}

// The marker inverts one column; moving it leaves no line behind.
TEST(KVLineal, MarkerFollowsWithoutStaleLine)
{
  FakeServices Fakes;
  TKVLineal L;
  L.resize(300, 20);
  L.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&L));
  L.HideMarker();
  const QImage Plain = L.grab().toImage();
  L.ShowMarkerAt(QPoint(30, 5));
  EXPECT_EQ(L.MarkerX(), 30);
  const QImage At30 = L.grab().toImage();
  L.ShowMarkerAt(QPoint(55, 5));
  const QImage At55 = L.grab().toImage();
  for (int Y = 0; Y < 20; ++Y) {
    // Only RGB is compared; masking with 0xFFFFFF drops the alpha byte, which the bitwise NOT
    // would also flip.
    EXPECT_EQ(At30.pixel(30, Y) & 0xFFFFFF, ~Plain.pixel(30, Y) & 0xFFFFFF) << Y;
    EXPECT_EQ(At55.pixel(30, Y), Plain.pixel(30, Y)) << Y;
    EXPECT_EQ(At55.pixel(55, Y) & 0xFFFFFF, ~Plain.pixel(55, Y) & 0xFFFFFF) << Y;
    // The unchanged column 56 shows the marker is one column wide.
    EXPECT_EQ(At55.pixel(56, Y), Plain.pixel(56, Y)) << Y;
  }
  L.HideMarker();
  EXPECT_EQ(L.grab().toImage(), Plain);

  // With the grid the marker snaps: 5 mm are 20 px here.
  L.Rasten = true;
  L.RasterWeite = 5;
  L.ShowMarkerAt(QPoint(47, 5));
  // 47 lies 7 past 40 and 13 before 60, so it snaps to 40.
  EXPECT_EQ(L.MarkerX(), 40);
}

TEST(KVLineal, Pictures)
{
  FakeServices Fakes;
  QWidget Top;
  Top.resize(320, 200);
  auto* H = new TKVLineal(&Top);
  H->setGeometry(20, 0, 300, 20);
  H->SetStartNull(130);
  auto* V = new TKVLineal(&Top);
  V->SetOrientation(LOVertikal);
  V->setGeometry(0, 20, 20, 180);
  V->SetStartNull(20);
  V->SetPixPerdm(150);
  auto* I = new TKVLineal(&Top);
  I->setGeometry(20, 100, 300, 20);
  I->SetShowInch(true);
  Top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Top));
  H->ShowMarkerAt(QPoint(170, 5));
  // Pending paint events are handled before grabbing, so the marker appears in the picture.
  QCoreApplication::processEvents();
  Top.grab().save(QStringLiteral(QUIRA_TEST_OUT "/lineal.png"));
}
} // namespace core_lineal_test_cases
