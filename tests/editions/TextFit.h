#pragma once

// Whether the texts of a window fit their controls: labels, buttons, check
// boxes, radio buttons, group-box titles, tabs, column headers, list rows and
// the cells of tables and trees, each measured with the control's own font
// against the room the style draws it in, on every part of the window a
// user can get to see: every page of its stacks and notebooks, and every
// part placed by hand that it hides at times (a wizard's pages, a button
// shown once a data source is open). A label's text must also stay clear
// of the field or button beside it (2 px of air).

#include <QString>
#include <QStringList>

class QWidget;

// "lblName \"Text\" needs 120 px, has 100" for every text that needs more
// room than its control gives it, on every page of Window's stacked and
// tabbed parts and every hidden part (the pages are turned and turned back,
// the hidden parts shown and hidden again).
QStringList CutTexts(QWidget* Window);

// The rows of controls that end at the right edge of Window (24 px or
// less from it), each as its controls from the left with the gaps between
// them and the room left at the edge: "BtnOK 6 BtnAbbrechen | 8", with the
// width of a button that shows no text ("BtnFett[24]"). A row is
// chained from controls at most 12 px apart. Empty for a window with a
// layout.
QStringList RowsAtRightEdge(QWidget* Window);
