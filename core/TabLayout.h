#pragma once

#include <vector>

// The arithmetic of the tab set (core/ui/ZRTTabSet.h), kept apart from the
// widget. Tabs hang side by side with a 9-pixel edge between each two.

constexpr int TabEdgeWidth = 9;

struct TTabPlace
{
  int X;     // left end of the tab's body (its left edge lies 9 pixels before)
  int Width; // body width
};

// The tabs from First on that fit: the first body starts at StartMargin + 9,
// each tab takes its width plus 9, and a tab is added while it ends at or
// before RightLimit.
std::vector<TTabPlace> LayoutTabs(const std::vector<int>& Widths, int First, int StartMargin, int RightLimit);

// The smallest first index from which the tabs up to Index all fit
// (Index itself when not even that tab fits).
int FirstVisibleFor(const std::vector<int>& Widths, int Index, int StartMargin, int RightLimit);

// The position among Places of the tab under (X, Y): the body widened by
// 3 pixels each side in the upper half of the row and by 4 in the lower
// half; -1 below the row or between tabs.
int TabAtPos(const std::vector<TTabPlace>& Places, int X, int Y, int RowHeight);
