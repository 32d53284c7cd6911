#pragma once

#include <QImage>
#include <QString>

namespace platform {
class Canvas;
}

// The picture file masks the picture tools offer, in this order.
extern const QString PictureFileMasks[8];

// Whether the file Name ends in ".Ext" without regard to case; a ".tiff"
// counts for "tif" too, as the four-letter form has always been found by
// the "*.tif" mask.
bool PictureNameMatches(const QString& Name, const QString& Ext);

// The whole bitmap stretched into (Left, Top, Right, Bottom) of the canvas
// as an opaque picture; a bitmap that gives no DIB only beeps.
void StretchDrawBitmap(platform::Canvas& Canvas, const QImage& Bitmap, int Left, int Top, int Right,
                       int Bottom);
