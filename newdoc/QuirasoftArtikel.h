#pragma once

#include "platform/Dib.h"

#include <QString>

#include <memory>
#include <vector>

class TEtikett;

// One article of the label edition's built-in label-stock catalogues: a
// sheet (or continuous form) with its page and label geometry and the facts
// the user chooses by. Lengths in millimetres.
class TQuirasoftArtikel
{
public:
  TQuirasoftArtikel();
  ~TQuirasoftArtikel();
  TQuirasoftArtikel(const TQuirasoftArtikel&) = delete;
  TQuirasoftArtikel& operator=(const TQuirasoftArtikel&) = delete;

  // Header of the current thumbnail; all zero when there is none.
  platform::BITMAPINFOHEADER ThumbInfo;
  platform::Dib Thumbnail;
  QString Nummer;
  float SeitenBreite = 0;
  float SeitenHoehe = 0;
  float Breite = 0;
  float Hoehe = 0;
  float RandLinks = 0;
  float RandOben = 0;
  float AbstandX = 0;
  float AbstandY = 0;
  int AnzahlX = 0;
  int AnzahlY = 0;
  float Eckradius = 0;
  int Blattzahl = 0;    // sheets per pack, 0 when unknown
  QString Druckeignung; // "I", "L", "C" in this order
  QString Ecke;         // "E", "R", "Kreis" or empty
  QString Besonderheit; // feature text in the current language
  QString Farbe;        // "$BBGGRR" or empty
  QString Kategorie;
  QString Vorlage;   // stock drawing name, usually empty
  bool Quer = false; // landscape chosen in the New dialog

  // "38.00 x 21.20" with the user's decimal separator.
  QString GetSizeText() const;
  // Labels, page, description and template (no radius, no landscape):
  // enough for the thumbnail.
  void CopyToEtikett(TEtikett& Etikett) const { CopyToEtikett(Etikett, Nummer); }
  // The same under another description (the new document's).
  void CopyToEtikett(TEtikett& Etikett, const QString& Bezeichnung) const;
  // Draws the sheet eight times larger and reduces it to a W x H grey
  // picture.
  void CreateThumbnail(int Width, int Height);
  void SetThumbnail(platform::Dib DIB);
};

using TQuirasoftArtikelList = std::vector<std::unique_ptr<TQuirasoftArtikel>>;

// The two catalogues, built on first request after program start or after
// the last free. The feature texts are those of the language current then.
const TQuirasoftArtikelList& GetQuiraArtikelList();
const TQuirasoftArtikelList& GetBelvoArtikelList();
void FreeQuiraArtikelList();
void FreeBelvoArtikelList();

// Appends one article to the catalogue being built. Pack is the number of
// sheets per pack as text (0 unless a whole number).
TQuirasoftArtikel* AddArtikel(const QString& Nummer, int AnzahlX, int AnzahlY, float Breite, float Hoehe,
                              float RandLinks, float RandOben, float AbstandX, float AbstandY,
                              float Eckradius, float SeitenBreite, float SeitenHoehe, const QString& Pack,
                              const QString& Druckeignung, const QString& Ecke, const QString& Besonderheit,
                              const QString& Farbe, const QString& Kategorie, const QString& Vorlage);

// Text of Key in the label-stock section of the language texts.
QString GetTemplateText(const QString& Key);

// The catalogue rows (generated files).
void BuildQuiraArtikel();
void BuildBelvoArtikel();
