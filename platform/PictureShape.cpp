#include "platform/PictureShape.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Resolutions this far apart are no picture's: the file lies, and its
// pixels are taken as square.
constexpr double kMostPixelAspect = 16;
// Closer than this, pixels count as square (72 against 72.2 dpi).
constexpr double kSquareWithin = 0.005;

int RoundedSide(double Side) { return int(std::clamp(std::lround(Side), 1L, long(INT32_MAX))); }

} // namespace

bool TurnSwapsSides(PictureTurn Turn) { return Turn.testFlag(QImageIOHandler::TransformationRotate90); }

QSize TurnedSize(QSize Size, PictureTurn Turn) { return TurnSwapsSides(Turn) ? Size.transposed() : Size; }

double PixelAspect(const PictureResolution& Resolution)
{
  if (!Resolution.Named || Resolution.X <= 0 || Resolution.Y <= 0)
    return 1;
  const double aspect = double(Resolution.X) / Resolution.Y;
  if (aspect >= kMostPixelAspect || aspect <= 1 / kMostPixelAspect || std::fabs(aspect - 1) <= kSquareWithin)
    return 1;
  return aspect;
}

QImage ShowAsMeant(QImage Image, PictureTurn Turn, const PictureResolution& Resolution, int64_t MaxPixels)
{
  if (Image.isNull())
    return Image;
  const double aspect = PixelAspect(Resolution);
  if (aspect != 1) {
    const int w = Image.width(), h = Image.height();
    // Tall pixels make more rows, wide ones more columns.
    QSize square = aspect > 1 ? QSize(w, RoundedSide(h * aspect)) : QSize(RoundedSide(w / aspect), h);
    int dots = std::max(Resolution.X, Resolution.Y);
    if (int64_t(square.width()) * square.height() > MaxPixels) {
      square = aspect > 1 ? QSize(RoundedSide(w / aspect), h) : QSize(w, RoundedSide(h * aspect));
      dots = std::min(Resolution.X, Resolution.Y);
    }
    // Nearest pixel: a fax page keeps its one bit and its sharp edges.
    Image = Image.scaled(square, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (Image.isNull())
      return Image;
    Image.setDotsPerMeterX(dots);
    Image.setDotsPerMeterY(dots);
  }
  // As the orientation's definition applies it: mirrored, then turned a
  // quarter clockwise.
  const bool mirror = Turn.testFlag(QImageIOHandler::TransformationMirror);
  const bool flip = Turn.testFlag(QImageIOHandler::TransformationFlip);
  if (mirror || flip)
    Image = std::move(Image).mirrored(mirror, flip);
  if (TurnSwapsSides(Turn) && !Image.isNull())
    Image = Image.transformed(QTransform().rotate(90));
  return Image;
}

} // namespace platform
