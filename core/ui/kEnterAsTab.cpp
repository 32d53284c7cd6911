#include "core/ui/kEnterAsTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>

TkEnterAsTab::TkEnterAsTab(QWidget* Form) : QObject(Form), FForm(Form)
{
  // A key that no control took travels up to the window; only an
  // application-wide filter sees it there before the window's own handling
  // (which would press the default button).
  qApp->installEventFilter(this);
}

bool TkEnterAsTab::MovesFocus(const QWidget* Control) const
{
  if (!FEnterAsTab)
    return false;
  if (!Control)
    return true;
  if (Control->inherits("TVXFlatButton"))
    return false;
  const bool isButton = qobject_cast<const QAbstractButton*>(Control) != nullptr;
  const bool isChoice = qobject_cast<const QCheckBox*>(Control) != nullptr ||
                        qobject_cast<const QRadioButton*>(Control) != nullptr;
  return !isButton || isChoice;
}

bool TkEnterAsTab::eventFilter(QObject* Watched, QEvent* Event)
{
  // Watched is the window only once the focused control and its parents
  // have left the key alone.
  if (Event->type() != QEvent::KeyPress || !FForm || Watched != FForm)
    return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
    return false;
  if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
    return false;
  if (!MovesFocus(FForm->focusWidget()))
    return false;
  // The window moves the focus from its focused control as for Tab.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(FForm, &tab);
  return true;
}
