#pragma once

#include <QImage>

#include <functional>

namespace platform {
class ImageCanvas;
}

// A button glyph drawn with the device-context rules on a bitmap filled
// with the button face. The colour of its bottom-left pixel becomes
// transparent, as buttons treat their glyphs.
QImage MakeGlyph(int Width, int Height, const std::function<void(platform::ImageCanvas&)>& Draw);
// The same, keeping every pixel (for pictures that are shown as they are).
QImage MakeOpaqueGlyph(int Width, int Height, const std::function<void(platform::ImageCanvas&)>& Draw);
// Makes every pixel of Img's bottom-left colour transparent.
void KeyOutBottomLeft(QImage& Img);
