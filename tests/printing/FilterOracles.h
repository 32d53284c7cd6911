#pragma once

// What the filter dialog's comparisons keep, told from the text a label
// shows: the oracle of the filter tables of several sources.

#include <QDate>
#include <QString>

#include <optional>
#include <string>

inline constexpr const char* FilterNumberComparisons[] = {"gleich",  "nicht gleich",  "ungefähr",
                                                          "größer",  "größer gleich", "kleiner gleich",
                                                          "kleiner", "ist leer",      "ist nicht leer"};
inline constexpr const char* FilterDateComparisons[] = {
  "genau am",           "nicht am", "ungefähr", "nach dem",      "genau oder nach dem",
  "genau oder vor dem", "vor dem",  "ist leer", "ist nicht leer"};

// Whether a label showing Shown is kept by a date comparison with Value;
// DayOf reads the day a label's text names.
template <class TDayOf>
bool FilterDateKept(const QString& Shown, const char* Comparison, const QString& Value, TDayOf&& DayOf)
{
  const std::string C = Comparison;
  if (C == "ist leer")
    return Shown.isEmpty();
  if (C == "ist nicht leer")
    return !Shown.isEmpty();
  const std::optional<QDate> A = DayOf(Shown);
  if (!A)
    return false;
  const QDate V = *DayOf(Value);
  if (C == "genau am")
    return *A == V;
  if (C == "nicht am")
    return *A != V;
  if (C == "nach dem")
    return *A > V;
  if (C == "genau oder nach dem")
    return *A >= V;
  if (C == "genau oder vor dem")
    return *A <= V;
  if (C == "vor dem")
    return *A < V;
  return *A >= V.addMonths(-1) && *A <= V.addMonths(1); // "ungefähr"
}
