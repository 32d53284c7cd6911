// The design's undo recorders and the undo operation.

#include "core/PictureBudget.h"
#include "document/Bild32.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/EinzelEtikettHost.h"
#include "document/Figure.h"
#include "document/FigureGroup.h"
#include "platform/Services.h"

// Records, replays and drops the design's undo steps. Each SaveUndo method adds one item to the
// end of UndoList, unless UndoSuspended is set: property items keep a stream of each selected
// figure, create items keep the figure count, and layer items keep the figure order. Undo looks
// only at the last item, picks its handler by the item's dynamic type, and that handler puts the
// figures back. Every path then removes the item with DropLastUndo, so repeated calls step back
// one item at a time. Restoring a deletion may leave pictures without their pixels when the
// picture budget is full, and the user is told.
void TEinzelEtikett::SaveUndoProperty(const QString& Caption)
{
  if (UndoSuspended)
    return;
  auto item = std::make_unique<TVXUndoPropertyItem>(Caption);
  for (TFigure* f : Selection) {
    TVXUndoFigureData& d = item->Figures.Add();
    d.Figure = f;
    f->SaveToStream(d.Stream);
  }
  UndoList.Add(std::move(item));
  RefreshCommands();
}

void TEinzelEtikett::SaveUndoCreate(const QString& Caption)
{
  if (UndoSuspended)
    return;
  auto item = std::make_unique<TVXUndoCreateItem>(Caption);
  item->FigureCount = FigureList.Count();
  UndoList.Add(std::move(item));
}

void TEinzelEtikett::SaveUndoSchichten(const QString& Caption)
{
  if (UndoSuspended)
    return;
  auto item = std::make_unique<TVXUndoSchichtenItem>(Caption);
  item->Order.assign(FigureList.begin(), FigureList.end());
  UndoList.Add(std::move(item));
}

QString TEinzelEtikett::GetUndoCaption() const
{
  const TVXUndoItem* last = UndoList.Last();
  // With nothing left to undo the caption is empty.
  return last ? UndoCaptionText(last->Caption) : QString();
}

void TEinzelEtikett::Undo()
{
  TVXUndoItem* last = UndoList.Last();
  if (!last)
    return;
  // The first matching item type wins. An item of a kind no handler knows is only dropped, so Undo
  // never stays stuck on it.
  if (auto* p = dynamic_cast<TVXUndoPropertyItem*>(last))
    UndoProperty(*p);
  else if (auto* c = dynamic_cast<TVXUndoCreateItem*>(last))
    UndoCreate(*c);
  else if (auto* s = dynamic_cast<TVXUndoSchichtenItem*>(last))
    UndoSchichten(*s);
  else if (auto* d = dynamic_cast<TVXUndoDeleteItem*>(last))
    UndoDelete(*d);
  else if (auto* g = dynamic_cast<TVXUndoSelectionToGroupItem*>(last))
    UndoSelectionToGroup(*g);
  else if (auto* u = dynamic_cast<TVXUndoGroupToSelectionItem*>(last))
    UndoGroupToSelection(*u);
  else if (auto* b = dynamic_cast<TVXUndoBitmapEffektItem*>(last))
    UndoBitmapEffekt(*b);
  else
    DropLastUndo();
  RefreshCommands();
}

void TEinzelEtikett::UndoProperty(TVXUndoPropertyItem& Item)
{
  DeselectAll();
  for (int k = 0; k < Item.Figures.Count(); ++k) {
    TVXUndoFigureData& d = Item.Figures.GetItem(k);
    // A recorded figure that is no longer in the design is skipped, and its stream is left unread.
    const int i = FigureList.IndexOf(d.Figure);
    if (i < 0)
      continue;
    // The stream is rewound because saving left it at its end.
    d.Stream.seek(0);
    // Invalidate runs before and after loading, so both the area the figure covered and the area
    // of its restored state are marked.
    d.Figure->Invalidate();
    d.Figure->LoadFromStream(d.Stream);
    SelectFigure(i);
    d.Figure->Invalidate();
  }
  DropLastUndo();
  ShowTrackers(true);
}

void TEinzelEtikett::UndoCreate(TVXUndoCreateItem& Item)
{
  DeselectAll();
  // Figures above the recorded count were created after the record and are deleted from the end,
  // so lower indexes stay valid. For example, a count of 3 with 5 figures now deletes indexes 4
  // and then 3. A negative count is treated as 0.
  for (int i = FigureList.Count() - 1; i >= std::max(Item.FigureCount, 0); --i) {
    TFigure* f = FigureList[i];
    f->Invalidate();
    FigureList.Delete(i);
    delete f;
  }
  DropLastUndo();
}

void TEinzelEtikett::UndoSchichten(TVXUndoSchichtenItem& Item)
{
  FigureList.Clear();
  for (TFigure* f : Item.Order)
    FigureList.Add(f);
  FHost->InvalidateWorkArea();
  DropLastUndo();
}

void TEinzelEtikett::UndoDelete(TVXUndoDeleteItem& Item)
{
  DeselectAll();
  // Deleting let the pictures' pixels go: they show again where the
  // document's budget has room, and the user hears of those that do not.
  bool withheld = false;
  for (int k = Item.Figures.Count() - 1; k >= 0; --k) {
    TVXUndoFigureData& d = Item.Figures.GetItem(k);
    TFigure* f = d.Figure;
    const int i = d.Index;
    FigureList.Insert(i, f);
    // The design owns the figure again.
    Item.Figures.Delete(k);
    // The call comes first, so every figure's pictures are readmitted even after an earlier figure
    // had some withheld.
    withheld = !TBild32::ReadmitPictures(*f) || withheld;
    f->Invalidate();
    SelectFigure(i);
  }
  DropLastUndo();
  ShowTrackers(true);
  // The warning is shown only when a document context exists to report the budget.
  if (withheld && Child)
    platform::Messages().MessageBox(
      PictureBudgetText(QStringLiteral("IDS_PICTURESWITHHELD"), *Child->PictureBudget()), QString(),
      platform::MsgType::Warning, platform::mbOK);
}

void TEinzelEtikett::UndoSelectionToGroup(TVXUndoSelectionToGroupItem& Item)
{
  DeselectAll();
  if (Item.Group) {
    Item.Group->Invalidate();
    FigureList.Remove(Item.Group);
    // The children go back to the design, not with the group.
    Item.Group->Children.Clear();
    delete Item.Group;
    // Clearing the pointer keeps the item from referring to the deleted group.
    Item.Group = nullptr;
  }
  for (int k = 0; k < Item.Figures.Count(); ++k) {
    TVXUndoFigureData& d = Item.Figures.GetItem(k);
    // The figures go back at their recorded indexes in record order, and each is selected.
    FigureList.Insert(d.Index, d.Figure);
    d.Figure->Invalidate();
    SelectFigure(d.Index);
  }
  // Clearing the records means the item no longer holds the restored figures.
  Item.Figures.Clear();
  DropLastUndo();
  ShowTrackers(true);
}

void TEinzelEtikett::UndoGroupToSelection(TVXUndoGroupToSelectionItem& Item)
{
  DeselectAll();
  TFigureGroup* group = Item.Group;
  // The children are taken out of the design from the last one back. The group then returns at its
  // recorded index.
  for (int k = group->Children.Count() - 1; k >= 0; --k)
    FigureList.Remove(group->Children[k]);
  FigureList.Insert(Item.Index, group);
  SelectFigure(Item.Index);
  // The design owns the group again.
  Item.Group = nullptr;
  group->Invalidate();
  DropLastUndo();
  ShowTrackers(true);
}
