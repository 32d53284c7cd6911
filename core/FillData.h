#pragma once

#include "core/GradientPalette.h"
#include "platform/CanvasTypes.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <span>

class QIODevice;
namespace platform {
class Canvas;
class Region;
} // namespace platform

// Kinds of fill; the numbers are stored in fill records.
enum TFillKind : uint8_t {
  fkNone = 0,
  fkSolid = 1,
  fkGradient = 2,
  fkBitmap = 3, // kept, written and copied, but not painted
};

// When set, gradient fills on the printer or on a metafile go band by band
// through the region instead of through a clip region. Set by the print
// dialogs before printing.
extern bool UseScanlines;

// The fill of a closed figure: none, a solid colour or a gradient. Written
// into figure records as a versioned record of raw little-endian values.
class TFillData
{
public:
  static constexpr int32_t RecordVersion = 101;

  TFillData();
  ~TFillData();
  TFillData(const TFillData&) = delete;
  TFillData& operator=(const TFillData&) = delete;

  // The cached gradient rendering must be made again.
  bool GradientDirty = true;

  TFillKind Kind() const { return FKind; }
  void SetFillKind(TFillKind Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TGradienttyp Typ() const { return FTyp; }
  void SetTyp(TGradienttyp Value);
  TGradientpalette& Palette() { return FPalette; }
  const TGradientpalette& Palette() const { return FPalette; }
  void SetPalette(const TGradientpalette& Value);
  // Centre offsets as fractions of the box (-0.5 ... 0.5 are used).
  float AbstandX() const { return FAbstandX; }
  void SetAbstandX(float Value);
  float AbstandY() const { return FAbstandY; }
  void SetAbstandY(float Value);
  // Degrees, brought into 0 ... 360.
  float Winkel() const { return FWinkel; }
  void SetWinkel(float Value);
  // End margin of the colour run (0 ... 0.49 are used).
  float Randabstand() const { return FRandabstand; }
  void SetRandabstand(float Value);
  // Bitmap fills: 0 stretched, 1 tiled.
  uint8_t BitmapMode() const { return FBitmapMode; }
  void SetBitmapMode(uint8_t Value) { FBitmapMode = Value; }

  // The screen rendering of the gradient at the size it was last drawn,
  // shared with every fill of the same gradient at that size (1 x 1 when
  // none is held: not drawn yet, or let go for the renderings' bound,
  // TGradientCache): a picture no larger than the box it was drawn in, for
  // a linear gradient the one row of its bands along the run.
  QImage Bitmap() const;
  // The picture of a bitmap fill as stored: the bytes of a BMP file, kept
  // byte for byte so that a record reads and writes back unchanged.
  const QByteArray& BitmapData() const { return FBitmapData; }
  void SetBitmapData(const QByteArray& Bmp) { FBitmapData = Bmp; }

  // Painting, in the canvas's logical units. Nothing for fkNone and
  // fkBitmap; a solid colour with a clear pen (the outline is not drawn); a
  // gradient clipped to the shape (alternate rule).
  void FillPolygon(platform::Canvas& Canvas, std::span<const TPoint> Points);
  // NumPolygons polygons with Counts[i] points each, all in Points; the
  // gradient is laid out over Bounds.
  void FillPolyPolygon(platform::Canvas& Canvas, std::span<const TPoint> Points, std::span<const int> Counts,
                       int NumPolygons, const TRect& Bounds);
  // The caller's region (device pixels), which stays the caller's.
  void FillRegion(platform::Canvas& Canvas, const platform::Region& Rgn);

  void Assign(const TFillData& Source);
  void SaveToStream(QIODevice& Stream) const;
  void LoadFromStream(QIODevice& Stream);

  // Size of the screen cache for a box of W x H pixels: at most 512 (linear)
  // or 256 pixels a side, keeping the aspect.
  static QSize GradientCacheSize(TGradienttyp Typ, int W, int H);

private:
  // What a rendering is: the size it is made for, its band step, and
  // whether it is the row of a linear gradient's bands (made for a box of
  // Size) rather than a picture of Size; Inner: only the row's pixels over
  // the box itself, for a gradient that is not turned.
  struct TRenderingForm
  {
    QSize Size;
    int Step = 2;
    bool Row = false;
    bool Inner = false;
  };
  TRenderingForm ScreenForm(int W, int H) const;
  QImage Render(const TRenderingForm& Form);
  void FillGradient(platform::Canvas& Canvas, platform::Region Rgn, TRect Bounds);
  void PaintGradient(platform::Canvas& Canvas, const TRect& Bounds, bool Unclipped = false);
  void PaintBanded(platform::Canvas& Canvas, platform::Region Rgn);
  // Tolerance: see the band painters (below 0: band by band).
  void RenderGradient(platform::Canvas& Canvas, const TRect& Rect, int Step, int Tolerance = -1);
  // What a rendering depends on: its form and the gradient's settings.
  QByteArray RenderingKey(const TRenderingForm& Form) const;

  TFillKind FKind = fkNone;
  TColor FColor = 0xFF0000;
  TGradienttyp FTyp = gtLinear;
  TGradientpalette FPalette{0x000000, 0xFFFFFF};
  float FAbstandX = 0;
  float FAbstandY = 0;
  float FWinkel = 0;
  float FRandabstand = 0;
  uint8_t FBitmapMode = 0;
  // The form of the screen rendering last drawn and the box it was drawn
  // for (empty when none). Its key in TGradientCache is made from these and
  // the settings when it is needed, not kept: a document of many gradients
  // would hold a key in each figure.
  TRenderingForm FCacheForm;
  QSize FCacheBox;
  QByteArray FBitmapData;
};

// Darker and lighter shades of a fill for the faces of three-dimensional
// shapes, drawn with a clear pen.
void FillDarkShade(const TFillData& Fill, platform::Canvas& Canvas, std::span<const TPoint> Points);
void FillLightShade(const TFillData& Fill, platform::Canvas& Canvas, std::span<const TPoint> Points);
// The colours they use.
TColor DarkShadeColor(const TFillData& Fill);
TColor LightShadeColor(const TFillData& Fill);
