/*
 * Computes where document windows go when the Window menu arranges them: equal tiles across or
 * down an area, and a grid of minimised windows filled from the bottom-left. Only rectangles are
 * computed; no window is touched.
 */
#include "editor/WindowArrange.h"

#include <algorithm>

std::vector<QRect> TileRects(const QRect& Area, int Count, Qt::Orientation Direction)
{
  std::vector<QRect> out;
  if (Count <= 0)
    return out;
  const bool across = Direction == Qt::Horizontal;
  const int length = across ? Area.width() : Area.height();
  // Width 1000 and Count 3 give step 333, so tiles start at 0, 333 and 666 and the last is 334
  // wide.
  const int step = std::max(1, length / Count);
  for (int i = 0; i < Count; ++i) {
    const int start = i * step;
    // The last tile takes the remainder, at least one pixel.
    const int size = i == Count - 1 ? std::max(1, length - start) : step;
    if (across)
      out.emplace_back(Area.left() + start, Area.top(), size, Area.height());
    else
      out.emplace_back(Area.left(), Area.top() + start, Area.width(), size);
  }
  return out;
}

std::vector<QRect> IconRects(const QRect& Area, int Count, const QSize& Icon)
{
  std::vector<QRect> out;
  if (Count <= 0 || Icon.width() <= 0 || Icon.height() <= 0)
    return out;
  const int perRow = std::max(1, Area.width() / Icon.width());
  for (int i = 0; i < Count; ++i) {
    const int col = i % perRow, row = i / perRow;
    // QRect's bottom() is the last row inside, so bottom() + 1 is the edge below and row 0 sits on
    // Area's bottom. Width 500 and icons 160 wide give three per row; the fourth icon starts row 1
    // at the left.
    out.emplace_back(Area.left() + col * Icon.width(), Area.bottom() + 1 - (row + 1) * Icon.height(),
                     Icon.width(), Icon.height());
  }
  return out;
}
