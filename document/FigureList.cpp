/*
 * Keeps an ordered list of figure pointers that it does not own. Index arguments are checked and
 * throw on a bad index, while Add and Remove never throw for position. Sort is stable, so figures
 * that compare equal keep their relative z-order.
 */
#include "document/FigureList.h"

#include "core/Exception.h"

#include <algorithm>

void TFigureList::Check(int Index, int Limit) const
{
  // Limit is inclusive: Insert passes Count, which allows appending, while access and Delete pass
  // Count - 1.
  if (Index < 0 || Index > Limit)
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

int TFigureList::Add(TFigure* Figure)
{
  FItems.push_back(Figure);
  // The new figure's index is the last one.
  return Count() - 1;
}

void TFigureList::Insert(int Index, TFigure* Figure)
{
  Check(Index, Count());
  FItems.insert(FItems.begin() + Index, Figure);
}

void TFigureList::Delete(int Index)
{
  Check(Index, Count() - 1);
  FItems.erase(FItems.begin() + Index);
}

int TFigureList::Remove(TFigure* Figure)
{
  const int i = IndexOf(Figure);
  // Only the first occurrence is removed when a pointer is listed twice.
  if (i >= 0)
    FItems.erase(FItems.begin() + i);
  return i;
}

TFigure* TFigureList::GetItem(int Index) const
{
  Check(Index, Count() - 1);
  return FItems[Index];
}

int TFigureList::IndexOf(const TFigure* Figure) const
{
  const auto it = std::find(FItems.begin(), FItems.end(), Figure);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TFigureList::Move(int CurIndex, int NewIndex)
{
  if (CurIndex == NewIndex)
    return;
  Check(CurIndex, Count() - 1);
  Check(NewIndex, Count() - 1);
  TFigure* f = FItems[CurIndex];
  // NewIndex is the position in the final list. For example, [A,B,C] with Move(0,2) gives [B,C,A].
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, f);
}

void TFigureList::Sort(const std::function<int(TFigure* A, TFigure* B)>& Compare)
{
  std::stable_sort(FItems.begin(), FItems.end(), [&](TFigure* A, TFigure* B) { return Compare(A, B) < 0; });
}

void TFigureList::Assign(const TFigureList& Source)
{
  if (&Source == this)
    return;
  // Only pointers are copied; both lists then refer to the same figures.
  FItems = Source.FItems;
}
