// Known label stock: the resolver list and the box and outline of each code.
// New stock is added here (and its drawing program in
// WasserzeichenProgramme.cpp); no code elsewhere lists article codes.
//
// Stock whose artwork is a stored picture names its resources here; the
// pictures themselves lie under resources/wmf.
#include "document/WasserzeichenTables.h"

#include <QString>

#include <array>
#include <cstring>

namespace {

constexpr TColor clGold = 0x0080D2F7; // red 247, green 210, blue 128

// Order matters: the first row whose text occurs in the sheet's text wins.
// Round labels by name come first; a code that contains another comes
// before it.
const TArtikelSuche Suchliste[] = {
  {"Kreis"},
  // picture sheets
  {"GORBENTA3301F"},
  {"GORBENTA3301B"},
  {"QUIRA58699"},
  {"QUIRA58700"},
  {"QUIRA58701"},
  {"KELMARO2700"},
  {"KELMARO2701"},
  {"KELMARO2702"},
  {"ZURMAFOTO4"},
  // the maker's own stock
  {"KV-7316"},
  {"KV-815X"},
  {"KV-3492"},
  {"KV-9184"},
  {"KV-5527"},
  {"KV-6638"},
  // folded cards, window envelope, transfer sheets
  {"1KNICKH"},
  {"1KNICKV"},
  {"2KNICKH"},
  {"2KNICKV"},
  {"3KNICKV"},
  {"DINLANGFENSTER"},
  {"TShirtWZ2"},
  {"TShirtWZ3"},
  {"TShirtWZ4"},
  {"TShirtWZ5"},
  {"TShirtWZ12"},
  {"TShirtWZ15"},
  // first label-paper firm: CD and DVD sheets
  {"QUIRA58611", nullptr, clWhite},
  {"QUIRA58612"},
  {"QUIRA58613"},
  {"QUIRA58615"},
  {"QUIRA58616"},
  {"QUIRA58617"},
  {"QUIRA58619"},
  {"QUIRA58625", nullptr, clWhite},
  {"QUIRA58626", "QUIRA58625", clGold},
  {"QUIRA58627", "QUIRA58625", clSilver, true},
  {"QUIRA58628", "QUIRA58625", clGold, true},
  {"QUIRA58629", "QUIRA58625", clSilver, true},
  {"QUIRA58630"},
  {"QUIRA58634"},
  {"QUIRA58636"},
  {"QUIRA58637"},
  {"QUIRA58638"},
  {"QUIRA58639"},
  {"QUIRA58640", nullptr, clWhite},
  {"QUIRA58641", "QUIRA58640", clYellow},
  {"QUIRA58642", "QUIRA58640", clBlue},
  {"QUIRA58643", "QUIRA58640", clRed},
  {"QUIRA58644", "QUIRA58640", clGreen},
  {"QUIRA58645"},
  {"QUIRA58646"},
  {"QUIRA58647"},
  {"QUIRA58648"},
  // first firm: sheets, cards and special labels
  {"QUIRA58620"},
  {"QUIRA58621"},
  {"QUIRA58622C"},
  {"QUIRA58622"},
  {"QUIRA58623"},
  {"QUIRA58651"},
  {"QUIRA58652"},
  {"QUIRA58653"},
  {"QUIRA58654"},
  {"QUIRA58655"},
  {"QUIRA58656"},
  {"QUIRA58657"},
  {"QUIRA58658"},
  {"QUIRA58660"},
  {"QUIRA58661"},
  {"QUIRA58662"},
  {"QUIRA58663"},
  {"QUIRA58664"},
  {"QUIRA58665"},
  {"QUIRA58666"},
  {"QUIRA58667"},
  {"QUIRA58668"},
  {"QUIRA58669"},
  {"QUIRA58670"},
  {"QUIRA58671"},
  {"QUIRA58672"},
  {"QUIRA58673"},
  {"QUIRA58674"},
  {"QUIRA58675"},
  {"QUIRA58676"},
  {"QUIRA58677"},
  {"QUIRA58678"},
  {"QUIRA58679"},
  {"QUIRA58680"},
  {"QUIRA58681"},
  {"QUIRA58682"},
  {"QUIRA58683"},
  {"QUIRA58684"},
  {"QUIRA58685"},
  {"QUIRA58404"},
  {"QUIRA58405"},
  {"QUIRA58688"},
  {"QUIRA58689"},
  {"QUIRA58690"},
  {"QUIRA58691"},
  {"QUIRA58692"},
  {"QUIRA58693"},
  {"QUIRA58694"},
  {"QUIRA58695"},
  {"QUIRA58696"},
  {"QUIRA58697"},
  {"QUIRA58698"},
  // second firm: twelve CD sheets share two layouts
  {"BELVO736211", "BELVOCLASSIC"},
  {"BELVO736221", "BELVOCLASSIC"},
  {"BELVO736231", "BELVOCLASSIC"},
  {"BELVO736241", "BELVOCLASSIC"},
  {"BELVO736251", "BELVOCLASSIC"},
  {"BELVO736261", "BELVOCLASSIC"},
  {"BELVO736213", "BELVOMAXI"},
  {"BELVO736223", "BELVOMAXI"},
  {"BELVO736233", "BELVOMAXI"},
  {"BELVO736243", "BELVOMAXI"},
  {"BELVO736253", "BELVOMAXI"},
  {"BELVO736263", "BELVOMAXI"},
  {"BELVO736212"},
  // further label and media firms
  {"ZURMARING"},
  {"ZURMACDFULLSIZE"},
  {"ZURMACDCLASSICSIZE"},
  {"ZURMA3CD"},
  {"ZURMADUO"},
  {"ZURMAINLAY"},
  {"ZURMALABEL"},
  {"ZURMARUND60"},
  {"ZURMAOVAL63"},
  {"ZURMACARD"},
  {"QX2601EX"},
  {"QX2601"},
  {"QX2603"},
  {"QX2606"},
  {"QX2610"},
  {"QX2611"},
  {"KELMARO1200"},
  {"KELMARO1300"},
  {"KELMARO1400"},
  {"KELMARO1401"},
  {"KELMARO1402"},
  {"KELMARO1500"},
  {"KELMARO2100"},
  {"KELMARO2101"},
  {"KELMARO2102"},
  {"KELMARO2200"},
  {"KELMARO2300"},
  {"KELMARO2301"},
  {"KELMARO2400"},
  {"KELMARO2401"},
  {"KELMARO2402"},
  {"KELMARO2500"},
  {"KELMARO2600"},
  {"ZindorBookletFront"},
  {"ZindorBookletBack"},
};

// A business card with its corners cut off.
const double KarteSchraeg[] = {0,  3,  0.4,  1.4,  1.4,  0.4,  3,  0,  //
                               83, 0,  84.6, 0.4,  85.6, 1.4,  86, 3,  //
                               86, 51, 85.6, 52.6, 84.6, 53.6, 83, 54, //
                               3,  54, 1.4,  53.6, 0.4,  52.6, 0,  51, 0, 3};

// A strip with a notch in the middle of each long edge.
const double StreifenKerbe[] = {0,  0, 17.5, 0, 20.5, 2, 24.5, 2, 27.5, 0, 45, 0, //
                                45, 8, 27.5, 8, 24.5, 6, 20.5, 6, 17.5, 8, 0,  8, 0, 0};

using UA = TUmrissArt;

const TArtikelSetup SetupListe[] = {
  // box rectangle
  {"QUIRA58617", 215.9, 279.4, UA::Rechteck},
  {"QUIRA58615", 149.2, 210, UA::Rechteck},
  {"QUIRA58616", 182, 272, UA::Rechteck},
  {"1KNICKH", 148, 210, UA::Rechteck},
  {"1KNICKV", 200, 138.5, UA::Rechteck},
  {"2KNICKH", 99, 210, UA::Rechteck},
  {"2KNICKV", 297, 105, UA::Rechteck},
  {"3KNICKV", 280, 100, UA::Rechteck},
  {"DINLANGFENSTER", 110, 220, UA::Rechteck},
  {"TShirtWZ12", 148.6, 210, UA::Rechteck},
  {"TShirtWZ15", 148.6, 210, UA::Rechteck},
  {"QUIRA58660", 85, 55, UA::Rechteck},
  {"KELMARO2100", 127, 76, UA::Rechteck},
  {"KELMARO2101", 127, 76, UA::Rechteck},
  {"KELMARO2102", 101.6, 67.7, UA::Rechteck},
  {"QUIRA58661", 101.9, 163, UA::Rechteck},
  {"QUIRA58701", 90, 126, UA::Rechteck, 0, {}, "EUROLOCH"},
  {"KELMARO2702", 99.1, 139, UA::Rechteck, 0, {}, "KELMARO2702"},
  // two cards on one label, separated by a strip
  {"QUIRA58662", 86, 108, UA::StreifenQuer},
  {"QUIRA58663", 85, 110, UA::StreifenQuer},
  {"KELMARO2200", 90, 102, UA::StreifenQuer},
  {"QUIRA58664", 172, 54, UA::StreifenLaengs},
  // explicit outlines
  {"QUIRA58665", 86, 54, UA::Polygon, 0, KarteSchraeg},
  {"QUIRA58666", 45, 8, UA::Polygon, 0, StreifenKerbe},
  // drawn by their programs
  {"QUIRA58667", 184, 90, UA::Keiner},
  {"QUIRA58668", 40, 40, UA::Keiner},
  {"QUIRA58669", 63.5, 38.1, UA::Keiner},
  {"QUIRA58670", 99.1, 38.1, UA::Keiner},
  {"QUIRA58671", 45.7, 21.2, UA::Keiner},
  {"KELMARO2300", 52.5, 29.7, UA::Keiner},
  {"KELMARO2301", 105, 42.3, UA::Keiner},
  {"QUIRA58622C", 70, 52, UA::Keiner},
  {"QUIRA58672", 39.1, 52, UA::Keiner},
  {"BELVO736212", 117, 117, UA::Keiner},
  {"QUIRA58673", 117, 117, UA::Keiner},
  {"QUIRA58674", 117, 117, UA::Keiner},
  {"QUIRA58675", 40, 40, UA::Keiner},
  {"QUIRA58676", 83, 56, UA::Keiner},
  {"QUIRA58677", 36, 53, UA::Keiner},
  {"QUIRA58678", 210, 99, UA::Keiner},
  {"QUIRA58679", 98, 57, UA::Keiner},
  {"QUIRA58620", 89, 42, UA::Keiner},
  {"QUIRA58680", 78, 54.5, UA::Keiner},
  {"QUIRA58681", 78, 54.5, UA::Keiner},
  {"QUIRA58682", 70, 20, UA::Keiner},
  {"QUIRA58683", 81.5, 74, UA::Keiner},
  {"QUIRA58684", 50.1, 50.1, UA::Keiner},
  {"QUIRA58685", 54.4, 26, UA::Keiner},
  {"QUIRA58404", 60, 60, UA::Keiner},
  {"QUIRA58405", 60, 60, UA::Keiner},
  {"QUIRA58688", 96, 63.5, UA::Keiner},
  {"QUIRA58689", 63.5, 42.3, UA::Keiner},
  {"KELMARO2400", 60, 60, UA::Keiner},
  {"KELMARO2401", 40, 40, UA::Keiner},
  {"KELMARO2402", 96, 63.5, UA::Keiner},
  {"ZURMARUND60", 60, 60, UA::Keiner},
  {"ZURMAOVAL63", 63.5, 42.3, UA::Keiner},
  {"Kreis", 100, 100, UA::Keiner},
  {"QUIRA58690", 210, 297, UA::Keiner},
  // picture sheets on the default A4 page
  {"GORBENTA3301F", 210, 297, UA::Standard, 0, {}, "GORBENTAFRONT", "GORBENTAFRONTT"},
  {"GORBENTA3301B", 210, 297, UA::Standard, 0, {}, "GORBENTABACK"},
  {"QUIRA58699", 210, 297, UA::Standard, 0, {}, "QUIRA58699"},
  {"QUIRA58700", 210, 297, UA::Standard, 0, {}, "QUIRA58700"},
  {"KELMARO2700", 210, 297, UA::Standard, 0, {}, "KELMARO2700"},
  {"KELMARO2701", 210, 297, UA::Standard, 0, {}, "KELMARO2701"},
  {"ZURMAFOTO4", 210, 297, UA::Standard, 0, {}, "ZURMAFOTO4"},
  // lever-arch file spines and star sheets
  {"QUIRA58691", 38, 297, UA::KeinerOhnePunkte, 2},
  {"QUIRA58692", 61, 297, UA::KeinerOhnePunkte, 2},
  {"QUIRA58693", 63.5, 38.1, UA::KeinerOhnePunkte, 1},
  {"QUIRA58694", 99.1, 67.7, UA::KeinerOhnePunkte, 1},
  {"KELMARO2500", 70, 37, UA::KeinerOhnePunkte, 1},
  // plain rounded-rectangle stock
  {"QUIRA58622", 70, 52, UA::Abgerundet, 3},
  {"QUIRA58695", 76.2, 46.6, UA::Abgerundet, 3},
  {"QUIRA58696", 63.5, 33.9, UA::Abgerundet, 3},
  {"QUIRA58697", 99.1, 57, UA::Abgerundet, 3},
  {"KELMARO2600", 45.7, 25.4, UA::Abgerundet, 3},
  {"ZURMACARD", 85, 54, UA::Abgerundet, 3},
  {"QUIRA58698", 38.1, 21.2, UA::Abgerundet, 1},
};

} // namespace

std::span<const TArtikelSuche> ArtikelSuchliste() { return Suchliste; }
std::span<const TArtikelSetup> ArtikelSetupListe() { return SetupListe; }

const TArtikelSetup* FindArtikelSetup(const char* Code)
{
  for (const TArtikelSetup& Row : SetupListe)
    if (std::strcmp(Row.Code, Code) == 0)
      return &Row;
  return nullptr;
}
