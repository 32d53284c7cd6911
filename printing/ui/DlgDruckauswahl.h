#pragma once

#include "core/ui/LocalizerForm.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class TEinzelEtikett;
class TEtikett;
class TPositionPreview;
class TPrinterPage;
class TVXCtrlFocus;
class TZRTIntegerEdit;

// The print wizard of sheets with several labels ("Drucken"): printer,
// designs, how many labels or sheets, keep-together, and the positions
// already used on the first sheet. Page 1 is left out when the document has
// one design. "Drucken" on the last page means OK.
class TDlgDruckauswahl : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgDruckauswahl(QWidget* Parent = nullptr);
  ~TDlgDruckauswahl() override;

  // The dialog keeps a copy of the sheet.
  void SetEtikett(const TEtikett& Sheet);
  void UpdateOffsetLabels();
  void AfterLocalize() override;
  // The design of item Index of lbEtikett (what its preview draws).
  void SetItemDesign(int Index, TEinzelEtikett* Design);
  TEinzelEtikett* ItemDesign(int Index) const;

  // The start mask: 1024 positions, all free at first.
  QString Pattern;

  QStackedWidget* nb;
  QPushButton* cmdWeiter;
  QPushButton* cmdDrucken;
  QPushButton* cmdZurueck;
  QPushButton* cmdAbbruch;
  QPushButton* BtnDruckvorschau;
  TVXCtrlFocus* VXCtrlFocus1;
  // Page 0
  QLabel* lblDrucker;
  QComboBox* cbDrucker;
  QPushButton* BtnDruckerEinrichten;
  QLabel* lblDruckposition;
  QLabel* lblDruckpositionHorz;
  QLabel* lblDruckpositionVert;
  QPushButton* BtnDruckpositionAendern;
  QCheckBox* cbUseScanlines;
  QLabel* lblUseScanlines;
  // Page 1
  QLabel* Label1;
  QLabel* Label6;
  QListWidget* lbEtikett;
  QPushButton* cmdAlle;
  QPushButton* cmdActiveEtikett;
  // Page 2
  QLabel* Label2;
  QRadioButton* rbNrLabels;
  TZRTIntegerEdit* edNrLabel;
  QLabel* lLabel;
  QRadioButton* rbNrBoegen;
  TZRTIntegerEdit* edNrBoegen;
  QLabel* lBoegen;
  QCheckBox* cbZusammenhalten;
  // Page 3
  QLabel* Label5;
  QLabel* Label7;
  QLabel* Label3;
  QPushButton* cmdKeinsFehlt;
  QPushButton* cmdAlleFehlen;
  QWidget* Panel1;
  TPositionPreview* pbPreview;

  void cmdWeiterClick();
  void cmdZurueckClick();
  void cmdDruckenClick();
  void cbDruckerChange();
  void BtnDruckerEinrichtenClick();
  void BtnDruckpositionAendernClick();
  void cbUseScanlinesClick();
  void cmdAlleClick();
  void OptionClick(QObject* Sender);
  void cmdKeinsFehltClick();
  void cmdAlleFehlenClick();
  void BtnDruckvorschauClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // "Weiter" and "Drucken" share a place: Shown becomes the default button
  // and takes the keyboard where it was on Hidden or on the page left.
  void SwapNextButton(QPushButton* Hidden, QPushButton* Shown);
  // The count page gives the keyboard to the count chosen.
  void FocusCount();

  std::unique_ptr<TPrinterPage> FPrinterPage;
  std::unique_ptr<TEtikett> Etikett;
  bool FPreviewing = false;
};
