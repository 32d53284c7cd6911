#pragma once

#include <QImage>
#include <QString>

namespace platform {
class Canvas;
}

// The picture file masks the picture tools offer, in this order.
extern const QString PictureFileMasks[8];

// The whole bitmap stretched into (Left, Top, Right, Bottom) of the canvas
// as an opaque picture; a bitmap that gives no DIB only beeps.
void StretchDrawBitmap(platform::Canvas& Canvas, const QImage& Bitmap, int Left, int Top, int Right,
                       int Bottom);
