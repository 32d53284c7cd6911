/*
 * Runs a wizard's printer page through controls the dialog owns, which are held here by reference,
 * while the position data is owned here. FillPrinters lists the installed printers sorted by their
 * shown names. PrinterChosen maps the chosen item's device name back to the device's index,
 * selects that printer, takes over its paper and calls ShowPrinter, which reloads the caption, the
 * offsets and the scan-line choice.
 */
#include "printing/ui/PrinterPage.h"

#include "core/DruckPositionData.h"
#include "core/FillData.h"
#include "core/PrinterSupport.h"
#include "platform/CanvasPrinter.h"
#include "printing/PrinterChoice.h"
#include "printing/ui/DlgDruckPosition2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

TPrinterPage::TPrinterPage(QDialog& Dialog, QComboBox& Printers, QCheckBox& Scanlines, QLabel& OffsetX,
                           QLabel& OffsetY)
  : FDialog(Dialog), FPrinters(Printers), FScanlines(Scanlines), FOffsetX(OffsetX), FOffsetY(OffsetY),
    FPosition(std::make_unique<TDruckPositionData>(false))
{}

TPrinterPage::~TPrinterPage() = default;

void TPrinterPage::FillPrinters()
{
  platform::PrinterDevice& P = platform::ApplicationPrinter();
  // Queues added or deleted since the program started.
  RefreshPrinterList();
  // Sorted by the names shown; each item keeps its device name.
  QStringList Names = P.InstalledPrinters();
  std::sort(Names.begin(), Names.end(), [](const QString& A, const QString& B) {
    return PrinterDisplayName(A).localeAwareCompare(PrinterDisplayName(B)) < 0;
  });
  // Blocking keeps the box from emitting currentIndexChanged while it is refilled.
  const QSignalBlocker Block(&FPrinters);
  FPrinters.clear();
  for (const QString& Name : Names)
    FPrinters.addItem(PrinterDisplayName(Name), Name);
  // If the current device is not in the list, indexOf gives -1 and the box shows no selection.
  FPrinters.setCurrentIndex(int(Names.indexOf(P.DeviceName())));
}

void TPrinterPage::ShowPrinter()
{
  FDialog.setWindowTitle(PrintDialogCaption());
  FPosition->Load();
  UpdateOffsetLabels();
  ReadScanlines();
}

void TPrinterPage::UpdateOffsetLabels()
{
  FOffsetX.setText(FPosition->GetOffsetXText());
  FOffsetY.setText(FPosition->GetOffsetYText());
}

void TPrinterPage::ReadScanlines()
{
  FScanlines.setChecked(ReadUseScanlines());
  // The global flag follows the box, so printing uses what the page shows.
  UseScanlines = FScanlines.isChecked();
}

void TPrinterPage::PrinterChosen()
{
  platform::PrinterDevice& P = platform::ApplicationPrinter();
  // The item's device name is used instead of the box index because sorting changes the order; for
  // example, box item 0 may be device index 2.
  const int Index = int(P.InstalledPrinters().indexOf(FPrinters.currentData().toString()));
  if (Index < 0)
    return;
  P.SetPrinterIndex(Index);
  GetPrinterSupport().TakeOverPaper();
  ShowPrinter();
}

void TPrinterPage::ChangePosition()
{
  {
    // The dialog is destroyed at the end of this block, before the offsets are reloaded.
    TDlgDruckPosition2 D(&FDialog);
    D.exec();
  }
  // A test print leaves the job's printer as it was, and the row choice
  // made here with it.
  FPosition->Load();
  UpdateOffsetLabels();
}
