#pragma once

#include "autoshapes/AbstractAutoShape.h"

// Scroll: a sheet with a roll at the top right and the bottom left. Handle 0
// sets the size of the rolls.
class TPapierrolleShape : public TAbstractAutoShape
{
  AUTOSHAPE_CLASS(TPapierrolleShape)
  TPapierrolleShape();

  void GetBounds(TRect& R) override;
  void DrawOutline(platform::Canvas& Canvas) override;
  void Paint(platform::Canvas& Canvas, TFillData& Fill) override;
  bool HitTest(int X, int Y, bool OutlineOnly, int Tolerance) override;

  // Sheet, lower roll, upper roll end, two lines and two curl curves.
  const TPointArray& Part(int Index) const { return FParts[Index]; }

private:
  void Recalc();
  TPointArray FParts[7];
};
