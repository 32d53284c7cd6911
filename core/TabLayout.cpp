/*
 * Places tabs of given widths left to right with a 9-pixel edge before each, picks the first tab
 * to show so that a chosen tab is visible, and hit-tests a point against the placed tabs.
 */
#include "core/TabLayout.h"

std::vector<TTabPlace> LayoutTabs(const std::vector<int>& Widths, int First, int StartMargin, int RightLimit)
{
  std::vector<TTabPlace> Places;
  int X = StartMargin + TabEdgeWidth;
  for (int I = First < 0 ? 0 : First; I < int(Widths.size()); ++I) {
    if (X + Widths[I] > RightLimit)
      break;
    Places.push_back({X, Widths[I]});
    X += Widths[I] + TabEdgeWidth;
  }
  return Places;
}

int FirstVisibleFor(const std::vector<int>& Widths, int Index, int StartMargin, int RightLimit)
{
  // Each start from 0 upward is tried. E.g. widths 50, 50, 50, margin 0, limit 130: from 0 two
  // tabs fit (ending at 59 and 118), so Index 2 gives First 1.
  for (int First = 0; First < Index; ++First)
    if (int(LayoutTabs(Widths, First, StartMargin, RightLimit).size()) >= Index - First + 1)
      return First;
  return Index;
}

int TabAtPos(const std::vector<TTabPlace>& Places, int X, int Y, int RowHeight)
{
  if (Y > RowHeight)
    return -1;
  const int G = Y < RowHeight / 2 ? 3 : 4;
  for (int K = 0; K < int(Places.size()); ++K)
    if (X >= Places[K].X - G && X <= Places[K].X + Places[K].Width + G)
      return K;
  return -1;
}
