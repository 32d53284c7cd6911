#pragma once

#include "autoshapes/AbstractAutoShape.h"
#include "autoshapes/CornerBoxShape.h"

#include <array>

// The basic shapes: block arrows, the curved arrows, stars, heart, rounded
// rectangle, ellipse and rectangle. The banner, the scroll and the curling
// arrow have headers of their own.

// Block arrow to the right; handle 0 is where the head begins (x) and the
// upper edge of the shaft (y).
class TPfeilShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TPfeilShape)
  TPfeilShape();

protected:
  void RecalcPolygon() override;
};

// Arrow along an arc of the box ellipse: handle 0 (polar) the head end and
// inner radius, handle 1 (polar, fixed radius) the tail end.
class TRundPfeilShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TRundPfeilShape)
  TRundPfeilShape();

protected:
  void RecalcPolygon() override;
};

// The notched block arrow as box fractions from handle H, beginning with
// point First of the order that starts at the upper tail corner.
std::array<TAbstractPolygonShape::TRelPoint, 8> NotchedArrowPoints(const THotTrackHandle& H, int First);

// Block arrow with a notched tail.
class TPfeilKerbeShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TPfeilKerbeShape)
  TPfeilKerbeShape();

protected:
  void RecalcPolygon() override;
};

// Star with N spikes; handle 0 sets the inner radius.
class TSternShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TSternShape)
  TSternShape();
  int N = 4;

protected:
  void RecalcPolygon() override;
};

class TSternShape8 : public TSternShape
{
  AUTOSHAPE_CLASS(TSternShape8)
  TSternShape8() { N = 8; }
};

class TSternShape16 : public TSternShape
{
  AUTOSHAPE_CLASS(TSternShape16)
  TSternShape16() { N = 16; }
};

class TSternShape24 : public TSternShape
{
  AUTOSHAPE_CLASS(TSternShape24)
  TSternShape24() { N = 24; }
};

class TSternShape32 : public TSternShape
{
  AUTOSHAPE_CLASS(TSternShape32)
  TSternShape32() { N = 32; }
};

class THerzShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(THerzShape)

protected:
  void RecalcPolygon() override;
};

// Rounded rectangle; handle 0's distance from its minimum sets the radius.
class TRoundRectShape : public TCornerBoxShape
{
  AUTOSHAPE_CLASS(TRoundRectShape)
  TRoundRectShape();
};

// Ellipse, or a pie between the angles of its two handles when they differ
// by a degree or more.
class TEllipseShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TEllipseShape)
  TEllipseShape();

protected:
  void RecalcPolygon() override;
  qint64 OutlineBytes() const override;
  void ReleaseOutline() override;

private:
  // The outline kept for the last few sizes (a design and the canvas it is
  // painted on, each centre parity): a figure painted label after label
  // only moves, and its outline is moved along instead of walked again.
  // Only moves by even steps are taken: the points round alike there.
  struct TKept
  {
    int Width = -1, Height = -1;
    float Angle = 0, A = 0, B = 0, Flatness = 0;
    int CenterX = 0, CenterY = 0;
    TPointArray Points;
  };
  std::array<TKept, 8> FKept;
  size_t FKeptNext = 0;
};

// The plain box, as the stand-in for unknown classes draws it.
class TRechteckShape : public TDefaultShape
{
  AUTOSHAPE_CLASS(TRechteckShape)
};
