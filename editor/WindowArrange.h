#pragma once

#include <QRect>
#include <QSize>

#include <vector>

// Where the document windows go when the Window menu arranges them.

// Count windows side by side (Direction horizontal) or one above another
// (vertical), filling Area; the last one takes the pixels left over.
std::vector<QRect> TileRects(const QRect& Area, int Count, Qt::Orientation Direction);
// Count minimised windows of size Icon in rows from the bottom left of
// Area upwards, as many in a row as fit (at least one).
std::vector<QRect> IconRects(const QRect& Area, int Count, const QSize& Icon);
