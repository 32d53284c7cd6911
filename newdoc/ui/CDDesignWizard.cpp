#include "newdoc/ui/CDDesignWizard.h"

bool RunCDDesignWizard(QWidget* Owner, const TEtikett& Sheet, const TNewCDDocument& NewDocument)
{
  (void)Owner;
  (void)Sheet;
  (void)NewDocument;
  return false;
}
