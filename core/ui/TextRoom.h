#pragma once

class QWidget;

// Room for the texts of a window laid out at fixed pixel positions.
//
// A language's text can be longer than the control that the German layout
// gives it. Where a label, button, check box, radio button, group-box title,
// tab row, column header or list row needs more room, the control grows with
// its text: a strip as wide as the missing room is put in at its right edge
// (or, for a wrapped label, below it), so every control right of (below)
// that edge moves along, every control reaching over it grows with it, and
// the containers up to the window grow too. What sat at a container's right
// (bottom) edge stays there: a dialog's buttons move along, a field that
// spans the row with a button after it grows. A bar of buttons or a field
// with its button is not torn apart by room another row needs: the bar
// keeps its spacing. Controls that a layout places
// are left to their layout. Controls placed by hand and hidden for now (a
// wizard's later pages, a button shown when a data source is open) get
// their room too, so the window has one size whatever it shows. The designed positions are the minimum: each
// call first undoes what the previous one did (where the program has not
// moved the control since), so a window that lives through several language
// switches has the room its current texts need.
void FitControlsToTexts(QWidget* Form);

// How much wider (or higher) a control must be for its text; 0 when it fits
// or is no text control of the kinds above.
int MissingWidth(const QWidget* Control);
int MissingHeight(const QWidget* Control);
