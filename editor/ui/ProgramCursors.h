#pragma once

#include <QCursor>

// The program's own cursors by their number: the drawing tools (crosshair
// with the tool's sign), zoom in and out, moving a figure, dragging a
// field, no drop. An unknown number gives the arrow.
QCursor LoadProgramCursor(int Id);
