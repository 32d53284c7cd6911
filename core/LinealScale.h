#pragma once

#include <vector>

// The divisions of a ruler in centimetres or inches (core/ui/KVLineal.h),
// kept apart from the widget.
struct TLinealLabel
{
  int Pos;
  int Number;
};

struct TLinealScale
{
  std::vector<int> Divisions;    // labelled divisions, pixels along the ruler
  std::vector<int> QuarterMarks; // three between each division and the next
  std::vector<TLinealLabel> Labels;
};

// PixPerdm screen pixels per decimetre (per inch times 2.54 with ShowInch),
// the zero at pixel StartNull, a ruler Length pixels long. A division every
// unit when there is room (more than 200 pixels per ten units), else every
// five; the first one lies at or before pixel 0 with its negative label.
TLinealScale LinealScale(double PixPerdm, int StartNull, bool ShowInch, int Length);

// A marker position moved to the grid: the grid step RasterWeite mm is
// RasterWeite * PixPerdm / 100 pixels, counted from StartNull. Unchanged
// without Rasten, without a step or when the step gives no number.
int LinealSnap(int A, bool Rasten, float RasterWeite, double PixPerdm, int StartNull);
