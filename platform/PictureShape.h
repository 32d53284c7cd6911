#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include <cstdint>
#include <optional>

class QIODevice;

// What a picture file says about its pixels besides the pixels: the turn or
// mirror its camera or scanner wrote (a JPEG's EXIF orientation, a TIFF's
// Orientation tag) and, where it names different horizontal and vertical
// resolutions, the shape of its pixels (a fax at 204 x 98 dpi has pixels
// twice as tall as wide). Every picture file is read through ReadPicture
// (Dib.h), which shows it as these say.
namespace platform {

using PictureTurn = QImageIOHandler::Transformations;

// Whether the turn lays the picture on its side: its width becomes its
// height.
bool TurnSwapsSides(PictureTurn Turn);
// The size of Size pixels after the turn.
QSize TurnedSize(QSize Size, PictureTurn Turn);

// Horizontal by vertical dots of a picture, as its file names them (the
// image reader's dots per metre); Named false when the file names none of
// its own.
struct PictureResolution
{
  int X = 0, Y = 0;
  bool Named = false;
};

// Whether a picture file names both its resolutions, from its own header:
// a JPEG's JFIF density, a PNG's pHYs chunk, a TIFF's XResolution and
// YResolution, a BMP's header. A file that names one side and leaves the
// other 0 (or names them in no unit of length) names none: the image
// reader keeps its default of 96 dpi for a side not named, which would
// stretch the pixels by the other. Format as the image reader names it;
// the data from Start of Device, whose position is kept. No value for a
// format whose header is not looked at here: the reader's word stands.
std::optional<bool> NamesBothResolutions(QIODevice& Device, qint64 Start, const QByteArray& Format);

// The pixels' height over their width where the resolution makes them
// other than square by more than half a percent; 1 otherwise, also for a
// resolution no picture has (one axis 16 times the other or more, a
// value of 0 or less).
double PixelAspect(const PictureResolution& Resolution);

// The picture with square pixels and then turned: an axis of fewer dots is
// stretched to the other's (nearest pixel, so a fax page stays 1 bit),
// or, where that would pass MaxPixels, the other axis reduced to it; both
// dots per metre are the finer afterwards. Null when it cannot be made.
QImage ShowAsMeant(QImage Image, PictureTurn Turn, const PictureResolution& Resolution, int64_t MaxPixels);

} // namespace platform
