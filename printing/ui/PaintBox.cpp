/*
 * Runs the owner's paint handler, if set, with a painter on the box.
 */
#include "printing/ui/PaintBox.h"

#include "core/ui/CommandWrapper.h"

void TPaintBox::paintEvent(QPaintEvent*)
{
  if (!OnPaint)
    return;
  QPainter P(this);
  RunCommand([&] { OnPaint(P); });
}
