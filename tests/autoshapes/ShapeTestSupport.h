/*
 * Test helpers for the shape tests: PrintTo lets gtest print points and rectangles as bracketed
 * coordinates, Str gives that text for a point, and Place sets a shape's centre, size and angle.
 */
#pragma once

#include "autoshapes/AbstractAutoShape.h"

#include <ostream>
#include <sstream>
#include <string>

inline void PrintTo(const TPoint& P, std::ostream* S) { *S << "(" << P.X << ", " << P.Y << ")"; }
inline void PrintTo(const TRect& R, std::ostream* S)
{
  *S << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}
inline std::string Str(const TPoint& P)
{
  std::ostringstream s;
  PrintTo(P, &s);
  return s.str();
}

// Feeds a shape its geometry as an owner does.
inline void Place(TAbstractAutoShape& S, int CX, int CY, int W, int H, float Angle = 0)
{
  S.SetCenterX(CX);
  S.SetCenterY(CY);
  S.SetWidth(W);
  S.SetHeight(H);
  S.SetAngle(Angle);
}
