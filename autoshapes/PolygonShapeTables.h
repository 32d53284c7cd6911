/*
 * Accessors for the fixed outlines; each returns a read-only span over a static array of box
 * fractions, one for each TFixedPointsShape constructor.
 */
#pragma once

#include "autoshapes/AbstractAutoShape.h"

#include <span>

// Fixed outlines as box fractions, without their closing point.
std::span<const TAbstractPolygonShape::TRelPoint> Explosion1Points();
std::span<const TAbstractPolygonShape::TRelPoint> DreieckRechtWPoints();
std::span<const TAbstractPolygonShape::TRelPoint> RautePoints();
std::span<const TAbstractPolygonShape::TRelPoint> RegelQuintettPoints();
std::span<const TAbstractPolygonShape::TRelPoint> SternZack5Points();
std::span<const TAbstractPolygonShape::TRelPoint> GewitterblitzPoints();
std::span<const TAbstractPolygonShape::TRelPoint> Explosion2Points();
