#pragma once

#include "document/Figure.h"
#include "platform/CanvasObjects.h"

// A straight line, stored as a box plus the diagonal it follows; a line
// keeps no angle (turning it moves its end points). The pen and its record
// part are shared by every area figure.
class TLinie : public TFigure
{
public:
  explicit TLinie(TDocumentContext* Child);
  ~TLinie() override;

  void UpdateTracker() override;
  void Recalc() override;
  void GetInvalidRect(TRect& R) override;
  void Invalidate() override;
  void SetDeviceRect(int X1, int Y1, int X2, int Y2) override;
  void MoveByDevice(const TPoint& To, const TPoint& From) override;
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void GetDeviceRect(TCustomScaler& Scaler, TRect& R) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  bool SetPenColor(TColor Color) override;
  bool SetPenWidth(float Width) override;
  bool SetPenStyle(uint8_t Style) override;
  void DrawOutline(TScaleCanvas& Canvas) override;

  // The canvas pen from the figure's width (mm), style and colour.
  virtual void ApplyPen(TScaleCanvas& Canvas);
  // In mm, from left to right.
  void GetEndPoints(double& X1, double& Y1, double& X2, double& Y2) const;
  void TrackerLineChanged(const TTrackerLine& L);

  float PenWidth = 0.1f;
  uint8_t PenStyle = psSolid;
  TColor PenColor = 0xFF0000;
  // True: from the top-left to the bottom-right corner of the box.
  bool Falling = false;

protected:
  void CreateTracker() override;

private:
  // The end points through the figure's transform.
  void TransformedEndPoints(double& X1, double& Y1, double& X2, double& Y2);
};

// The platform pen style of a stored style byte; unknown values draw solid.
platform::PenStyle PenStyleOf(uint8_t Style);
