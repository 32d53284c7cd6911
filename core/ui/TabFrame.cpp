/*
 * Sets up a page as a child widget at the container's origin, with its own background and the
 * status font.
 */
#include "core/ui/TabFrame.h"

#include "core/ui/FormUtils.h"

TTabFrame::TTabFrame(QWidget* Owner) : QWidget(Owner), TLocalizerFormBase(this)
{
  setWindowFlags(Qt::Widget);
  setAutoFillBackground(true);
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);
  move(0, 0);
}
