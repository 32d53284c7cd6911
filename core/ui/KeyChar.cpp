#include "core/ui/KeyChar.h"

#include <QKeyEvent>

QChar TypedChar(const QKeyEvent* Event)
{
  const int Key = Event->key();
  switch (Key) {
  case Qt::Key_Backspace: return QChar(8);
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Escape:
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
  case Qt::Key_Delete: return QChar();
  default: break;
  }
  const Qt::KeyboardModifiers M = Event->modifiers();
  if ((M & Qt::ControlModifier) && !(M & Qt::AltModifier) && Key >= Qt::Key_A && Key <= Qt::Key_Z)
    return QChar(char16_t(Key - Qt::Key_A + 1));
  const QString Text = Event->text();
  return Text.isEmpty() ? QChar() : Text[0];
}
