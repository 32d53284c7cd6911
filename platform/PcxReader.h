#pragma once

#include "platform/PictureShape.h"

#include <QByteArray>
#include <QImage>

// PCX pictures, read our own way (Qt has no reader for them): run-length
// coded lines of 1, 2, 4 or 8 bits per pixel with the palette of the header
// or of the file's end, 1 bit in up to four planes (16 colours), and 24
// bits as three planes of 8 bits. Everything is bounded by the data given.
namespace platform {

// Whether Head (at least the first 4 bytes of a file) starts like a PCX
// picture: maker byte 10, a known version, run-length coding, a known depth.
bool LooksLikePcx(const QByteArray& Head);

// The whole file's bytes as a picture (indexed for the palette kinds, RGB32
// for 24 bits); null when the data is damaged, cut short or of a kind not
// read, or the picture has more than MaxPixels pixels. 8 bits without the
// palette at the end are grey tones only where the header says grey.
QImage ReadPcx(const QByteArray& Data, int64_t MaxPixels);

// The resolution the header names (dots per inch at bytes 12 and 14), in
// dots per metre: named only when both sides are above 0.
PictureResolution PcxResolution(const QByteArray& Data);

} // namespace platform
