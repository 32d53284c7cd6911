#pragma once

#include "richtext/RTFBasicDrawer.h"

#include <cstdint>

class TScaleCanvas;

// Where a drawing along a circle put its text: the ring of the letters
// (device pixels) and the angles it covers (radians from 3 o'clock,
// clockwise on the page). The start is never negative; End = Start + Sweep.
struct TTextArc
{
  int InnerRadius = 0;
  int OuterRadius = 0;
  double StartAngle = 0;
  double EndAngle = 0;
  double Sweep = 0;
  friend bool operator==(const TTextArc&, const TTextArc&) = default;
};

// Rich text set along a circle, one character at a time, each turned to the
// tangent at its place. Normal reading runs clockwise over the top with the
// letter tops outward; inverted runs along the bottom, upright, tops toward
// the centre. Draws with turned fonts, or, once a screen drawing has been
// slow, with filled glyph outlines.
class TRTFEllipseDrawer : public TRTFBasicDrawer
{
public:
  TRTFEllipseDrawer();

  void MeasureTokens(int PixelsPerInch) override;

  // Radius (mm) is the outer edge of the letters; Angle in degrees turns
  // the text clockwise; Kerning multiplies every advance; Alignment 0 left,
  // 1 centre, 2 right (3 as 1). Arc is left as it was when nothing is drawn.
  void Draw(TScaleCanvas& Canvas, bool Inverted, float CenterX, float CenterY, float Radius, float Angle,
            float Kerning, uint8_t Alignment, TTextArc& Arc);

  // The text the last Draw left out, blanks made single: all of it when
  // its letters are taller than the circle's radius (they have no
  // baseline to stand on), else empty. The figure's print job names it.
  const QString& CutText() const { return FCutText; }

  // How far the letters reach above the baseline and the length of the
  // text along it (mm), as the last measuring found them.
  float CapHeight = 0;
  float TotalWidth = 0;

  // Duration (ms) of the last timed screen drawing; above 100 every later
  // screen drawing of the program uses outlines. Shared by all drawers.
  static qint64 LastScreenDrawTime();
  static void SetLastScreenDrawTime(qint64 Ms);
  static constexpr qint64 SlowDrawing = 100;

private:
  QString FCutText;

  void DrawFonts(TScaleCanvas& Canvas, bool Inverted, float CenterX, float CenterY, float Radius, float Angle,
                 float Kerning, uint8_t Alignment, TTextArc& Arc);
  void DrawOutlines(TScaleCanvas& Canvas, bool Inverted, float CenterX, float CenterY, float Radius,
                    float Angle, float Kerning, uint8_t Alignment, TTextArc& Arc);
};
