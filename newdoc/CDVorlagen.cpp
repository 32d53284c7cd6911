// The media sheets of the CD template chooser. Stock codes must be known to
// document/WasserzeichenArtikel.cpp (drawing) and document/EtikettTables.cpp
// (regions, wizard pieces); several articles share one stock.
#include "newdoc/CDVorlagen.h"

namespace {

using G = TCDGroesse;

constexpr int Spanisch = 4;
constexpr int Ungarisch = 7;

// One CD sheet of A4: one label the size of the page; the stock's drawing
// supplies the printing regions.
constexpr TCDVorlage Ganz(int Nr, const char* Artikel, G Groesse, const char* Vorlage, int Sprache = -1)
{
  return {Nr, Artikel, Groesse, "", Vorlage, 210, 297, 0, 0, 0, 0, 1, 1, 0, 0, 0, false, Sprache};
}

// Cover and inlay cards of CD cases on an A4 sheet.
constexpr TCDVorlage Karte(const char* Artikel, const char* Vorlage, int Sprache = -1)
{
  return {0, Artikel, G::Literal, "121 x 121 mm", Vorlage, 210, 297, 0, 0, 0, 0, 1, 1,
          0, 0,       0,          false,          Sprache};
}

const TCDVorlage CDDVD[] = {
  Ganz(0, "58611", G::D114, "QUIRA58611"),
  Ganz(0, "58612", G::D114, "QUIRA58613"),
  Ganz(0, "58613", G::D114, "QUIRA58613"),
  Ganz(0, "58700", G::D114, "QUIRA58640"),
  Ganz(0, "58701", G::D114, "QUIRA58641"),
  Ganz(0, "58702", G::D114, "QUIRA58642"),
  Ganz(0, "58703", G::D114, "QUIRA58643"),
  Ganz(0, "58704", G::D114, "QUIRA58644"),
  Ganz(0, "58705", G::D114, "QUIRA58612"),
  Ganz(0, "58706", G::D114, "QUIRA58639"),
  Ganz(0, "58625", G::D117, "QUIRA58625"),
  Ganz(0, "58614", G::D117, "QUIRA58625", Spanisch),
  Ganz(0, "58626", G::D117, "QUIRA58626"),
  Ganz(0, "58627", G::D117, "QUIRA58627"),
  Ganz(0, "58628", G::D117, "QUIRA58628"),
  Ganz(0, "58629", G::D117, "QUIRA58629"),
  Ganz(0, "58600", G::D117, "QUIRA58630"),
  Ganz(0, "58716", G::D117, "QUIRA58630", Spanisch),
  Ganz(0, "58601", G::D117, "QUIRA58636"),
  Ganz(0, "58717", G::D117, "QUIRA58636", Spanisch),
  Ganz(0, "58602", G::D117, "QUIRA58625"),
  Ganz(0, "58603", G::D117, "QUIRA58625"),
  Ganz(0, "58604", G::D117, "QUIRA58630"),
  Ganz(0, "58605", G::D117, "QUIRA58626"),
  Ganz(0, "58606", G::D117, "QUIRA58627"),
  Ganz(0, "58607", G::D117, "QUIRA58636"),
  // A5 sheet
  {0, "58615", G::D117, "", "QUIRA58615", 149.23f, 210, 0, 0, 0, 0, 1, 1, 0, 149.23f, 210},
  Ganz(60, "58713", G::D117, "QUIRA58625", Ungarisch),
  Ganz(60, "58714", G::D117, "QUIRA58630", Ungarisch),
  Ganz(60, "58715", G::D117, "QUIRA58625", Ungarisch),
  // letter sheets
  {0, "58617", G::D117, "", "QUIRA58617", 215.9f, 279.4f, 0, 0, 0, 0, 1, 1, 0, 215.9f, 279.4f},
  {0, "58712", G::D117, "", "QUIRA58617", 215.9f, 279.4f, 0, 0, 0, 0, 1, 1, 0, 215.9f, 279.4f},
  Karte("58608", "QUIRA58645"),
  Karte("58718", "QUIRA58645", Spanisch),
  Karte("58609", "QUIRA58646"),
  Karte("58610", "QUIRA58647"),
  Karte("58719", "QUIRA58647", Spanisch),
  Karte("58707", "QUIRA58645"),
  Karte("58708", "QUIRA58646"),
  Karte("58709", "QUIRA58647"),
  // DVD case cover, fed across
  {0, "58616", G::Literal, "272 x 182 mm", "QUIRA58616", 182, 272, 14, 13.23f, 0, 0, 1, 1, 0, 0, 0, true},
  // CD case spine strips
  {1, "58618", G::Literal, "114,5 x 5,5 mm", "", 114.5f, 5.5f, 47.75f, 16.68f, 0, 1.6f, 1, 37, 1.0f},
  Ganz(0, "58619", G::Keine, "QUIRA58619"),
};

const TCDVorlage MiniCD[] = {
  {1, "58622", G::Literal, "70x52 mm", "QUIRA58622C", 70, 52, 23.3f, 19.23f, 23.4f, 0, 2, 5, 0},
  {1, "58720", G::Literal, "52x39 mm", "", 52, 39, 27, 12, 0, 0, 3, 7, 2.0f},
  Ganz(56, "58723", G::D76, "QUIRA58638"),
  Ganz(57, "58724", G::D76, "QUIRA58638"),
};

const TCDVorlage Video[] = {
  {2, "58734", G::Literal, "147x17 mm", "", 147, 17, 31.5f, 21, 0, 0, 1, 15, 0},
  {2, "58735", G::Literal, "78x46 mm", "", 78, 46, 27, 10.5f, 0, 0, 2, 6, 0},
  {2, "58736", G::Literal, "54x28 mm", "", 54, 28, 24, 22.5f, 0, 0, 3, 9, 0},
};

const TCDVorlage Diskette[] = {
  {3, "58624", G::Literal, "70x70 mm", "", 69.8f, 69.8f, 3.3f, 12.7f, 0, 6.4f, 3, 3, 3.0f, 216, 279.4f},
  {3, "58725", G::Literal, "70x70 mm", "", 70, 70, 0, 8.5f, 0, 0, 3, 4, 3.0f},
  {3, "58726", G::Literal, "59x50 mm", "", 59, 50, 16.5f, 23.5f, 0, 0, 3, 5, 2.0f},
};

const TCDVorlage Andere[] = {
  {4, "58623", G::Literal, "44x10 mm", "QUIRA58623", 44, 10, 9.8f, 28.23f, 4.8f, 1.6f, 4, 21, 0},
  {4, "58620", G::Literal, "89x42 mm", "QUIRA58620", 89, 42, 14.7f, 23.23f, 2.6f, 0, 2, 6, 0},
  {4, "58727", G::Literal, "38x21 mm", "QUIRA58698", 38.1f, 21.2f, 9.75f, 10.7f, 0, 0, 5, 13, 1.0f},
  {4, "58728", G::Literal, "48x25 mm", "", 48.5f, 25.4f, 8, 8.8f, 0, 0, 4, 11, 0},
  {4, "58729", G::Literal, "40x40 mm", "QUIRA58675", 40, 40, 10, 16, 10, 5, 4, 6, 0},
  {4, "58730", G::Literal, "99x139 mm", "", 99, 139, 6, 9.5f, 0, 0, 2, 2, 3.0f},
  {4, "58731", G::Literal, "86x54 mm", "", 86, 54, 19, 13.5f, 0, 0, 2, 5, 0},
  {4, "58732", G::Literal, "210x297 mm", "", 210, 297, 0, 0, 0, 0, 1, 1, 0},
  {4, "58733", G::Literal, "210x297 mm", "", 210, 297, 0, 0, 0, 0, 1, 1, 0},
};

// The second firm's multimedia stock.
const TCDVorlage Belvo[] = {
  Ganz(4, "736211", G::D114, "BELVO736211"),
  Ganz(4, "736201", G::D114, "BELVO736211"),
  Ganz(4, "736221", G::D114, "BELVO736221"),
  Ganz(4, "736203", G::D114, "BELVO736221"),
  Ganz(4, "736205", G::D114, "BELVO736211"),
  Ganz(4, "736207", G::D114, "BELVO736221"),
  Ganz(4, "736213", G::D117, "BELVO736213"),
  Ganz(4, "736202", G::D117, "BELVO736213"),
  Ganz(4, "736223", G::D117, "BELVO736223"),
  Ganz(4, "736204", G::D117, "BELVO736223"),
  Ganz(4, "736206", G::D117, "BELVO736213"),
  Ganz(4, "736208", G::D117, "BELVO736223"),
  {5, "736212", G::D117, "", "BELVO736212", 118, 118, 15, 48, 0, 0, 1, 1, 0, 148.5f, 210},
  {6, "736214", G::Literal, "89x41 mm", "QUIRA58620", 89, 40.9f, 15.7f, 5, 0, 0.1f, 2, 7, 0},
  {6, "736200", G::Literal, "70x37 mm", "", 70, 37, 0, 0.5f, 0, 0, 3, 8, 0},
  {6, "736209", G::Literal, "70x36 mm", "", 70, 36, 0, 4.5f, 0, 0, 3, 8, 0},
  // single columns: the horizontal gap has no effect
  {6, "736210", G::Literal, "192x61 mm", "", 192, 61, 9, 26.5f, 192, 0, 1, 4, 0},
  {6, "736215", G::Literal, "192x38 mm", "", 192, 38, 9, 15.5f, 192, 0, 1, 7, 0},
  {6, "736216", G::Literal, "105x48 mm", "", 105, 48, 0, 4.5f, 0, 0, 2, 6, 0},
  {7, "736218", G::Literal, "63x38 mm", "", 63.5f, 38.1f, 7.2f, 15.15f, 2.5f, 0, 3, 7, 2.0f},
  {7, "736219", G::Literal, "38x21 mm", "", 38.1f, 21.2f, 4.7f, 10.7f, 2.5f, 0, 5, 13, 2.0f},
  {7, "736220", G::Literal, "63x42 mm", "", 63.5f, 42.3f, 7.2f, 21.6f, 2.5f, 0, 3, 6, 2.0f},
  {7, "736222", G::Literal, "45x21 mm", "", 45.7f, 21.2f, 9.7f, 21.5f, 2.5f, 0, 4, 12, 2.0f},
};

} // namespace

std::span<const TCDVorlage> CDVorlagen(int Tab)
{
  switch (Tab) {
  case 0: return CDDVD;
  case 1: return MiniCD;
  case 2: return Video;
  case 3: return Diskette;
  case 4: return Andere;
  case 5: return Belvo;
  default: return {};
  }
}
