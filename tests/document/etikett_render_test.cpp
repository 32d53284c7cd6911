// Whole sheets and single labels drawn through the scaled canvas, checked
// pixel by pixel and written as PNGs to look at.
#include "core/Colour.h"
#include "core/ScaleCanvas.h"
#include "document/Etikett.h"

#include <gtest/gtest.h>

#include <QImage>

#include <limits>
#include <memory>

namespace document_etikett_render_test_cases {

namespace {

constexpr float PxPerMM = 4;

struct Sheet
{
  TBmpScaleCanvas C;
  Sheet(float WidthMM, float HeightMM)
  {
    C.SetSize(int(WidthMM * PxPerMM) + 8, int(HeightMM * PxPerMM) + 8);
    C.SetPixelsPerMMX(PxPerMM);
    C.SetPixelsPerMMY(PxPerMM);
    C.Canvas->GetBrush().Color = 0x00D0D0D0;
    C.Canvas->FillRect(TRect(0, 0, C.Bitmap->Width(), C.Bitmap->Height()));
  }
  TColor At(float XMM, float YMM) { return C.Canvas->GetPixel(C.XToDevice(XMM), C.YToDevice(YMM)); }
  void Save(const char* Name)
  {
    EXPECT_TRUE(C.Bitmap->Snapshot().save(QStringLiteral(QUIRA_TEST_OUT "/") + Name));
  }
};

} // namespace

TEST(EtikettRender, A4SheetOf24RoundedLabels)
{
  TEtikett E;
  E.SetBezeichnung("Adressetiketten 70 x 37 mm");
  E.SetVorlage("");
  E.SetBreite(70);
  E.SetHoehe(37);
  E.SetRandOben(0.5f);
  E.SetAnzahlX(3);
  E.SetAnzahlY(8);
  E.Eckradius = 3;
  Sheet S(210, 297);
  E.DrawBogen(S.C);
  S.Save("etikett_a4_3x8.png");

  EXPECT_EQ(S.At(105, 0.2f), clWhite); // the page
  EXPECT_EQ(S.At(70 + 35, 37.5f),
            clBlack);                            // top edge of the second row's middle label
  EXPECT_EQ(S.At(70, 37.5f), clWhite);           // four rounded corners meet here
  EXPECT_EQ(S.At(70 + 35, 37.5f + 18), clWhite); // a label's face
  EXPECT_EQ(S.At(0, 0.5f + 37 * 4 + 18), clBlack);
  EXPECT_EQ(S.At(210, 148.5f), clBlack); // the page's right edge

  // The same labels with square corners.
  E.Eckradius = 0;
  Sheet Q(210, 297);
  E.DrawBogen(Q.C);
  EXPECT_EQ(Q.At(70, 37.5f), clBlack);
}

TEST(EtikettRender, CDSheetsWithTheirRings)
{
  TEtikett E;
  E.SetBezeichnung("CD Etiketten");
  E.SetVorlage("KV-7316");
  Sheet S(210, 297);
  E.DrawBogen(S.C);
  S.Save("etikett_cd_kv7316.png");
  // Cut lines are grey on the screen: the top of ring 1 (113 mm about
  // (62, 67)) and the left edge of strip label 2.
  EXPECT_EQ(S.At(62, 67 - 56.5f), clGray);
  EXPECT_EQ(S.At(5.5f, 150), clGray);
  EXPECT_EQ(S.At(62, 67), clWhite);

  // Turned by 180 degrees the rings change sides.
  E.SetBogenGedreht(true);
  Sheet T(210, 297);
  E.DrawBogen(T.C);
  T.Save("etikett_cd_kv7316_gedreht.png");
  EXPECT_EQ(T.At(210 - 62, 297 - 67 - 56.5f), clGray);
  EXPECT_EQ(T.At(5.5f, 150), clWhite);
  EXPECT_EQ(T.At(204.5f, 297 - 150), clGray);

  // A coloured two-CD sheet: the CD labels in the sheet's colour.
  TEtikett Y;
  Y.SetVorlage("QUIRA58641");
  Sheet G(210, 297);
  Y.DrawBogen(G.C);
  G.Save("etikett_cd_gelb.png");
  EXPECT_EQ(G.At(103, 79.2f - 40), clYellow);
  EXPECT_EQ(G.At(103, 79.2f), clWhite); // the hole
  EXPECT_EQ(G.At(190, 79.2f), clWhite);
}

TEST(EtikettRender, LandscapeSheet)
{
  TEtikett E;
  E.SetBreite(100);
  E.SetHoehe(50);
  E.SetRandLinks(5);
  E.SetRandOben(10);
  E.SetAnzahlX(2);
  E.SetAnzahlY(3);
  E.Eckradius = 4;
  E.SetQuer(true);
  Sheet S(297, 210);
  E.DrawBogen(S.C);
  S.Save("etikett_quer.png");
  EXPECT_EQ(S.At(296, 105), clWhite); // the page lies across
  EXPECT_EQ(S.At(297, 105), clBlack);
  EXPECT_EQ(S.At(10 + 25, 5),
            clBlack);                   // top edge of the first label, 50 mm wide
  EXPECT_EQ(S.At(10, 5 + 50), clBlack); // its left edge, 100 mm tall
  EXPECT_EQ(S.At(10, 5), clWhite);      // its rounded corner
  EXPECT_EQ(S.At(110 + 25, 105 + 50), clWhite);
  EXPECT_EQ(S.At(110 + 50, 105 + 50), clBlack);

  // A folded card turned a quarter: its fold runs down the landscape label.
  TEtikett K;
  K.SetBezeichnung("Klappkarte");
  K.SetVorlage("1KNICKH");
  K.SetBreite(148);
  K.SetHoehe(210);
  K.SetQuer(true);
  Sheet C(297, 210);
  C.C.Canvas->GetBrush().Color = clWhite;
  K.DrawEtikett(C.C, true);
  C.Save("etikett_quer_klappkarte.png");
  EXPECT_EQ(C.At(105, 74),
            clSilver); // the band in the middle of the turned card
  EXPECT_EQ(C.At(50, 74), clWhite);
}

// The previews of print positions draw a landscape sheet's label upright:
// as the same sheet in portrait would draw it, the sheet left landscape.
TEST(EtikettRender, UprightLabelOfALandscapeSheet)
{
  auto Card = [](bool Quer) {
    auto K = std::make_unique<TEtikett>();
    K->SetBezeichnung("Klappkarte");
    K->SetVorlage("1KNICKH");
    K->SetBreite(148);
    K->SetHoehe(210);
    K->SetQuer(Quer);
    return K;
  };
  auto Draw = [](TEtikett& K, LabelTurn Turn, bool At) {
    auto S = std::make_unique<Sheet>(297, 297);
    S->C.Canvas->GetBrush().Color = clWhite;
    if (At)
      K.DrawEtikettAt(*S->C.Canvas, TRect(10, 10, 10 + 148 * 4, 10 + 210 * 4), Turn);
    else
      K.DrawEtikett(S->C, false, Turn);
    return S->C.Bitmap->Snapshot();
  };
  auto Landscape = Card(true);
  auto Portrait = Card(false);
  for (bool At : {false, true}) {
    const QImage Upright = Draw(*Landscape, LabelTurn::Upright, At);
    EXPECT_TRUE(Landscape->Quer);
    EXPECT_EQ(Upright, Draw(*Portrait, LabelTurn::AsSheet, At)) << At;
    EXPECT_NE(Upright, Draw(*Landscape, LabelTurn::AsSheet, At)) << At;
  }
}

TEST(EtikettRender, SingleLabelWithShadow)
{
  TEtikett E;
  E.SetBreite(60);
  E.SetHoehe(40);
  E.Eckradius = 5;
  Sheet S(70, 50);
  E.DrawEtikett(S.C, true);
  S.Save("etikett_schatten.png");
  TRGBHSL H(EtikettHintergrund);
  H.SetLuminance(H.Luminance * 0.93);
  H.SetSaturation(H.Saturation * 0.93);
  const TRect R = E.GetEtikettRect(S.C);
  EXPECT_EQ(S.C.Canvas->GetPixel(R.Right + 1, R.Top + 80), H.GetColor());
  EXPECT_EQ(S.C.Canvas->GetPixel(R.Left + 120, R.Bottom + 1), H.GetColor());
  EXPECT_EQ(S.C.Canvas->GetPixel(R.Left + 120, R.Top), clBlack);
  EXPECT_EQ(S.C.Canvas->GetPixel(R.Left + 120, R.Top + 80), clWhite);
  EXPECT_NE(H.GetColor(), EtikettHintergrund);

  // The region of a sheet without a code is none; the artwork lines alone.
  EXPECT_FALSE(E.GetEtikettRegion(S.C).has_value());
  TEtikett K;
  K.SetVorlage("QUIRA58662");
  K.SetBreite(86);
  K.SetHoehe(108);
  auto Rgn = K.GetEtikettRegion(S.C);
  ASSERT_TRUE(Rgn.has_value());
  EXPECT_FALSE(Rgn->PtInRegion(S.C.XToDevice(43), S.C.YToDevice(54)));
  EXPECT_TRUE(Rgn->PtInRegion(S.C.XToDevice(43), S.C.YToDevice(20)));
}

TEST(EtikettRender, DamagedSizesDrawQuickly)
{
  const float Nan = std::numeric_limits<float>::quiet_NaN();
  const float Inf = std::numeric_limits<float>::infinity();
  struct Case
  {
    float W, H, R;
    int X, Y;
  } Cases[] = {
    {0, 0, 0, 1, 1},     {-50, 30, 2, 2, 2}, {Nan, 40, 0, 1, 1},          {70, Inf, 3, 1, 1},
    {70, 40, Nan, 3, 3}, {70, 40, -5, 2, 2}, {1e30f, 1e30f, 1e30f, 1, 1}, {70, 40, 1e9f, 1, 1},
  };
  for (const Case& C : Cases) {
    TEtikett E;
    E.SetBreite(C.W);
    E.SetHoehe(C.H);
    E.Eckradius = C.R;
    E.SetAnzahlX(C.X);
    E.SetAnzahlY(C.Y);
    Sheet S(100, 100);
    E.DrawBogen(S.C);
    E.DrawEtikett(S.C, true);
    E.DrawWasserzeichen(S.C);
    EXPECT_FALSE(E.GetEtikettRegion(S.C).has_value());
  }
}
} // namespace document_etikett_render_test_cases
