#pragma once

#include "document/MMRgn.h"
#include "document/Wasserzeichen.h"
#include "document/WizDlgDaten.h"
#include "platform/CanvasTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class TEtikettFiler;
class TCustomScaler;
class TScaleCanvas;

// What a label-stock article allows.
enum TEtikettOptionen : uint8_t {
  eoKeinQuer = 1,        // no landscape
  eoBogenGedreht = 2,    // the sheet may be fed turned by 180 degrees
  eoBogenRueckseite = 4, // the sheet may be printed on its back
};

// The labels' face and the work area behind them.
constexpr TColor EtikettHintergrund = 0x00EFFBFB;

// The labels of a sheet: their size, the margins of the first one, the
// gaps between them and how many there are across and down (millimetres).
struct SheetLayout
{
  float Breite = 0;
  float Hoehe = 0;
  float RandLinks = 0;
  float RandOben = 0;
  float AbstandX = 0;
  float AbstandY = 0;
  int AnzahlX = 0;
  int AnzahlY = 0;
};

// How a label is drawn: turned as the sheet is fed (landscape), or upright
// whatever the sheet says, as the previews of print positions show it.
enum class LabelTurn { AsSheet, Upright };

// The label stock of a document: page, label size, margins, gaps, columns
// and rows, orientation and corner radius, the article (description and
// template name) with its artwork, named regions and CD-wizard pieces, and
// how the sheet and one label are drawn. Lengths in millimetres.
class TEtikett
{
public:
  TEtikett();
  ~TEtikett();
  TEtikett(const TEtikett&) = delete;
  TEtikett& operator=(const TEtikett&) = delete;

  // Fields; change them through the setters, which keep the article's rules.
  QString Bezeichnung;
  // The description was made by the program, taken from a catalogue: it is
  // saved in the closest form the code page has, without asking the user.
  // One set by the user, or read from a file, is the user's.
  bool BezeichnungMadeByProgram = false;
  QString Vorlage;
  float Breite = 0;
  float Hoehe = 0;
  float RandLinks = 0;
  float RandOben = 0;
  float AbstandX = 0;
  float AbstandY = 0;
  int AnzahlX = 0;
  int AnzahlY = 0;
  bool Quer = false;
  bool ZusatzFlag = false;
  float Eckradius = 0;
  bool BogenRueckseite = false;
  bool BogenGedreht = false;
  float SeitenHoehe = 0;
  float SeitenBreite = 0;
  TWasserzeichen Wasserzeichen;
  uint8_t Optionen = 0;
  TMMRgnList Regionen;
  bool MehrfachDesign = false;
  TWizDlgDaten WizDlgDaten;

  void Assign(const TEtikett& Source);
  bool IsEqual(const TEtikett& Other) const;

  // What a sheet that a printer takes can hold: columns and rows at least 1
  // and at most MaxPositions labels in all (the start mask's length); label
  // and page sides above 0 and margins, gaps and the corner radius finite,
  // each within MaxLength mm. A stock beyond them is damaged wherever it
  // comes from: every window, wizard and print loop would draw or count by
  // it.
  static constexpr int MaxPositions = 1024;
  static constexpr float MaxLength = 5000;
  bool IsPossibleSheet() const;
  // Columns times rows without overflow: 0 for a sheet without labels,
  // never above MaxPositions.
  int Positions() const;

  void SaveToFiler(TEtikettFiler& Filer) const;
  void WriteData(TEtikettFiler& Filer) const;
  void ReadFromFiler(TEtikettFiler& Filer);
  void SaveToRegistry(const QString& Section, const QString& Ident) const;
  bool LoadFromRegistry(const QString& Section, const QString& Ident);
  // The settings text of the geometry (14 comma-separated items).
  QString GetRegistryText() const;
  bool SetRegistryText(const QString& Text);

  void SetDefaults();
  void SetBezeichnung(const QString& Value);
  // A description the program made (a catalogue's stock name).
  void SetBezeichnungMadeByProgram(const QString& Value);
  void SetVorlage(const QString& Value);
  void SetBreite(float Value);
  void SetHoehe(float Value);
  void SetRandLinks(float Value);
  void SetRandOben(float Value);
  void SetAbstandX(float Value);
  void SetAbstandY(float Value);
  void SetAnzahlX(int Value);
  void SetAnzahlY(int Value);
  void SetQuer(bool Value);
  void SetZusatzFlag(bool Value);
  void SetBogenRueckseite(bool Value);
  void SetBogenGedreht(bool Value);
  void SetSeitenBreite(float Value);
  void SetSeitenHoehe(float Value);
  void SetOptionen(uint8_t Value);
  // The eight label values at once, as their single setters set them.
  void SetLayout(const SheetLayout& Layout);
  SheetLayout Layout() const;
  // The corner radius; like the label values it ends the multi-design state.
  void SetEckradius(float Value);
  void ClearMehrfachDesign() { MehrfachDesign = false; }

  const QString& GetBezeichnung() const { return Bezeichnung; }
  const QString& GetWasserzeichenCode() const { return Wasserzeichen.Artikel; }

  // Re-resolves the article: artwork, regions, wizard pieces and options.
  void VorlageChanged();
  void BuildRegionen();
  void UpdateRegionen() { BuildRegionen(); }
  void BuildWizardShapes();

  // "@@@" and the corner radius as a name-value list.
  QString GetEckradiusSuffix() const;
  // Splits the suffix off the template name and takes the radius from it.
  void ParseEckradius();

  // Drawing, on the scaled canvas; one label lies at the world origin.
  TRect GetEtikettRect(const TCustomScaler& Scaler, LabelTurn Turn = LabelTurn::AsSheet) const;
  void DrawEtikett(TScaleCanvas& Canvas, bool Shadow, LabelTurn Turn = LabelTurn::AsSheet);
  void DrawWasserzeichen(TScaleCanvas& Canvas, LabelTurn Turn = LabelTurn::AsSheet);
  std::optional<platform::Region> GetEtikettRegion(TScaleCanvas& Canvas);
  void DrawEtikettAt(platform::Canvas& Canvas, const TRect& Rect, LabelTurn Turn = LabelTurn::AsSheet);
  void DrawBogen(TScaleCanvas& Canvas);
  // Replaces the regions in List by one region per clip region of the sheet.
  void GetClipRegions(const TCustomScaler& Scaler, std::vector<platform::Region>& List) const;

  // The device rectangles of every label of the sheet, row by row.
  std::vector<TRect> BogenEtikettRects(const TCustomScaler& Scaler) const;

private:
  void PrepareWasserzeichen(LabelTurn Turn);
};
