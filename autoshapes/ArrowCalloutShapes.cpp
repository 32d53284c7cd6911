/*
 * Defines the arrow callout shapes. Each class hands its three handle declarations and a table of
 * limit links to TArrowCalloutShape, whose CoupleLimits applies the links to the hot-track data.
 * Each DirectPoints reads the current handle values through HT and lists the outline as box
 * fractions from the centre, with x to the right and y downward, both in -0.5..0.5. Those lists
 * are what TDirectShape consumes.
 */
#include "autoshapes/ArrowCalloutShapes.h"

#include <array>

namespace {

using TL = TLimitLink;

// Which limits each callout takes from which handle values, in order.
const TLimitLink SideLinks[] = { // right, and left-right
  {0, TL::XMax, 1, false},
  {1, TL::XMin, 0, false},
  {1, TL::YMin, 2, true},
  {2, TL::YMax, 1, true}};
const TLimitLink UpDownLinks[] = {
  {0, TL::XMin, 1, false}, {2, TL::YMin, 1, true}, {1, TL::XMax, 0, false}, {1, TL::YMax, 2, true}};
// The only table with six entries, as the four-way callout's box size also bounds the shaft and
// head handles.
const TLimitLink AllLinks[] = {{0, TL::XMin, 2, true, -1}, {0, TL::XMax, 1, false},
                               {1, TL::XMin, 0, false},    {1, TL::YMin, 2, true},
                               {2, TL::YMax, 1, true},     {2, TL::YMin, 0, false, -1}};
const TLimitLink LeftLinks[] = {
  {0, TL::XMin, 2, false}, {1, TL::YMax, 2, true}, {2, TL::XMax, 0, false}, {2, TL::YMin, 1, true}};
const TLimitLink UpLinks[] = {
  {2, TL::YMin, 1, true}, {0, TL::XMin, 1, false}, {1, TL::XMax, 0, false}, {1, TL::YMax, 2, true}};
const TLimitLink DownLinks[] = {
  {0, TL::YMax, 1, true}, {2, TL::XMin, 1, false}, {1, TL::YMin, 0, true}, {1, TL::XMax, 2, false}};

// The three handles of each callout.
using THandles = std::array<TAbstractAutoShape::THandleDecl, 3>;
constexpr uint8_t C = hkCartesian;
// Handle 0 has YMin and YMax both -0.5, so it slides along the top edge only. Handle 2 is fixed at
// x 0.5 and moves up the right edge, setting the head's half height.
const THandles RHandles = {{{C, 0.15f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f},
                            {C, 0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0.0f},
                            {C, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0.0f}}};
// Handle 0's XMin is 0 because the left side mirrors the box edge at -box; a negative value would
// cross the two.
const THandles LRHandles = {{{C, 0.15f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f},
                             {C, 0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0.0f},
                             {C, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0.0f}}};
const THandles OUHandles = {{{C, 0.25f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f},
                             {C, 0.125f, 0.0f, 0.5f, -0.37f, -0.5f, 0.0f},
                             {C, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0.0f}}};
const THandles LROUHandles = {{{C, 0.2f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f},
                               {C, 0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0.0f},
                               {C, 0.5f, 0.5f, 0.5f, -0.2f, -0.5f, 0.0f}}};
// Handle 1's x is fixed at -0.5, so it moves only along the left edge, where the tip is.
const THandles LHandles = {{{C, -0.12f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f},
                            {C, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0.0f},
                            {C, -0.33f, -0.5f, 0.5f, -0.125f, -0.5f, 0.0f}}};
const THandles OHandles = {{{C, 0.25f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f},
                            {C, 0.125f, 0.0f, 0.5f, -0.385f, -0.5f, 0.5f},
                            {C, 0.5f, 0.5f, 0.5f, -0.17f, -0.5f, 0.5f}}};
// Handle 0 runs up and down the right edge and sets the box's bottom. Handle 2 sits on the bottom
// edge and sets the head's half width.
const THandles UHandles = {{{C, 0.5f, 0.5f, 0.5f, 0.17f, -0.5f, 0.5f},
                            {C, 0.125f, 0.0f, 0.5f, 0.385f, -0.5f, 0.5f},
                            {C, 0.25f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f}}};

} // namespace

bool TArrowCalloutShape::CoupleLimits()
{
  // Sets the linked limits from the current handle values on each call and always reports true.
  ApplyLimitLinks(HotTrackData, FLinks);
  return true;
}

TLegendePfeilRShape::TLegendePfeilRShape() : TArrowCalloutShape(RHandles, SideLinks) {}

void TLegendePfeilRShape::DirectPoints(std::vector<TRelPoint>& P)
{
  // The upper half is listed from the box's top edge out to the tip at (0.5, 0), and the lower
  // half reuses the same values negated. Example: with width 200, height 100 and the default
  // handles, the head corners sit 66 right of the centre, 25 above and below it.
  const long double box = HT(0).XValue, shaft = HT(1).XValue, edge = HT(1).YValue, head = HT(2).YValue;
  P = {{box, -0.5L},   {box, edge},  {shaft, edge}, {shaft, head}, {0.5L, 0},     {shaft, -head},
       {shaft, -edge}, {box, -edge}, {box, 0.5L},   {-0.5L, 0.5L}, {-0.5L, -0.5L}};
}

TLegendePfeilLRShape::TLegendePfeilLRShape() : TArrowCalloutShape(LRHandles, SideLinks) {}

void TLegendePfeilLRShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double box = HT(0).XValue, shaft = HT(1).XValue, edge = HT(1).YValue, head = HT(2).YValue;
  // The right arrow as above, then a copy with x negated for the left one; the box spans
  // -box..box.
  P = {{box, -0.5L},    {box, edge},  {shaft, edge},  {shaft, head},  {0.5L, 0},     {shaft, -head},
       {shaft, -edge},  {box, -edge}, {box, 0.5L},    {-box, 0.5L},   {-box, -edge}, {-shaft, -edge},
       {-shaft, -head}, {-0.5L, 0},   {-shaft, head}, {-shaft, edge}, {-box, edge},  {-box, -0.5L}};
}

TLegendePfeilOUShape::TLegendePfeilOUShape() : TArrowCalloutShape(OUHandles, UpDownLinks) {}

void TLegendePfeilOUShape::DirectPoints(std::vector<TRelPoint>& P)
{
  // Tips at (0,-0.5) and (0,0.5). The head corners sit at ±head on the base lines, and the box
  // rows are at ±box, reaching the full width.
  const long double head = HT(0).XValue, shaft = HT(1).XValue, base = HT(1).YValue, box = HT(2).YValue;
  P = {{0, -0.5L},     {head, base},   {shaft, base}, {shaft, box},  {0.5L, box},    {0.5L, -box},
       {shaft, -box},  {shaft, -base}, {head, -base}, {0, 0.5L},     {-head, -base}, {-shaft, -base},
       {-shaft, -box}, {-0.5L, -box},  {-0.5L, box},  {-shaft, box}, {-shaft, base}, {-head, base}};
}

TLegendePfeilLROUShape::TLegendePfeilLROUShape() : TArrowCalloutShape(LROUHandles, AllLinks) {}

void TLegendePfeilLROUShape::DirectPoints(std::vector<TRelPoint>& P)
{
  // a is the box's half side on both axes. Each arm is the right arm with the coordinates swapped
  // or negated, for example the right arm's (b,c) becomes (-c,b) on the lower arm, giving four
  // arms of eight points.
  const long double a = HT(0).XValue, b = HT(1).XValue, c = HT(1).YValue, d = HT(2).YValue;
  P = {{a, -a},  {a, c},   {b, c},   {b, d},   {0.5L, 0},  {b, -d},  {b, -c},  {a, -c},
       {a, a},   {-c, a},  {-c, b},  {-d, b},  {0, 0.5L},  {d, b},   {c, b},   {c, a},
       {-a, a},  {-a, -c}, {-b, -c}, {-b, -d}, {-0.5L, 0}, {-b, d},  {-b, c},  {-a, c},
       {-a, -a}, {c, -a},  {c, -b},  {d, -b},  {0, -0.5L}, {-d, -b}, {-c, -b}, {-c, -a}};
}

TLegendePfeilLShape::TLegendePfeilLShape() : TArrowCalloutShape(LHandles, LeftLinks) {}

void TLegendePfeilLShape::DirectPoints(std::vector<TRelPoint>& P)
{
  // The box lies right of box and fills the full height; the tip is at (-0.5, 0).
  const long double box = HT(0).XValue, head = HT(1).YValue, shaft = HT(2).XValue, edge = HT(2).YValue;
  P = {{box, -0.5L},   {0.5L, -0.5L}, {0.5L, 0.5L},  {box, 0.5L},   {box, -edge}, {shaft, -edge},
       {shaft, -head}, {-0.5L, 0},    {shaft, head}, {shaft, edge}, {box, edge}};
}

TLegendePfeilOShape::TLegendePfeilOShape() : TArrowCalloutShape(OHandles, UpLinks) {}

void TLegendePfeilOShape::DirectPoints(std::vector<TRelPoint>& P)
{
  // Tip at (0,-0.5); the box runs from box down to the full bottom edge.
  const long double head = HT(0).XValue, shaft = HT(1).XValue, base = HT(1).YValue, box = HT(2).YValue;
  P = {{0, -0.5L},    {head, base}, {shaft, base}, {shaft, box},   {0.5L, box},  {0.5L, 0.5L},
       {-0.5L, 0.5L}, {-0.5L, box}, {-shaft, box}, {-shaft, base}, {-head, base}};
}

TLegendePfeilUShape::TLegendePfeilUShape() : TArrowCalloutShape(UHandles, DownLinks) {}

void TLegendePfeilUShape::DirectPoints(std::vector<TRelPoint>& P)
{
  // The box runs from the top edge down to box, and the tip is at (0,0.5).
  const long double box = HT(0).YValue, shaft = HT(1).XValue, base = HT(1).YValue, head = HT(2).XValue;
  P = {{-0.5L, -0.5L}, {0.5L, -0.5L}, {0.5L, box},    {shaft, box},  {shaft, base}, {head, base},
       {0, 0.5L},      {-head, base}, {-shaft, base}, {-shaft, box}, {-0.5L, box}};
}
