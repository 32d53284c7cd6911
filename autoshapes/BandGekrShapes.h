#pragma once

#include "autoshapes/CompositeShape.h"

// Ribbons whose middle band is an arch, its ends folded back behind it and
// shaded. The arch is a piece of an ellipse fitted to the box by a search.
// Handle 0 sets the arch's depth, handle 1 the band's thickness and handle
// 2 where the folds begin; a handle drag rewrites the limits of the first
// two from the fitted geometry and tells the owner.
class TBandGekrShape : public TCompositeShape
{
public:
  void SetHandle(int Index, const THotTrackHandle& Handle) override;

  // The band's thickness, the drop of its ends below the arch, the arch's
  // y above the end of the band, and the fitted ellipse's drop at the box
  // sides, all of the last rebuild (pixels).
  float Thickness = 0;
  float EndOffset = 0;
  float EndY = 0;
  float Sag = 0;

  // Passes of the ellipse search at most.
  static constexpr int MaxSearchPasses = 100000;

protected:
  // Downward: the ribbon bent downward, built upside down and turned.
  explicit TBandGekrShape(bool Downward);

private:
  void Recalc() override;
  bool FDownward;
};

class TBandOGekrShape : public TBandGekrShape
{
  AUTOSHAPE_CLASS(TBandOGekrShape)
  TBandOGekrShape();
};

class TBandUGekrShape : public TBandGekrShape
{
  AUTOSHAPE_CLASS(TBandUGekrShape)
  TBandUGekrShape();
};
