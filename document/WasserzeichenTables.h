#pragma once

#include "platform/CanvasTypes.h"

#include <span>

// The stock tables behind TWasserzeichen: which article codes are known, the
// design box and outline of each, and the drawing program of each. Lengths
// in these tables are millimetres; they become design units (tenths of a
// millimetre) when they are used.

// One row of the resolver: the first row whose search text occurs in the
// sheet's text decides the article.
struct TArtikelSuche
{
  const char* Suchtext;
  const char* Code = nullptr; // nullptr: the search text itself
  TColor Farbe = clWhite;
  bool OhneStreifen = false;
};

enum class TUmrissArt : uint8_t {
  Rechteck,         // the box rectangle
  StreifenQuer,     // the box rectangle plus a 1 mm strip across the middle
  StreifenLaengs,   // the same strip down the middle
  Polygon,          // explicit points
  Keiner,           // box only; the drawing program draws the stock itself
  KeinerOhnePunkte, // no outline and no points, only a corner radius
  Abgerundet,       // one rounded rectangle filling the box
  Standard,         // the A4 default box and outline (picture sheets)
};

// One row of the set-up: box, outline and corner radius of a code.
struct TArtikelSetup
{
  const char* Code;
  double Breite; // mm
  double Hoehe;  // mm
  TUmrissArt Umriss;
  double Radius = 0;                   // mm
  std::span<const double> Punkte = {}; // x, y pairs in mm (Polygon only)
  const char* Bild = nullptr;          // picture resource (type "WMF") of the stock
  const char* Bild2 = nullptr;         // a second picture
};

std::span<const TArtikelSuche> ArtikelSuchliste();
std::span<const TArtikelSetup> ArtikelSetupListe();
// The set-up row of Code, or nullptr.
const TArtikelSetup* FindArtikelSetup(const char* Code);
