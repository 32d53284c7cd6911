#pragma once

#include "core/GradientPalette.h"

#include <QCursor>
#include <QWidget>

// The preview's cursor, number -28 of the program's screen cursors: a
// crosshair round a small ring, its hot spot in the middle.
QCursor GradientPreviewCursor();
constexpr int GradientPreviewCursorIndex = -28;

// Shows a gradient as the fill will paint it. Dragging with the left button
// sets the angle (linear) or the centre (other types).
class TGradientPreview : public QWidget
{
  Q_OBJECT

public:
  explicit TGradientPreview(QWidget* Parent = nullptr);

  double AbstandX() const { return FAbstandX; }
  double AbstandY() const { return FAbstandY; }
  double Randabstand() const { return FRandabstand; }
  double Winkel() const { return FWinkel; }
  TGradienttyp Typ() const { return FTyp; }
  void SetAbstandX(double Value);
  void SetAbstandY(double Value);
  void SetRandabstand(double Value);
  void SetWinkel(double Value);
  void SetTyp(TGradienttyp Value);

  TGradientpalette& Palette() { return FPalette; }
  // Copies the stops and the colour count.
  void SetPalette(const TGradientpalette& Palette);

  // The picture the control shows (without its edge).
  QImage Render();

signals:
  void OnChange(TGradientPreview* Sender);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void ApplyPoint(int X, int Y);

  bool FDragging = false;
  double FAbstandY = 0;
  double FAbstandX = 0;
  double FRandabstand = 0;
  double FWinkel = 0;
  TGradientpalette FPalette{0xFFFFFF, 0x000000};
  TGradienttyp FTyp = gtLinear;
};
