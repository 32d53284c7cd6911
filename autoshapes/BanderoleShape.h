#pragma once

#include "autoshapes/FoldedShape.h"

// Ribbon banner: a raised middle panel with two tails folded behind it.
// Handle 0 sets the panel's width, handle 1 the height of the tails.
class TBanderoleShape : public TFoldedShape
{
  AUTOSHAPE_CLASS(TBanderoleShape)
  TBanderoleShape();

  void GetBounds(TRect& R) override;

private:
  // Parts: body, the two folds, and the four fold lines.
  void Recalc() override;
  std::span<const int> OutlineParts() const override
  {
    static constexpr int Parts[] = {0, 3, 4, 5, 6};
    return Parts;
  }
};
