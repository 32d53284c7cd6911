#pragma once

#include "autoshapes/CompositeShape.h"

class TShapeContour;

// Speech and thought bubbles: a box, a rounded box or an ellipse with a
// pointed tail whose tip (handle 0) the user drags anywhere, even far
// outside the box, and a cloud with three bubbles leading to the tip.

// The box, rounded-box and oval bubbles: one outline whose area counts
// under the winding rule, so a tail crossing itself still counts as inside.
class TSpeechCalloutShape : public TAbstractPolygonShape
{
protected:
  TSpeechCalloutShape();
  // From the tip round the bubble and back to the tip.
  void RecalcPolygon() final;
  // The outline between leaving the tip and returning to it.
  virtual void Around(TShapeContour& K) = 0;
};

class TLegendeRechteckShape : public TSpeechCalloutShape
{
  AUTOSHAPE_CLASS(TLegendeRechteckShape)

protected:
  void Around(TShapeContour& K) override;
};

class TLegendeRechteckAbgerundetShape : public TSpeechCalloutShape
{
  AUTOSHAPE_CLASS(TLegendeRechteckAbgerundetShape)

protected:
  void Around(TShapeContour& K) override;
};

class TLegendeOvalShape : public TSpeechCalloutShape
{
  AUTOSHAPE_CLASS(TLegendeOvalShape)

protected:
  void Around(TShapeContour& K) override;
};

// The cloud and its three bubbles, kept as four polygons whose union is
// filled.
class TLegendeWolkeShape : public TCompositeShape
{
  AUTOSHAPE_CLASS(TLegendeWolkeShape)
  TLegendeWolkeShape();

private:
  void Recalc() override;
};

// The direction of the tip (X, Y in box units) from the centre in degrees,
// 0 to the right and 90 down; straight down for a tip at the centre.
float TipAngle(float X, float Y);
