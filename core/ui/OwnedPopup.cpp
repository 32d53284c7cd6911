#include "core/ui/OwnedPopup.h"

#include "core/ui/CommandWrapper.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

QPoint PlaceBelowOwner(const QRect& Owner, const QSize& Popup, const QSize& Screen)
{
  int x = Owner.left();
  int y = Owner.top() + Owner.height();
  if (y + Popup.height() > Screen.height())
    y = Owner.top() - Popup.height();
  if (x + Popup.width() > Screen.width())
    x = Owner.left() + Owner.width() - Popup.width() - 2;
  return {x, y};
}

QPoint PlaceBesideOwner(const QRect& Owner, const QSize& Popup, const QSize& Screen)
{
  int x = Owner.left() + Owner.width();
  int y = Owner.top();
  if (y + Popup.height() > Screen.height())
    y = y + Owner.height() - Popup.height();
  if (x + Popup.width() > Screen.width())
    x = x - Owner.width() - Popup.width() - 2;
  return {x, y};
}

QAction* WindowShortcutAction(const QWidget* Window, const QKeyEvent& Key)
{
  if (!Window)
    return nullptr;
  const bool commandKey = (Key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
                          (Key.key() >= Qt::Key_F1 && Key.key() <= Qt::Key_F35);
  if (!commandKey)
    return nullptr;
  const QKeySequence pressed(Key.keyCombination());
  for (QAction* a : Window->findChildren<QAction*>())
    if (a->isEnabled() && a->isVisible() && !a->associatedObjects().isEmpty() &&
        a->shortcuts().contains(pressed))
      return a;
  return nullptr;
}

void RunAfterPopup(QAction* Action)
{
  // Queued: the popup is gone and the window's focus is back when it runs
  // (a command may open a modal dialog).
  QMetaObject::invokeMethod(Action, &QAction::trigger, Qt::QueuedConnection);
}

namespace {

// Watches the keys of an open drop-down menu for the menu keys of its
// owner's window.
class TMenuKeyPass : public QObject
{
public:
  TMenuKeyPass(QMenu* Menu, QWidget* Owner) : QObject(Menu), FMenu(Menu), FOwner(Owner) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Watched != FMenu || !FOwner || !FMenu->isVisible())
      return false;
    const QEvent::Type t = Event->type();
    if (t != QEvent::ShortcutOverride && t != QEvent::KeyPress)
      return false;
    QAction* a = WindowShortcutAction(FOwner->window(), *static_cast<QKeyEvent*>(Event));
    if (!a)
      return false;
    Event->accept();
    // The override only claims the key, so that it comes as a key press.
    if (t == QEvent::KeyPress) {
      FMenu->hide();
      RunAfterPopup(a);
    }
    return true;
  }

private:
  QMenu* FMenu;
  QPointer<QWidget> FOwner;
};

} // namespace

void PassMenuKeysOn(QMenu* Menu, QWidget* Owner) { Menu->installEventFilter(new TMenuKeyPass(Menu, Owner)); }

TOwnedPopup::TOwnedPopup(QWidget* Owner) : QWidget(Owner, Qt::Popup | Qt::FramelessWindowHint), FOwner(Owner)
{
  // Presses outside are handed on by PassPressOn, never replayed by Qt
  // (which does it on some platforms only, and would reopen the popup
  // over its owner).
  setAttribute(Qt::WA_NoMouseReplay, true);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
    if (State != Qt::ApplicationActive && isVisible())
      RunCommand([&] { Cancel(); });
  });
}

bool TOwnedPopup::OverOwner(const QPoint& Global) const
{
  return FOwner && FOwner->isVisible() && FOwner->rect().contains(FOwner->mapFromGlobal(Global));
}

void TOwnedPopup::ShowAt(const QPoint& Global)
{
  move(Global);
  if (!isVisible())
    show();
  raise();
}

void TOwnedPopup::PassPressOn(const QPoint& Global, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
  QWidget* w = QApplication::widgetAt(Global);
  if (!w)
    return;
  const QPoint local = w->mapFromGlobal(Global);
  // Posted, so that it arrives after the popup has let go of the mouse.
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(local), QPointF(local),
                                                 QPointF(Global), Button, Button, Modifiers));
}

void TOwnedPopup::OutsidePress(QMouseEvent* Event)
{
  const QPoint global = Event->globalPosition().toPoint();
  const bool overOwner = OverOwner(global);
  Cancel();
  if (!overOwner)
    PassPressOn(global, Event->button(), Event->modifiers());
}

bool TOwnedPopup::HandledOutside(QMouseEvent* Event)
{
  if (rect().contains(Event->position().toPoint()))
    return false;
  RunCommand([&] { OutsidePress(Event); });
  return true;
}

bool TOwnedPopup::event(QEvent* Event)
{
  // A key is offered as a shortcut before it is typed.
  if (Event->type() == QEvent::ShortcutOverride && isVisible() && FOwner)
    if (QAction* a = WindowShortcutAction(FOwner->window(), *static_cast<QKeyEvent*>(Event))) {
      RunCommand([&] { Cancel(); });
      RunAfterPopup(a);
      Event->accept(); // taken here: the window's shortcut must not run it too
      return true;
    }
  return QWidget::event(Event);
}

void TOwnedPopup::mousePressEvent(QMouseEvent* Event) { HandledOutside(Event); }

void TOwnedPopup::keyPressEvent(QKeyEvent* Event)
{
  // Every key stays here; Esc closes.
  if (Event->key() == Qt::Key_Escape)
    RunCommand([&] { Cancel(); });
  Event->accept();
}

void TOwnedPopup::closeEvent(QCloseEvent* Event)
{
  // Closed from outside (the window system): the owner learns of it.
  RunCommand([&] { Cancel(); });
  Event->accept();
}
