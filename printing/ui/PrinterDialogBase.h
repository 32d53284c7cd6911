#pragma once

#include "core/ui/LocalizerForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TKVSpinEdit;

// What the two printer dialogs (TVXDruckDlg, TCILDruckDlg) share: the
// printer group with the printer's type, place and comment, the copies
// group, the print range "Alle"/"Markierung", the scan-line box and the
// buttons. While the dialog is shown the printer chosen before is kept;
// anything but OK selects it again with its settings.
class TPrinterDialogBase : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TPrinterDialogBase(QWidget* Parent = nullptr);
  ~TPrinterDialogBase() override;

  int GetCopies() const;
  void SetCopies(int Value);

  int exec() override;

  QGroupBox* gbDrucker;
  QLabel* Label1;
  QComboBox* cbDrucker;
  QLabel* Label2;
  QLabel* lblTyp;
  QLabel* Label3;
  QLabel* lblOrt;
  QLabel* Label4;
  QLabel* lblKommentar;
  QPushButton* BtnEigenschaften;
  QGroupBox* gbAnzahl;
  QLabel* Label5;
  TKVSpinEdit* edAnzahl;
  QGroupBox* gbDruckbereich;
  QRadioButton* rbAlle;
  QRadioButton* rbMarkierung;
  QCheckBox* cbUseScanlines;
  QLabel* lblUseScanlines;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

  void cbDruckerChange();
  void BtnEigenschaftenClick();
  void cbUseScanlinesClick();

protected:
  // The end of the derived form's making: the printer list and its info.
  void FormCreate();
  // The labels of the current printer, then whatever else follows it.
  virtual void UpdatePrinterInfo();
  // After OK, before the kept printer is dropped.
  virtual void Confirmed();

private:
  bool FSavedScanlines = false;
};
