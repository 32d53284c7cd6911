#pragma once

#include "platform/Dib.h"

#include <vector>

// Scaling of DIBs with a reconstruction filter in two separable passes:
// rows to the new width, then columns to the new height. Weights are worked
// out once per pass and applied in 16.16 fixed point. 24-bit pictures are
// filtered in three channels, 32-bit ones in four (alpha too). Nothing is
// kept between calls: the functions run on any thread.

using TResampleFilter = float (*)(float);

struct TVXContributor
{
  int Pixel = 0;       // source pixel in the row or column
  float Weight = 0;    // normalised
  int FixedWeight = 0; // Trunc(Weight * 65536)
};
using TVXContributorList = std::vector<TVXContributor>;

struct TVXCList
{
  int Count = 0;
  TVXContributorList Items;
};
using TVXCListList = std::vector<TVXCList>;

float BoxWeight(float X);
float TriangleWeight(float X);
float HermiteWeight(float X);
float BellWeight(float X);
float SplineWeight(float X);
float Lanczos3Weight(float X);
float MitchellWeight(float X);

struct TResampleFilterEntry
{
  const char* Name;
  TResampleFilter Filter;
  float Support;
};
// "Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3", "Mitchell".
extern const TResampleFilterEntry ResampleFilters[7];

// One contributor list per destination pixel. The first and last
// destination pixels sit on the first and last source pixels.
TVXCListList BuildContributors(int SrcSize, int DstSize, TResampleFilter Filter, float Support);

// Each pass returns a new DIB and leaves its source alone. The 24-bit passes
// take any depth (through a 24-bit copy); the 32-bit ones raise for another.
platform::Dib VXStretchDIBHorz24(const platform::Dib& DIB, int NewWidth, TResampleFilter Filter,
                                 float Support);
platform::Dib VXStretchDIBVert24(const platform::Dib& DIB, int NewHeight, TResampleFilter Filter,
                                 float Support);
platform::Dib VXStretchDIBHorz32(const platform::Dib& DIB, int NewWidth, TResampleFilter Filter,
                                 float Support);
platform::Dib VXStretchDIBVert32(const platform::Dib& DIB, int NewHeight, TResampleFilter Filter,
                                 float Support);

// A new DIB of NewWidth x NewHeight: 32 bits from a 32-bit source, else 24
// bits. Raises Exception "Source bitmap too small" for an empty source and
// "Dest bitmap too small" for a size of 0 or less.
platform::Dib ResampleDIB(const platform::Dib& DIB, int NewWidth, int NewHeight, TResampleFilter Filter,
                          float Support);
