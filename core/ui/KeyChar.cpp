/*
 * Turns a key press into the one character it types, for number fields: Backspace becomes 8, keys
 * the field or dialog handle become a null QChar.
 */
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
  // Ctrl with Alt is AltGr on some keyboards, which types characters.
  const Qt::KeyboardModifiers M = Event->modifiers();
  // AltGr chords keep their typed character; plain Ctrl chords type nothing.
  if ((M & Qt::ControlModifier) && !(M & Qt::AltModifier))
    return QChar();
  const QString Text = Event->text();
  return Text.isEmpty() ? QChar() : Text[0];
}
