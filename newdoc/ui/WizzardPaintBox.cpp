/*
 * Hosts the design wizard's owner-drawn boxes: painting and left-button presses reach the optional
 * callbacks through RunCommand, with a canvas set up for the screen's resolution.
 */
#include "newdoc/ui/WizzardPaintBox.h"

#include "core/ui/CommandWrapper.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"

#include <QMouseEvent>
#include <QPainter>

void TWizzardPaintBox::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    platform::PainterCanvas c(&p, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                              platform::Screen().PixelsPerInchY());
    if (OnPaint)
      OnPaint(c);
  });
}

void TWizzardPaintBox::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton || !OnLeftMouseDown)
    return;
  // Rounded to whole pixels before the callback runs.
  const QPoint pt = Event->position().toPoint();
  RunCommand([&] { OnLeftMouseDown(pt.x(), pt.y()); });
}
