#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Figure.h"
#include "platform/Services.h"

void TEinzelEtikett::PaintSelectionToExport(TExportCanvas& Canvas)
{
  for (TFigure* f : FigureList)
    if (f->Selected)
      f->PaintToExport(Canvas);
}

bool TEinzelEtikett::CopyToClipboard()
{
  platform::WaitCursor Wait;
  TEtikettFiler Filer(Child);
  Filer.CurrentDesign = this;
  return Filer.CopyToClipboard();
}

void TEinzelEtikett::CutToClipboard()
{
  if (CopyToClipboard())
    DeleteSelection();
}

// The item is recorded first; a paste that added nothing takes it back, so
// every paste that changed the design is one undo step and the others none.
void TEinzelEtikett::PasteFromClipboard()
{
  const int Items = UndoList.Count();
  SaveUndoCreate(QStringLiteral("IDS_UNDOPASTE"));
  bool Pasted = false;
  try {
    TUndoSuspension Quiet(UndoSuspended);
    TEtikettFiler Filer(Child);
    Filer.CurrentDesign = this;
    Pasted = Filer.PasteFromClipboard();
  } catch (...) {
    if (UndoList.Count() > Items)
      DropLastUndo();
    throw;
  }
  if (!Pasted) {
    if (UndoList.Count() > Items)
      DropLastUndo();
    return;
  }
  SetModified(true);
  RefreshCommands();
  DoChange();
}
