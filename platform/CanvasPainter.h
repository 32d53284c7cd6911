#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>

class QPaintDevice;

// The canvas over a QPainter: a widget, an image, a printer or a PDF page.
namespace platform {

class PainterCanvas : public Canvas
{
public:
  // Paints on Device for the canvas's lifetime. Technology is one of the
  // DT_ values; the resolution defaults to the device's.
  PainterCanvas(QPaintDevice* Device, int Technology, int DpiX = 0, int DpiY = 0);
  // Paints through a painter that the caller keeps active (a widget's
  // paint event). The painter's state is saved and restored.
  PainterCanvas(QPainter* Painter, int Technology, int DpiX, int DpiY);
  ~PainterCanvas() override;

  int GetDeviceCaps(int Index) const override;
  // Overrides one device capability (physical page and offsets of a printer).
  void SetDeviceCap(int Index, int Value);

  QPainter* Painter() { return FPainter; }
  // Ends painting (the canvas draws nothing afterwards).
  void End();

protected:
  void Attach(QPaintDevice* Device);
  void Detach();

  void PaintPolyline(const QPolygon& Points) override;
  void PaintPolygons(const std::vector<QPolygon>& Polygons, int FillMode) override;
  void PaintPath(const QPainterPath& Path, bool Fill, bool Stroke) override;
  void PaintRectangle(const QRect& R) override;
  void PaintEllipse(const QRect& R) override;
  void PaintRoundRect(const QRect& R, int EllipseWidth, int EllipseHeight) override;
  void PaintFillRect(const QRect& R) override;
  void PaintRegion(const QRegion& DeviceRegion) override;
  void PaintPixel(int X, int Y, TColor Color) override;
  TColor ReadPixel(int X, int Y) override;
  void PaintImage(const QRect& Dest, const QImage& Image) override;
  void PaintImageTransformed(const QTransform& ImageToLogical, const QImage& Image) override;
  void PaintBits(const QRect& Dest, const QImage& Image, uint32_t Rop) override;
  void PaintFloodFill(QPoint Device, TColor Color, int FillType) override;
  void PaintInvert(const QRegion& DeviceRegion) override;
  void PaintText(const TextRun& Run) override;
  void ClipChanged(const Region* DeviceClip) override;
  void MappingChanged(const QTransform& LogicalToDevice) override;
  QSize DeviceSize() const override;

  QPaintDevice* FDevice = nullptr;

private:
  QPen MakePen(bool ForClosedShape) const;
  QBrush MakeBrush() const;
  void Prepare(bool Stroke, bool Fill, bool ClosedShape);
  void ApplyRop();
  // Whether the painter writes a vector page (PDF) rather than pixels.
  bool VectorPage() const;

  QPainter* FPainter = nullptr;
  std::unique_ptr<QPainter> FOwnPainter;
  // The clip a vector page was last given (by its outlines where it has
  // them).
  std::optional<Region> FPageClip;
  bool FExternal = false;
  int FTechnology;
  int FDpiX;
  int FDpiY;
  std::vector<std::pair<int, int>> FCaps;
};

// A 32-bit bitmap (memory order blue, green, red, 255; rows top-down) with
// its canvas, at the screen's resolution. A new or resized bitmap is white.
class ImageCanvas : public PainterCanvas
{
public:
  ImageCanvas(int Width = 0, int Height = 0);
  ~ImageCanvas() override;

  void SetSize(int Width, int Height);
  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  // The bitmap as painted so far. Take a copy (Snapshot) to keep it: a
  // shallow copy would share the buffer the canvas keeps painting into.
  const QImage& Image() const { return FImage; }
  QImage Snapshot() const { return FImage.copy(); }
  // Ends painting and hands the bitmap over without a copy; the canvas is
  // empty afterwards.
  QImage TakeImage();
  // Row Row of the pixels (4 bytes per pixel), written in place; null
  // outside the bitmap.
  uchar* ScanLine(int Row);

private:
  QImage FImage;
};

} // namespace platform
