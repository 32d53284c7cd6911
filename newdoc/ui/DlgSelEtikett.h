#pragma once

#include "core/ui/LocalizerForm.h"

#include <memory>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTabBar;
class QWidget;
class TCustomScaler;
class TEtikett;

// "Vorlagentyp wählen": the built-in media sheets (CD/DVD, mini discs,
// video, diskettes, other media, the second firm's multimedia stock) on
// tabs, with the orientation and a small preview of the sheet. Results:
// Accepted (OK or a double click), 20 Open, 21 design wizard, Rejected.
class TDlgSelEtikett : public TLocalizerForm
{
  Q_OBJECT
public:
  enum : int { mrOeffnen = 20, mrDesignWizzard = 21 };

  explicit TDlgSelEtikett(QWidget* Parent = nullptr);
  ~TDlgSelEtikett() override;

  QWidget* tabPanel;
  QTabBar* tab;
  QListWidget* lbEtikett;
  QGroupBox* rgAusrichtung;
  QButtonGroup* rgAusrichtungItems;
  QGroupBox* GroupBox1;
  QWidget* pbVorschau;
  QPushButton* BtnOeffnen;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  QPushButton* BtnDesignWizzard;
  QPushButton* cmdNeu;
  QPushButton* cmdLoeschen;
  QPushButton* cmdAendern;

  // Selects the first entry of the current tab whose sheet equals Sheet
  // (landscape not compared) and runs the row click; without one entry 0
  // stays selected.
  void SelectEtikett(const TEtikett& Sheet);
  // The selected entry's sheet (the dialog keeps it); null when none is.
  TEtikett* GetSelectedEtikett() const;
  // The sheet of list entry Index; null outside the list.
  TEtikett* EtikettAt(int Index) const;
  // The row number the entry carries (above 100: a user sheet).
  int RowNumber(int Index) const;

  // 0 portrait, 1 landscape.
  int Ausrichtung() const;
  void SetAusrichtung(int Index);

  // Adds one row to the list.
  void AddSheet(int Nr, const QString& Bezeichnung, const QString& Vorlage, float Breite, float Hoehe,
                float RandLinks, float RandOben, float AbstandX, float AbstandY, int AnzahlX, int AnzahlY,
                float Eckradius);

  void tabChange();
  void lbEtikettClick();
  void rgAusrichtungClick();
  void OKBtnClick();
  void BtnDesignWizzardClick();
  void BtnOeffnenClick();
  void cmdNeuClick();
  void cmdAendernClick();
  void cmdLoeschenClick();

  // The preview's scaling for a page of W x H mm in a box of BoxW x BoxH
  // pixels: the longer side spans the box less one pixel, the shorter one
  // is centred.
  static void SetVorschauScaling(TCustomScaler& Scaler, float W, float H, bool Quer, int BoxW, int BoxH);
  void PaintVorschau(QWidget* Device);

  void BeforeLocalize() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FormCreate();
  // The list fills the tab frame, whatever room the tabs got.
  void PlaceList();
  void ClearList();
  void Bestaetigen(int Result);
  std::vector<std::unique_ptr<TEtikett>> FSheets;
  QString FDurchmesser;
};

// The change of label type of a document: the chooser on the tab it last
// confirmed, with Current selected where that tab has it and its
// orientation. On OK Chosen becomes the chosen sheet; true then.
bool ExecuteEtikettentyp(QWidget* Parent, const TEtikett& Current, TEtikett& Chosen);
