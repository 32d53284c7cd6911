#pragma once

#include "core/Numerics.h"

// W x H scaled into MaxW x MaxH keeping the aspect ratio, enlarging as well
// as shrinking (MulDiv rounding); a zero side leaves the size as it is.
inline void FitSizeIntoBox(int& W, int& H, int MaxW, int MaxH)
{
  if (W <= 0 || H <= 0)
    return;
  int w = MaxW;
  int h = MulDiv(MaxW, H, W);
  if (h > MaxH) {
    w = MulDiv(MaxH, W, H);
    h = MaxH;
  }
  W = w;
  H = h;
}
