#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Makes Enter move to the next control of a window, as Tab does. Enter is a
// dialog key here: the focused control sees it first, and only when the
// control leaves it to its window (line edits, spin boxes, combo boxes,
// check boxes and radio buttons do) does Enter without Shift, Ctrl or Alt
// become a Tab sent to the window instead of pressing the default button.
// A control that takes Enter for itself keeps it: a multi-line text gets a
// new paragraph, a push button is pressed. The window owns the object.
class TkEnterAsTab : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool EnterAsTab READ EnterAsTab WRITE SetEnterAsTab)
public:
  explicit TkEnterAsTab(QWidget* Form);

  bool EnterAsTab() const { return FEnterAsTab; }
  void SetEnterAsTab(bool Value) { FEnterAsTab = Value; }

  // Whether an Enter that Control left to the window moves the focus (it
  // does not on push buttons).
  bool MovesFocus(const QWidget* Control) const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QPointer<QWidget> FForm;
  bool FEnterAsTab = true;
};
