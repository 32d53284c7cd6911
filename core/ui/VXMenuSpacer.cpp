/*
 * Draws an etched divider: a one-pixel shadow line with a highlight line beside it, centred across
 * the widget, vertical or horizontal by the orientation, and inset 2 px at each end.
 */
#include "core/ui/VXMenuSpacer.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/Frame3D.h"

#include <QPainter>

TVXMenuSpacer::TVXMenuSpacer(QWidget* Parent) : QWidget(Parent)
{
  // Mouse events stop at the spacer instead of passing to the widget beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TVXMenuSpacer::SetOrientation(TVXSpacerOrientation Value)
{
  FOrientation = Value;
  update();
}

void TVXMenuSpacer::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    if (FOrientation == soVert) {
      const int x = width() / 2;
      // At 4 px long or less, the inset line would have no length, so nothing is drawn.
      if (height() - 2 <= 2)
        return;
      p.fillRect(x - 1, 2, 1, height() - 4, SysColor::BtnShadow());
      p.fillRect(x, 2, 1, height() - 4, SysColor::BtnHighlight());
    } else {
      const int y = height() / 2;
      if (width() - 2 <= 2)
        return;
      p.fillRect(2, y - 1, width() - 4, 1, SysColor::BtnShadow());
      p.fillRect(2, y, width() - 4, 1, SysColor::BtnHighlight());
    }
  });
}
