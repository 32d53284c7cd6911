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

// A drop-down window of an owner control. It takes all mouse and key input
// while it is shown. A press outside it closes it (Cancel) and then reaches
// the window under the pointer, unless the pointer is over the owner (the
// owner would open it again). Esc, the program losing the activation and
// closing it by other means cancel as well.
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

  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  QPointer<QWidget> FOwner;
};
