#include "specials/IconToWmf.h"

#include "core/WMFCanvas.h"

#include <algorithm>

namespace {

constexpr int IconWmfUnitsPerPixel = 100;
constexpr int IconWmfAlphaDrawn = 196;

} // namespace

QByteArray IconToMetafile(const QImage& Color, const QImage* Mask)
{
  const QImage c = Color.convertToFormat(QImage::Format_ARGB32);
  const int w = c.width();
  const int h = c.height();
  TWMFCanvas wmf(TRect{0, 0, std::max(1, w) * IconWmfUnitsPerPixel, std::max(1, h) * IconWmfUnitsPerPixel});
  wmf.GetPen().Style = platform::PenStyle::Clear;
  platform::Brush& brush = wmf.GetBrush();
  brush.Style = platform::BrushStyle::Solid;
  const bool useMask = Mask && Mask->width() >= w && Mask->height() >= h;
  const QImage m = useMask ? Mask->convertToFormat(QImage::Format_Grayscale8) : QImage();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(c.constScanLine(y));
    const uchar* mrow = useMask ? m.constScanLine(y) : nullptr;
    for (int x = 0; x < w; ++x) {
      const int alpha = qAlpha(row[x]);
      const bool drawn =
        mrow ? mrow[x] == 0 && (alpha == 0 || alpha > IconWmfAlphaDrawn) : alpha > IconWmfAlphaDrawn;
      if (!drawn)
        continue;
      const TColor colour = RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
      if (brush.Color != colour)
        brush.Color = colour;
      wmf.Rectangle(IconWmfUnitsPerPixel * x, IconWmfUnitsPerPixel * y, IconWmfUnitsPerPixel * x + 101,
                    IconWmfUnitsPerPixel * y + 101);
    }
  }
  return wmf.Bytes();
}
