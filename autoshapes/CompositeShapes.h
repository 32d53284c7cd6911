#pragma once

#include "autoshapes/CompositeShape.h"

// Shapes of several parts, some shaded darker or lighter than the fill so
// that they look three-dimensional. How each paints and hit-tests its parts
// is in CompositeLayouts.cpp.

// Sun: a disc and eight rays, kept as one poly-polygon.
class TSonneShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TSonneShape)
  TSonneShape();

  // The box of the ray tips, without the usual extra pixel.
  void GetBounds(TRect& R) override;

private:
  void Recalc() override;
};

// Sheet with a folded corner at the bottom right; handle 0 sets the fold.
class TGefalteteEckeShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TGefalteteEckeShape)
  TGefalteteEckeShape();

private:
  void Recalc() override;
};

// Arrow with two stripes at its tail.
class TPfeilZebraShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TPfeilZebraShape)
  TPfeilZebraShape();

private:
  void Recalc() override;
};

// Face, two eyes and a mouth whose curve handle 0 sets.
class TSmileyShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TSmileyShape)
  TSmileyShape();

private:
  void Recalc() override;
};

// Cylinder; handle 0 sets the height of its top.
class TZylinderShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TZylinderShape)
  TZylinderShape();

private:
  void Recalc() override;
};

// Ring: an ellipse with an elliptic hole whose size handle 0 sets.
class TRadShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TRadShape)
  TRadShape();

private:
  void Recalc() override;
};

// Cube; handle 0 sets the depth, which never passes the width.
class TWuerfelShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TWuerfelShape)
  TWuerfelShape();

  void EnumOutline(const TOutlineSink& Sink) override;
  void SetHandle(int Index, const THotTrackHandle& Handle) override;

private:
  void Recalc() override;
};

// Frame; handles 0 and 1 set its widths.
class TRahmenShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TRahmenShape)
  TRahmenShape();

private:
  void Recalc() override;
};
