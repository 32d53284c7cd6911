#pragma once

#include <QImage>
#include <QRect>
#include <QtGlobal>

// The pictures reduced and turned for the print jobs and previews under
// way. A picture on every label of a job is drawn at one size each time:
// it is reduced once, and every label hands the page the same image, which
// a PDF then holds once and refers to. Held from the first Begin to the
// last End (a job's pictures go with it), and never more than kMaxBytes.
class TDrawnPictureCache
{
public:
  // What a drawn image is made of: the picture's pixels (their cache key),
  // the size they are drawn at, the angle, grey or colour, the part of the
  // drawing, whether its alpha is kept, and whether it was sampled (turned
  // by any angle) or reduced (turned by quarters).
  struct TKey
  {
    qint64 Pixels = 0;
    int Width = 0, Height = 0, Angle = 0;
    bool Grey = false;
    QRect Part;
    bool Alpha = false;
    bool Sampled = false;
    bool operator==(const TKey&) const = default;
  };

  static constexpr qint64 kMaxBytes = qint64(256) << 20;

  // A job or preview begins, and ends: the images go when none is left.
  static void Begin();
  static void End();
  // The image kept for Key; null when there is none.
  static QImage Find(const TKey& Key);
  // Kept while a job is under way and it fits beside the ones kept. The ones
  // kept stay: every label draws its pictures in the same order, and making
  // room for the newest would drop the one the next label needs first.
  static void Keep(const TKey& Key, const QImage& Image);
  // Whether what a job or preview keeps for its next labels (drawn images,
  // pictures decoded for it) may grow by Bytes: the program's memory stays
  // within what a printed page may reach. Beyond it each label makes its
  // own again.
  static bool JobsHaveRoomFor(qint64 Bytes);
  // The images and bytes kept now.
  static int Count();
  static qint64 Bytes();
};
