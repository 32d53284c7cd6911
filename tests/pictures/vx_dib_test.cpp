// The DIB holder: the memory limit and drawing into rectangles.
#include "pictures/VXDib.h"
#include "common/FakeServices.h"
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

#include <QImage>

namespace pictures_vx_dib_test_cases {

namespace {
// Make fills the whole picture with one colour, so every pixel of any drawn copy, shrunk or
// stretched, must be exactly that colour.
platform::Dib Make(int W, int H, QColor C = QColor(10, 120, 240))
{
  QImage img(W, H, QImage::Format_RGB888);
  img.fill(C);
  return platform::Dib::FromImage(img, 24);
}
} // namespace

TEST(VXDib, KeepsPicturesUpToTheLimitAndReducesLarger)
{
  // services.Cursors counts pushes of the wait cursor and its current depth, which show whether
  // SetDIB had to reduce a picture.
  FakeServices services;
  // 1593 pixels at 24 bits make rows of 4780 bytes: 40 + 4780 x 3182 = 15,210,000.
  const platform::Dib exact = Make(1593, 3182);
  ASSERT_EQ(TVXDib::MemorySize(exact), 15210000);
  TVXDib holder;
  int changes = 0;
  holder.OnChange = [&](TVXDib* Sender) {
    EXPECT_EQ(Sender, &holder);
    ++changes;
  };
  holder.SetDIB(exact);
  EXPECT_EQ(QSize(holder.Width(), holder.Height()), QSize(1593, 3182));
  EXPECT_EQ(services.Cursors->Pushes, 0);
  // 4 : 3 at 24 bits, just past the limit.
  holder.SetDIB(Make(2604, 1953));
  // 2604 x 1953 at 24 bits needs 40 + 7812 x 1953 = 15,256,876 bytes, so it is reduced to 2600 x
  // 1950 with one balanced cursor push.
  EXPECT_EQ(QSize(holder.Width(), holder.Height()), QSize(2600, 1950));
  EXPECT_EQ(services.Cursors->Pushes, 1);
  EXPECT_EQ(services.Cursors->Depth, 0);
  EXPECT_EQ(TVXDib::ReducedSize(4000, 3000, 24), QSize(2600, 1950));
  EXPECT_EQ(TVXDib::ReducedSize(3000, 4000, 8), QSize(3377, 4502));
  holder.SetDIB(platform::Dib());
  EXPECT_TRUE(holder.DIB.IsNull());
  // Each of the three SetDIB calls fires OnChange, the reduced and the null picture included.
  EXPECT_EQ(changes, 3);
}

TEST(VXDib, ShrinksByResamplingAndEnlargesByStretching)
{
  TVXDib holder;
  holder.SetDIB(Make(40, 20));
  platform::ImageCanvas canvas(100, 100);
  holder.DrawRect(canvas, 10, 10, 30, 90);   // narrower, taller
  holder.Draw(canvas, QRect(50, 0, 50, 30)); // larger in both
  const QImage out = canvas.Snapshot();
  const QColor c(10, 120, 240);
  // Each target is probed just inside and just past its edges: (29,89) and (99,29) inside,
  // (31,50), (20,91) and (99,31) outside.
  EXPECT_EQ(out.pixelColor(20, 50).rgb(), c.rgb());
  EXPECT_EQ(out.pixelColor(29, 89).rgb(), c.rgb());
  EXPECT_NE(out.pixelColor(31, 50).rgb(), c.rgb());
  EXPECT_NE(out.pixelColor(20, 91).rgb(), c.rgb());
  EXPECT_EQ(out.pixelColor(99, 29).rgb(), c.rgb());
  EXPECT_NE(out.pixelColor(99, 31).rgb(), c.rgb());
}
} // namespace pictures_vx_dib_test_cases
