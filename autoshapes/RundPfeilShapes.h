#pragma once

#include "autoshapes/CompositeShape.h"
#include "autoshapes/RundPfeilTables.h"
#include "core/FloatKontur.h"

// Curved arrows: a band bent along an ellipse that ends in a head, its back
// shaded. Handle 1 sets the head's width, handle 2 the band's thickness and
// handle 0 where the head begins; a drag of any of them rewrites the
// others' limits so that they cannot cross, and tells the owner.
class TRundPfeilBase : public TCompositeShape
{
public:
  void SetHandle(int Index, const THotTrackHandle& Handle) override;

protected:
  using TCompositeShape::TCompositeShape;
  virtual void CoupleLimits() = 0;
  // The limits of the band's thickness (handle 2) and the head's width
  // (handle 1), measured along x or y; H2Min is the thickness's lower one.
  void CoupleBand(bool AlongX, float H2Min);
};

// Pointing right; the band curls from the top right over the left edge.
class TRundPfeilRShape : public TRundPfeilBase
{
  AUTOSHAPE_CLASS(TRundPfeilRShape)
  TRundPfeilRShape();

  // Where the band's outer edge crosses the inner one.
  TFloatPoint HeadLimit;

private:
  void Recalc() override;
  void CoupleLimits() override;
};

// Pointing left, up or down: one construction from the class's command
// table (RundPfeilTables.cpp).
class TRundPfeilTableShape : public TRundPfeilBase
{
public:
  // How far the inner edge turns and where the head sits, degrees.
  float ArcAngle = 0;
  float HeadAngle = 0;
  // Where the band's first arc piece ends.
  float EndX = 0;
  float EndY = 0;

protected:
  // AlongX: the band's measures run along the width and handles 1 and 2
  // read their x (up and down), else along the height with their y (left).
  // The head's place is handle 0's x (left) or y, counted from the side
  // HeadSign says.
  TRundPfeilTableShape(const rundpfeil::TDefinition& Def, const TCompositeLayout& Layout, bool AlongX,
                       float HeadSign);
  void CoupleLimits() override;
  // Handle 0's own limits.
  virtual void CoupleHead() = 0;

private:
  void Recalc() override;
  const rundpfeil::TDefinition& FDef;
  bool FAlongX;
  float FHeadSign;
};

class TRundPfeilLShape : public TRundPfeilTableShape
{
  AUTOSHAPE_CLASS(TRundPfeilLShape)
  TRundPfeilLShape();

protected:
  void CoupleHead() override;
};

class TRundPfeilOShape : public TRundPfeilTableShape
{
  AUTOSHAPE_CLASS(TRundPfeilOShape)
  TRundPfeilOShape();

protected:
  void CoupleHead() override;
};

class TRundPfeilUShape : public TRundPfeilTableShape
{
  AUTOSHAPE_CLASS(TRundPfeilUShape)
  TRundPfeilUShape();

protected:
  void CoupleHead() override;
};
