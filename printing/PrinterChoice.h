#pragma once

#include "platform/CanvasPrinter.h"

#include <QString>

// The printer the user had chosen, with the settings of its next job, kept
// while a printer dialog is open: anything but OK puts it back, so printer
// and property changes made in the dialog are undone.
class TPrinterChoice
{
public:
  // Takes the program's printer as it is now.
  TPrinterChoice();

  // Selects the kept printer again (when it is still installed) with its
  // paper, orientation, copies and colour.
  void Restore() const;

  QString Name;
  platform::PaperInfo Paper;
  int Orientation = platform::poPortrait;
  int Copies = 1;
  bool Color = true;
};

// The current printer's own settings section: "Druckoption\" + its key.
QString PrinterOptionSection();
// "UseBMPScanlines" of the current printer (false when never set).
bool ReadUseScanlines();
void WriteUseScanlines(bool Value);
// "Druckstil" of the current printer: 0 inkjet (direct), 1 page as bitmap,
// 2 not asked yet.
int ReadDruckstil();
void WriteDruckstil(int Value);
// The print dialogs' caption: "Drucken: <printer>" (" : " in French).
QString PrintDialogCaption();
