#include "platform/ui/FittedFileDialog.h"

#include "platform/ui/QtServices.h"

namespace platform {

void FittedFileDialog::showEvent(QShowEvent* Event)
{
  // Laid out by now and not yet placed: the wider dialog is placed whole.
  FitFileDialogColumns(this);
  QFileDialog::showEvent(Event);
}

} // namespace platform
