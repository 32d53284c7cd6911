#pragma once

#include <QCursor>

// The program's numbered screen cursors: the main window registers its
// cursors at start; document windows, trackers and links choose among them
// by number. A number without a cursor gives the arrow.
void SetScreenCursor(int Index, const QCursor& Cursor);
QCursor ScreenCursor(int Index);
bool HasScreenCursor(int Index);
