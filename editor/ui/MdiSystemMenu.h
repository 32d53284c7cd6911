#pragma once

class QMdiSubWindow;

// Qt writes the texts of a document window's system menu (Restore, Move,
// Size, Minimize, Maximize, Stay on top, Close) once, in the language of the
// moment: this keeps them in the program's language at every switch, each
// item with an access key of its own; so too the main window's title that Qt
// joins with the document's while the window is maximised.
void KeepSystemMenuTranslated(QMdiSubWindow* Window);
