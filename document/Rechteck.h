#pragma once

#include "document/Linie.h"

#include <memory>

class TFillData;

// The rotatable rectangle and the base of every area figure: a fill, four
// inner margins, the rotated corners and the rectangle tracker's events.
class TRechteck : public TLinie
{
public:
  explicit TRechteck(TDocumentContext* Child);
  ~TRechteck() override;

  void UpdateTracker() override;
  void Recalc() override;
  void SetAngle(double A) override;
  void GetInvalidRect(TRect& R) override;
  void Invalidate() override;
  void SetDeviceRect(int X1, int Y1, int X2, int Y2) override;
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  void DrawOutline(TScaleCanvas& Canvas) override;
  void GetDeviceRect(TCustomScaler& Scaler, TRect& R) override;
  bool HitTest(const TPoint& P) override;
  bool EditPosition() override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  bool SetFillColor(TColor Color) override;
  bool SetFillStyle(uint8_t Style) override;
  bool SetFillData(const TFillData& Fill) override;

  // Device corners of the rotated box (Points[4] = Points[0]) and their
  // bounds, one pixel wider to the right and bottom.
  void GetCorners(TCustomScaler& Scaler, TPoint (&Points)[5], TRect& Bounds);
  virtual void TrackerChanged(const TTrackerRect& R);
  virtual void TrackerDragging(TTrackerRect& R, bool& Handled);

  std::unique_ptr<TFillData> Fill;
  double MarginLeft = 1.0;
  double MarginTop = 1.0;
  double MarginRight = 1.0;
  double MarginBottom = 1.0;

  // Marks the current form of the record (an older one starts with a colour).
  static constexpr int32_t CurrentRecord = -100;

protected:
  // The box test of HitTest; Filled: every point inside hits, as for a box
  // with a fill.
  bool HitTestBox(const TPoint& P, bool Filled);
  void CreateTracker() override;
  // Corners, fill, pen and outline on a canvas.
  void PaintBox(TScaleCanvas& Canvas, const TPoint (&Points)[5]);
};
