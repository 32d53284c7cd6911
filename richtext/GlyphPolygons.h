#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

// One record of a glyph polygon: consecutive line ends, a run of quadratic
// control points whose on-curve points between them are implied (the last
// point ends the run), or one cubic.
struct TGlyphRecord
{
  enum { Line, QSpline, Cubic } Type = Line;
  std::vector<QPointF> Points;
};

struct TGlyphPolygon
{
  QPointF Start;
  std::vector<TGlyphRecord> Records;
};

// The polygons of a glyph path as a font stores them: quadratic runs are
// recovered from Qt's cubics; other cubics stay cubic.
std::vector<TGlyphPolygon> GlyphPolygons(const QPainterPath& Path);
