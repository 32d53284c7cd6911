#pragma once

#include "core/ui/LocalizerForm.h"
#include "platform/CanvasPrinter.h"

class QLabel;
class QListWidget;
class QPushButton;

// "Drucker auswählen": the printer of the next jobs. The choice takes
// effect on OK only; Cancel leaves the printer and its paper as they were.
class TDlgSelPrinter : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgSelPrinter(QWidget* Parent = nullptr);

  QLabel* lDrucker;
  QListWidget* lbDrucker;
  QPushButton* cmdOK;
  QPushButton* cmdAbbrechen;
  QPushButton* cmdEinstellung;

  // Makes the selected printer the current one, with the paper and
  // orientation of the one before.
  void ApplySelection();
  // The driver's settings of the selected printer.
  void cmdEinstellungClick();

  void done(int Result) override;

private:
  int FOriginal = -1;
  platform::PaperInfo FPaper;
  int FOrientation = 0;
};
