#pragma once

#include "platform/CanvasTypes.h"

#include <QImage>
#include <QRect>

// Pixel helpers for canvas tests.
namespace canvastest {

// Bounding box of the pixels that differ from Background (empty when none).
inline QRect InkBox(const QImage& Img, TColor Background = clWhite)
{
  QRect Box;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X)
      if (FromQRgb(Img.pixel(X, Y)) != Background)
        Box |= QRect(X, Y, 1, 1);
  return Box;
}

inline TColor PixelAt(const QImage& Img, int X, int Y) { return FromQRgb(Img.pixel(X, Y)); }

inline int CountColour(const QImage& Img, TColor C)
{
  int N = 0;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X)
      N += FromQRgb(Img.pixel(X, Y)) == C;
  return N;
}

} // namespace canvastest
