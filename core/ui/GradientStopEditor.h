#pragma once

#include "core/GradientPalette.h"

#include <QImage>
#include <QWidget>

// The colour-stop editor of the fill dialog: the colour run of its palette
// with a marker under every inner stop. Stops are selected and dragged with
// the mouse, added by a double click and removed with the Delete key.
// Fixed at 255 x 50 pixels.
class TDefGradientPanel : public QWidget
{
  Q_OBJECT

public:
  static constexpr int PanelWidth = 255;
  static constexpr int PanelHeight = 50;
  // AddEntry's colour for "the palette's colour at 50 %".
  static constexpr TColor MidColor = 0xFFFFFFFFu;

  explicit TDefGradientPanel(QWidget* Parent = nullptr);
  ~TDefGradientPanel() override;

  TGradientpalette& Palette() { return FPalette; }
  TGradientEntry* Selected() const { return FSelected; }

  void SetSelectedColor(TColor Color);
  void DeleteSelected();
  // Color MidColor takes the palette's colour at 50 %.
  void AddEntry(int Position, TColor Color);
  void SetPalette(const TGradientpalette& Palette);
  void ClearSelection();
  TColor GetStartColor() const;
  TColor GetEndColor() const;
  void SetStartColor(TColor Color);
  void SetEndColor(TColor Color);

  QSize sizeHint() const override { return {PanelWidth, PanelHeight}; }

  // x of the marker of a stop at Position.
  int MarkerX(int Position) const;

signals:
  void OnChange(TDefGradientPanel* Sender);
  void OnSelectionChange(TDefGradientPanel* Sender);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void PaintBuffer();
  void ShowPosition(int X, int Position);

  bool FIgnoreNextMouseDown = false;
  int FGrabOffset = 0;
  bool FDragging = false;
  TGradientEntry* FSelected = nullptr;
  TGradientpalette FPalette{0xFFFFFF, 0x000000};
  QImage FBuffer;
};
