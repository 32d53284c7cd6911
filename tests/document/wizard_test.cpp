// CD-wizard pieces: construction, drawing and regions (pixel checks), and
// the folders of their pictures.
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "document/WizDlgDaten.h"
#include "tests/core/SettingsEnv.h"

#include <gtest/gtest.h>

namespace document_wizard_test_cases {

namespace {

// A 10 pixels per millimetre bitmap, white.
struct Bitmap
{
  TBmpScaleCanvas C;
  explicit Bitmap(int W, int H)
  {
    C.SetSize(W, H);
    // At 10 pixels per millimetre a size of W millimetres covers 10 W pixels, so a ring of 50
    // spans 500.
    C.SetPixelsPerMMX(10);
    C.SetPixelsPerMMY(10);
  }
  TColor At(int X, int Y) { return C.Canvas->GetPixel(X, Y); }
};

} // namespace

TEST(WizDlgDaten, ConstructorsSetKindAndSize)
{
  TWizDlgData Base;
  EXPECT_EQ(Base.Kind, wkNone);
  EXPECT_EQ(Base.Width, 100);
  EXPECT_EQ(Base.Height, 100);
  ASSERT_EQ(Base.Positions.size(), 1u);
  EXPECT_EQ(Base.Positions[0], (TFloatPoint{0, 0}));
  EXPECT_EQ(Base.GetRegistrySection(), "");
  EXPECT_EQ(Base.GetBackgroundDir(), "");

  // Width and Height both take the first argument; the second argument sets neither.
  TWizDlgRingData Ring(117, 18);
  EXPECT_EQ(Ring.Kind, wkRing);
  EXPECT_EQ(Ring.Width, 117);
  EXPECT_EQ(Ring.Height, 117);
  EXPECT_EQ(Ring.GetRegistrySection(), "Designwizzard\\ZODazar");
  TWizDlgCovercardData Cover(121, 121);
  EXPECT_EQ(Cover.Kind, wkCovercard);
  EXPECT_EQ(Cover.GetRegistrySection(), "Designwizzard\\Covercard");
  TWizDlgInlaycardData Inlay(151, 118, 6.5f);
  EXPECT_EQ(Inlay.Kind, wkInlaycard);
  EXPECT_EQ(Inlay.Width, 151);
  EXPECT_EQ(Inlay.Height, 118);
  EXPECT_EQ(Inlay.SpineWidth, 6.5f);
  EXPECT_EQ(Inlay.GetRegistrySection(), "Designwizzard\\Inlaycard");

  // An empty list raises Exception for any index, 0 included.
  TWizDlgDaten L;
  EXPECT_EQ(L.Count(), 0);
  EXPECT_THROW(L.GetItem(0), Exception);
}

TEST(WizDlgDaten, RingFillLeavesTheHoleEmpty)
{
  Bitmap B(600, 600);
  // The 50 mm ring spans pixels 0 to 500 and is centred on (250, 250).
  TWizDlgRingData Ring(50, 20);
  B.C.Canvas->GetBrush().Color = clBlue;
  B.C.Canvas->GetPen().Color = clBlack;
  Ring.FillShape(B.C);
  EXPECT_EQ(B.At(250, 250), clWhite); // the hole
  // This point is 200 pixels above the centre, inside the outer radius of 250.
  EXPECT_EQ(B.At(250, 50), clBlue);   // the ring
  EXPECT_EQ(B.At(30, 30), clWhite);   // outside
  // This point is 300 pixels right of the centre, past the ring's edge.
  EXPECT_EQ(B.At(550, 250), clWhite);

  const platform::Region R = Ring.GetRegion(B.C);
  EXPECT_FALSE(R.PtInRegion(250, 250));
  EXPECT_TRUE(R.PtInRegion(250, 50));
  EXPECT_FALSE(R.PtInRegion(30, 30));
  // Every call makes a region of its own.
  platform::Region R2 = Ring.GetRegion(B.C);
  // Moving the second region must leave the first where it was.
  R2.Offset(1000, 0);
  EXPECT_TRUE(R.PtInRegion(250, 50));

  // The outline leaves the inside alone.
  Bitmap O(600, 600);
  O.C.Canvas->GetBrush().Color = clBlue;
  Ring.DrawOutline(O.C);
  EXPECT_EQ(O.At(250, 50), clWhite);
  // The pen still draws the edge at the top of the ring.
  EXPECT_EQ(O.At(250, 0), clBlack);
}

TEST(WizDlgDaten, CardsAndBaseDrawTheirRectangle)
{
  Bitmap B(300, 300);
  B.C.Canvas->GetBrush().Color = clRed;
  // 20 by 10 millimetres is a 200 by 100 pixel rectangle starting at the origin.
  TWizDlgCovercardData Cover(20, 10);
  Cover.FillShape(B.C);
  // The corner takes the outline's pen, the inside takes the brush.
  EXPECT_EQ(B.At(0, 0), clBlack);
  EXPECT_EQ(B.At(100, 50), clRed);
  EXPECT_EQ(B.At(250, 50), clWhite);
  EXPECT_TRUE(Cover.GetRegion(B.C).PtInRegion(100, 50));
  // This point lies below the card's 100 pixel height.
  EXPECT_FALSE(Cover.GetRegion(B.C).PtInRegion(100, 150));

  Bitmap D(300, 300);
  D.C.Canvas->GetBrush().Color = clRed;
  TWizDlgInlaycardData Inlay(20, 10, 1);
  Inlay.DrawOutline(D.C);
  EXPECT_EQ(D.At(100, 50), clWhite);
  EXPECT_EQ(D.At(100, 0), clBlack);

  Bitmap F(300, 300);
  F.C.Canvas->GetBrush().Color = clRed;
  TWizDlgData Base;
  Base.Width = 20;
  Base.Height = 10;
  Base.FillShape(F.C);
  // The base class fills without an outline, so even the corner takes the brush colour.
  EXPECT_EQ(F.At(0, 0), clRed); // brush only
  EXPECT_EQ(Base.GetRegion(F.C).Box(), TRect(0, 0, 200, 100));
}

TEST(WizDlgDaten, FoldersDefaultBesideTheProgram)
{
  TSettingsEnv Env;
  TWizDlgRingData Ring(117, 18);
  TWizDlgCovercardData Cover(121, 121);
  TWizDlgInlaycardData Inlay(151, 118, 7);
  EXPECT_EQ(Ring.GetBackgroundDir(), GetExeFolder() + "Wizzard/Labels/JPG/");
  EXPECT_EQ(Ring.GetTextDir(), GetExeFolder() + "Wizzard/Labels/Text/");
  EXPECT_EQ(Cover.GetBackgroundDir(), GetExeFolder() + "Wizzard/Cover/JPG/");
  EXPECT_EQ(Inlay.GetTextDir(), GetExeFolder() + "Wizzard/Inlay/Text/");

  // A setting replaces one section's default folder, and a missing trailing slash is added, as the
  // check below shows.
  GetRegIniFile().WriteString("Designwizzard\\ZODazar", "BackgroundDir", "/srv/bilder");
  GetRegIniFile().WriteString("Designwizzard\\Covercard", "TextDir", "/srv/texte/");
  EXPECT_EQ(Ring.GetBackgroundDir(), "/srv/bilder/");
  EXPECT_EQ(Cover.GetTextDir(), "/srv/texte/");
  // The inlay's section has no entry, so it keeps its default folder.
  EXPECT_EQ(Inlay.GetBackgroundDir(), GetExeFolder() + "Wizzard/Inlay/JPG/");
}
} // namespace document_wizard_test_cases
