#pragma once

#include "autoshapes/CornerBoxShape.h"
#include "autoshapes/DirectShape.h"

// One-outline shapes of the catalogue: polygons, simple arrows, stars,
// waves, the crescent and the block arc. The fixed outlines' points are in
// PolygonShapeTables.cpp.

// Hexagon; handle 0 cuts the corners.
class TSextettShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TSextettShape)
  TSextettShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Parallelogram; handle 0 is where the top edge begins.
class TParalleloGrammShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TParalleloGrammShape)
  TParalleloGrammShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Triangle with its apex on the right edge, moved by handle 0.
class TDreieckGleichSeitigShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TDreieckGleichSeitigShape)
  TDreieckGleichSeitigShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

class TTrapezShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TTrapezShape)
  TTrapezShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Pentagon arrow.
class TDirectionArrowShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TDirectionArrowShape)
  TDirectionArrowShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Chevron.
class TDirectionArrowNotchShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TDirectionArrowNotchShape)
  TDirectionArrowNotchShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// The notched block arrow, its outline starting at the shaft's upper corner.
class TPfeilNotchShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TPfeilNotchShape)
  TPfeilNotchShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// Four-point star; handle 0 sets the inner radius.
class TSternShape4 : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TSternShape4)
  TSternShape4();

protected:
  void RecalcPolygon() override;
};

// Wave band: handle 0 the wave's height, handle 1 its slant. Keeps the
// upper wave's start, middle line and width of the last rebuild.
class TWelleShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TWelleShape)
  TWelleShape();

  float WaveStart = 0;
  float WaveBaseY = 0;
  float WaveWidth = 0;

protected:
  void RecalcPolygon() override;
  // Periods of the wave along the band.
  int FPeriods = 1;
};

class TDoppelWelleShape : public TWelleShape
{
  AUTOSHAPE_CLASS(TDoppelWelleShape)
  TDoppelWelleShape() { FPeriods = 2; }
};

// Crescent; handle 0 sets the inner curve.
class TMondShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TMondShape)
  TMondShape();

protected:
  void RecalcPolygon() override;
};

class TExplosionShape1 : public TFixedPointsShape
{
  AUTOSHAPE_CLASS(TExplosionShape1)
  TExplosionShape1();
};

class TDreieckRechtWShape : public TFixedPointsShape
{
  AUTOSHAPE_CLASS(TDreieckRechtWShape)
  TDreieckRechtWShape();
};

class TRauteShape : public TFixedPointsShape
{
  AUTOSHAPE_CLASS(TRauteShape)
  TRauteShape();
};

// Rectangle with concave corners; handle 0 sets their radius.
class TSchmuckrahmenShape : public TCornerBoxShape
{
  AUTOSHAPE_CLASS(TSchmuckrahmenShape)
  TSchmuckrahmenShape();
};

// Block arc: a band along the box ellipse, symmetric about the vertical
// axis; handle 0 (polar) sets its inner radius and where it ends.
class THalbbogenShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(THalbbogenShape)
  THalbbogenShape();

protected:
  void RecalcPolygon() override;
};

class TRegelQuintettShape : public TFixedPointsShape
{
  AUTOSHAPE_CLASS(TRegelQuintettShape)
  TRegelQuintettShape();
};

class TSternZackShape5 : public TFixedPointsShape
{
  AUTOSHAPE_CLASS(TSternZackShape5)
  TSternZackShape5();
};

// A shaft rising from the bottom left and bending right into a head.
class TRechteckPfeilShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TRechteckPfeilShape)
  TRechteckPfeilShape();

protected:
  void RecalcPolygon() override;
};

class TGewitterblitzShape : public TFixedPointsShape
{
  AUTOSHAPE_CLASS(TGewitterblitzShape)
  TGewitterblitzShape();
};

// Arrow with heads to the left and right.
class TPfeilLRShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TPfeilLRShape)
  TPfeilLRShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// The arrows bent up at a right angle, with a head up (and one to the
// left): handle 0 sets the head's width, handle 1 the shaft's; each limits
// the other.
class TBentArrowShape : public TDirectShape
{
protected:
  TBentArrowShape();
  bool CoupleLimits() override;
};

class TPfeilRechtWOShape : public TBentArrowShape
{
  AUTOSHAPE_CLASS(TPfeilRechtWOShape)

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

class TKreuzShape : public TDirectShape
{
  AUTOSHAPE_CLASS(TKreuzShape)
  TKreuzShape();

protected:
  void DirectPoints(std::vector<TRelPoint>& P) override;
};

// A fixed burst of 28 points; its offsets from the centre are rounded
// before the centre is added.
class TExplosionShape2 : public TFixedPointsShape
{
  AUTOSHAPE_CLASS(TExplosionShape2)
  TExplosionShape2();
};

// Octagon; handle 0 sets the corner cuts.
class TOctettShape : public TCornerBoxShape
{
  AUTOSHAPE_CLASS(TOctettShape)
  TOctettShape();
};
