#pragma once

#include <cstdint>
#include <span>

// Per-article tables of the label-stock geometry: what an article allows,
// its named regions and its CD-wizard pieces. Keyed by the code that the
// artwork resolves; lengths in millimetres.

struct TArtikelOptionen
{
  const char* Code;
  uint8_t Optionen; // TEtikettOptionen bits
};

enum class TRegionForm : uint8_t {
  Rect,      // corners
  Ellipse,   // corners
  EllipseAt, // centre and size
};

// The name of a region is Prefix + the language text of Key (when given) +
// Suffix.
struct TRegionZeile
{
  const char* Prefix;
  const char* Key;
  const char* Suffix;
  TRegionForm Form;
  double A, B, C, D; // corners (X1, Y1, X2, Y2), or centre and size (CX, CY, W, H)
  uint8_t Flags;
  double Bleed;
};

// Rings laid out in a grid: centre (X0 + DX * column, Y0 + DY * row),
// named Key + " " + (Columns * row + column + 1).
struct TRegionRaster
{
  const char* Key;
  int Columns, Rows;
  double X0, Y0, DX, DY, Durchmesser;
  uint8_t Flags;
  double Bleed;
};

struct TRegionEintrag
{
  const char* Code;
  std::span<const TRegionZeile> Zeilen;
  const TRegionRaster* Raster = nullptr;
  // Names of the rows, in row order, when the sheet is fed turned by 180
  // degrees (the numbering follows the turned sheet); empty when the
  // article's regions do not turn.
  std::span<const char* const> GedrehteNamen = {};
};

enum class TWizardTeil : uint8_t { Ring, Covercard, Inlaycard };

struct TWizardPos
{
  float X, Y;
};

struct TWizardStueck
{
  TWizardTeil Teil;
  float A, B, C; // ring: outer and hole diameter; cards: width, height (and spine)
  std::span<const TWizardPos> Positionen;
};

struct TWizardEintrag
{
  const char* Code;
  std::span<const TWizardStueck> Stuecke;
};

std::span<const TArtikelOptionen> ArtikelOptionenListe();
std::span<const TRegionEintrag> RegionTabelle();
std::span<const TWizardEintrag> WizardTabelle();
