#pragma once

#include "printing/ui/PrinterDialogBase.h"

class QGroupBox;
class QRadioButton;

// "Drucken" for CD sheets printed region by region: printer, copies, all or
// the selected figures, the scan-line setting and the print style of the
// printer (inkjet: directly; laser: each region as a picture). For a printer
// without a stored style neither is checked; OK without a choice asks about
// the printer chosen then, the one that prints (the PDF printer prints
// directly without a question); Cancel there keeps the dialog open. The
// style is stored on OK only.
class TCILDruckDlg : public TPrinterDialogBase
{
  Q_OBJECT
public:
  explicit TCILDruckDlg(QWidget* Parent = nullptr);
  ~TCILDruckDlg() override;

  // Bit 1: "Markierung" may be chosen.
  void SetOptions(int Mask);
  // 1 "Laserdrucker ...", 0 "Tintenstrahldrucker", else 2.
  int GetDruckstil() const;
  void SetDruckstil(int Value);
  bool GetSelectionOnly() const;

  QGroupBox* gbDruckstil;
  QRadioButton* rbNormal;
  QRadioButton* rbSeiteAlsBitmap;

  void accept() override;

protected:
  void UpdatePrinterInfo() override;
  void Confirmed() override;

private:
  bool PrintsToPdf() const;
  int FOptions = 0;
};
