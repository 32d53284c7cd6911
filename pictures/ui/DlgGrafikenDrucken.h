#pragma once

#include "core/ui/LocalizerForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TKVSpinEdit;
class TZRTFloatEdit;
class TkEnterAsTab;
class TVXCtrlFocus;
struct TGrafikDruckSettings;

// Settings of the picture catalogue: pictures per row, file names,
// sub-folders, frame style, margins in cm, printer, resolution, jobs.
class TDlgGrafikenDrucken : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgGrafikenDrucken(QWidget* Parent = nullptr);

  QGroupBox* GroupBox2 = nullptr;
  TKVSpinEdit* spinAnzahlBilder = nullptr;
  QCheckBox* cbDateinamen = nullptr;
  QCheckBox* cbUnterverzeichnisse = nullptr;
  QGroupBox* rgDarstellung = nullptr;
  QButtonGroup* Darstellung = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  TZRTFloatEdit* edRandli = nullptr;
  TZRTFloatEdit* edRandre = nullptr;
  TZRTFloatEdit* edRandob = nullptr;
  TZRTFloatEdit* edRandun = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QComboBox* cbDrucker = nullptr;
  QPushButton* BtnDruckerEinrichten = nullptr;
  QGroupBox* rgAufloesung = nullptr;
  QButtonGroup* Aufloesung = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QCheckBox* cbSinglePage = nullptr;
  QCheckBox* cbAskForPage = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnAbbrechen = nullptr;
  TkEnterAsTab* kEnterAsTab1 = nullptr;

  void Fill(const TGrafikDruckSettings& S);
  void Take(TGrafikDruckSettings& S) const;
  void ApplyPrinterMargins();
  void cbDruckerChange();
  void BtnDruckerEinrichtenClick();
};

// The modeless window while the catalogue prints.
class TDlgGrafikDruckAbbrechen : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgGrafikDruckAbbrechen(QWidget* Parent = nullptr);
  QLabel* Label1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* lGrafik = nullptr;
  QLabel* lSeite = nullptr;
  QProgressBar* Progressbar = nullptr;
  QPushButton* BtnAbbrechen = nullptr;
  bool Cancelled = false;
  void BtnAbbrechenClick() { Cancelled = true; }
  // Escape cancels the job; the window stays until the job has ended.
  void reject() override { BtnAbbrechenClick(); }

protected:
  void BeforeLocalize() override;
};

// The settings dialog on S (A4 paper set first); QDialog::Accepted on OK.
// A printer changed in the dialog is put back on Cancel.
int ExecutePrintSettings(TGrafikDruckSettings& S, QWidget* Owner = nullptr);
