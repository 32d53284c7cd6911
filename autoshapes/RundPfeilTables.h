#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The curved arrows pointing left, up and down are built from command
// tables. A value in a table is a sum of the named measures below, each
// with a factor, so that the tables read like the drawing instructions.
namespace rundpfeil {

enum TMeasure : uint8_t {
  One,
  L,
  T,
  R,
  B,
  W,
  H,        // the box
  Size,     // r: the ellipse boxes' size across the band
  Band,     // m: the band's thickness
  Overhang, // g: how far the head stands out on each side
  Phi,      // how far the band's inner edge turns, degrees
  Psi,      // where the head sits on the outer ellipse, degrees
  HeadX,
  HeadY, // the point where the head begins
  MeasureCount
};

struct TValue
{
  std::array<float, MeasureCount> K{};
};

constexpr TValue operator+(TValue A, const TValue& B)
{
  for (int i = 0; i < MeasureCount; ++i)
    A.K[i] += B.K[i];
  return A;
}
constexpr TValue operator*(float F, TValue A)
{
  for (float& k : A.K)
    k *= F;
  return A;
}
constexpr TValue operator-(const TValue& A, const TValue& B) { return A + (-1.0f * B); }
constexpr TValue operator/(const TValue& A, float D) { return (1.0f / D) * A; }
constexpr TValue Of(TMeasure M)
{
  TValue v;
  v.K[M] = 1;
  return v;
}
constexpr TValue Num(float F) { return F * Of(One); }

struct TCommand
{
  enum TOp : uint8_t {
    MoveTo,
    LineTo,
    HeadLineTo, // a line only when the head is drawn
    Arc,        // along ellipse box Box from angle X to angle Y (degrees)
    MarkEnd,    // the last point is where the band's first arc ends
    MarkHead,   // the last point is where the head begins
  };
  TOp Op;
  TValue X{}, Y{};
  uint8_t Box = 0; // 0 the outer box, 1 the inner one
};

struct TDefinition
{
  // The outer and the inner ellipse box: left, top, right, bottom.
  std::array<TValue, 4> Boxes[2];
  std::vector<TCommand> Parts[4];
};

const TDefinition& LeftArrow();
const TDefinition& UpArrow();
const TDefinition& DownArrow();

} // namespace rundpfeil
