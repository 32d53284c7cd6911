#pragma once

#include "core/ui/LocalizerForm.h"
#include "document/Align.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabBar;
class TSpeedButton;

// "Elemente ausrichten": aligning and distributing the selected figures.
class TElementAusrichtenDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TElementAusrichtenDlg(QWidget* Parent = nullptr);

  QTabBar* tab;
  QFrame* panAusrichten;
  QFrame* panVerteilen;
  TSpeedButton* BtnAusrichtenLinks;
  TSpeedButton* BtnAusrichtenMitte;
  TSpeedButton* BtnAusrichtenRechts;
  TSpeedButton* BtnAusrichtenOben;
  TSpeedButton* BtnAusrichtenVMitte;
  TSpeedButton* BtnAusrichtenUnten;
  QRadioButton* rbRelAuswahl;
  QRadioButton* rbRelVorlage;
  QRadioButton* rbRelLastElement;
  TSpeedButton* BtnVerteilenLinks;
  TSpeedButton* BtnVerteilenMitte;
  TSpeedButton* BtnVerteilenRechts;
  TSpeedButton* BtnVerteilenAbstand;
  TSpeedButton* BtnVerteilenOben;
  TSpeedButton* BtnVerteilenVMitte;
  TSpeedButton* BtnVerteilenUnten;
  TSpeedButton* BtnVerteilenVAbstand;
  QCheckBox* cbVerteilenGesamt;
  QPushButton* cmdOK;
  QPushButton* cmdAbbrechen;

  // Offers distribution and the references as Count selected figures
  // allow (distribution only when DistributeOn).
  void Prepare(int Count, bool DistributeOn);
  // The flag word of the buttons that are down: one horizontal and one
  // vertical value at most (alignment before distribution), one
  // reference, and the spread bit.
  TAlignFlags GetFlags() const;
  // The panel of the selected tab is the visible and enabled one.
  void ShowPanel();
  // The seven horizontal (vertical) buttons of both tabs as one group: the
  // button Sender down puts the other six up. Bound to no button.
  void BtnHorizontalClick(TSpeedButton* Sender);
  void BtnVerticalClick(TSpeedButton* Sender);

private:
  void OneDownAmong(TSpeedButton* Sender, std::initializer_list<TSpeedButton*> Buttons);
};

// Reads "Ausrichten"/"Verteilen"; true on OK with at least one alignment or
// distribution button down, Flags the flag word.
bool ExecuteAlignElementsDlg(TAlignFlags& Flags, int Count);
