/*
 * Paints and hit-tests a seven-part shape: the face is filled, the two folds take the dark shade,
 * then the outline parts the subclass names are drawn.
 */
#include "autoshapes/FoldedShape.h"

#include "core/FillData.h"
#include "platform/Canvas.h"

void TFoldedShape::DrawOutline(platform::Canvas& Canvas)
{
  Update();
  for (int i : OutlineParts())
    Canvas.Polyline(FParts[i]);
}

void TFoldedShape::Paint(platform::Canvas& Canvas, TFillData& Fill)
{
  Update();
  // A face of fewer than two points paints nothing.
  if (FParts[0].size() < 2)
    return;
  Fill.FillPolygon(Canvas, FParts[0]);
  for (int i : {1, 2})
    FillDarkShade(Fill, Canvas, FParts[i]);
  DrawOutline(Canvas);
}

bool TFoldedShape::HitTest(int X, int Y, bool OutlineOnly, int Tolerance)
{
  Update();
  bool hit = false;
  // Outline hits test the strokes with the tolerance, then fold 1's area; other hits test the face
  // or fold 1. Fold 2's area counts in both modes.
  if (OutlineOnly) {
    for (int i : OutlineParts())
      if (!hit && HitTestPolyline(FParts[i], X, Y, Tolerance))
        hit = true;
    if (!hit)
      hit = PolygonRegionContains(FParts[1], X, Y);
  } else {
    hit = PolygonRegionContains(FParts[0], X, Y) || PolygonRegionContains(FParts[1], X, Y);
  }
  if (!hit)
    hit = PolygonRegionContains(FParts[2], X, Y);
  return hit;
}
