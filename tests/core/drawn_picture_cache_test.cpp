// The reduced pictures of the print jobs under way: kept only while a job
// is, never beyond their bound (the ones kept stay), and gone with the
// last job.
#include "core/DrawnPictureCache.h"
#include "platform/PrintedPage.h"
#include "platform/ResidentMemory.h"

#include <gtest/gtest.h>

namespace core_drawn_picture_cache_test_cases {

namespace {

TDrawnPictureCache::TKey KeyOf(int N)
{
  return {qint64(1000 + N), 10, 20, 0, false, QRect(0, 0, 10, 20), false, false};
}

// An image of Mb MiB (its pixels never touched, so they take no memory).
QImage ImageOf(int Mb) { return QImage(1024, Mb * 256, QImage::Format_RGB32); }

} // namespace

TEST(DrawnPictureCache, KeptWhileAJobIsUnderWayWithinItsBound)
{
  // Whatever this test program holds already, there is room.
  platform::SetPrintedPageLimit(platform::ResidentSetBytes() + (qint64(1) << 30));
  // No job: nothing is kept.
  TDrawnPictureCache::Keep(KeyOf(0), ImageOf(1));
  EXPECT_EQ(TDrawnPictureCache::Count(), 0);

  TDrawnPictureCache::Begin();
  TDrawnPictureCache::Begin(); // a preview beside the job
  const QImage First = ImageOf(1);
  TDrawnPictureCache::Keep(KeyOf(0), First);
  // The same image back, which a PDF then stores once.
  EXPECT_EQ(TDrawnPictureCache::Find(KeyOf(0)).cacheKey(), First.cacheKey());
  TDrawnPictureCache::TKey Turned = KeyOf(0);
  Turned.Angle = 90;
  EXPECT_TRUE(TDrawnPictureCache::Find(Turned).isNull());
  TDrawnPictureCache::TKey Sampled = KeyOf(0);
  Sampled.Sampled = true;
  EXPECT_TRUE(TDrawnPictureCache::Find(Sampled).isNull());

  // Labels of three pictures of 100 MiB, drawn in one order label after
  // label: the two that fit are kept and found on every later label, the
  // third is not kept (it would push out the one the next label needs
  // first); an image beyond the bound alone is never kept.
  const int Each = 100;
  int Found = 0;
  for (int Label = 0; Label < 4; ++Label)
    for (int i = 1; i <= 3; ++i) {
      if (!TDrawnPictureCache::Find(KeyOf(i)).isNull())
        ++Found;
      else
        TDrawnPictureCache::Keep(KeyOf(i), ImageOf(Each));
      EXPECT_LE(TDrawnPictureCache::Bytes(), TDrawnPictureCache::kMaxBytes);
    }
  EXPECT_EQ(Found, 3 * 2);
  EXPECT_FALSE(TDrawnPictureCache::Find(KeyOf(0)).isNull());
  EXPECT_TRUE(TDrawnPictureCache::Find(KeyOf(3)).isNull());
  TDrawnPictureCache::Keep(KeyOf(4), ImageOf(300));
  EXPECT_TRUE(TDrawnPictureCache::Find(KeyOf(4)).isNull());

  TDrawnPictureCache::End();
  EXPECT_EQ(TDrawnPictureCache::Count(), 3);
  TDrawnPictureCache::End();
  EXPECT_EQ(TDrawnPictureCache::Count(), 0);
  EXPECT_EQ(TDrawnPictureCache::Bytes(), 0);

  // A program whose memory has reached what a printed page may reach keeps
  // nothing more: each label draws its own.
  TDrawnPictureCache::Begin();
  TDrawnPictureCache::Keep(KeyOf(1), ImageOf(1));
  EXPECT_EQ(TDrawnPictureCache::Count(), 1);
  platform::SetPrintedPageLimit(platform::ResidentSetBytes());
  TDrawnPictureCache::Keep(KeyOf(2), ImageOf(1));
  EXPECT_EQ(TDrawnPictureCache::Count(), 1);
  EXPECT_TRUE(TDrawnPictureCache::Find(KeyOf(2)).isNull());
  TDrawnPictureCache::End();
  platform::SetPrintedPageLimit(0);
}

} // namespace core_drawn_picture_cache_test_cases
