#pragma once

// Points and rectangles in millimetres (or whatever unit the caller draws
// in), as Singles.

struct TFloatPoint
{
  float X = 0;
  float Y = 0;
  friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

struct TFloatRect
{
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

inline TFloatPoint FloatPoint(float X, float Y) { return {X, Y}; }
inline TFloatRect FloatRect(float Left, float Top, float Right, float Bottom)
{
  return {Left, Top, Right, Bottom};
}
