#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Makes Enter move to the next control of a window, as Tab does. It sees the
// key before the focused control: Enter without Shift, Ctrl or Alt in a
// control that is no push button (check boxes and radio buttons count as
// controls) becomes a Tab sent to the window, and the Enter is used up. On a
// push button Enter still presses it. The window owns the object.
class TkEnterAsTab : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool EnterAsTab READ EnterAsTab WRITE SetEnterAsTab)
public:
  explicit TkEnterAsTab(QWidget* Form);

  bool EnterAsTab() const { return FEnterAsTab; }
  void SetEnterAsTab(bool Value) { FEnterAsTab = Value; }

  // Whether Enter in Control would move the focus.
  bool MovesFocus(const QWidget* Control) const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QPointer<QWidget> FForm;
  bool FEnterAsTab = true;
};
