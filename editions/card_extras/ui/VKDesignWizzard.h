#pragma once

#include "core/ui/LocalizerForm.h"

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QListWidget;
class QPainter;
class QPushButton;
class QRadioButton;
class QTabBar;
class TEtikett;
class TWizzardGroup;

// "Design-Wizzard", the business-card edition's New: the user picks a card
// sheet of the first firm (and, in English and French, of a second firm),
// portrait or landscape, sees it and confirms; MakeDocument then gets a copy
// of the sheet for a new, empty document window. A second page of layouts
// and backgrounds is prepared but never shown.
class TVKDesignWizzard : public TLocalizerForm
{
  Q_OBJECT
public:
  using TMakeDocument = std::function<void(const TEtikett& Sheet)>;
  TVKDesignWizzard(QWidget* Parent, TMakeDocument MakeDocument);
  ~TVKDesignWizzard() override;

  // First page.
  QWidget* panVorlage;
  QTabBar* tbArtikel;
  QListWidget* lbEtikett;
  QGroupBox* rgAusrichtung;
  QRadioButton* rbHochformat;
  QRadioButton* rbQuerformat;
  QGroupBox* GroupBox2;
  QWidget* pbVorschau;
  // Second page.
  QWidget* panWizzard;
  QListWidget* lbLayout;
  QListWidget* lbBackground;
  QFrame* Panel3;
  QWidget* pb;
  // Button strip.
  QWidget* panButtons;
  QPushButton* BtnZurueck;
  QPushButton* BtnLeereKarte;
  QPushButton* BtnMeineDaten;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

  // The sheet of the new document: a copy of the selected row in the chosen
  // orientation.
  const TEtikett& Etikett() const { return *FEtikett; }
  // The orientation the second page was last prepared for (-1: never).
  int Orientation = -1;
  QString BackgroundDir;
  QString LayoutDir;

  // Adds a row to the list and returns its sheet (owned by the chooser).
  TEtikett* AddCardRow(const QString& Description, const QString& Vorlage, float Breite, float Hoehe,
                       float RandLinks, float RandOben, float AbstandX, float AbstandY, int AnzahlX,
                       int AnzahlY, float Eckradius);
  // The sheet of list row Index.
  TEtikett* RowEtikett(int Index) const;
  // The text layout of entry Index of the second page.
  TWizzardGroup* Layout(int Index) const;

  int AusrichtungIndex() const;
  void SetAusrichtungIndex(int Index);

  void tbArtikelChange();
  void lbEtikettClick();
  void rgAusrichtungClick();
  void BtnOKClick();
  void BtnMeineDatenClick();
  void pbVorschauPaint(QPainter& P);

  void AfterLocalize() override;

private:
  void ShowPage0();
  void FillRows();
  void PrepareWizzard(int AOrientation);
  void FillLayouts(int AOrientation);

  TMakeDocument FMakeDocument;
  bool FSecondFirm = false;
  std::unique_ptr<TEtikett> FEtikett;
  std::vector<std::unique_ptr<TEtikett>> FRows;
  struct TLayouts;
  std::unique_ptr<TLayouts> FLayouts;
};
