#pragma once

#include "printing/ui/DlgDruckAbbrechen.h"

// The program's print dialogs answer the label printer's questions:
// TVXDruckDlg for sheets of one label, TCILDruckDlg for CD regions,
// TDlgDruckauswahl for sheets of several labels, TDatasetDruckDlg for
// serial printing; the cancel window is TDlgDruckAbbrechen.
class TPrintDialogsUi : public TPrintAnswersUi
{
public:
  bool ExecuteDruckDlg(TDruckDlgAnswers& A) override;
  bool ExecuteCILDruckDlg(TCILDruckDlgAnswers& A) override;
  bool ExecuteDruckauswahl(TDruckauswahlAnswers& A) override;
  bool ExecuteDatasetDruckDlg(TDatasetDruckAnswers& A) override;
};

// Makes them the program's, with the question before a job goes to a
// stopped print queue (done once at start).
void InstallPrintDialogs();
