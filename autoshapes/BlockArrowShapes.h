#pragma once

#include "autoshapes/PolygonShapes.h"

// Block arrows pointing left, up, down, up and down, and the bent and
// multi-headed ones. The right and left-right arrows are TPfeilShape and
// TPfeilLRShape.

class TPfeilLShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TPfeilLShape)
  TPfeilLShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

class TPfeilOShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TPfeilOShape)
  TPfeilOShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

class TPfeilUShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TPfeilUShape)
  TPfeilUShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

class TPfeilOUShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TPfeilOUShape)
  TPfeilOUShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Bent arrow with heads to the left and up, symmetric about the box's
// diagonal.
class TPfeilLOShape : public TBentArrowShape
{
  AUTOSHAPE_CLASS(TPfeilLOShape)

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Heads to the left, right and up; the bar lies at the bottom.
class TPfeilLROShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TPfeilLROShape)
  TPfeilLROShape();

protected:
  bool CoupleLimits() override;
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Four heads.
class TPfeilLROUShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TPfeilLROUShape)
  TPfeilLROUShape();

protected:
  bool CoupleLimits() override;
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// U-turn arrow; no handles.
class TPfeilShape180 : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TPfeilShape180)

protected:
  void RecalcPolygon() override;
};
