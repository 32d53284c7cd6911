#include "platform/ui/ModalFocus.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

class ModalFocusReturn : public QObject
{
public:
  explicit ModalFocusReturn(QObject* Parent) : QObject(Parent)
  {
    // A window has the keyboard: no hand-over is on its way any more.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* Focus) {
      if (Focus)
        FHandedTo = nullptr;
    });
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    const QEvent::Type type = Event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !Watched->isWidgetType())
      return false;
    auto* w = static_cast<QWidget*>(Watched);
    if (!w->isWindow() || !w->isModal() || w->windowType() == Qt::Popup)
      return false;
    if (type == QEvent::Show)
      Opened(w);
    else
      Closed(w);
    return false;
  }

  void HandTo(QWidget* Window)
  {
    FHandedTo = Window->window();
    if (QWindow* handle = FHandedTo->windowHandle())
      handle->requestActivate();
  }

  bool OnItsWayTo(const QWidget* Window) const { return FHandedTo && FHandedTo == Window->window(); }

private:
  void Opened(QWidget* Modal)
  {
    // The window the user was in when this one opened. When it opens right
    // after another one closed (the print dialog's OK leads to the file
    // dialog, a failed Open to a message), the keyboard may still be on its
    // way to the window that one handed it to: then that window.
    QWidget* owner = QApplication::activeWindow();
    if (!owner || !owner->isVisible())
      owner = FHandedTo;
    if (!owner || owner == Modal || !owner->isVisible())
      owner = Modal->parentWidget() ? Modal->parentWidget()->window() : nullptr;
    FOwners.insert(Modal, owner);
  }

  void Closed(QWidget* Modal)
  {
    const QPointer<QWidget> owner = FOwners.take(Modal);
    if (!owner || owner == Modal || !owner->isVisible() || owner->isMinimized())
      return;
    // Only while the program has the keyboard (in the closing window or a
    // popup of it, such as a completer's list), or while the keyboard is on
    // its way to the closing window: a dialog of its own closed a moment
    // ago and took this one with it (a chooser whose file dialog's OK ends
    // it), and the window this one came from is waiting for it.
    if (!QGuiApplication::focusWindow() && (!FHandedTo || FHandedTo != Modal))
      return;
    // A popup open now belongs to the closing window (everything else was
    // blocked), such as the completer's list of a file name, which can
    // outlive it. A focus change that arrives while a popup is open makes
    // no window the active one, so the popup goes first.
    const QPointer<QWidget> popup = QApplication::activePopupWidget();
    // Asked for once the closing is done.
    FHandedTo = owner->window();
    QTimer::singleShot(0, this, [Target = FHandedTo, popup] {
      if (popup && popup->isVisible())
        popup->close();
      // A modal window that opened meanwhile takes the keyboard itself.
      QWidget* modal = QApplication::activeModalWidget();
      QWindow* handle = Target ? Target->windowHandle() : nullptr;
      if (!handle || !Target->isVisible() || (modal && modal != Target) ||
          QGuiApplication::focusWindow() == handle)
        return;
      // QWidget::activateWindow would count the window active still when
      // the closed one (its transient child) had the focus, and do nothing.
      handle->requestActivate();
    });
  }

  QHash<const QObject*, QPointer<QWidget>> FOwners;
  QPointer<QWidget> FHandedTo;
};

} // namespace

static QPointer<ModalFocusReturn>& Installed()
{
  static QPointer<ModalFocusReturn> installed;
  return installed;
}

void InstallModalFocusReturn()
{
  if (Installed() || !qApp)
    return;
  Installed() = new ModalFocusReturn(qApp);
  qApp->installEventFilter(Installed());
}

void HandKeyboardTo(QWidget* Window)
{
  if (!Window)
    return;
  if (Installed())
    Installed()->HandTo(Window);
  else if (QWindow* handle = Window->window()->windowHandle())
    handle->requestActivate();
}

bool KeyboardOnItsWayTo(const QWidget* Window)
{
  return Window && Installed() && Installed()->OnItsWayTo(Window);
}

} // namespace platform
