#pragma once

#include "platform/Dib.h"

#include <functional>

namespace platform {
class Canvas;
}

// Owns one picture of the filter dialogs and keeps it within a memory limit:
// a larger one is reduced, keeping its proportions, when it is handed over.
class TVXDib
{
public:
  static constexpr qint64 MaxDibBytes = 15210000; // 3900 x 3900 at 8 bits

  platform::Dib DIB;
  std::function<void(TVXDib* Sender)> OnChange;

  // Takes the picture (null allowed), reduces it when it is too large and
  // fires OnChange.
  void SetDIB(platform::Dib NewDIB);
  int Width() const { return DIB.Width(); }
  int Height() const { return DIB.Height(); }
  // Draws into the rectangle: shrunk by resampling, enlarged by stretching.
  void Draw(platform::Canvas& Canvas, const QRect& Rect);
  void DrawRect(platform::Canvas& Canvas, int Left, int Top, int Right, int Bottom);

  // Bytes of the packed DIB: header, colour table and padded rows.
  static qint64 MemorySize(const platform::Dib& DIB);
  // The size a too large picture is reduced to.
  static QSize ReducedSize(int Width, int Height, int BitCount);
};
