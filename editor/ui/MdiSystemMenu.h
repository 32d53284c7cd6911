#pragma once

class QMdiSubWindow;

// Qt writes the texts of a document window's system menu (Restore, Move,
// Size, Minimize, Maximize, Stay on top, Close) once, in the language of the
// moment: this keeps them in the program's language at every switch, each
// item with an access key of its own.
void KeepSystemMenuTranslated(QMdiSubWindow* Window);
