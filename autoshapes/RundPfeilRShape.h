#pragma once

#include "autoshapes/AbstractAutoShape.h"
#include "core/FloatKontur.h"

// Curved arrow: a band curling from the top right over the left edge and
// ending in a head pointing right. Handle 0 sets where the head begins,
// handles 1 and 2 the band's and the head's thickness; the three limit each
// other.
class TRundPfeilRShape : public TAbstractAutoShape
{
  AUTOSHAPE_CLASS(TRundPfeilRShape)
  TRundPfeilRShape();

  void GetBounds(TRect& R) override;
  void DrawOutline(platform::Canvas& Canvas) override;
  void Paint(platform::Canvas& Canvas, TFillData& Fill) override;
  bool HitTest(int X, int Y, bool OutlineOnly, int Tolerance) override;
  void SetHandle(int Index, const THotTrackHandle& Handle) override;

  // Back band, front band with the head, front outline, left edge.
  const TPointArray& Part(int Index) const { return FParts[Index]; }
  // Where the band's outer edge crosses the inner one.
  TFloatPoint HeadLimit;

private:
  void Recalc();
  TPointArray FParts[4];
};
