#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "editor/ui/Child.h"
#include "platform/Services.h"

void TChild::mnuAusschneidenClick()
{
  TEinzelEtikett* D = ActiveDesign();
  if (!D || D->GetSelectedCount() == 0) {
    platform::MessageBeep();
    return;
  }
  D->CutToClipboard();
  RefreshCommands();
}

void TChild::mnuKopierenClick()
{
  TEinzelEtikett* D = ActiveDesign();
  if (!D || D->GetSelectedCount() == 0) {
    platform::MessageBeep();
    return;
  }
  D->CopyToClipboard();
  // Paste takes what was copied.
  RefreshCommands();
}

void TChild::mnuEinfuegenClick()
{
  if (TEinzelEtikett* D = ActiveDesign())
    D->PasteFromClipboard();
  RefreshCommands();
}

// The selection as a metafile in the user's data folder (the program
// folder is not writable for the user); an existing file is replaced.
void TChild::mnuExportClick()
{
  TEtikettFiler Filer(Context());
  Filer.ExportWMF(GetUserDataFolder() + QStringLiteral("export.wmf"));
  RefreshCommands();
}
