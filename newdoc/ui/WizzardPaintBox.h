#pragma once

#include <QWidget>

#include <functional>

namespace platform {
class Canvas;
}

// A paint box of the design wizard's pages: paints through a canvas of the
// platform layer and reports presses of the left button.
class TWizzardPaintBox : public QWidget
{
  Q_OBJECT
public:
  using QWidget::QWidget;
  std::function<void(platform::Canvas&)> OnPaint;
  std::function<void(int X, int Y)> OnLeftMouseDown;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
};
