#pragma once

#include <QByteArray>
#include <QImage>

// An icon as a scalable picture: a placeable Windows metafile 100 units per
// pixel, each drawn pixel a filled square of 101 units (so neighbours
// overlap and no seams show at any scale), no pen. With a mask (Grayscale8,
// non-zero = transparent) a pixel is drawn where the mask is 0 and its
// alpha byte is 0 or above 196; without one, where the alpha is above 196.
QByteArray IconToMetafile(const QImage& Color, const QImage* Mask);
