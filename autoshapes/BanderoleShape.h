#pragma once

#include "autoshapes/CompositeShape.h"

// Ribbon banner: a raised middle panel with two tails folded behind it.
// Handle 0 sets the panel's width, handle 1 the height of the tails.
// Parts: body, the two folds, and the four fold lines.
class TBanderoleShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TBanderoleShape)
  TBanderoleShape();

private:
  void Recalc() override;
};
