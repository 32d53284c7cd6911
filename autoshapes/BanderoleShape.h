#pragma once

#include "autoshapes/CompositeShape.h"

// Ribbon banners: a raised middle panel with two tails folded behind it.
// Handle 0 sets the panel's width, handle 1 the height of the tails. Parts:
// body, the two folds, and the four fold lines.
class TBannerShape : public TCompositeShape
{
protected:
  using TCompositeShape::TCompositeShape;
  // The values the outline is built from, each as its banner computes it.
  struct TMeasures
  {
    long double Panel;  // the panel's half-width, box fractions (handle 0's x)
    long double Tail;   // where the tails' cuts point, box fractions (handle 0's minimum)
    long double Fold;   // the tails' outer edges from the centre, pixels
    long double Step;   // a quarter of the tails' height, pixels
    long double Corner; // the rounding of the panel's and tails' corners, pixels
    long double TailY;  // where the tails' cut meets the panel
    long double PanelY; // the panel's lower edge
  };
  void BuildBanner(const TMeasures& V, float Angle);
};

class TBanderoleShape : public TBannerShape
{
  AUTOSHAPE_CLASS(TBanderoleShape)
  TBanderoleShape();

private:
  void Recalc() override;
};

// The second banner: the same outline built upside down and turned by 180
// degrees; its area counts under the winding rule.
class TBanderoleShape1 : public TBannerShape
{
  AUTOSHAPE_CLASS(TBanderoleShape1)
  TBanderoleShape1();

private:
  void Recalc() override;
};
