#pragma once

#include <vector>

// One card sheet of the business-card chooser. Lengths in millimetres; a
// page size of 0 keeps the sheet's default page.
struct TCardRow
{
  const char* Artikel;
  const char* Vorlage;
  float Breite, Hoehe;
  float RandLinks, RandOben;
  float AbstandX, AbstandY;
  int AnzahlX, AnzahlY;
  float Eckradius;
  float SeitenBreite, SeitenHoehe;
  // The German description ("TemplateQUIRA", "ID_REF" + article).
  const char* Text;
};

// The rows of a chooser tab (0 = the first firm's cards, 1 = the second
// firm's) in list order, with the rows only one language lists.
std::vector<const TCardRow*> CardRows(int Tab, int LanguageIndex);
// Every row, each article once.
std::vector<const TCardRow*> AllCardRows();
// German defaults for the row descriptions, so that a language without
// them shows German.
void RegisterCardRowTexts();
