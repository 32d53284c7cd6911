#include "core/ui/MyScrollBox.h"

#include "core/ui/CommandWrapper.h"

#include <QMouseEvent>
#include <QScrollBar>

TMyScrollBox::TMyScrollBox(QWidget* Parent) : QScrollArea(Parent)
{
  setFocusPolicy(Qt::StrongFocus);
  for (QScrollBar* Bar : {horizontalScrollBar(), verticalScrollBar()}) {
    const bool Hori = Bar == horizontalScrollBar();
    connect(Bar, &QScrollBar::valueChanged, this, [this] {
      RunCommand([&] {
        if (OnScroll)
          OnScroll(this);
      });
    });
    // Without tracking the value changes only at the release; the drag
    // itself is reported as thumb positions.
    connect(Bar, &QScrollBar::sliderMoved, this, [this, Bar, Hori](int Pos) {
      if (Bar->hasTracking())
        return;
      RunCommand([&] {
        if (OnThumb)
          OnThumb(this, Hori, Pos);
      });
    });
  }
}

void TMyScrollBox::mousePressEvent(QMouseEvent* Event)
{
  if (TabStop)
    setFocus(Qt::MouseFocusReason);
  QScrollArea::mousePressEvent(Event);
}

void TMyScrollBox::resizeEvent(QResizeEvent* Event)
{
  QScrollArea::resizeEvent(Event);
  RunCommand([&] {
    if (OnAfterResize)
      OnAfterResize(this);
  });
}

bool TMyScrollBox::focusNextPrevChild(bool Next)
{
  // Tab is a key of the box itself while it has the focus.
  if (hasFocus())
    return false;
  return QScrollArea::focusNextPrevChild(Next);
}
