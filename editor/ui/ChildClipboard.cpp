#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "editor/ui/Child.h"

void TChild::mnuAusschneidenClick()
{
  if (TEinzelEtikett* D = ActiveDesign())
    D->CutToClipboard();
}

void TChild::mnuKopierenClick()
{
  if (TEinzelEtikett* D = ActiveDesign())
    D->CopyToClipboard();
}

void TChild::mnuEinfuegenClick()
{
  if (TEinzelEtikett* D = ActiveDesign())
    D->PasteFromClipboard();
}

// The selection as a metafile in the user's data folder (the program
// folder is not writable for the user); an existing file is replaced.
void TChild::mnuExportClick()
{
  TEtikettFiler Filer(Context());
  Filer.ExportWMF(GetUserDataFolder() + QStringLiteral("export.wmf"));
  RefreshCommands();
}
