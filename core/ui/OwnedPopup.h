#pragma once

#include <QPointer>
#include <QWidget>

// Where a drop-down window goes, from its owner's rectangle and the popup's
// size in screen coordinates.

// Below the owner, left edges together; above it when it would pass the
// bottom of the screen, and right-aligned with it (two pixels further left)
// when it would pass the right edge.
QPoint PlaceBelowOwner(const QRect& Owner, const QSize& Popup, const QSize& Screen);
// Right of the owner, top edges together; bottom edges together when it
// would pass the bottom of the screen, and left of the owner (two pixels
// apart) when it would pass the right edge.
QPoint PlaceBesideOwner(const QRect& Owner, const QSize& Popup, const QSize& Screen);

class QAction;
class QKeyEvent;

// The action that Key runs as a shortcut of Window: a key with Ctrl or Alt,
// or a function key, bound to an enabled action shown in a menu or on a
// control. Null for any other key. While a drop-down is open the window's
// shortcuts are asleep; a drop-down closes on such a key and runs the
// action afterwards (RunAfterPopup), so that the menu keys work from there.
QAction* WindowShortcutAction(const QWidget* Window, const QKeyEvent& Key);
void RunAfterPopup(QAction* Action);

class QMenu;
// The same for a drop-down menu of Owner (the grid and pen-width buttons):
// a menu key of Owner's window closes the menu with nothing chosen and runs
// its command; every other key stays with the menu.
void PassMenuKeysOn(QMenu* Menu, QWidget* Owner);

// A drop-down window of an owner control. It takes all mouse and key input
// while it is shown. A press outside it closes it (Cancel) and then reaches
// the window under the pointer, unless the pointer is over the owner (the
// owner would open it again). Esc, the program losing the activation and
// closing it by other means cancel as well. A menu key of the owner's
// window cancels it and runs its command.
class TOwnedPopup : public QWidget
{
  Q_OBJECT
public:
  explicit TOwnedPopup(QWidget* Owner);

  QWidget* Owner() const { return FOwner; }
  // True when the global point lies on the owner.
  bool OverOwner(const QPoint& Global) const;
  // Shows the popup at a position in screen coordinates.
  void ShowAt(const QPoint& Global);

  // Hands a press on to the window under the global point as if the popup
  // had never been there.
  static void PassPressOn(const QPoint& Global, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);

protected:
  // The owner closes the popup with nothing chosen.
  virtual void Cancel() = 0;
  // A press outside the popup; the default cancels and passes it on.
  virtual void OutsidePress(QMouseEvent* Event);
  // For presses: true when Event lay outside and was handled so.
  bool HandledOutside(QMouseEvent* Event);

  bool event(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  QPointer<QWidget> FOwner;
};
