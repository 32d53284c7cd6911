/*
 * Maps file codes to figure classes in one static map, filled on first use by
 * RegisterBuiltinFigureClasses. Lookups by kind scan the map in code order and fall back to a
 * default when no class matches.
 */
#include "document/FigureRegistry.h"

#include "document/Figure.h"

#include <map>

void RegisterBuiltinFigureClasses();

namespace {

std::map<uint8_t, TFigureClass>& Registry()
{
  static std::map<uint8_t, TFigureClass> r;
  static bool filled = false;
  if (!filled) {
    // The flag is set before filling because the registering function calls back into Registry;
    // otherwise it would fill again without end.
    filled = true;
    RegisterBuiltinFigureClasses();
  }
  return r;
}

} // namespace

const TFigureClass* FindFigureClass(uint8_t Code)
{
  auto& r = Registry();
  const auto it = r.find(Code);
  return it == r.end() ? nullptr : &it->second;
}

void RegisterFigureClass(TFigureClass Class)
{
  auto& r = Registry();
  // The code is read before Class is moved from.
  const uint8_t code = Class.Code;
  r[code] = std::move(Class);
}

void UnregisterFigureClass(uint8_t Code) { Registry().erase(Code); }

uint8_t FigureFileCode(int Kind)
{
  // The map is ordered by code, so with several classes of one kind, the lowest code wins. The
  // same holds for the name and offer lookups.
  for (const auto& [code, cls] : Registry())
    if (cls.Kind == Kind)
      return code;
  return FigureCodeBase;
}

QString FigureClassName(int Kind)
{
  for (const auto& [code, cls] : Registry())
    if (cls.Kind == Kind)
      return cls.ClassName;
  return QStringLiteral("TFigure");
}

unsigned FigureOffers(int Kind)
{
  for (const auto& [code, cls] : Registry())
    if (cls.Kind == Kind)
      return cls.Offers;
  return 0;
}
