#pragma once

#include "printing/ui/PrinterDialogBase.h"

#include <QMap>

class QGroupBox;
class QRadioButton;

// "Drucken" for CD sheets printed region by region: printer, copies, all or
// the selected figures, the scan-line setting and the print style of the
// printer (inkjet: directly; laser: each region as a picture). A printer
// without a stored style is asked about once; the answer and the chosen
// style are stored on OK only, so after Cancel the question comes again.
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

protected:
  void UpdatePrinterInfo() override;
  void Confirmed() override;

private:
  int FOptions = 0;
  // Styles the user told us in this dialog, by printer settings section.
  QMap<QString, int> FAnswers;
};
