#include "autoshapes/ArrowCalloutShapes.h"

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
const TLimitLink AllLinks[] = {{0, TL::XMin, 2, true, -1}, {0, TL::XMax, 1, false},
                               {1, TL::XMin, 0, false},    {1, TL::YMin, 2, true},
                               {2, TL::YMax, 1, true},     {2, TL::YMin, 0, false, -1}};
const TLimitLink LeftLinks[] = {
  {0, TL::XMin, 2, false}, {1, TL::YMax, 2, true}, {2, TL::XMax, 0, false}, {2, TL::YMin, 1, true}};
const TLimitLink UpLinks[] = {
  {2, TL::YMin, 1, true}, {0, TL::XMin, 1, false}, {1, TL::XMax, 0, false}, {1, TL::YMax, 2, true}};
const TLimitLink DownLinks[] = {
  {0, TL::YMax, 1, true}, {2, TL::XMin, 1, false}, {1, TL::YMin, 0, true}, {1, TL::XMax, 2, false}};

} // namespace

bool TArrowCalloutShape::CoupleLimits()
{
  ApplyLimitLinks(HotTrackData, FLinks);
  return true;
}

TLegendePfeilRShape::TLegendePfeilRShape() : TArrowCalloutShape(SideLinks)
{
  AddCartesianHandle(0.15f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0.0f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0.0f);
}

void TLegendePfeilRShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double box = HT(0).XValue, shaft = HT(1).XValue, edge = HT(1).YValue, head = HT(2).YValue;
  P = {{box, -0.5L},   {box, edge},  {shaft, edge}, {shaft, head}, {0.5L, 0},     {shaft, -head},
       {shaft, -edge}, {box, -edge}, {box, 0.5L},   {-0.5L, 0.5L}, {-0.5L, -0.5L}};
}

TLegendePfeilLRShape::TLegendePfeilLRShape() : TArrowCalloutShape(SideLinks)
{
  AddCartesianHandle(0.15f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0.0f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0.0f);
}

void TLegendePfeilLRShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double box = HT(0).XValue, shaft = HT(1).XValue, edge = HT(1).YValue, head = HT(2).YValue;
  P = {{box, -0.5L},    {box, edge},  {shaft, edge},  {shaft, head},  {0.5L, 0},     {shaft, -head},
       {shaft, -edge},  {box, -edge}, {box, 0.5L},    {-box, 0.5L},   {-box, -edge}, {-shaft, -edge},
       {-shaft, -head}, {-0.5L, 0},   {-shaft, head}, {-shaft, edge}, {-box, edge},  {-box, -0.5L}};
}

TLegendePfeilOUShape::TLegendePfeilOUShape() : TArrowCalloutShape(UpDownLinks)
{
  AddCartesianHandle(0.25f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.125f, 0.0f, 0.5f, -0.37f, -0.5f, 0.0f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0.0f);
}

void TLegendePfeilOUShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double head = HT(0).XValue, shaft = HT(1).XValue, base = HT(1).YValue, box = HT(2).YValue;
  P = {{0, -0.5L},     {head, base},   {shaft, base}, {shaft, box},  {0.5L, box},    {0.5L, -box},
       {shaft, -box},  {shaft, -base}, {head, -base}, {0, 0.5L},     {-head, -base}, {-shaft, -base},
       {-shaft, -box}, {-0.5L, -box},  {-0.5L, box},  {-shaft, box}, {-shaft, base}, {-head, base}};
}

TLegendePfeilLROUShape::TLegendePfeilLROUShape() : TArrowCalloutShape(AllLinks)
{
  AddCartesianHandle(0.2f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0.0f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.2f, -0.5f, 0.0f);
}

void TLegendePfeilLROUShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double a = HT(0).XValue, b = HT(1).XValue, c = HT(1).YValue, d = HT(2).YValue;
  P = {{a, -a},  {a, c},   {b, c},   {b, d},   {0.5L, 0},  {b, -d},  {b, -c},  {a, -c},
       {a, a},   {-c, a},  {-c, b},  {-d, b},  {0, 0.5L},  {d, b},   {c, b},   {c, a},
       {-a, a},  {-a, -c}, {-b, -c}, {-b, -d}, {-0.5L, 0}, {-b, d},  {-b, c},  {-a, c},
       {-a, -a}, {c, -a},  {c, -b},  {d, -b},  {0, -0.5L}, {-d, -b}, {-c, -b}, {-c, -a}};
}

TLegendePfeilLShape::TLegendePfeilLShape() : TArrowCalloutShape(LeftLinks)
{
  AddCartesianHandle(-0.12f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0.0f);
  AddCartesianHandle(-0.33f, -0.5f, 0.5f, -0.125f, -0.5f, 0.0f);
}

void TLegendePfeilLShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double box = HT(0).XValue, head = HT(1).YValue, shaft = HT(2).XValue, edge = HT(2).YValue;
  P = {{box, -0.5L},   {0.5L, -0.5L}, {0.5L, 0.5L},  {box, 0.5L},   {box, -edge}, {shaft, -edge},
       {shaft, -head}, {-0.5L, 0},    {shaft, head}, {shaft, edge}, {box, edge}};
}

TLegendePfeilOShape::TLegendePfeilOShape() : TArrowCalloutShape(UpLinks)
{
  AddCartesianHandle(0.25f, 0.0f, 0.5f, -0.5f, -0.5f, -0.5f);
  AddCartesianHandle(0.125f, 0.0f, 0.5f, -0.385f, -0.5f, 0.5f);
  AddCartesianHandle(0.5f, 0.5f, 0.5f, -0.17f, -0.5f, 0.5f);
}

void TLegendePfeilOShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double head = HT(0).XValue, shaft = HT(1).XValue, base = HT(1).YValue, box = HT(2).YValue;
  P = {{0, -0.5L},    {head, base}, {shaft, base}, {shaft, box},   {0.5L, box},  {0.5L, 0.5L},
       {-0.5L, 0.5L}, {-0.5L, box}, {-shaft, box}, {-shaft, base}, {-head, base}};
}

TLegendePfeilUShape::TLegendePfeilUShape() : TArrowCalloutShape(DownLinks)
{
  AddCartesianHandle(0.5f, 0.5f, 0.5f, 0.17f, -0.5f, 0.5f);
  AddCartesianHandle(0.125f, 0.0f, 0.5f, 0.385f, -0.5f, 0.5f);
  AddCartesianHandle(0.25f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f);
}

void TLegendePfeilUShape::DirectPoints(std::vector<TRelPoint>& P)
{
  const long double box = HT(0).YValue, shaft = HT(1).XValue, base = HT(1).YValue, head = HT(2).XValue;
  P = {{-0.5L, -0.5L}, {0.5L, -0.5L}, {0.5L, box},    {shaft, box},  {shaft, base}, {head, base},
       {0, 0.5L},      {-head, base}, {-shaft, base}, {-shaft, box}, {-0.5L, box}};
}
