// Consistency of the stock tables: every code that a table names must be one
// that the resolver can produce, the resolver's order must let longer codes
// win, and the tables keep the shape the program relies on.
#include "document/EtikettTables.h"
#include "document/WasserzeichenProgramme.h"
#include "document/WasserzeichenTables.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <map>

namespace document_artwork_tables_test_cases {

namespace {

// Builds the set that every other table is checked against. Each resolver row adds its shared Code
// when it has one, otherwise its own Suchtext, so a row without a Code stands for itself.
QSet<QString> ResolvableCodes()
{
  QSet<QString> Codes;
  for (const TArtikelSuche& R : ArtikelSuchliste())
    Codes.insert(QString::fromLatin1(R.Code ? R.Code : R.Suchtext));
  return Codes;
}

} // namespace

TEST(ArtworkTables, ResolverRowsAndSharedCodes)
{
  const auto Rows = ArtikelSuchliste();
  EXPECT_EQ(Rows.size(), 155u);
  EXPECT_STREQ(Rows[0].Suchtext, "Kreis");

  // Rows are grouped by shared Code in table order, so the colour checks below can index by
  // position. std::map's operator[] inserts an empty list for a missing key, which is why the size
  // ASSERTs come before any indexing.
  std::map<std::string, std::vector<const TArtikelSuche*>> Shared;
  QSet<QString> Texts;
  for (const TArtikelSuche& R : Rows) {
    // Each Suchtext may appear only once in the resolver list.
    EXPECT_FALSE(Texts.contains(QLatin1String(R.Suchtext))) << R.Suchtext;
    Texts.insert(QLatin1String(R.Suchtext));
    if (R.Code)
      Shared[R.Code].push_back(&R);
  }
  size_t SharedRows = 0;
  for (const auto& [Code, List] : Shared)
    SharedRows += List.size();
  // Only rows with a Code count here. The four groups checked in this test hold 6 + 6 + 4 + 4 = 20
  // rows, so this total leaves no room for any other shared code.
  EXPECT_EQ(SharedRows, 20u);
  ASSERT_EQ(Shared["BELVOCLASSIC"].size(), 6u);
  ASSERT_EQ(Shared["BELVOMAXI"].size(), 6u);

  // Colour variants: one base in four colours, another in gold and silver,
  // three of them without strip labels.
  const auto& Bunt = Shared["QUIRA58640"];
  ASSERT_EQ(Bunt.size(), 4u);
  // The order matters: the four rows must come in exactly this colour sequence, so reordering the
  // table fails even if the same colours remain.
  const TColor BuntFarben[] = {clYellow, clBlue, clRed, clGreen};
  for (size_t I = 0; I < 4; ++I) {
    EXPECT_EQ(Bunt[I]->Farbe, BuntFarben[I]);
    EXPECT_FALSE(Bunt[I]->OhneStreifen);
  }
  const auto& Gold = Shared["QUIRA58625"];
  ASSERT_EQ(Gold.size(), 4u);
  const TColor GoldFarben[] = {0x0080D2F7, clSilver, 0x0080D2F7, clSilver};
  // Only the first of the four rows keeps its strip labels.
  const bool Ohne[] = {false, true, true, true};
  for (size_t I = 0; I < 4; ++I) {
    EXPECT_EQ(Gold[I]->Farbe, GoldFarben[I]);
    EXPECT_EQ(Gold[I]->OhneStreifen, Ohne[I]);
  }
}

TEST(ArtworkTables, LongerCodesComeFirst)
{
  const auto Rows = ArtikelSuchliste();
  // This pairwise check grows with the square of the 155 rows. A later Suchtext must never contain
  // an earlier one. For example, if "QX2601" came before "QX2601EX", text holding the longer code
  // would be caught by the shorter one first.
  for (size_t I = 0; I < Rows.size(); ++I)
    for (size_t J = I + 1; J < Rows.size(); ++J)
      EXPECT_FALSE(QString::fromLatin1(Rows[J].Suchtext).contains(QLatin1String(Rows[I].Suchtext)))
        << Rows[J].Suchtext << " is shadowed by " << Rows[I].Suchtext;
  // The default sheet's text resolves to nothing.
  for (const TArtikelSuche& R : Rows)
    EXPECT_FALSE(QStringLiteral("Standard DIN A4 Seite").contains(QLatin1String(R.Suchtext)));
}

TEST(ArtworkTables, SetupRowsByOutline)
{
  const auto Rows = ArtikelSetupListe();
  EXPECT_EQ(Rows.size(), 78u);
  // Setup codes are matched against resolvable codes rather than raw Suchtexts, so a row may name
  // a shared code.
  const QSet<QString> Codes = ResolvableCodes();
  std::map<TUmrissArt, int> Count;
  QSet<QString> Seen;
  for (const TArtikelSetup& R : Rows) {
    EXPECT_TRUE(Codes.contains(QLatin1String(R.Code))) << R.Code;
    EXPECT_FALSE(Seen.contains(QLatin1String(R.Code))) << R.Code;
    Seen.insert(QLatin1String(R.Code));
    ++Count[R.Umriss];
    EXPECT_GE(R.Breite, 8);
    EXPECT_LE(R.Breite, 297);
    EXPECT_GE(R.Hoehe, 8);
    EXPECT_LE(R.Hoehe, 297);
    // Only the two rounded outline kinds carry a radius, and it must be 1, 2 or 3. Every other
    // kind must have 0.
    if (R.Umriss == TUmrissArt::KeinerOhnePunkte || R.Umriss == TUmrissArt::Abgerundet)
      EXPECT_TRUE(R.Radius == 1 || R.Radius == 2 || R.Radius == 3) << R.Code;
    else
      EXPECT_EQ(R.Radius, 0) << R.Code;
  }
  // These eight counts add up to 78, the row count checked above, so no row uses any other outline
  // kind.
  EXPECT_EQ(Count[TUmrissArt::Rechteck], 18);
  EXPECT_EQ(Count[TUmrissArt::Standard], 7);
  EXPECT_EQ(Count[TUmrissArt::StreifenQuer], 3);
  EXPECT_EQ(Count[TUmrissArt::StreifenLaengs], 1);
  EXPECT_EQ(Count[TUmrissArt::Polygon], 2);
  EXPECT_EQ(Count[TUmrissArt::Keiner], 35);
  EXPECT_EQ(Count[TUmrissArt::KeinerOhnePunkte], 5);
  EXPECT_EQ(Count[TUmrissArt::Abgerundet], 7);

  const TArtikelSetup* Karte = FindArtikelSetup("QUIRA58665");
  ASSERT_TRUE(Karte);
  // Punkte holds x and y values interleaved, so its size is twice the point count.
  EXPECT_EQ(Karte->Punkte.size(), 34u); // 17 points
  const TArtikelSetup* Streifen = FindArtikelSetup("QUIRA58666");
  ASSERT_TRUE(Streifen);
  EXPECT_EQ(Streifen->Punkte.size(), 26u);         // 13 points
  // FindArtikelSetup returns nullptr, not a default row, for a code that has no setup row.
  EXPECT_EQ(FindArtikelSetup("KV-7316"), nullptr); // A4 defaults
}

TEST(ArtworkTables, ProgramsNameKnownCodesOnce)
{
  const QSet<QString> Codes = ResolvableCodes();
  QSet<QString> Seen;
  for (const TZeichenProgramm& P : ZeichenProgramme())
    for (const char* C : P.Codes) {
      EXPECT_TRUE(Codes.contains(QLatin1String(C))) << C;
      // A code may be claimed only once across all programs, not just once within a single
      // program.
      EXPECT_FALSE(Seen.contains(QLatin1String(C))) << C;
      Seen.insert(QLatin1String(C));
    }
  // Stock without an outline must draw itself.
  for (const TArtikelSetup& R : ArtikelSetupListe()) {
    if (R.Umriss != TUmrissArt::Keiner && R.Umriss != TUmrissArt::KeinerOhnePunkte)
      continue;
    const TZeichenProgramm* P = FindZeichenProgramm(QLatin1String(R.Code));
    // ASSERT ends the test at the first missing program, so P is never dereferenced while null.
    ASSERT_TRUE(P) << R.Code;
    EXPECT_NE(P->Flaeche, TFlaechenArt::Umriss) << R.Code;
  }
}

TEST(ArtworkTables, OptionsRegionsAndWizardRowsUseKnownCodes)
{
  const QSet<QString> Codes = ResolvableCodes();
  int Eins = 0;
  for (const TArtikelOptionen& O : ArtikelOptionenListe()) {
    EXPECT_TRUE(Codes.contains(QLatin1String(O.Code))) << O.Code;
    // Every row has option 1 except KV-7316 with 3 and KV-815X with 5. Any other code with a value
    // other than 1 falls into the last branch and fails.
    if (O.Optionen == 1)
      ++Eins;
    else if (QLatin1String(O.Code) == QLatin1String("KV-7316"))
      EXPECT_EQ(O.Optionen, 3);
    else {
      EXPECT_EQ(QLatin1String(O.Code), QLatin1String("KV-815X"));
      EXPECT_EQ(O.Optionen, 5);
    }
  }
  // Together with the two exceptions, this makes 35 option rows in all.
  EXPECT_EQ(Eins, 33);

  EXPECT_EQ(RegionTabelle().size(), 33u);
  for (const TRegionEintrag& E : RegionTabelle()) {
    EXPECT_TRUE(Codes.contains(QLatin1String(E.Code))) << E.Code;
    // An entry must have region lines, a raster, or both; an entry with neither fails.
    EXPECT_TRUE(!E.Zeilen.empty() || E.Raster) << E.Code;
    for (const TRegionZeile& Z : E.Zeilen) {
      EXPECT_TRUE(Z.Flags >= 1 && Z.Flags <= 3);
      EXPECT_TRUE(Z.Bleed == 1.0 || Z.Bleed == 2.0 || Z.Bleed == 3.0);
    }
  }

  EXPECT_EQ(WizardTabelle().size(), 11u);
  for (const TWizardEintrag& E : WizardTabelle()) {
    EXPECT_TRUE(Codes.contains(QLatin1String(E.Code))) << E.Code;
    // Only QUIRA codes may appear in the wizard table, and each piece must list at least one
    // position.
    EXPECT_TRUE(QLatin1String(E.Code).startsWith(QLatin1String("QUIRA"))) << E.Code;
    for (const TWizardStueck& S : E.Stuecke)
      EXPECT_FALSE(S.Positionen.empty());
  }
}
} // namespace document_artwork_tables_test_cases
