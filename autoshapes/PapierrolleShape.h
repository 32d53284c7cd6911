#pragma once

#include "autoshapes/FoldedShape.h"

// Scroll: a sheet with a roll at the top right and the bottom left. Handle 0
// sets the size of the rolls.
class TPapierrolleShape : public TFoldedShape
{
  AUTOSHAPE_CLASS(TPapierrolleShape)
  TPapierrolleShape();

  void GetBounds(TRect& R) override;

private:
  // Parts: sheet, lower roll, upper roll end, two lines and two curl curves.
  void Recalc() override;
  std::span<const int> OutlineParts() const override
  {
    static constexpr int Parts[] = {0, 2, 3, 4, 5, 6};
    return Parts;
  }
};
