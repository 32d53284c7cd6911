#pragma once

// Whether the texts of a window fit their controls: labels, buttons, check
// boxes, radio buttons, group-box titles, tabs, column headers, list rows and
// the cells of tables and trees, each measured with the control's own font
// on every page of the window. A text fits only with the style's margins
// around it: a button's text keeps the button margin from its frame, a
// label's text keeps the layout spacing (half of it, at least 2 px) from
// the field or button beside it.

#include <QString>
#include <QStringList>

class QWidget;

// "lblName \"Text\" needs 120 px, has 100" for every text that needs more
// room than its control gives it, on every page of Window's stacked and
// tabbed parts (the pages are turned and turned back).
QStringList CutTexts(QWidget* Window);
