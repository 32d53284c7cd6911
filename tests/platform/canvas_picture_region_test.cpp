// A region filled on a recorded page (a print preview's) paints what the
// same fill paints on a bitmap, inside the clip the page has, and its
// recording keeps each of the region's rectangles in some 20 bytes, as a
// printed page does, instead of a fill of each.
#include "CanvasTestUtil.h"

#include "platform/CanvasPainter.h"
#include "platform/CanvasPicture.h"
#include "platform/CanvasRegion.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace platform_canvas_picture_region_test_cases {

namespace {

// An ellipse's region: one rectangle for each of its rows.
platform::Region Oval() { return platform::Region::CreateEllipticRgn(10, 12, 190, 152); }

void FillOval(platform::Canvas& C, const platform::Region* Clip)
{
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.GetBrush().Color = clRed;
  if (Clip)
    C.SelectClipRgn(Clip);
  C.FillRgn(Oval());
  C.SelectClipRgn(nullptr);
  // Drawn after it: the clip of the fill is gone.
  C.FillRect(TRect(150, 0, 200, 10));
}

} // namespace

TEST(CanvasPictureRegion, ARecordedRegionPaintsAsOnABitmapInFewBytes)
{
  const platform::Region Clip = platform::Region::CreateRectRgn(0, 0, 120, 200);
  for (const platform::Region* C : {static_cast<const platform::Region*>(nullptr), &Clip}) {
    SCOPED_TRACE(C ? "clipped" : "whole");
    platform::ImageCanvas Bitmap(200, 160);
    Bitmap.GetBrush().Color = clWhite;
    Bitmap.FillRect(TRect(0, 0, 200, 160));
    FillOval(Bitmap, C);

    platform::PictureCanvas Page(200, 160, 96, 96);
    const qint64 Before = Page.Picture().size();
    platform::PictureCanvas Recorded(200, 160, 96, 96);
    FillOval(Recorded, C);
    QImage Replayed(200, 160, QImage::Format_ARGB32);
    Replayed.fill(Qt::white);
    QPainter P(&Replayed);
    P.drawPicture(0, 0, Recorded.Picture());
    P.end();
    EXPECT_EQ(Replayed.convertToFormat(QImage::Format_RGB32),
              Bitmap.Image().convertToFormat(QImage::Format_RGB32));

    const int Rects = Oval().ToQRegion().rectCount();
    ASSERT_GT(Rects, 50);
    EXPECT_LT(Recorded.Picture().size() - Before, 24 * Rects + 600);
  }
}

} // namespace platform_canvas_picture_region_test_cases
