#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

// A box its owner paints: the handler runs in every paint event (through
// the command wrapper) with a painter on the box.
class TPaintBox : public QWidget
{
  Q_OBJECT
public:
  explicit TPaintBox(QWidget* Parent = nullptr) : QWidget(Parent) {}
  std::function<void(QPainter&)> OnPaint;

protected:
  void paintEvent(QPaintEvent* Event) override;
};
