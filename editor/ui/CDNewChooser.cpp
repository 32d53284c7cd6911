/*
 * Runs the media-sheet dialog and maps its result onto the chooser's codes, copying the chosen
 * sheet out. It runs the CD design wizard with a callback that opens a new child window for the
 * sheet. It also installs the label-type hook.
 */
#include "editor/ui/CDNewChooser.h"

#include "core/ui/FormUtils.h"
#include "document/Etikett.h"
#include "editor/ui/Child.h"
#include "newdoc/ui/CDDesignWizard.h"
#include "newdoc/ui/DlgSelEtikett.h"

#include <QApplication>
#include <QPushButton>

int TCDNewChooser::ExecuteCDTemplateChooser(TMaster& M, bool ShowOpenButton, TEtikett& Sheet, bool& HasSheet)
{
  TDlgSelEtikett dlg(&M);
  dlg.BtnOeffnen->setVisible(ShowOpenButton);
  CenterFormOnMain(&dlg, &M);
  const int result = dlg.exec();
  HasSheet = false;
  // The sheet is copied only on OK or the wizard button.
  if (result == QDialog::Accepted || result == TDlgSelEtikett::mrDesignWizzard)
    if (const TEtikett* e = dlg.GetSelectedEtikett()) {
      // the dialog frees its sheets
      Sheet.Assign(*e);
      HasSheet = true;
    }
  switch (result) {
  case QDialog::Accepted: return mrOk;
  case TDlgSelEtikett::mrOeffnen: return mrOpen;
  // Choosing the wizard without a selected sheet counts as a cancel.
  case TDlgSelEtikett::mrDesignWizzard: return HasSheet ? mrWizard : mrCancel;
  default: return mrCancel;
  }
}

bool TCDNewChooser::ExecuteCDDesignWizard(TMaster& M, const TEtikett& Sheet)
{
  // The callback returns null when no child could be made. Otherwise it shows the whole page,
  // redraws, and returns the child's context.
  return RunCDDesignWizard(&M, Sheet, [&M](const TEtikett& S) -> TDocumentContext* {
    TChild* c = M.NewChild(&S);
    if (!c)
      return nullptr;
    M.mnuAnsichtGanzClick();
    c->mnuNeuZeichnenClick();
    return c->Context();
  });
}

void InstallEtikettentypChooser()
{
  TChild::LabelTypeChooser = [](const TEtikett& Current, TEtikett& Chosen) {
    // The active window parents the chooser.
    return ExecuteEtikettentyp(QApplication::activeWindow(), Current, Chosen);
  };
}
