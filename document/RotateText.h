#pragma once

#include "document/Text.h"
#include "richtext/Rottext.h"

// The older text along a circle: a plain text set on the outside (style 0)
// or the inside (style 1) of the circle in the square of its box. Read from
// older documents and written back as it was read.
class TRotateText : public TText
{
public:
  explicit TRotateText(TDocumentContext* Child);
  ~TRotateText() override;

  void SetDeviceRect(int X1, int Y1, int X2, int Y2) override;
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  // Its own dialog: text, letter spacing and the side of the circle.
  bool EditText(TEinzelEtikettHost& Host) override;
  // Centre, size with the box kept square, and angle.
  bool EditPosition() override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  // As the arc text it is read as: its letters count.
  qint64 FigureCost() const override;

  // What the circle drawer reported at the last window paint: the text
  // band's radii in pixels, its end angles and angular length in radians.
  TArcTextPlacement ArcBox;
  uint8_t Style = 0;
  double Kerning = 1.2;

protected:
  void CreateTracker() override;

private:
  void DrawCircle(TScaleCanvas& Canvas, TArcTextPlacement& Placement);
};
