#pragma once

#include "autoshapes/AbstractAutoShape.h"

// Ribbon banner: a raised middle panel with two tails folded behind it.
// Handle 0 sets the panel's width, handle 1 the height of the tails.
class TBanderoleShape : public TAbstractAutoShape
{
  AUTOSHAPE_CLASS(TBanderoleShape)
  TBanderoleShape();

  void GetBounds(TRect& R) override;
  void DrawOutline(platform::Canvas& Canvas) override;
  void Paint(platform::Canvas& Canvas, TFillData& Fill) override;
  bool HitTest(int X, int Y, bool OutlineOnly, int Tolerance) override;

  // Body, the two folds, and the four fold lines.
  const TPointArray& Part(int Index) const { return FParts[Index]; }

private:
  void Recalc();
  TPointArray FParts[7];
};
