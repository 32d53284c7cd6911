// The fixed outlines of the one-outline shapes, as fractions of the box
// from its centre (the closing point is added when the outline is built).
#include "autoshapes/PolygonShapeTables.h"

namespace {

using P = TAbstractPolygonShape::TRelPoint;

// Twenty-four points; negative y lies toward the top edge, and every value stays within -0.5..0.5,
// so the burst fits inside its box.
const P Explosion1[] = {
  {0.16L, -0.5L},  {0.1L, -0.26L},   {0.34L, -0.3L},   {0.26L, -0.17L},  {0.41L, -0.13L},  {0.31L, -0.03L},
  {0.5L, 0.11L},   {0.27L, 0.09L},   {0.33L, 0.33L},   {0.14L, 0.17L},   {0.11L, 0.4L},    {-0.02L, 0.18L},
  {-0.11L, 0.49L}, {-0.14L, 0.21L},  {-0.28L, 0.3L},   {-0.24L, 0.14L},  {-0.49L, 0.16L},  {-0.33L, 0.04L},
  {-0.5L, -0.1L},  {-0.29L, -0.15L}, {-0.48L, -0.39L}, {-0.17L, -0.21L}, {-0.12L, -0.39L}, {-0.01L, -0.24L},
};

// Top left, bottom right, bottom left: the right angle sits at the lower left corner.
const P DreieckRechtW[] = {{-0.5L, -0.5L}, {0.5L, 0.5L}, {-0.5L, 0.5L}};

// A diamond through the midpoints of the four edges, starting at the top.
const P Raute[] = {{0, -0.5L}, {0.5L, 0}, {0, 0.5L}, {-0.5L, 0}};

// Five points from the top apex, symmetric about the vertical axis: each right-hand x has its
// negative on the left.
const P RegelQuintett[] = {{0, -0.5L}, {0.5L, -0.12L}, {0.31L, 0.5L}, {-0.31L, 0.5L}, {-0.5L, -0.12L}};

// Ten points alternating tip and inner corner, giving five spikes with the first tip at the top
// centre.
const P SternZack5[] = {
  {0, -0.5L}, {0.15L, -0.15L}, {0.5L, -0.15L},  {0.19L, 0.12L},  {0.3L, 0.5L},
  {0, 0.27L}, {-0.3L, 0.5L},   {-0.19L, 0.12L}, {-0.5L, -0.15L}, {-0.15L, -0.15L},
};

// Eleven points, from the upper end at (-0.11, -0.5) down to the tip in the lower right corner
// (0.5, 0.5).
const P Gewitterblitz[] = {
  {-0.11L, -0.5L},  {0.1L, -0.22L}, {0.01L, -0.185L}, {0.27L, 0.055L},  {0.18L, 0.095L}, {0.5L, 0.5L},
  {-0.038L, 0.19L}, {0.07L, 0.14L}, {-0.27L, -0.05L}, {-0.15L, -0.11L}, {-0.5L, -0.32L},
};

const P Explosion2[] = {
  {0.18L, -0.5L},   {0.17L, -0.23L},  {0.33L, -0.35L},  {0.26L, -0.2L},   {0.5L, -0.19L},   {0.285L, -0.07L},
  {0.34L, 0.025L},  {0.26L, 0.07L},   {0.37L, 0.22L},   {0.18L, 0.16L},   {0.19L, 0.3L},    {0.06L, 0.24L},
  {0.04L, 0.37L},   {-0.04L, 0.3L},   {-0.095L, 0.41L}, {-0.15L, 0.34L},  {-0.27L, 0.5L},   {-0.275L, 0.345L},
  {-0.44L, 0.32L},  {-0.35L, 0.215L}, {-0.5L, 0.095L},  {-0.32L, 0.035L}, {-0.44L, -0.12L}, {-0.25L, -0.14L},
  {-0.29L, -0.33L}, {-0.1L, -0.21L},  {-0.05L, -0.41L}, {0.03L, -0.3L},
};

} // namespace

// Each span views a namespace-scope array with static storage, so the points it refers to stay
// valid for as long as the program runs.
std::span<const P> Explosion1Points() { return Explosion1; }
std::span<const P> DreieckRechtWPoints() { return DreieckRechtW; }
std::span<const P> RautePoints() { return Raute; }
std::span<const P> RegelQuintettPoints() { return RegelQuintett; }
std::span<const P> SternZack5Points() { return SternZack5; }
std::span<const P> GewitterblitzPoints() { return Gewitterblitz; }
std::span<const P> Explosion2Points() { return Explosion2; }
