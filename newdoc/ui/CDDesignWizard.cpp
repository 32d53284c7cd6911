/*
 * Hands the call unchanged to ExecuteCDDesignWizzard and returns that function's result.
 */
#include "newdoc/ui/CDDesignWizard.h"

#include "newdoc/ui/QUIRACDDesignWizzard.h"

bool RunCDDesignWizard(QWidget* Owner, const TEtikett& Sheet, const TNewCDDocument& NewDocument)
{
  return ExecuteCDDesignWizzard(Owner, Sheet, NewDocument);
}
