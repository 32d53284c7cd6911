#pragma once

#include "platform/Canvas.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <vector>

// A canvas that writes what is drawn on it as a placeable Windows
// metafile: pens, brushes and fonts as objects, lines, polygons, shapes,
// text in the code page of the font's charset, saved states; curves are
// flattened and pictures written as STRETCHDIB. Logical units of the canvas
// are the metafile's units; Bounds becomes the placeable box and the
// window, coordinates are kept within 16 bits.
class TWMFCanvas : public platform::Canvas
{
public:
  explicit TWMFCanvas(const TRect& Bounds, int UnitsPerInch = 1440);
  ~TWMFCanvas() override;

  int GetDeviceCaps(int Index) const override;
  // A new box for the picture; the window records written first follow it.
  void SetBounds(const TRect& Bounds);
  // The whole metafile, placeable header first.
  QByteArray Bytes() const;
  void SaveToStream(QIODevice& Stream) const;

protected:
  void Log(const char* Name, std::initializer_list<int> Args, const QString& Text) override;
  void PaintPolyline(const QPolygon& Points) override;
  void PaintPolygons(const std::vector<QPolygon>& Polygons, int FillMode) override;
  void PaintPath(const QPainterPath& Path, bool Fill, bool Stroke) override;
  void PaintRectangle(const QRect& R) override;
  void PaintEllipse(const QRect& R) override;
  void PaintRoundRect(const QRect& R, int EllipseWidth, int EllipseHeight) override;
  void PaintFillRect(const QRect& R) override;
  void PaintRegion(const QRegion& DeviceRegion) override;
  void PaintPixel(int X, int Y, TColor Color) override;
  void PaintImage(const QRect& Dest, const QImage& Image) override;
  void PaintBits(const QRect& Dest, const QImage& Image, uint32_t Rop) override;
  void PaintText(const TextRun& Run) override;
  QSize DeviceSize() const override;

private:
  struct Written
  {
    int Pen = -1, Brush = -1, Font = -1; // object slots selected
    platform::Pen P;
    platform::Brush B;
    platform::FontData F;
    bool NullPen = false;
    int Rop2 = platform::R2_COPYPEN, BkMode = platform::OPAQUE, FillMode = platform::ALTERNATE;
    int TextAlign = 0;
    TColor BkColor = clWhite, TextColor = clBlack;
  };
  void Record(uint16_t Function, std::initializer_list<int> Words);
  void RecordBytes(uint16_t Function, const QByteArray& Params);
  int NewSlot();
  void FreeSlot(int Slot);
  // Selects the canvas's pen (or a null pen), brush and font and writes the
  // modes that changed.
  void Prepare(bool Pen, bool Brush, bool Font);
  void SelectNullPen();
  void WritePolygons(const std::vector<QPolygon>& Polygons);
  void WriteImage(const QRect& Dest, const QImage& Image, uint32_t Rop);
  static int16_t C16(int V);

  TRect FBounds;
  int FUnitsPerInch;
  QByteArray FRecords;
  uint32_t FMaxRecord = 0;
  std::vector<bool> FSlots;
  int FNullPen = -1;
  Written FW;
  std::vector<Written> FStack;
};
