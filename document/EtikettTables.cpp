// Per-article data of the label-stock geometry. New stock is added here.
#include "document/EtikettTables.h"

namespace {

// ---------------------------------------------------------------- options

const TArtikelOptionen OptionenListe[] = {
  {"KV-7316", 3}, // three rings and three strips: portrait only, may be fed turned
  {"KV-815X", 5}, // inlay sheet: portrait only, may be printed on its back
  // CD and DVD stock: portrait only
  {"KV-3492", 1},
  {"KV-9184", 1},
  {"KV-5527", 1},
  {"KV-6638", 1},
  {"QUIRA58611", 1},
  {"QUIRA58612", 1},
  {"QUIRA58613", 1},
  {"QUIRA58615", 1},
  {"QUIRA58617", 1},
  {"QUIRA58625", 1},
  {"QUIRA58630", 1},
  {"QUIRA58634", 1},
  {"QUIRA58636", 1},
  {"QUIRA58638", 1},
  {"QUIRA58639", 1},
  {"QUIRA58640", 1},
  {"QUIRA58645", 1},
  {"QUIRA58646", 1},
  {"QUIRA58647", 1},
  {"BELVOCLASSIC", 1},
  {"BELVOMAXI", 1},
  {"ZURMARING", 1},
  {"ZURMACDFULLSIZE", 1},
  {"ZURMACDCLASSICSIZE", 1},
  {"ZURMA3CD", 1},
  {"ZURMADUO", 1},
  {"ZURMAINLAY", 1},
  {"QX2601", 1},
  {"QX2601EX", 1},
  {"QX2603", 1},
  {"QX2606", 1},
  {"KELMARO1200", 1},
  {"KELMARO1300", 1},
};

// ---------------------------------------------------------------- regions

constexpr const char* Front = "IDS_CHILDZoom3";
constexpr const char* Back = "IDS_CHILDZoom4";
constexpr const char* Ring = "IDS_CHILDZoom5";
constexpr const char* Label = "IDS_CHILDZoom6";

// Fix rows carry their name as a literal Prefix with a null Key, so the region has the same name
// in every language. FixE and FixR take corners.
constexpr TRegionZeile FixE(const char* Name, double X1, double Y1, double X2, double Y2, uint8_t F, double B)
{
  return {Name, nullptr, "", TRegionForm::Ellipse, X1, Y1, X2, Y2, F, B};
}
constexpr TRegionZeile FixR(const char* Name, double X1, double Y1, double X2, double Y2, uint8_t F, double B)
{
  return {Name, nullptr, "", TRegionForm::Rect, X1, Y1, X2, Y2, F, B};
}
// Loc rows leave Prefix empty and take their name from the language text of Key followed by
// Suffix. LocE and LocR take corners.
constexpr TRegionZeile LocE(const char* Key, const char* Suffix, double X1, double Y1, double X2, double Y2,
                            uint8_t F, double B)
{
  return {"", Key, Suffix, TRegionForm::Ellipse, X1, Y1, X2, Y2, F, B};
}
// The only helper that takes a centre. It stores CX and CY in A and B, and the one diameter D in
// both C and D, so the shape is always a circle. LocAt(Ring, " 1", 103, 78.2, 114, ...) spans 46
// to 160 across and 21.2 to 135.2 down.
constexpr TRegionZeile LocAt(const char* Key, const char* Suffix, double CX, double CY, double D, uint8_t F,
                             double B)
{
  return {"", Key, Suffix, TRegionForm::EllipseAt, CX, CY, D, D, F, B};
}
constexpr TRegionZeile LocR(const char* Key, const char* Suffix, double X1, double Y1, double X2, double Y2,
                            uint8_t F, double B)
{
  return {"", Key, Suffix, TRegionForm::Rect, X1, Y1, X2, Y2, F, B};
}

// Every ring and strip here has flags 3. The rings have a 2 mm bleed and the strips 1 mm.
const TRegionZeile KV7316[] = {
  FixE("Ring 1", 5.5, 10.5, 118.5, 123.5, 3, 2.0),  FixE("Ring 2", 89.5, 92, 202.5, 205, 3, 2.0),
  FixE("Ring 3", 5.5, 173.5, 118.5, 286.5, 3, 2.0), FixR("Etikett 1", 132.5, 10.5, 202.5, 62.5, 3, 1.0),
  FixR("Etikett 2", 5.5, 136, 75.5, 161, 3, 1.0),   FixR("Etikett 3", 132.5, 234.5, 202.5, 286.5, 3, 1.0),
};
// Holds one name for each of KV7316's six rows, in row order. On a sheet fed turned, the first row
// (the topmost ring) is called "Ring 3" and the last strip "Etikett 1".
const char* const KV7316Gedreht[] = {"Ring 3", "Ring 2", "Ring 1", "Etikett 3", "Etikett 2", "Etikett 1"};

// Seven 40 mm rings share the name "Ring" and have flags 1. Each of the three rectangles with
// flags 2 encloses a group of them; "Miniringe oben" runs from 119 to 206, around rings that run
// from 120 to 205.
const TRegionZeile KV9184[] = {
  FixE("Ring 1", 5, 5, 120, 120, 3, 1.0),
  FixE("Ring 2", 90, 84.5, 205, 199.5, 3, 1.0),
  FixE("Ring 3", 5, 164, 120, 279, 3, 1.0),
  FixE("Ring", 120, 5, 160, 45, 1, 1.0),
  FixE("Ring", 165, 5, 205, 45, 1, 1.0),
  FixE("Ring", 165, 50, 205, 90, 1, 1.0),
  FixE("Ring", 42.5, 122, 82.5, 162, 1, 1.0),
  FixE("Ring", 165, 194, 205, 234, 1, 1.0),
  FixE("Ring", 120, 239, 160, 279, 1, 1.0),
  FixE("Ring", 165, 239, 205, 279, 1, 1.0),
  FixR("Miniringe oben", 119, 4, 206, 91, 2, 1.0),
  FixR("Miniring Mitte", 41, 121, 83, 163, 2, 1.0),
  FixR("Miniringe unten", 119, 193, 206, 280, 2, 1.0),
};

// Front and Back have an empty suffix, so each region is named by its language text alone.
const TRegionZeile KV815X[] = {
  LocR(Front, "", 29, 24, 181, 145, 2, 1.0),
  LocR(Back, "", 29, 155, 181, 273, 2, 1.0),
};

// The four 37 mm strips (6 to 43 and 167 to 204) sit either side of the two rings, which run from
// 46 to 164.
const TRegionZeile KV5527[] = {
  LocR(Ring, " 1", 46, 20, 164, 137, 2, 1.0),   LocR(Ring, " 2", 46, 160, 164, 277, 2, 1.0),
  LocR(Label, " 1-2", 6, 20, 43, 137, 2, 1.0),  LocR(Label, " 3-4", 167, 20, 204, 137, 2, 1.0),
  LocR(Label, " 5-6", 6, 160, 43, 277, 2, 1.0), LocR(Label, " 7-8", 167, 160, 204, 277, 2, 1.0),
};

const TRegionZeile KV6638[] = {
  LocR(Front, "", 43, 25, 167, 151, 2, 1.0),
  LocR(Back, "", 11, 150, 199, 277, 2, 1.0),
};

// Two CD rings, one above the other.
const TRegionZeile Q58611[] = {LocAt(Ring, " 1", 103, 78.2, 114, 3, 2.0),
                               LocAt(Ring, " 2", 103, 218.2, 114, 3, 2.0)};
// The two-ring tables differ in centre, diameter and bleed. In LocE tables the corners hold the
// same kind of circle: Q58613's first ring (46, 20, 160, 134) is 114 mm across, centred at (103,
// 77).
const TRegionZeile Q58640[] = {LocAt(Ring, " 1", 103, 79.2, 114, 3, 2.0),
                               LocAt(Ring, " 2", 103, 219.2, 114, 3, 2.0)};
const TRegionZeile Q58625[] = {LocAt(Ring, " 1", 105, 79.4, 117, 3, 2.0),
                               LocAt(Ring, " 2", 105, 219, 117, 3, 2.0)};
const TRegionZeile Q58617[] = {LocAt(Ring, " 1", 107.95, 76.2, 117, 3, 1.0),
                               LocAt(Ring, " 2", 107.95, 203.2, 117, 3, 1.0)};
const TRegionZeile Q58613[] = {LocE(Ring, " 1", 46, 20, 160, 134, 3, 2.0),
                               LocE(Ring, " 2", 46, 160, 160, 274, 3, 2.0)};
const TRegionZeile Q58630[] = {LocAt(Ring, " 1", 105, 73.5, 117, 3, 3.0),
                               LocAt(Ring, " 2", 105, 225, 117, 3, 3.0)};
const TRegionZeile BelvoClassic[] = {LocE(Ring, " 1", 48, 15, 162, 129, 3, 2.0),
                                     LocE(Ring, " 2", 48, 168, 162, 282, 3, 2.0)};
const TRegionZeile BelvoMaxi[] = {LocAt(Ring, " 1", 105, 80, 117, 3, 2.0),
                                  LocAt(Ring, " 2", 105, 217, 117, 3, 2.0)};
const TRegionZeile ZurmaRing[] = {LocE(Ring, " 1", 46.5, 16, 163.5, 133, 3, 1.0),
                                  LocE(Ring, " 2", 46.5, 164, 163.5, 281, 3, 1.0)};
const TRegionZeile ZurmaFull[] = {LocAt(Ring, " 1", 105, 80, 117, 3, 3.0),
                                  LocAt(Ring, " 2", 105, 217, 117, 3, 3.0)};
const TRegionZeile ZurmaClassic[] = {LocAt(Ring, " 1", 105, 80, 114, 3, 3.0),
                                     LocAt(Ring, " 2", 105, 217, 114, 3, 3.0)};
const TRegionZeile QX2601[] = {LocAt(Ring, " 1", 105, 74.25, 117, 3, 2.0),
                               LocAt(Ring, " 2", 105, 222.75, 117, 3, 2.0)};
const TRegionZeile QX2601EX[] = {LocAt(Ring, " 1", 105, 74.25, 117, 3, 1.0),
                                 LocAt(Ring, " 2", 105, 222.75, 117, 3, 1.0)};
const TRegionZeile K1200[] = {LocE(Ring, " 1", 48, 19, 162, 133, 3, 1.0),
                              LocE(Ring, " 2", 48, 164, 162, 278, 3, 1.0)};

// Three CD rings.
const TRegionZeile Q58612[] = {
  LocE(Ring, " 1", 87, 6, 201, 120, 3, 1.0),
  LocE(Ring, " 2", 10, 93, 124, 207, 3, 1.0),
  LocE(Ring, " 3", 87, 179, 201, 293, 3, 1.0),
};
// These corners reappear as the wizard positions in P58634, so the two tables have to be kept in
// step.
const TRegionZeile Q58634[] = {
  LocE(Ring, " 1", 5, 5, 119, 119, 3, 2.0),
  LocE(Ring, " 2", 91, 85, 205, 199, 3, 2.0),
  LocE(Ring, " 3", 5, 167.5, 119, 281.5, 3, 2.0),
};
// The middle ring's centre is moved right of the outer two: 63.5, then 146.5, then 63.5 across.
const TRegionZeile Zurma3CD[] = {
  LocAt(Ring, " 1", 63.5, 63.5, 117, 3, 2.0),
  LocAt(Ring, " 2", 146.5, 148.5, 117, 3, 2.0),
  LocAt(Ring, " 3", 63.5, 233.5, 117, 3, 2.0),
};
const TRegionZeile QX2603[] = {
  LocAt(Ring, " 1", 62, 62, 114, 3, 1.0),
  LocAt(Ring, " 2", 148, 148.5, 114, 3, 1.0),
  LocAt(Ring, " 3", 62, 235, 114, 3, 1.0),
};
const TRegionZeile K1300[] = {
  LocAt(Ring, " 1", 63, 65, 116, 3, 2.0),
  LocAt(Ring, " 2", 147, 148.5, 116, 3, 2.0),
  LocAt(Ring, " 3", 63, 232, 116, 3, 2.0),
};

// Three CD rings and seven mini rings.
const TRegionZeile Q58636[] = {
  LocE(Ring, " 1", 5, 5, 120, 120, 3, 2.0),
  LocE(Ring, " 2", 90, 84.5, 205, 199.5, 3, 2.0),
  LocE(Ring, " 3", 5, 164, 120, 279, 3, 2.0),
  FixE("Ring", 120, 5, 160, 45, 1, 2.0),
  FixE("Ring", 165, 5, 205, 45, 1, 2.0),
  FixE("Ring", 165, 50, 205, 90, 1, 2.0),
  FixE("Ring", 42.5, 122, 82.5, 162, 1, 2.0),
  FixE("Ring", 165, 194, 205, 234, 1, 2.0),
  FixE("Ring", 120, 239, 160, 279, 1, 2.0),
  FixE("Ring", 165, 239, 205, 279, 1, 2.0),
  {"Mini ", Ring, " 1", TRegionForm::Rect, 119, 4, 206, 91, 2, 2.0},
  {"Mini ", Ring, " 2", TRegionForm::Rect, 41, 121, 83, 163, 2, 2.0},
  {"Mini ", Ring, " 3", TRegionForm::Rect, 119, 193, 206, 280, 2, 2.0},
};

// Six 76 mm rings in two columns and three rows.
const TRegionRaster Q58638Raster = {Ring, 2, 3, 62, 58, 86, 86, 76, 3, 2.0};
// Six 76 mm rings are listed row by row rather than through a TRegionRaster. Their centres step 88
// mm across and 90 mm down from (60, 55).
const TRegionZeile QX2606[] = {
  LocAt(Ring, " 1", 60, 55, 76, 3, 3.0),  LocAt(Ring, " 2", 148, 55, 76, 3, 3.0),
  LocAt(Ring, " 3", 60, 145, 76, 3, 3.0), LocAt(Ring, " 4", 148, 145, 76, 3, 3.0),
  LocAt(Ring, " 5", 60, 235, 76, 3, 3.0), LocAt(Ring, " 6", 148, 235, 76, 3, 3.0),
};

const TRegionZeile ZurmaDuo[] = {
  FixE("Ring oben", 46.5, 21.5, 163.5, 138.5, 3, 3.0),
  FixE("Ring unten", 46.5, 158.5, 163.5, 275.5, 3, 3.0),
};
// The strip is 60 x 255 mm, to the right of the two rings.
const TRegionZeile Q58639[] = {
  LocAt(Ring, " 1", 72, 78, 114, 3, 3.0),
  LocAt(Ring, " 2", 72, 219, 114, 3, 3.0),
  LocR(Label, " 1-2-3", 140, 21, 200, 276, 3, 3.0),
};

// Cover card above an inlay card.
const TRegionZeile Q58645[] = {
  LocR(Front, "", 59.5, 24.7, 180.5, 145.7, 2, 1.0),
  LocR(Back, "", 29.5, 155.7, 180.5, 273.7, 2, 1.0),
};
// The front card is 121 mm square (60 to 181, 24 to 145) and the back is 151 x 118 mm. W58646 and
// its positions repeat these sizes and corners.
const TRegionZeile Q58646[] = {
  LocR(Front, "", 60, 24, 181, 145, 2, 1.0),
  LocR(Back, "", 30, 155, 181, 273, 2, 1.0),
};
const TRegionZeile ZurmaInlay[] = {
  LocR(Front, "", 44.5, 20, 165.5, 141, 2, 1.0),
  LocR(Back, "", 29.5, 152, 180.5, 270, 2, 1.0),
};

// Ten numbered cards of 81 x 54 mm.
const TRegionZeile Q58648[] = {
  FixR("1", 19, 13.5, 100, 67.5, 2, 1.0),   FixR("2", 110, 13.5, 191, 67.5, 2, 1.0),
  FixR("3", 19, 67.5, 100, 121.5, 2, 1.0),  FixR("4", 110, 67.5, 191, 121.5, 2, 1.0),
  FixR("5", 19, 121.5, 100, 175.5, 2, 1.0), FixR("6", 110, 121.5, 191, 175.5, 2, 1.0),
  FixR("7", 19, 175.5, 100, 229.5, 2, 1.0), FixR("8", 110, 175.5, 191, 229.5, 2, 1.0),
  FixR("9", 19, 229.5, 100, 283.5, 2, 1.0), FixR("10", 110, 229.5, 191, 283.5, 2, 1.0),
};

// Entries are looked up by code. The aggregate fills Code, Zeilen, Raster and GedrehteNamen in
// that order, so entries that give only rows keep a null raster and no turned names. In the raster
// entry, the ring in row 1, column 1 is centred at (62 + 86, 58 + 86) = (148, 144) and numbered 2
// x 1 + 1 + 1 = 4.
const TRegionEintrag Regionen[] = {
  {"KV-7316", KV7316, nullptr, KV7316Gedreht},
  {"KV-9184", KV9184},
  {"KV-815X", KV815X},
  {"KV-5527", KV5527},
  {"KV-6638", KV6638},
  {"QUIRA58611", Q58611},
  {"QUIRA58640", Q58640},
  {"QUIRA58625", Q58625},
  {"QUIRA58617", Q58617},
  {"QUIRA58613", Q58613},
  {"QUIRA58630", Q58630},
  {"BELVOCLASSIC", BelvoClassic},
  {"BELVOMAXI", BelvoMaxi},
  {"ZURMARING", ZurmaRing},
  {"ZURMACDFULLSIZE", ZurmaFull},
  {"ZURMACDCLASSICSIZE", ZurmaClassic},
  {"QX2601", QX2601},
  {"QX2601EX", QX2601EX},
  {"KELMARO1200", K1200},
  {"QUIRA58612", Q58612},
  {"QUIRA58634", Q58634},
  {"ZURMA3CD", Zurma3CD},
  {"QX2603", QX2603},
  {"KELMARO1300", K1300},
  {"QUIRA58636", Q58636},
  {"QUIRA58638", {}, &Q58638Raster},
  {"QX2606", QX2606},
  {"ZURMADUO", ZurmaDuo},
  {"QUIRA58639", Q58639},
  {"QUIRA58645", Q58645},
  {"QUIRA58646", Q58646},
  {"ZURMAINLAY", ZurmaInlay},
  {"QUIRA58648", Q58648},
};

// ---------------------------------------------------------------- wizard

using T = TWizardTeil;

// The positions equal the top-left corners of the matching region shapes. Q58611's first ring,
// centred at (103, 78.2) with diameter 114, has its corner at (103 - 57, 78.2 - 57) = (46, 21.2).
const TWizardPos P58611[] = {{46, 21.2f}, {46, 161.2f}};
const TWizardPos P58612[] = {{87, 6}, {10, 93}, {87, 179}};
const TWizardPos P58625[] = {{46.5f, 20.9f}, {46.5f, 160.5f}};
const TWizardPos P58640[] = {{46, 22.2f}, {46, 162.2f}};
const TWizardPos P58630[] = {{46.5f, 15}, {46.5f, 166.5f}};
const TWizardPos P58634[] = {{5, 5}, {91, 85}, {5, 167.5f}};
// Each position is a raster centre less half the 76 mm diameter. Column 0, row 0 gives (62 - 38,
// 58 - 38) = (24, 20); column 1, row 2 gives (148 - 38, 230 - 38) = (110, 192).
const TWizardPos P58638[] = {{24, 20}, {110, 20}, {24, 106}, {110, 106}, {24, 192}, {110, 192}};
const TWizardPos P58617[] = {{49.45f, 17.7f}, {49.45f, 144.7f}};
const TWizardPos P58645Cover[] = {{59.5f, 24.7f}};
const TWizardPos P58645Inlay[] = {{29.5f, 155.7f}};
const TWizardPos P58646Cover[] = {{60, 24}};
const TWizardPos P58646Inlay[] = {{30, 155}};
const TWizardPos P58647[] = {{44.5f, 23.2f}, {44.5f, 154.2f}};

// Each piece gives its part, A and B, a C of 0 for every ring, and its positions. The 114 mm outer
// diameter equals that of Q58611's rings.
const TWizardStueck W58611[] = {{T::Ring, 114, 41, 0, P58611}};
const TWizardStueck W58612[] = {{T::Ring, 114, 18, 0, P58612}};
const TWizardStueck W58625[] = {{T::Ring, 117, 18, 0, P58625}};
const TWizardStueck W58640[] = {{T::Ring, 114, 41, 0, P58640}};
const TWizardStueck W58630[] = {{T::Ring, 117, 18, 0, P58630}};
const TWizardStueck W58634[] = {{T::Ring, 114, 18, 0, P58634}};
const TWizardStueck W58638[] = {{T::Ring, 76, 18, 0, P58638}};
const TWizardStueck W58617[] = {{T::Ring, 117, 18, 0, P58617}};
// The inlay's 151 x 118 mm matches Q58645's back rectangle (29.5 to 180.5, 155.7 to 273.7). C is 7
// here and 6.5 in W58646.
const TWizardStueck W58645[] = {{T::Covercard, 121, 121, 0, P58645Cover},
                                {T::Inlaycard, 151, 118, 7, P58645Inlay}};
const TWizardStueck W58646[] = {{T::Covercard, 121, 121, 0, P58646Cover},
                                {T::Inlaycard, 151, 118, 6.5f, P58646Inlay}};
const TWizardStueck W58647[] = {{T::Covercard, 121, 121, 0, P58647}};

// Only these eleven codes have wizard pieces.
const TWizardEintrag Wizard[] = {
  {"QUIRA58611", W58611}, {"QUIRA58612", W58612}, {"QUIRA58625", W58625}, {"QUIRA58640", W58640},
  {"QUIRA58630", W58630}, {"QUIRA58634", W58634}, {"QUIRA58638", W58638}, {"QUIRA58617", W58617},
  {"QUIRA58645", W58645}, {"QUIRA58646", W58646}, {"QUIRA58647", W58647},
};

} // namespace

// Each span covers its whole array, whose length comes from the initializer, so adding an entry
// needs no count kept anywhere else.
std::span<const TArtikelOptionen> ArtikelOptionenListe() { return OptionenListe; }
std::span<const TRegionEintrag> RegionTabelle() { return Regionen; }
std::span<const TWizardEintrag> WizardTabelle() { return Wizard; }
