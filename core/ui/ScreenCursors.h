#pragma once

#include <QCursor>

#include <functional>

// The program's numbered screen cursors: the main window registers its
// cursors at start; document windows, trackers and links choose among them
// by number. A number without a cursor gives the arrow.
void SetScreenCursor(int Index, const QCursor& Cursor);
// A cursor made when it is first asked for (drawing the program's own
// cursors at start would cost the start-up their painting).
void SetScreenCursorMaker(int Index, std::function<QCursor()> Make);
QCursor ScreenCursor(int Index);
bool HasScreenCursor(int Index);
