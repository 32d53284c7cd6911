// Pictures reduced from the format the reader gave them in: each target
// pixel the mean of the 2 x 2 pixels it covers, worked out by hand.
#include "core/DibSampling.h"

#include <gtest/gtest.h>

#include <QImage>

namespace core_dib_sampling_test_cases {

namespace {

// A 4 x 2 picture of Format from its eight pixels, row by row.
QImage Picture(QImage::Format Format, const std::array<QRgb, 8>& Pixels, const QList<QRgb>& Table = {})
{
  QImage Img(4, 2, Format);
  if (!Table.isEmpty())
    Img.setColorTable(Table);
  for (int I = 0; I < 8; ++I) {
    if (Table.isEmpty())
      Img.setPixelColor(I % 4, I / 4, QColor::fromRgba(Pixels[size_t(I)]));
    else
      Img.setPixel(I % 4, I / 4, uint(Table.indexOf(Pixels[size_t(I)])));
  }
  return Img;
}

} // namespace

TEST(ReduceImage, EachPixelIsTheMeanOfThePixelsItCovers)
{
  const QRgb W = qRgb(255, 255, 255), K = qRgb(0, 0, 0), R = qRgb(255, 0, 0), B = qRgb(0, 0, 255);
  const QRgb Clear = qRgba(0, 0, 0, 0), G = qRgb(0, 200, 0);
  const struct
  {
    const char* Name;
    QImage Picture;
    QRgb Left, Right;
  } Cases[] = {
    // One black pixel of four: (3 x 255 + 2) / 4.
    {"fax", Picture(QImage::Format_Mono, {W, K, K, K, W, W, K, K}, {W, K}), qRgb(191, 191, 191), K},
    {"fax, bits the other way", Picture(QImage::Format_MonoLSB, {W, K, K, K, W, W, K, K}, {W, K}),
     qRgb(191, 191, 191), K},
    {"palette", Picture(QImage::Format_Indexed8, {R, R, R, B, R, R, B, R}, {R, B}), R, qRgb(128, 0, 128)},
    {"grey",
     Picture(QImage::Format_Grayscale8,
             {qRgb(0, 0, 0), qRgb(100, 100, 100), W, W, qRgb(200, 200, 200), qRgb(40, 40, 40), W, W}),
     qRgb(85, 85, 85), W},
    {"24 bits", Picture(QImage::Format_RGB888, {R, G, B, B, G, R, B, B}), qRgb(128, 100, 0), B},
    {"32 bits", Picture(QImage::Format_RGB32, {R, G, B, B, G, R, B, B}), qRgb(128, 100, 0), B},
    // Transparent pixels give no colour: half covered by red is red at
    // half its alpha; all clear stays clear.
    {"alpha", Picture(QImage::Format_ARGB32, {R, Clear, Clear, Clear, Clear, R, Clear, Clear}),
     qRgba(255, 0, 0, 128), Clear},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QImage Out = ReduceImage(C.Picture, 2, 1);
    ASSERT_EQ(Out.size(), QSize(2, 1));
    EXPECT_EQ(Out.hasAlphaChannel(), C.Picture.hasAlphaChannel());
    EXPECT_EQ(Out.pixel(0, 0), C.Left) << std::hex << Out.pixel(0, 0);
    EXPECT_EQ(Out.pixel(1, 0), C.Right) << std::hex << Out.pixel(1, 0);
  }
  // No enlarging, no empty size.
  const QImage Small = Picture(QImage::Format_RGB32, {R, R, R, R, R, R, R, R});
  EXPECT_TRUE(ReduceImage(Small, 5, 1).isNull());
  EXPECT_TRUE(ReduceImage(Small, 0, 1).isNull());
  EXPECT_TRUE(ReduceImage(QImage(), 1, 1).isNull());
  EXPECT_EQ(ReduceImage(Small, 4, 2).pixel(3, 1), R);
}

} // namespace core_dib_sampling_test_cases
