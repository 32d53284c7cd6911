/*
 * Describes, for each composite shape, which parts are filled, shaded or stroked and in what
 * order. It also says which parts make up the outline and the bounds, and which count for hits in
 * outline-only and full tests. Each accessor builds its layout once as a function-local static and
 * returns it by reference. The derived layouts copy another in an immediately invoked lambda and
 * change a few fields. Layouts with a PolyFill carry no Paint steps, since TCompositeShape then
 * paints its polygon set instead.
 */
#include "autoshapes/CompositeLayouts.h"

namespace {

using CL = TCompositeLayout;

} // namespace

// Part 0 is filled, parts 1 and 2 are shaded dark, and the outline comes last. The folds are left
// out of the outline's parts but still hit as regions in outline-only tests.
const TCompositeLayout& BanderoleLayout()
{
  static const CL l{.Parts = 7,
                    .Paint = {{CL::Fill, 0}, {CL::Dark, 1}, {CL::Dark, 2}, {CL::Outline}},
                    .OutlineParts = {0, 3, 4, 5, 6},
                    .BoundsParts = {0},
                    .OutlineLines = {{0}, {3}, {4}, {5}, {6}},
                    .OutlineRegions = {1, 2},
                    .AreaRegions = {0, 1, 2}};
  return l;
}

// Part 1 counts for bounds and full hits but is outside both the enumerated outline and the line
// tests.
const TCompositeLayout& PapierrolleLayout()
{
  static const CL l{.Parts = 7,
                    .Paint = {{CL::Fill, 0}, {CL::Dark, 1}, {CL::Dark, 2}, {CL::Outline}},
                    .OutlineParts = {0, 2, 3, 4, 5, 6},
                    .BoundsParts = {0, 1},
                    .OutlineLines = {{0}, {2}, {3}, {4}, {5}, {6}},
                    .OutlineRegions = {1, 2},
                    .AreaRegions = {0, 1, 2}};
  return l;
}

// Part 0 is shaded before part 1 is filled over it. With an empty guard part, Paint draws nothing
// and the shape falls back to the base bounds, with no outline or hits.
const TCompositeLayout& RundPfeilRLayout()
{
  static const CL l{.Parts = 4,
                    .GuardMin = 1,
                    .EmptyIsNothing = true,
                    .Paint = {{CL::Dark, 0}, {CL::Line, 0}, {CL::Fill, 1}, {CL::Line, 2}, {CL::Line, 3}},
                    .OutlineParts = {0, 2},
                    .BoundsParts = {1, 0},
                    .OutlineLines = {{0}, {2}},
                    .OutlineRegions = {0},
                    .AreaRegions = {0, 1}};
  return l;
}

const TCompositeLayout& SonneLayout()
{
  // Bounds: the ray tips, computed by the shape.
  static const CL l{.Parts = 9, .PolyFill = CL::PolyPolygonFill};
  return l;
}

const TCompositeLayout& GefalteteEckeLayout()
{
  // The sheet's outline is tested with 5 pixels whatever the caller asks.
  static const CL l{.Parts = 3,
                    .Paint = {{CL::Fill, 0}, {CL::Dark, 1}, {CL::Outline}},
                    .OutlineParts = {0, 2},
                    .BoundsParts = {0},
                    .OutlineLines = {{0, 5}, {2}},
                    .OutlineRegions = {1},
                    .AreaRegions = {0, 1}};
  return l;
}

// Bounds come from parts 2 and 0, while painting, outline and hits all go through the polygon set.
const TCompositeLayout& PfeilZebraLayout()
{
  static const CL l{.Parts = 3, .BoundsParts = {2, 0}, .PolyFill = CL::PolyPolygonFill};
  return l;
}

// Parts 1 and 2 hit as regions in outline-only tests, but full hits test part 0 alone, under the
// winding rule.
const TCompositeLayout& SmileyLayout()
{
  static const CL l{.Parts = 4,
                    .Paint = {{CL::Fill, 0}, {CL::Dark, 1}, {CL::Dark, 2}, {CL::Outline}},
                    .OutlineParts = {0, 1, 2, 3},
                    .BoundsParts = {0},
                    .OutlineLines = {{0}, {1}, {2}, {3}},
                    .OutlineRegions = {1, 2},
                    .AreaRegions = {0},
                    .Winding = true};
  return l;
}

// Part 1 is filled first and part 0 is shaded over it.
const TCompositeLayout& ZylinderLayout()
{
  static const CL l{.Parts = 2,
                    .Paint = {{CL::Fill, 1}, {CL::Dark, 0}, {CL::Outline}},
                    .OutlineParts = {1, 0},
                    .BoundsParts = {1, 0},
                    .OutlineLines = {{0}, {1}},
                    .OutlineRegions = {0},
                    .AreaRegions = {0, 1},
                    .Winding = true};
  return l;
}

const TCompositeLayout& RadLayout()
{
  static const CL l{.Parts = 2, .BoundsParts = {0}, .PolyFill = CL::PolyPolygonFill};
  return l;
}

// Part 2 is the only shaded face; parts 1 and 3 are outlined but never painted on their own.
const TCompositeLayout& WuerfelLayout()
{
  // The outline drops the front face's lines once the depth fills the width
  // (the shape decides).
  static const CL l{.Parts = 4,
                    .Paint = {{CL::Fill, 0}, {CL::Dark, 2}, {CL::Outline}},
                    .OutlineParts = {0, 1, 2, 3},
                    .BoundsParts = {2, 0},
                    .OutlineLines = {{0}, {1}, {2}, {3}},
                    .OutlineRegions = {2},
                    .AreaRegions = {0, 2},
                    .Winding = true};
  return l;
}

// With no OutlineRegions, an outline-only test can hit only the eleven parts' lines.
const TCompositeLayout& RechtsGekrPfeilLayout()
{
  static const CL l{.Parts = 11,
                    .Paint = {{CL::Dark, 4}, {CL::Fill, 9}, {CL::Outline}},
                    .OutlineParts = {4, 5, 6, 10, 8},
                    .BoundsParts = {9, 4},
                    .OutlineLines = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}},
                    .AreaRegions = {4, 9},
                    .Winding = true};
  return l;
}

// Part 9 is filled, then part 3 is lightened and part 4 darkened; bounds and full hits take part 0
// alone.
const TCompositeLayout& RahmenLayout()
{
  static const CL l{.Parts = 10,
                    .Paint = {{CL::Fill, 9}, {CL::Light, 3}, {CL::Dark, 4}, {CL::Outline}},
                    .OutlineParts = {1, 3, 2, 4, 5, 6, 7, 8},
                    .BoundsParts = {0},
                    .OutlineLines = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}},
                    .OutlineRegions = {3, 4},
                    .AreaRegions = {0},
                    .Winding = true};
  return l;
}

// UnionRegionFill makes Paint fill one region built from all the polygons, rather than the polygon
// set with its bounds.
const TCompositeLayout& LegendeWolkeLayout()
{
  // The union of the cloud's and the bubbles' regions is filled.
  static const CL l{.Parts = 4, .BoundsParts = {0, 1, 2, 3}, .PolyFill = CL::UnionRegionFill};
  return l;
}

const TCompositeLayout& Banderole1Layout()
{
  // The first banner's, under the winding rule; the folds' own outlines are
  // not tested, their areas are.
  static const CL l = [] {
    CL b = BanderoleLayout();
    // Clearing OutlineRegions leaves outline-only hits to the five line tests.
    b.OutlineRegions = {};
    b.Winding = true;
    return b;
  }();
  return l;
}

const TCompositeLayout& Papierrolle1Layout()
{
  // The first scroll's, under the winding rule, the lower curl's outline
  // tested too.
  static const CL l = [] {
    CL b = PapierrolleLayout();
    // Adds the line test for part 1, which the first scroll's layout leaves out.
    b.OutlineLines = {{0}, {1}, {2}, {3}, {4}, {5}, {6}};
    b.Winding = true;
    return b;
  }();
  return l;
}

// Every part counts for full hits, and parts 2 and 4 also count for outline-only ones. An empty
// guard part stops painting and makes the shape count as nothing.
const TCompositeLayout& BandGekrLayout()
{
  // Paint leaves the fold lines (5 to 8) out; the outline draws them.
  static const CL l{.Parts = 10,
                    .GuardMin = 1,
                    .EmptyIsNothing = true,
                    .Paint = {{CL::Fill, 9},
                              {CL::Dark, 2},
                              {CL::Dark, 4},
                              {CL::Line, 0},
                              {CL::Line, 1},
                              {CL::Line, 2},
                              {CL::Line, 3},
                              {CL::Line, 4}},
                    .OutlineParts = {0, 1, 2, 3, 4, 5, 6, 7, 8},
                    .BoundsParts = {9},
                    .OutlineLines = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}},
                    .OutlineRegions = {2, 4},
                    .AreaRegions = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                    .Winding = true};
  return l;
}

// Part 0 is shaded after part 1 is filled and stroked, so part 0 lies on top where the two
// overlap.
const TCompositeLayout& RundPfeilLOLayout()
{
  static const CL l{.Parts = 4,
                    .GuardMin = 1,
                    .EmptyIsNothing = true,
                    .Paint = {{CL::Fill, 1}, {CL::Line, 1}, {CL::Dark, 0}, {CL::Line, 2}, {CL::Line, 3}},
                    .OutlineParts = {1, 2},
                    .BoundsParts = {1, 0},
                    .OutlineLines = {{0}, {1}, {2}, {3}},
                    .OutlineRegions = {0},
                    .AreaRegions = {0, 1},
                    .Winding = true};
  return l;
}

const TCompositeLayout& RundPfeilULayout()
{
  // As the left and up arrows, the back painted first.
  static const CL l = [] {
    // Only the paint and outline orders change; the guard, bounds and hit lists stay those of
    // RundPfeilLOLayout.
    CL b = RundPfeilLOLayout();
    b.Paint = {{CL::Dark, 0}, {CL::Line, 2}, {CL::Line, 3}, {CL::Fill, 1}, {CL::Line, 1}};
    b.OutlineParts = {2, 1};
    return b;
  }();
  return l;
}
