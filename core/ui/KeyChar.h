#pragma once

#include <QChar>

class QKeyEvent;

// The character a key press types, as the number fields filter it:
// Backspace is 8, Ctrl+letter its control character (Ctrl+C is 3); 0 for
// keys that type nothing or that the dialog and the cursor handling take
// (Return, Escape, Tab, Delete, arrows).
QChar TypedChar(const QKeyEvent* Event);
