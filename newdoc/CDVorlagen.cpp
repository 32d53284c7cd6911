// The media sheets of the CD template chooser. Stock codes must be known to
// document/WasserzeichenArtikel.cpp (drawing) and document/EtikettTables.cpp
// (regions, wizard pieces); several articles share one stock.
#include "newdoc/CDVorlagen.h"

namespace {

using CDGr = TCDGroesse;

// Passed as the Sprache argument to mark a language variant. For example, 58614 reuses the stock
// QUIRA58625 of 58625.
constexpr int CDSpanisch = 4;
constexpr int CDUngarisch = 7;

// One CD sheet of A4: one label the size of the page; the stock's drawing
// supplies the printing regions.
constexpr TCDVorlage CDGanz(int Nr, const char* Artikel, CDGr Groesse, const char* Vorlage, int Sprache = -1)
{
  // Positional aggregate initialisation, so the order must match TCDVorlage's members. The values
  // after the stock describe a single 210 x 297 piece with counts 1 and 1.
  return {Nr, Artikel, Groesse, "", Vorlage, 210, 297, 0, 0, 0, 0, 1, 1, 0, 0, 0, false, Sprache};
}

// Cover and inlay cards of CD cases on an A4 sheet.
constexpr TCDVorlage CDKarte(const char* Artikel, const char* Vorlage, int Sprache = -1)
{
  // Like CDGanz, except the number is always 0 and the size is given as the literal text "121 x
  // 121 mm".
  return {0, Artikel, CDGr::Literal, "121 x 121 mm", Vorlage, 210, 297, 0, 0, 0, 0, 1, 1, 0,
          0, 0,       false,         Sprache};
}

// Tab 0. An article can name another article's stock: 58612 uses QUIRA58613, the same stock as
// 58613.
const TCDVorlage CDDVD[] = {
  CDGanz(0, "58611", CDGr::D114, "QUIRA58611"),
  CDGanz(0, "58612", CDGr::D114, "QUIRA58613"),
  CDGanz(0, "58613", CDGr::D114, "QUIRA58613"),
  CDGanz(0, "58700", CDGr::D114, "QUIRA58640"),
  CDGanz(0, "58701", CDGr::D114, "QUIRA58641"),
  CDGanz(0, "58702", CDGr::D114, "QUIRA58642"),
  CDGanz(0, "58703", CDGr::D114, "QUIRA58643"),
  CDGanz(0, "58704", CDGr::D114, "QUIRA58644"),
  CDGanz(0, "58705", CDGr::D114, "QUIRA58612"),
  CDGanz(0, "58706", CDGr::D114, "QUIRA58639"),
  CDGanz(0, "58625", CDGr::D117, "QUIRA58625"),
  CDGanz(0, "58614", CDGr::D117, "QUIRA58625", CDSpanisch),
  CDGanz(0, "58626", CDGr::D117, "QUIRA58626"),
  CDGanz(0, "58627", CDGr::D117, "QUIRA58627"),
  CDGanz(0, "58628", CDGr::D117, "QUIRA58628"),
  CDGanz(0, "58629", CDGr::D117, "QUIRA58629"),
  CDGanz(0, "58600", CDGr::D117, "QUIRA58630"),
  CDGanz(0, "58716", CDGr::D117, "QUIRA58630", CDSpanisch),
  CDGanz(0, "58601", CDGr::D117, "QUIRA58636"),
  CDGanz(0, "58717", CDGr::D117, "QUIRA58636", CDSpanisch),
  CDGanz(0, "58602", CDGr::D117, "QUIRA58625"),
  CDGanz(0, "58603", CDGr::D117, "QUIRA58625"),
  CDGanz(0, "58604", CDGr::D117, "QUIRA58630"),
  CDGanz(0, "58605", CDGr::D117, "QUIRA58626"),
  CDGanz(0, "58606", CDGr::D117, "QUIRA58627"),
  CDGanz(0, "58607", CDGr::D117, "QUIRA58636"),
  // A5 sheet
  {0, "58615", CDGr::D117, "", "QUIRA58615", 149.23f, 210, 0, 0, 0, 0, 1, 1, 0, 149.23f, 210},
  CDGanz(60, "58713", CDGr::D117, "QUIRA58625", CDUngarisch),
  CDGanz(60, "58714", CDGr::D117, "QUIRA58630", CDUngarisch),
  CDGanz(60, "58715", CDGr::D117, "QUIRA58625", CDUngarisch),
  // letter sheets
  {0, "58617", CDGr::D117, "", "QUIRA58617", 215.9f, 279.4f, 0, 0, 0, 0, 1, 1, 0, 215.9f, 279.4f},
  {0, "58712", CDGr::D117, "", "QUIRA58617", 215.9f, 279.4f, 0, 0, 0, 0, 1, 1, 0, 215.9f, 279.4f},
  CDKarte("58608", "QUIRA58645"),
  CDKarte("58718", "QUIRA58645", CDSpanisch),
  CDKarte("58609", "QUIRA58646"),
  CDKarte("58610", "QUIRA58647"),
  CDKarte("58719", "QUIRA58647", CDSpanisch),
  CDKarte("58707", "QUIRA58645"),
  CDKarte("58708", "QUIRA58646"),
  CDKarte("58709", "QUIRA58647"),
  // DVD case cover, fed across
  {0, "58616", CDGr::Literal, "272 x 182 mm", "QUIRA58616", 182, 272, 14, 13.23f, 0, 0, 1, 1, 0, 0, 0, true},
  // CD case spine strips
  {1, "58618", CDGr::Literal, "114,5 x 5,5 mm", "", 114.5f, 5.5f, 47.75f, 16.68f, 0, 1.6f, 1, 37, 1.0f},
  CDGanz(0, "58619", CDGr::Keine, "QUIRA58619"),
};

// Tab 1.
const TCDVorlage CDMini[] = {
  {1, "58622", CDGr::Literal, "70x52 mm", "QUIRA58622C", 70, 52, 23.3f, 19.23f, 23.4f, 0, 2, 5, 0},
  {1, "58720", CDGr::Literal, "52x39 mm", "", 52, 39, 27, 12, 0, 0, 3, 7, 2.0f},
  CDGanz(56, "58723", CDGr::D76, "QUIRA58638"),
  CDGanz(57, "58724", CDGr::D76, "QUIRA58638"),
};

// Tab 2. No entry names a stock.
const TCDVorlage CDVideo[] = {
  {2, "58734", CDGr::Literal, "147x17 mm", "", 147, 17, 31.5f, 21, 0, 0, 1, 15, 0},
  {2, "58735", CDGr::Literal, "78x46 mm", "", 78, 46, 27, 10.5f, 0, 0, 2, 6, 0},
  {2, "58736", CDGr::Literal, "54x28 mm", "", 54, 28, 24, 22.5f, 0, 0, 3, 9, 0},
};

// Tab 3.
const TCDVorlage CDDiskette[] = {
  {3, "58624", CDGr::Literal, "70x70 mm", "", 69.8f, 69.8f, 3.3f, 12.7f, 0, 6.4f, 3, 3, 3.0f, 216, 279.4f},
  {3, "58725", CDGr::Literal, "70x70 mm", "", 70, 70, 0, 8.5f, 0, 0, 3, 4, 3.0f},
  {3, "58726", CDGr::Literal, "59x50 mm", "", 59, 50, 16.5f, 23.5f, 0, 0, 3, 5, 2.0f},
};

// Tab 4. Braced entries give fewer values than the helpers; the members left out take their
// default member initialisers or zero.
const TCDVorlage CDAndere[] = {
  {4, "58623", CDGr::Literal, "44x10 mm", "QUIRA58623", 44, 10, 9.8f, 28.23f, 4.8f, 1.6f, 4, 21, 0},
  {4, "58620", CDGr::Literal, "89x42 mm", "QUIRA58620", 89, 42, 14.7f, 23.23f, 2.6f, 0, 2, 6, 0},
  {4, "58727", CDGr::Literal, "38x21 mm", "QUIRA58698", 38.1f, 21.2f, 9.75f, 10.7f, 0, 0, 5, 13, 1.0f},
  {4, "58728", CDGr::Literal, "48x25 mm", "", 48.5f, 25.4f, 8, 8.8f, 0, 0, 4, 11, 0},
  {4, "58729", CDGr::Literal, "40x40 mm", "QUIRA58675", 40, 40, 10, 16, 10, 5, 4, 6, 0},
  {4, "58730", CDGr::Literal, "99x139 mm", "", 99, 139, 6, 9.5f, 0, 0, 2, 2, 3.0f},
  {4, "58731", CDGr::Literal, "86x54 mm", "", 86, 54, 19, 13.5f, 0, 0, 2, 5, 0},
  {4, "58732", CDGr::Literal, "210x297 mm", "", 210, 297, 0, 0, 0, 0, 1, 1, 0},
  {4, "58733", CDGr::Literal, "210x297 mm", "", 210, 297, 0, 0, 0, 0, 1, 1, 0},
};

// The second firm's multimedia stock.
const TCDVorlage CDBelvo[] = {
  CDGanz(4, "736211", CDGr::D114, "BELVO736211"),
  CDGanz(4, "736201", CDGr::D114, "BELVO736211"),
  CDGanz(4, "736221", CDGr::D114, "BELVO736221"),
  CDGanz(4, "736203", CDGr::D114, "BELVO736221"),
  CDGanz(4, "736205", CDGr::D114, "BELVO736211"),
  CDGanz(4, "736207", CDGr::D114, "BELVO736221"),
  CDGanz(4, "736213", CDGr::D117, "BELVO736213"),
  CDGanz(4, "736202", CDGr::D117, "BELVO736213"),
  CDGanz(4, "736223", CDGr::D117, "BELVO736223"),
  CDGanz(4, "736204", CDGr::D117, "BELVO736223"),
  CDGanz(4, "736206", CDGr::D117, "BELVO736213"),
  CDGanz(4, "736208", CDGr::D117, "BELVO736223"),
  {5, "736212", CDGr::D117, "", "BELVO736212", 118, 118, 15, 48, 0, 0, 1, 1, 0, 148.5f, 210},
  {6, "736214", CDGr::Literal, "89x41 mm", "QUIRA58620", 89, 40.9f, 15.7f, 5, 0, 0.1f, 2, 7, 0},
  {6, "736200", CDGr::Literal, "70x37 mm", "", 70, 37, 0, 0.5f, 0, 0, 3, 8, 0},
  {6, "736209", CDGr::Literal, "70x36 mm", "", 70, 36, 0, 4.5f, 0, 0, 3, 8, 0},
  // single columns: the horizontal gap has no effect
  {6, "736210", CDGr::Literal, "192x61 mm", "", 192, 61, 9, 26.5f, 192, 0, 1, 4, 0},
  {6, "736224", CDGr::Literal, "192x38 mm", "", 192, 38, 9, 15.5f, 192, 0, 1, 7, 0},
  {6, "736225", CDGr::Literal, "105x48 mm", "", 105, 48, 0, 4.5f, 0, 0, 2, 6, 0},
  {7, "736218", CDGr::Literal, "63x38 mm", "", 63.5f, 38.1f, 7.2f, 15.15f, 2.5f, 0, 3, 7, 2.0f},
  {7, "736219", CDGr::Literal, "38x21 mm", "", 38.1f, 21.2f, 4.7f, 10.7f, 2.5f, 0, 5, 13, 2.0f},
  {7, "736220", CDGr::Literal, "63x42 mm", "", 63.5f, 42.3f, 7.2f, 21.6f, 2.5f, 0, 3, 6, 2.0f},
  {7, "736222", CDGr::Literal, "45x21 mm", "", 45.7f, 21.2f, 9.7f, 21.5f, 2.5f, 0, 4, 12, 2.0f},
};

} // namespace

// Maps a tab index to its sheet table. Each branch returns a span over a static array that lives
// for the whole program.
std::span<const TCDVorlage> CDVorlagen(int Tab)
{
  switch (Tab) {
  case 0: return CDDVD;
  case 1: return CDMini;
  case 2: return CDVideo;
  case 3: return CDDiskette;
  case 4: return CDAndere;
  case 5: return CDBelvo;
  // Any index outside 0 to 5 gives an empty span, so a caller looping over it sees no sheets.
  default: return {};
  }
}
