/*
 * Builds button glyphs by running a caller's drawing function on a canvas first filled with the
 * button-face colour. MakeGlyph is MakeOpaqueGlyph followed by KeyOutBottomLeft, so the colour in
 * the bottom-left pixel, usually that face fill, turns transparent wherever it occurs.
 */
#include "core/ui/GlyphCanvas.h"

#include "core/ui/Frame3D.h"
#include "platform/CanvasPainter.h"

QImage MakeOpaqueGlyph(int Width, int Height, const std::function<void(platform::ImageCanvas&)>& Draw)
{
  platform::ImageCanvas c(Width, Height);
  c.GetBrush() = platform::Brush{FromQColor(SysColor::BtnFace()), platform::BrushStyle::Solid};
  c.FillRect(TRect(0, 0, Width, Height));
  // Pen and brush are reset after the fill, so Draw starts with default tools rather than the
  // face-coloured solid brush.
  c.GetPen() = platform::Pen{};
  c.GetBrush() = platform::Brush{};
  Draw(c);
  return c.Snapshot().convertToFormat(QImage::Format_ARGB32);
}

void KeyOutBottomLeft(QImage& Img)
{
  if (Img.isNull())
    return;
  if (Img.format() != QImage::Format_ARGB32)
    Img = Img.convertToFormat(QImage::Format_ARGB32);
  // Alpha is masked off on both sides, so only RGB is compared; each matching pixel becomes 0,
  // fully transparent black.
  const QRgb key = Img.pixel(0, Img.height() - 1) & 0xFFFFFF;
  for (int y = 0; y < Img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(Img.scanLine(y));
    for (int x = 0; x < Img.width(); ++x)
      if ((row[x] & 0xFFFFFF) == key)
        row[x] = 0;
  }
}

QImage MakeGlyph(int Width, int Height, const std::function<void(platform::ImageCanvas&)>& Draw)
{
  QImage img = MakeOpaqueGlyph(Width, Height, Draw);
  KeyOutBottomLeft(img);
  return img;
}
