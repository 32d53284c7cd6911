// What each article brings to the label-stock geometry: its named regions
// (turned with the sheet) and its CD-wizard pieces.
#include "core/Localizer.h"
#include "core/ScaleCanvas.h"
#include "document/Etikett.h"

#include <gtest/gtest.h>

namespace document_etikett_articles_test_cases {

namespace {

// Checks all four edges of a region with EXPECT_FLOAT_EQ, which allows a few ULPs of float
// rounding. It adds the region's name to each failure, so a bad box in a loop over regions can be
// traced to its region.
void ExpectBox(const TMMRgn& G, float L, float T, float R, float B)
{
  EXPECT_FLOAT_EQ(G.Left, L) << G.Name.toStdString();
  EXPECT_FLOAT_EQ(G.Top, T) << G.Name.toStdString();
  EXPECT_FLOAT_EQ(G.Right, R) << G.Name.toStdString();
  EXPECT_FLOAT_EQ(G.Bottom, B) << G.Name.toStdString();
}

} // namespace

// KV-7316 yields three rings followed by three labels. The rings carry Kind 2 and Bleed 2, the
// labels Kind 1 and Bleed 1, so a region's index decides its kind here.
TEST(EtikettArtikel, RegionsOfEachArticle)
{
  TEtikett E;
  EXPECT_EQ(E.Regionen.Count(), 0);

  E.SetVorlage("KV-7316");
  ASSERT_EQ(E.Regionen.Count(), 6);
  const char* Names[] = {"Ring 1", "Ring 2", "Ring 3", "Etikett 1", "Etikett 2", "Etikett 3"};
  for (int I = 0; I < 6; ++I) {
    EXPECT_EQ(E.Regionen.GetItem(I)->Name, Names[I]);
    EXPECT_EQ(E.Regionen.GetItem(I)->Kind, I < 3 ? 2 : 1);
    EXPECT_EQ(E.Regionen.GetItem(I)->Bleed, I < 3 ? 2.0f : 1.0f);
  }
  // Ring 1 spans 118.5 - 5.5 = 113 mm in both directions, a square box.
  ExpectBox(*E.Regionen.GetItem(0), 5.5f, 10.5f, 118.5f, 123.5f);

  // Turned by 180 degrees the numbers follow the turned sheet.
  E.SetBogenGedreht(true);
  // Turning keeps the six regions but reverses the numbers within each group.
  ASSERT_EQ(E.Regionen.Count(), 6);
  const char* Turned[] = {"Ring 3", "Ring 2", "Ring 1", "Etikett 3", "Etikett 2", "Etikett 1"};
  for (int I = 0; I < 6; ++I)
    EXPECT_EQ(E.Regionen.GetItem(I)->Name, Turned[I]);
  // The turned ring's x-range is ring 1's mirrored across 210 mm: 210 - 118.5 = 91.5 and 210 - 5.5
  // = 204.5. Its y-range stays at 10.5 to 123.5.
  ExpectBox(*E.Regionen.GetItem(2), 91.5f, 10.5f, 204.5f, 123.5f);
  ExpectBox(*E.Regionen.GetItem(3), 7.5f, 234.5f, 77.5f, 286.5f);

  TEtikett M;
  M.SetVorlage("KV-9184");
  // KV-9184 has 13 regions, and Flags tells the big ring (1) from the lower mini rings (2).
  ASSERT_EQ(M.Regionen.Count(), 13);
  EXPECT_EQ(M.Regionen.GetItem(3)->Name, "Ring");
  EXPECT_EQ(M.Regionen.GetItem(3)->Flags, 1);
  EXPECT_EQ(M.Regionen.GetItem(12)->Name, "Miniringe unten");
  EXPECT_EQ(M.Regionen.GetItem(12)->Flags, 2);

  // These names are built from localised texts plus a number suffix. The suffix can also be a
  // range, such as " 7-8".
  const QString Ring = GetLangText("IDS_CHILDZoom5");
  const QString Label = GetLangText("IDS_CHILDZoom6");
  TEtikett K;
  K.SetVorlage("KV-5527");
  ASSERT_EQ(K.Regionen.Count(), 6);
  EXPECT_EQ(K.Regionen.GetItem(1)->Name, Ring + " 2");
  EXPECT_EQ(K.Regionen.GetItem(5)->Name, Label + " 7-8");
  // All of KV-5527's regions count as zoom targets and none of them as clip regions.
  EXPECT_FALSE(K.Regionen.HasClipRegions());
  EXPECT_TRUE(K.Regionen.HasZoomRegions());

  TEtikett I;
  I.SetVorlage("KV-815X");
  ASSERT_EQ(I.Regionen.Count(), 2);
  EXPECT_EQ(I.Regionen.GetItem(0)->Name, GetLangText("IDS_CHILDZoom3"));
  EXPECT_EQ(I.Regionen.GetItem(1)->Name, GetLangText("IDS_CHILDZoom4"));

  // The generated grid of six small rings.
  TEtikett G;
  G.SetVorlage("QUIRA58638");
  ASSERT_EQ(G.Regionen.Count(), 6);
  EXPECT_EQ(G.Regionen.GetItem(3)->Name, Ring + " 4");
  // The generated grid puts ring 4's box around (148, 144) with a half size of 38, which makes a
  // 76 mm square.
  ExpectBox(*G.Regionen.GetItem(3), 148 - 38, 144 - 38, 148 + 38, 144 + 38);
}

// GetClipRegions replaces the list rather than appending to it. A second call on KV-9184 still
// gives 10 entries, not 20, and a zoom-only article empties the list.
TEST(EtikettArtikel, ClipRegionsAreReplacedOnEveryCall)
{
  TCustomScaler S;
  TEtikett E;
  std::vector<platform::Region> List;
  E.GetClipRegions(S, List);
  EXPECT_TRUE(List.empty());
  E.SetVorlage("KV-9184");
  E.GetClipRegions(S, List);
  EXPECT_EQ(List.size(), 10u); // three rings and seven mini rings
  E.GetClipRegions(S, List);
  EXPECT_EQ(List.size(), 10u);
  E.SetVorlage("KV-815X"); // zoom targets only
  E.GetClipRegions(S, List);
  EXPECT_TRUE(List.empty());
}

// Each SetVorlage replaces the wizard pieces, and an article without pieces leaves the list empty.
TEST(EtikettArtikel, WizardPiecesOfEachArticle)
{
  TEtikett E;
  EXPECT_EQ(E.WizDlgDaten.Count(), 0);

  E.SetVorlage("QUIRA58611");
  ASSERT_EQ(E.WizDlgDaten.Count(), 1);
  auto* Ring = dynamic_cast<TWizDlgRingData*>(E.WizDlgDaten.GetItem(0));
  ASSERT_TRUE(Ring);
  EXPECT_EQ(Ring->OuterDiameter, 114);
  EXPECT_EQ(Ring->InnerDiameter, 41);
  EXPECT_EQ(Ring->Caption, GetLangSectionText("TemplateQUIRA", "ID_ZODAZAR"));
  // Under the test language the localised caption resolves to the fixed text "CD Label".
  EXPECT_EQ(Ring->Caption, "CD Label");
  ASSERT_EQ(Ring->Positions.size(), 2u);
  EXPECT_EQ(Ring->Positions[1], (TFloatPoint{46, 161.2f}));

  E.SetVorlage("QUIRA58638");
  ASSERT_EQ(E.WizDlgDaten.Count(), 1);
  EXPECT_EQ(E.WizDlgDaten.GetItem(0)->Positions.size(), 6u);

  // QUIRA58646 gives two pieces: a covercard first, then an inlay card carrying its own spine
  // width.
  E.SetVorlage("QUIRA58646");
  ASSERT_EQ(E.WizDlgDaten.Count(), 2);
  EXPECT_EQ(E.WizDlgDaten.GetItem(0)->Kind, wkCovercard);
  auto* Inlay = dynamic_cast<TWizDlgInlaycardData*>(E.WizDlgDaten.GetItem(1));
  ASSERT_TRUE(Inlay);
  EXPECT_EQ(Inlay->SpineWidth, 6.5f);
  EXPECT_EQ(Inlay->Caption, GetLangSectionText("TemplateQUIRA", "ID_INLAYCARD"));
  EXPECT_EQ(Inlay->Positions[0], (TFloatPoint{30, 155}));

  E.SetVorlage("KV-7316");
  EXPECT_EQ(E.WizDlgDaten.Count(), 0);
}
} // namespace document_etikett_articles_test_cases
