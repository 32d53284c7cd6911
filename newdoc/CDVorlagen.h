#pragma once

#include <span>

// The built-in media sheets of the CD template chooser, tab by tab in their
// fixed order. Lengths in millimetres.

// What follows a row's description after " - ".
enum class TCDGroesse : unsigned char {
  Keine,  // the description alone
  D114,   // the localised diameter sign + "114 mm"
  D117,   // ... + "117 mm"
  D76,    // ... + " 76 mm"
  Literal // GroesseText as it stands, in every language
};

struct TCDVorlage
{
  int Nr;              // the row number the list item carries
  const char* Artikel; // the description is the text "ID_REF" + Artikel of "TemplateQUIRA"
  TCDGroesse Groesse;
  const char* GroesseText;
  const char* Vorlage; // stock code; empty for stock without a drawing
  float Breite, Hoehe, RandLinks, RandOben, AbstandX, AbstandY;
  int AnzahlX, AnzahlY;
  float Eckradius;
  float SeitenBreite = 0; // 0: the default page
  float SeitenHoehe = 0;
  bool Quer = false;
  int Sprache = -1; // language index the row is limited to; -1 every language
};

// The number of tabs the chooser can show.
constexpr int CDVorlagenTabAnzahl = 6;
// The rows of Tab (0 .. CDVorlagenTabAnzahl - 1) in their order, language
// rows included; empty for any other tab.
std::span<const TCDVorlage> CDVorlagen(int Tab);
