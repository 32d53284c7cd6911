/*
 * Implements ownership for undo records. Lists hold their entries through unique pointers. A
 * delete item frees the figures it lists. A group-to-selection item clears its group's child list
 * before freeing the group, so the children stay with the design.
 */
#include "document/Undo.h"

#include "core/Localizer.h"
#include "document/Figure.h"
#include "document/FigureGroup.h"

QString UndoCaptionText(const QString& Caption)
{
  return Caption.startsWith(QLatin1String("IDS_")) ? GetLangText(Caption) : Caption;
}

TVXUndoFigureData& TVXUndoFigureList::Add()
{
  FItems.push_back(std::make_unique<TVXUndoFigureData>());
  return *FItems.back();
}

void TVXUndoFigureList::Delete(int Index) { FItems.erase(FItems.begin() + Index); }

TVXUndoDeleteItem::~TVXUndoDeleteItem()
{
  for (int i = 0; i < Figures.Count(); ++i)
    delete Figures.GetItem(i).Figure;
}

TVXUndoGroupToSelectionItem::~TVXUndoGroupToSelectionItem()
{
  if (!Group)
    return;
  // Emptied first because the children live on in the design and must not go with the group.
  Group->Children.Clear();
  delete Group;
}

void TVXUndoList::DropLast()
{
  if (!FItems.empty())
    FItems.pop_back();
}

void TVXUndoList::Clear()
{
  // Newest first, so that an item never outlives one recorded after it.
  while (!FItems.empty())
    FItems.pop_back();
}
