#pragma once

#include "core/FloatTypes.h"
#include "platform/Canvas.h"
#include "platform/CanvasPainter.h"

#include <QString>

#include <memory>
#include <vector>

// The label printer's side of a print canvas (document/LabelPrintJob.h).
class TLabelPrintJob;

// The drawing surface in millimetres: a mapping of world coordinates
// (Singles, mm) to the integer pixels of a platform canvas, and the pen,
// line, shape and text operations through it.

enum TScaleDevice { sdMillimetre = 0, sdScreen = 1, sdPrinter = 2 };

// Steps 0 counts as 1; round(Value * Steps) / Steps.
float RoundToSteps(float Value, float Steps);
// Positive angles (degrees) turn clockwise on the page (y down).
TFloatPoint RotateFloatVector(TFloatPoint V, double Angle);
TFloatPoint RotateFloatPoint(TFloatPoint P, TFloatPoint Centre, double Angle);
// An ellipse outline W x H device pixels about (CX, CY) as one Bezier curve.
void CanvasBezierEllipse(platform::Canvas& Canvas, int CX, int CY, int W, int H);

class TCustomScaler
{
public:
  TCustomScaler();
  virtual ~TCustomScaler() = default;

  // Derived caches, recomputed by Recalc.
  int DevOffsetX = 0;
  int DevOffsetY = 0;
  float WorldOffsetX = 0;
  float WorldOffsetY = 0;
  float ScaleX = 1;
  float ScaleY = 1;
  // Settings; change them through the setters.
  int ScrollX = 0;
  int ScrollY = 0;
  float OriginX = 0;
  float OriginY = 0;
  int PhysOffsetX = 0;
  int PhysOffsetY = 0;
  float PixelsPerMMY = 1;
  float PixelsPerMMX = 1;
  float Zoom = 1;

  virtual void Recalc();
  virtual void SetZoom(float Value);
  virtual void Reset(TScaleDevice Device);

  int XToDevice(float X) const;
  int YToDevice(float Y) const;
  TRect RectToDevice(float Left, float Top, float Right, float Bottom) const;
  int MMToPixels(float Length) const;
  int MMToPixelsX(float Length) const;
  int MMToPixelsY(float Length) const;
  float PixelsToMM(int Px) const;
  float PixelsToMMF(float Px) const;
  float DeviceToX(int Px) const;
  float DeviceToY(int Px) const;

  void SetScrollX(int Px);
  void SetScrollY(int Px);
  void SetOriginX(float MM);
  void SetOriginY(float MM);
  void SetPhysOffsetX(int Px);
  void SetPhysOffsetY(int Px);
  void SetPixelsPerMMX(float Value);
  void SetPixelsPerMMY(float Value);
  // Copies all fifteen fields as they are; no Recalc, no font rescaling.
  void AssignScaling(const TCustomScaler& Source);
};

class TScaler : public TCustomScaler
{};

class TScaleCanvas : public TScaler
{
public:
  // Canvas is not owned and must outlive the scaled canvas.
  explicit TScaleCanvas(platform::Canvas* Canvas);
  ~TScaleCanvas() override;
  TScaleCanvas(const TScaleCanvas&) = delete;
  TScaleCanvas& operator=(const TScaleCanvas&) = delete;

  bool FontTooSmall = false;
  // The unscaled font; changing it rescales the canvas font.
  platform::Font DesignFont;
  TRect ClipBox{-32000, -32000, 32000, 32000};
  // The print job this canvas prints for; null on every other canvas.
  TLabelPrintJob* LabelPrinter = nullptr;
  int FontPixelsPerInch = 0;
  platform::Canvas* Canvas;

  void Recalc() override;
  void Reset(TScaleDevice Device) override;
  virtual bool IsScreen() const;

  platform::Pen& GetPen() { return Canvas->GetPen(); }
  platform::Brush& GetBrush() { return Canvas->GetBrush(); }
  void SetPenWidth(float MM);
  void MoveTo(float X, float Y);
  void LineTo(float X, float Y);
  void Line(float X1, float Y1, float X2, float Y2);
  void Rectangle(float X1, float Y1, float X2, float Y2);
  void FillRect(float X1, float Y1, float X2, float Y2);
  void Ellipse(float X1, float Y1, float X2, float Y2);
  void BezierEllipse(float X1, float Y1, float X2, float Y2);
  void FillRotatedRect(float X1, float Y1, float X2, float Y2, float Angle);
  void FillRotatedRectAbout(float X1, float Y1, float X2, float Y2, float CX, float CY, float Angle);
  void TextOut(float X, float Y, const QString& Text);
  float TextWidthMM(const QString& Text);
  float TextHeightMM(const QString& Text);
  void SetFont(const platform::Font& Font);
  platform::Font& GetFont();
  void SetFontAngle(float Angle);
  void FontChanged();
  void GetClipRect(TRect& R);
  bool PointInRegion(const platform::Region& Rgn, int X, int Y);

private:
  bool PrinterCanvasPrinting() const;
  bool FReady = false;
};

class TRegionScaleCanvas : public TScaleCanvas
{
public:
  explicit TRegionScaleCanvas(platform::Canvas* Canvas);
  ~TRegionScaleCanvas() override;

  std::vector<platform::Region> Regions;
  bool Turned = false;
  void ClearRegions();
};

// Holds the bitmap ahead of the scaled canvas that paints on it.
struct TBmpScaleCanvasBitmap
{
  std::unique_ptr<platform::ImageCanvas> Bitmap = std::make_unique<platform::ImageCanvas>(0, 0);
};

class TBmpScaleCanvas : public TBmpScaleCanvasBitmap, public TScaleCanvas
{
public:
  TBmpScaleCanvas();
  ~TBmpScaleCanvas() override;
  void SetSize(int Width, int Height);
  // 4 bytes per pixel, rows top-down; null outside the bitmap.
  uchar* GetScanline(int Row);
};

// The shared measuring canvas at 100 pixels per millimetre.
TScaleCanvas& GetCalcScaleCanvas();
// Frees it (tests; program end); the next call makes a new one.
void FreeCalcScaleCanvas();
