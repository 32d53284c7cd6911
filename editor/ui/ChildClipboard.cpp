#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "editor/ui/Child.h"
#include "platform/Services.h"

namespace {

// The design whose selection cut and copy take; null, after a beep, when
// nothing is selected.
TEinzelEtikett* ClipboardSelectionDesign(TChild& C)
{
  TEinzelEtikett* D = C.ActiveDesign();
  if (D && D->GetSelectedCount() > 0)
    return D;
  platform::MessageBeep();
  return nullptr;
}

} // namespace

void TChild::mnuAusschneidenClick()
{
  if (TEinzelEtikett* D = ClipboardSelectionDesign(*this)) {
    D->CutToClipboard();
    RefreshCommands();
  }
}

void TChild::mnuKopierenClick()
{
  if (TEinzelEtikett* D = ClipboardSelectionDesign(*this)) {
    D->CopyToClipboard();
    // Paste takes what was copied.
    RefreshCommands();
  }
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
