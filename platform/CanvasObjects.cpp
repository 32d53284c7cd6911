/*
 * Converts a font's pixel height to and from points at its pixels per inch, and swaps in whole
 * font data with one change notification.
 */
#include "platform/CanvasObjects.h"

#include <cmath>

namespace platform {

int Font::Size() const
{
  if (D.PixelsPerInch <= 0)
    return 0;
  // Height -11 at 96 pixels per inch gives 11 * 72 / 96 = 8.25, rounded to 8 points.
  return int(std::lround(-double(D.Height) * 72.0 / D.PixelsPerInch));
}

void Font::SetSize(int Points) { SetHeight(-int(std::lround(double(Points) * D.PixelsPerInch / 72.0))); }

void Font::SetData(const FontData& Data)
{
  // Equal data leaves the font untouched and notifies no one.
  if (D == Data)
    return;
  D = Data;
  Changed();
}

} // namespace platform
