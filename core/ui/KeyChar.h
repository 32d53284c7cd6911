#pragma once

#include <QChar>

class QKeyEvent;

// The character a key press types, as the number fields filter it:
// Backspace is 8; 0 for keys that type nothing or that the dialog and the
// cursor handling take (Return, Escape, Tab, Delete, arrows), and for keys
// with Ctrl: those are the field's edit commands (select all, copy, cut,
// paste, undo), which work in a number field as in any text field.
QChar TypedChar(const QKeyEvent* Event);
