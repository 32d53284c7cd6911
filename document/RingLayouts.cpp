/*
 * Holds a fixed table of ring centres for the sheets that have rings, and looks layouts up by
 * article code. A layout with a Turned entry returns that entry when a turned layout is asked for;
 * every other layout returns itself either way.
 */
#include "document/RingLayouts.h"

namespace {

// Three rings; the turned sheet mirrors them left to right.
const TRingLayout KV7316Turned = {"KV-7316", 3, {148, 64, 148}, {67, 148.5, 230}, nullptr};
const TRingLayout Layouts[] = {
  {"KV-7316", 3, {62, 146, 62}, {67, 148.5, 230}, &KV7316Turned},
  {"KV-9184", 3, {62.5, 147.5, 62.5}, {62.5, 142, 221.5}, nullptr},
  {"KV-5527", 2, {105, 0, 105}, {78.5, 0, 218.5}, nullptr},
  {"ZURMARING", 2, {105, 0, 105}, {74.5, 0, 222.5}, nullptr},
  {"QX2601", 2, {105, 0, 105}, {74.25, 0, 222.75}, nullptr},
  {"ZURMACDCLASSICSIZE", 2, {105, 0, 105}, {80, 0, 217}, nullptr},
  {"ZURMACDFULLSIZE", 2, {105, 0, 105}, {80, 0, 217}, nullptr},
};

} // namespace

const TRingLayout* FindRingLayout(const QString& Code, bool Turned)
{
  for (const TRingLayout& l : Layouts)
    if (Code == QLatin1String(l.Code))
      return Turned && l.Turned ? l.Turned : &l;
  return nullptr;
}

bool HasRing(const TRingLayout& L, int Ring)
{
  if (Ring < 1 || Ring > 3)
    return false;
  // Rings 1 and 3 exist on every layout; ring 2 exists only on three-ring layouts.
  return Ring != 2 || L.Rings == 3;
}

bool CentresOnLabel(const QString& Code) { return Code == QLatin1String("KV-3492"); }
