#pragma once

#include "autoshapes/DirectShape.h"

#include <span>

// A text box with block arrows growing out of it. The three handles limit
// one another: every rebuild sets some limits from the other handles'
// values, so box, shaft and head cannot be dragged through one another.
class TArrowCalloutShape : public TDirectShape
{
protected:
  TArrowCalloutShape(std::span<const THandleDecl> Handles, std::span<const TLimitLink> Links) : FLinks(Links)
  {
    AddHandles(Handles);
  }
  bool CoupleLimits() override;

private:
  std::span<const TLimitLink> FLinks;
};

// Arrow to the right.
class TLegendePfeilRShape : public TArrowCalloutShape
{
  AUTOSHAPE_CLASS(TLegendePfeilRShape)
  TLegendePfeilRShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Arrows to the left and right.
class TLegendePfeilLRShape : public TArrowCalloutShape
{
  AUTOSHAPE_CLASS(TLegendePfeilLRShape)
  TLegendePfeilLRShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Arrows up and down.
class TLegendePfeilOUShape : public TArrowCalloutShape
{
  AUTOSHAPE_CLASS(TLegendePfeilOUShape)
  TLegendePfeilOUShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Arrows in all four directions from a box square in box units.
class TLegendePfeilLROUShape : public TArrowCalloutShape
{
  AUTOSHAPE_CLASS(TLegendePfeilLROUShape)
  TLegendePfeilLROUShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

class TLegendePfeilLShape : public TArrowCalloutShape
{
  AUTOSHAPE_CLASS(TLegendePfeilLShape)
  TLegendePfeilLShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

class TLegendePfeilOShape : public TArrowCalloutShape
{
  AUTOSHAPE_CLASS(TLegendePfeilOShape)
  TLegendePfeilOShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

class TLegendePfeilUShape : public TArrowCalloutShape
{
  AUTOSHAPE_CLASS(TLegendePfeilUShape)
  TLegendePfeilUShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};
