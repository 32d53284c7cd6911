/*
 * Highlights the input control that has the focus inside one dialog and gives it its own colour
 * back when the focus leaves it. The constructor watches the dialog's activation events and the
 * application's focus changes, and both lead to Refresh. Refresh first runs Restore on the control
 * coloured last, then Apply on the newly focused one. Only one control is coloured at a time:
 * FLast, FSavedColor and FSavedPalette describe it. OnBeforeFocus and OnAfterFocus may change the
 * colour or veto the change.
 */
#include "core/ui/VXCtrlFocus.h"

#include "core/ui/CommandWrapper.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

TVXCtrlFocus::TVXCtrlFocus(QWidget* Form) : QObject(Form), FForm(Form)
{
  if (!Form)
    return;
  Form->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
    // Refresh runs when the focus enters the dialog, and also whenever a control is still coloured
    // (FLast set), so that moving the focus out of the dialog restores that control.
    if (FForm && (FLast || (Now && FForm->isAncestorOf(Now))))
      RunCommand([&] { Refresh(); });
  });
}

TVXCtrlFocus::~TVXCtrlFocus()
{
  if (FForm)
    FForm->removeEventFilter(this);
}

void TVXCtrlFocus::SetEnabled(bool Value)
{
  FEnabled = Value;
  if (Value)
    Refresh();
  else
    Restore();
}

void TVXCtrlFocus::SetFocusedColor(const QColor& Value)
{
  FFocusedColor = Value;
  if (FEnabled)
    Refresh();
}

bool TVXCtrlFocus::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == FForm) {
    if (Event->type() == QEvent::WindowActivate)
      RunCommand([&] { Refresh(); });
    else if (Event->type() == QEvent::WindowDeactivate)
      RunCommand([&] { Restore(); });
  }
  // The filter only observes; it never consumes the dialog's events.
  return QObject::eventFilter(Watched, Event);
}

void TVXCtrlFocus::Refresh()
{
  if (!FEnabled)
    return;
  Restore();
  Apply();
}

QWidget* TVXCtrlFocus::ActiveControl() const
{
  QWidget* W = QApplication::focusWidget();
  return W && FForm && FForm->isAncestorOf(W) ? W : nullptr;
}

void TVXCtrlFocus::Apply()
{
  QWidget* Control = ActiveControl();
  // An inactive dialog colours nothing, even if one of its controls holds the application focus.
  if (!Control || !FForm->isActiveWindow())
    return;
  QColor Color = FFocusedColor;
  bool Change = true;
  if (OnBeforeFocus)
    OnBeforeFocus(this, Control, Change, Color);
  if (Change && HasColor(Control)) {
    FSavedColor = ControlColor(Control);
    FSavedPalette = Control->palette();
    SetControlColor(Control, Color);
  } else {
    // An invalid saved colour tells Restore to leave the control alone. FLast is still set, so the
    // next Restore just clears it.
    FSavedColor = QColor();
  }
  FLast = Control;
}

void TVXCtrlFocus::Restore()
{
  if (!FLast)
    return;
  QWidget* Last = FLast;
  // FLast is cleared before the handler runs, so a second Restore returns at once.
  FLast = nullptr;
  if (!FSavedColor.isValid())
    return;
  bool Change = true;
  QColor Color = FSavedColor;
  if (OnAfterFocus)
    OnAfterFocus(this, Last, Change, Color);
  if (!Change)
    return;
  if (Color == FSavedColor && !Last->property("EditColor").isValid())
    Last->setPalette(FSavedPalette); // inherited colours stay inherited
  else
    SetControlColor(Last, Color);
}

bool TVXCtrlFocus::HasColor(const QWidget* W)
{
  return W->property("EditColor").isValid() || qobject_cast<const QLineEdit*>(W) ||
         qobject_cast<const QAbstractSpinBox*>(W) || qobject_cast<const QComboBox*>(W) ||
         qobject_cast<const QAbstractItemView*>(W) || qobject_cast<const QTextEdit*>(W) ||
         qobject_cast<const QPlainTextEdit*>(W);
}

QColor TVXCtrlFocus::ControlColor(const QWidget* W)
{
  const QVariant Edit = W->property("EditColor");
  if (Edit.isValid())
    return Edit.value<QColor>();
  // Controls that are not input controls yield an invalid colour.
  return HasColor(W) ? W->palette().color(QPalette::Base) : QColor();
}

void TVXCtrlFocus::SetControlColor(QWidget* W, const QColor& C)
{
  // A control with an "EditColor" property is coloured through that property; its palette stays
  // untouched.
  if (W->property("EditColor").isValid()) {
    W->setProperty("EditColor", C);
    return;
  }
  QPalette P = W->palette();
  P.setColor(QPalette::Base, C);
  W->setPalette(P);
}
