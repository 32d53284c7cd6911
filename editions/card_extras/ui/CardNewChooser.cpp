#include "editions/card_extras/ui/CardNewChooser.h"

#include "core/ui/FormUtils.h"
#include "editions/card_extras/CardWords.h"
#include "editions/card_extras/ui/VKDesignWizzard.h"
#include "editor/ui/Child.h"
#include "printing/CardWords.h"

void TCardNewChooser::ExecuteCardChooser(TMaster& M)
{
  TVKDesignWizzard dlg(&M, [&M](const TEtikett& Sheet) { M.NewChild(&Sheet); });
  CenterFormOnMain(&dlg, &M);
  // The result does not matter: OK has made the document already.
  dlg.exec();
}

void InstallCardWords() { SetCardWordsHook(ReplaceCardWords); }
