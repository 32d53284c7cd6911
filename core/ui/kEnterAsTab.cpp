#include "core/ui/kEnterAsTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>

TkEnterAsTab::TkEnterAsTab(QWidget* Form) : QObject(Form), FForm(Form)
{
  // Key presses go to the focused control first; only an application-wide
  // filter sees them before a control that takes Enter for itself.
  qApp->installEventFilter(this);
}

bool TkEnterAsTab::MovesFocus(const QWidget* Control) const
{
  if (!FEnterAsTab || !Control)
    return false;
  if (Control->inherits("TVXFlatButton"))
    return false;
  const bool isButton = qobject_cast<const QAbstractButton*>(Control) != nullptr;
  const bool isChoice = qobject_cast<const QCheckBox*>(Control) != nullptr ||
                        qobject_cast<const QRadioButton*>(Control) != nullptr;
  return !isButton || isChoice;
}

bool TkEnterAsTab::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() != QEvent::KeyPress || !FForm || !Watched->isWidgetType())
    return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
    return false;
  if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
    return false;
  auto* w = static_cast<QWidget*>(Watched);
  if (w->window() != FForm)
    return false;
  QWidget* active = FForm->focusWidget();
  if (!MovesFocus(active ? active : w))
    return false;
  // The window moves the focus from its focused control as for Tab.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(FForm, &tab);
  return true;
}
