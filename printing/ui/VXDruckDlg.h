#pragma once

#include "printing/ui/PrinterDialogBase.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class TZRTIntegerEdit;

// "Drucken" for sheets of one label: printer, copies, what is printed (all
// designs, the selected figures, a range of designs as pages), the scan-line
// setting, and a print-style group (normal or mirrored) that no print path
// shows. OK gives the printer the copies.
class TVXDruckDlg : public TPrinterDialogBase
{
  Q_OBJECT
public:
  explicit TVXDruckDlg(QWidget* Parent = nullptr);
  ~TVXDruckDlg() override;

  // Bit 1: "Markierung" may be chosen; bit 2: the page range is shown; bit 4:
  // the print-style group is shown.
  enum { opSelection = 1, opPages = 2, opDruckstil = 4 };
  void SetOptions(int Mask);
  int Options() const { return FOptions; }
  // 2 "Seiten", 1 "Markierung", else 0.
  int GetRange() const;
  int GetPageFrom() const;
  void SetPageFrom(int Value);
  int GetPageTo() const;
  void SetPageTo(int Value);
  void SetMirrored(bool Value);

  QRadioButton* rbSeiten;
  QLabel* lblVon;
  TZRTIntegerEdit* edVon;
  QLabel* lblBis;
  TZRTIntegerEdit* edBis;
  QGroupBox* gbDruckstil;
  QLabel* Image1;
  QLabel* Image2;
  QLabel* Label6;
  QLabel* Label7;
  QRadioButton* rbNormal;
  QRadioButton* rbGespiegelt;

  // The user went into "von:" / "bis:": from then on a change there
  // chooses "Seiten".
  bool FromEntered = false;
  bool ToEntered = false;

protected:
  void UpdatePrinterInfo() override;
  void Confirmed() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  int FOptions = 0;
};
