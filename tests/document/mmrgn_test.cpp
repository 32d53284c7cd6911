// Named label regions: corner sorting, bleed and device regions.
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "document/MMRgn.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

namespace document_mmrgn_test_cases {

namespace {

// Expected edges in mm, matching TMMRgn's Left, Top, Right and Bottom.
struct Box
{
  float L, T, R, B;
};

// Compares each edge with float tolerance and names the region when one fails.
void ExpectBox(const TMMRgn& G, Box E)
{
  EXPECT_FLOAT_EQ(G.Left, E.L) << G.Name.toStdString();
  EXPECT_FLOAT_EQ(G.Top, E.T) << G.Name.toStdString();
  EXPECT_FLOAT_EQ(G.Right, E.R) << G.Name.toStdString();
  EXPECT_FLOAT_EQ(G.Bottom, E.B) << G.Name.toStdString();
}

} // namespace

TEST(MMRgn, AddingSortsCornersAndKeepsOrder)
{
  TMMRgnList L;
  EXPECT_FALSE(L.HasClipRegions());
  EXPECT_FALSE(L.HasZoomRegions());
  // Corners are stored sorted: (50, 40, 10, 20) becomes 10, 20, 50, 40. The last argument is the
  // bleed, and each flag turns on its own Has query.
  L.AddRect("A", rfZoom, 50, 40, 10, 20, 1);
  ExpectBox(*L.GetItem(0), {10, 20, 50, 40});
  EXPECT_EQ(L.GetItem(0)->Kind, 1);
  EXPECT_EQ(L.GetItem(0)->Bleed, 1);
  EXPECT_FALSE(L.HasClipRegions());
  EXPECT_TRUE(L.HasZoomRegions());
  L.AddEllipse("B", rfClip, 30, 5, 10, 25, 2);
  ExpectBox(*L.GetItem(1), {10, 5, 30, 25});
  EXPECT_EQ(L.GetItem(1)->Kind, 2);
  EXPECT_TRUE(L.HasClipRegions());
  // AddEllipseAt takes a centre and a full size: 62 ± 38 and 58 ± 20 give 24..100 by 38..78.
  L.AddEllipseAt("C", rfClip | rfZoom, 62, 58, 76, 40, 3);
  ExpectBox(*L.GetItem(2), {24, 38, 100, 78});
  EXPECT_EQ(L.Count(), 3);
  EXPECT_EQ(L.GetItem(2)->Name, "C");
  EXPECT_THROW(L.GetItem(3), Exception);
  EXPECT_THROW(L.GetItem(-1), Exception);
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
}

TEST(MMRgn, BleedGrowsTheDeviceRegionFarEdgesIncluded)
{
  TCustomScaler S;
  S.SetPixelsPerMMX(10);
  S.SetPixelsPerMMY(10);
  TMMRgnList L;
  L.AddEllipse("Ring", 3, 10, 10, 124, 124, 2.0f); // 114 mm
  L.AddRect("Etikett", 3, 10, 10, 124, 124, 0);
  // At 10 pixels a mm the 2 mm bleed widens 10..124 to 8..126 mm, that is device 80..1260, plus
  // one pixel on the far edges.
  const platform::Region E = L.GetItem(0)->GetRgn(S);
  const TRect B = E.Box();
  EXPECT_EQ(B.Left, 80);
  EXPECT_EQ(B.Top, 80);
  EXPECT_EQ(B.Right, S.XToDevice(126) + 1);
  EXPECT_EQ(B.Bottom, S.YToDevice(126) + 1);
  EXPECT_EQ(B.Right - 1 - B.Left, 1180); // 118 mm
  EXPECT_TRUE(E.PtInRegion(670, 670));
  EXPECT_FALSE(E.PtInRegion(82, 82)); // outside the ellipse, inside its box

  const platform::Region R = L.GetItem(1)->GetRgn(S);
  EXPECT_EQ(R.Box(), TRect(100, 100, 1241, 1241));
  EXPECT_TRUE(R.PtInRegion(1240, 1240));
  // Without bleed of its own a region can still be asked with one.
  EXPECT_EQ(L.GetItem(1)->MakeRgn(S, 1).Box(), TRect(90, 90, 1251, 1251));
}

TEST(MMRgn, PrinterWithUnequalResolutionsGetsDeviceUnits)
{
  platform::RecordingCanvas C(platform::DT_RASPRINTER, 600, 300);
  TScaleCanvas S(&C);
  C.SetMapMode(platform::MM_ANISOTROPIC);
  C.SetWindowExtEx(600, 600);
  C.SetViewportExtEx(600, 300);
  S.SetPixelsPerMMX(10);
  S.SetPixelsPerMMY(10);
  TMMRgnList L;
  L.AddRect("R", 1, 10, 10, 20, 20, 0);
  // Through the anisotropic mapping a logical y unit becomes half a pixel. So 100..200 maps to
  // 50..100 in y, and the box is in device units with the far edge included.
  EXPECT_EQ(L.GetItem(0)->GetRgn(S).Box(), TRect(100, 50, 201, 101));
}
} // namespace document_mmrgn_test_cases
