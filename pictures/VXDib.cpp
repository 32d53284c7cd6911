/*
 * Keeps a filter dialog's picture under MaxDibBytes and draws it. SetDIB measures the packed DIB
 * with MemorySize; when the picture is over the limit it resamples it to ReducedSize before
 * OnChange fires. DrawRect resamples a copy when the target is smaller than the picture in either
 * direction, and otherwise stretches the held picture.
 */
#include "VXDib.h"

#include "core/Debug.h"
#include "platform/Canvas.h"
#include "platform/Services.h"

#include <cmath>

qint64 TVXDib::MemorySize(const platform::Dib& DIB)
{
  if (DIB.IsNull())
    return 0;
  const platform::BITMAPINFOHEADER h = DIB.Header();
  // Only pictures of 8 bits or fewer carry a colour table: biClrUsed entries, or 2^BitCount when
  // that is 0, at 4 bytes each after the 40-byte header.
  const qint64 colours =
    DIB.BitCount() <= 8 ? (h.biClrUsed ? h.biClrUsed : (qint64(1) << DIB.BitCount())) : 0;
  return 40 + colours * 4 + qint64(DIB.RowBytes()) * DIB.Height();
}

QSize TVXDib::ReducedSize(int Width, int Height, int BitCount)
{
  if (Width <= 0 || Height <= 0 || BitCount <= 0)
    return {Width, Height};
  // The width scales a 3900 x 3900 8-bit square by the aspect ratio and the bit depth. For
  // example, 6000 x 4000 at 24 bits gives sqrt(1.5 / 3) = 0.707, so 2757 x 1838.
  const int w = int(std::trunc(3900.0 * std::sqrt((double(Width) / Height) * (8.0 / BitCount))));
  const int h = int(std::trunc(double(w) * Height / Width));
  return {std::max(w, 1), std::max(h, 1)};
}

void TVXDib::SetDIB(platform::Dib NewDIB)
{
  DIB = std::move(NewDIB);
  if (MemorySize(DIB) > MaxDibBytes) {
    platform::WaitCursor wait;
    const QSize s = ReducedSize(DIB.Width(), DIB.Height(), DIB.BitCount());
    platform::Dib reduced = platform::StretchDIB(DIB, s.width(), s.height(), 0);
    // If resampling fails, the oversized picture is kept as it is.
    if (reduced)
      DIB = std::move(reduced);
  }
  if (OnChange)
    OnChange(this);
}

void TVXDib::Draw(platform::Canvas& Canvas, const QRect& Rect)
{
  DrawRect(Canvas, Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height());
}

void TVXDib::DrawRect(platform::Canvas& Canvas, int Left, int Top, int Right, int Bottom)
{
  if (DIB.IsNull())
    return;
  const int w = Right - Left;
  const int h = Bottom - Top;
  if (w <= 0 || h <= 0)
    return;
  // A target smaller in either direction gets a resampled copy of exactly w x h, blitted 1:1. If
  // that fails, it is logged and nothing is drawn.
  if (w < Width() || h < Height()) {
    const platform::Dib small = platform::StretchDIB(DIB, w, h, 0);
    if (small.IsNull()) {
      GetDebug().Log(QStringLiteral("StretchDIB fehlgeschlagen"));
      return;
    }
    platform::StretchDIBBlt(Canvas, Left, Top, w, h, small, 0, 0, w, h, platform::SRCCOPY);
    return;
  }
  platform::StretchDIBBlt(Canvas, Left, Top, w, h, DIB, 0, 0, Width(), Height(), platform::SRCCOPY);
}
