#pragma once

#include <memory>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class TDruckPositionData;

// The printer page of the two print wizards (sheets of labels, serial
// printing): the printer list, the print offset with its "Ändern..." and
// the choice to send pictures row by row. What it shows belongs to the
// printer the job prints on: a printer chosen in the list, or by the test
// print of the position dialog, brings its own offset and row choice.
class TPrinterPage
{
public:
  // The controls stay the dialog's; its caption names the printer.
  TPrinterPage(QDialog& Dialog, QComboBox& Printers, QCheckBox& Scanlines, QLabel& OffsetX, QLabel& OffsetY);
  ~TPrinterPage();
  TPrinterPage(const TPrinterPage&) = delete;
  TPrinterPage& operator=(const TPrinterPage&) = delete;

  // The installed printers by the names shown, the current one chosen.
  void FillPrinters();
  // Caption, offset and row choice of the current printer.
  void ShowPrinter();
  void UpdateOffsetLabels();
  // The printer chosen in the list becomes the one the job prints on.
  void PrinterChosen();
  // "Ändern...": the position dialog, then what it changed.
  void ChangePosition();

private:
  void ReadScanlines();

  QDialog& FDialog;
  QComboBox& FPrinters;
  QCheckBox& FScanlines;
  QLabel& FOffsetX;
  QLabel& FOffsetY;
  std::unique_ptr<TDruckPositionData> FPosition;
};
