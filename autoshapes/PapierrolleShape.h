#pragma once

#include "autoshapes/CompositeShape.h"

// Scroll: a sheet with a roll at the top right and at the bottom left.
// Handle 0 sets the size of the rolls. Parts: sheet, lower roll, upper roll
// end, two lines and two curl curves.
class TPapierrolleShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TPapierrolleShape)
  TPapierrolleShape();

private:
  void Recalc() override;
};

// The second scroll: a sheet with a curl at the top right and one at the
// left; handle 0 sets the size of the curls. Its area counts under the
// winding rule.
class TPapierrolleShape1 : public TCompositeShape
{
  AUTOSHAPE_CLASS(TPapierrolleShape1)
  TPapierrolleShape1();

private:
  void Recalc() override;
};
