/*
 * Paints and drives a flat push button in three styles: a plain button, a drop-down that opens its
 * menu, and a combo with a separate arrow part. Hover, press and focus are kept as bits in FState
 * (1 hover, 2 main pressed, 4 arrow pressed, 8 focus), set through SetBit, which repaints only on
 * a real change. The mouse and the Space key share Press and Release. Release fires Click or
 * DropDown only when it lands on the part that was pressed. The caption's mnemonic is grabbed as a
 * shortcut and handled in event.
 */
#include "core/ui/VXFlatButton.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/Frame3D.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

TVXFlatButton::TVXFlatButton(QWidget* Parent) : QWidget(Parent)
{
  Color = SysColor::BtnFace();
  resize(40, 20);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

void TVXFlatButton::SetStyle(TVXFlatButtonStyle Value)
{
  FStyle = Value;
  update();
}

void TVXFlatButton::SetComboPopupMenu(QMenu* Menu) { FMenu = Menu; }

void TVXFlatButton::SetCaption(const QString& Value)
{
  FCaption = Value;
  // The shortcut of the previous caption is dropped so its letter no longer triggers the button; 0
  // means none is grabbed.
  if (FShortcut)
    releaseShortcut(FShortcut);
  FShortcut = 0;
  const QKeySequence key = QKeySequence::mnemonic(Value);
  if (!key.isEmpty())
    FShortcut = grabShortcut(key);
  update();
}

void TVXFlatButton::SetTabStop(bool Value) { setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus); }

QRect TVXFlatButton::MainRect() const
{
  // Example: width 40 with DropDownWidth 12 gives a main part from 0 to 27; the width is clamped
  // at 0 for very narrow buttons.
  if (FStyle == fbCombo)
    return QRect(0, 0, std::max(0, width() - DropDownWidth), height());
  return rect();
}

QRect TVXFlatButton::DropDownRect() const
{
  if (FStyle != fbCombo)
    return {};
  // The arrow part starts on the main part's last column: width 40 gives main 0..27 and arrow
  // 27..39, sharing column 27. Raised painting shifts the arrow by one pixel.
  const int left = MainRect().right() + 1 - 1;
  return QRect(QPoint(left, 0), QPoint(width() - 1, height() - 1));
}

void TVXFlatButton::SetBit(int Bit, bool On)
{
  const int old = FState;
  // The old value is compared so that repeated calls with an unchanged bit cause no repaint.
  FState = On ? FState | Bit : FState & ~Bit;
  if (old != FState)
    update();
}

void TVXFlatButton::Click()
{
  if (OnClick)
    OnClick(this);
}

void TVXFlatButton::DropDown()
{
  if (!FMenu)
    return;
  const QSize m = FMenu->sizeHint();
  int x = 0;
  // Example: button 40 wide, menu 100 wide: paRight gives x = -60, paCenter gives x = -30.
  if (PopupAlignment == paRight)
    x = width() - m.width();
  else if (PopupAlignment == paCenter)
    x = (width() - m.width()) / 2;
  QPointer<TVXFlatButton> self(this);
  // When the menu hides, the hover bit is cleared only if the pointer has left the button.
  // QPointer covers the button being deleted while the menu is open. The single-shot connection
  // stops handlers from piling up over several drop-downs.
  connect(
    FMenu, &QMenu::aboutToHide, this,
    [self] {
      if (self && !self->rect().contains(self->mapFromGlobal(QCursor::pos())))
        self->SetBit(1, false);
    },
    Qt::SingleShotConnection);
  FMenu->popup(mapToGlobal(QPoint(x, height())));
}

void TVXFlatButton::Press(const QPoint& P)
{
  if (TabStop())
    setFocus(Qt::MouseFocusReason);
  FMouseDown = true;
  // A press outside both parts still sets FMouseDown but marks no part, so the release does
  // nothing.
  if (MainRect().contains(P)) {
    FPressedPart = 1;
    SetBit(2, true);
  } else if (DropDownRect().contains(P)) {
    FPressedPart = 2;
    SetBit(4, true);
  }
  update();
}

void TVXFlatButton::Release(const QPoint& P)
{
  if (!FMouseDown)
    return;
  SetBit(2, false);
  SetBit(4, false);
  FMouseDown = false;
  update();
  const int part = FPressedPart;
  FPressedPart = 0;
  // Dragging off the pressed part before releasing cancels the action. The main part of a
  // fbDropDown button opens the menu only if it has one; otherwise it clicks.
  if (part == 1 && MainRect().contains(P)) {
    if (FStyle == fbDropDown && FMenu)
      DropDown();
    else
      Click();
  } else if (part == 2 && DropDownRect().contains(P)) {
    DropDown();
  }
}

void TVXFlatButton::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton)
    RunCommand([&] { Press(Event->position().toPoint()); });
}

void TVXFlatButton::mouseMoveEvent(QMouseEvent* Event)
{
  if (!FMouseDown)
    return;
  const QPoint p = Event->position().toPoint();
  // While the button is held, the sunken look follows whether the pointer is over the part that
  // was pressed.
  SetBit(2, FPressedPart == 1 && MainRect().contains(p));
  SetBit(4, FPressedPart == 2 && DropDownRect().contains(p));
}

void TVXFlatButton::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton)
    RunCommand([&] { Release(Event->position().toPoint()); });
}

void TVXFlatButton::keyPressEvent(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Space && !Event->isAutoRepeat()) {
    // Space presses at (1,1), a point in the main part, so Space acts like a click there. The
    // press is ignored while a part is already down, for example when the mouse holds it.
    if (!(FState & (2 | 4)))
      RunCommand([&] { Press(QPoint(1, 1)); });
    return;
  }
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && isEnabled() && hasFocus()) {
    RunCommand([&] {
      // Ctrl+Enter opens the menu in any style; DropDown does nothing without a menu.
      if (FStyle == fbDropDown || (Event->modifiers() & Qt::ControlModifier))
        DropDown();
      else
        Click();
    });
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TVXFlatButton::keyReleaseEvent(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Space && !Event->isAutoRepeat()) {
    RunCommand([&] { Release(QPoint(1, 1)); });
    return;
  }
  QWidget::keyReleaseEvent(Event);
}

bool TVXFlatButton::event(QEvent* Event)
{
  // Only this button's own mnemonic is handled. It is consumed even when the button is disabled or
  // not a tab stop.
  if (Event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(Event)->shortcutId() == FShortcut) {
    if (focusPolicy() != Qt::NoFocus && isEnabled())
      RunCommand([&] {
        if (FStyle == fbDropDown)
          DropDown();
        else
          Click();
      });
    return true;
  }
  return QWidget::event(Event);
}

void TVXFlatButton::enterEvent(QEnterEvent* Event)
{
  SetBit(1, true);
  QWidget::enterEvent(Event);
}

void TVXFlatButton::leaveEvent(QEvent* Event)
{
  SetBit(1, false);
  QWidget::leaveEvent(Event);
}

void TVXFlatButton::focusInEvent(QFocusEvent* Event)
{
  SetBit(8, true);
  QWidget::focusInEvent(Event);
}

void TVXFlatButton::focusOutEvent(QFocusEvent* Event)
{
  SetBit(8, false);
  QWidget::focusOutEvent(Event);
}

void TVXFlatButton::changeEvent(QEvent* Event)
{
  if (Event->type() == QEvent::EnabledChange || Event->type() == QEvent::FontChange)
    update();
  QWidget::changeEvent(Event);
}

void TVXFlatButton::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    p.setFont(font());
    const QRect main = MainRect();
    const QRect drop = DropDownRect();
    if (Flat) {
      // A disabled flat button is framed in HighlightColor instead of BorderColor.
      QColor pen = isEnabled() ? BorderColor : HighlightColor;
      QColor brush = Color;
      auto box = [&](const QRect& R) {
        p.fillRect(R, brush);
        FrameRectIn(p, R, pen);
      };
      if (FState & 2)
        brush = HighlightColor;
      box(main);
      if (FStyle == fbCombo) {
        if (FState & 4)
          brush = HighlightColor;
        box(drop);
      }
    } else {
      p.fillRect(rect(), Color);
      if (FState & 2)
        DrawSunken(p, main);
      else
        DrawRaised(p, main);
      if (FStyle == fbCombo) {
        const QRect d = drop.adjusted(1, 0, 0, 0);
        if (FState & 4)
          DrawSunken(p, d);
        else
          DrawRaised(p, d);
      }
    }
    // The focus rectangle is inset 2 pixels inside the main part only.
    if (FState & 8)
      DrawFocusRectIn(p, main.adjusted(2, 2, -2, -2));
    QColor text = palette().color(QPalette::ButtonText);
    // Text colour by priority: disabled gives HighlightColor; hovered or pressed gives
    // HighlightColorText; otherwise the palette's button text.
    if (!isEnabled())
      text = HighlightColor;
    else if (FState & (1 | 2 | 4))
      text = HighlightColorText;
    p.setPen(text);
    const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignVCenter;
    // The caption is measured without its '&' markers, so the mnemonic sign adds no width.
    const int tw = fontMetrics().horizontalAdvance(QString(FCaption).remove(QLatin1Char('&')));
    if (FStyle == fbDropDown) {
      // The caption and a 12-pixel arrow are centred together. Example: width 40, text 20: x =
      // (40-20-12)/2 = 4, text from 4 and arrow from 24.
      const int x = (width() - tw - 12) / 2;
      p.drawText(QRect(x, 0, tw + 1, height()), flags | Qt::AlignLeft, FCaption);
      DrawDownArrow(p, QRect(x + tw, 0, DropDownWidth, height()), text);
    } else {
      p.drawText(main, flags | Qt::AlignHCenter, FCaption);
      if (FStyle == fbCombo)
        DrawDownArrow(p, drop, text);
    }
  });
}
