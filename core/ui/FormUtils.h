#pragma once

class QFont;
class QFrame;
class QString;
class QWidget;

// Window helpers shared by the program's forms.

// Gives Font the desktop's status-bar font.
void AssignStatusFont(QFont& Font);
// Under a themed style a sunken panel looks dated: a flat single line.
void FlattenPanelWhenThemed(QFrame* Panel);
// Centres Form over MainForm, then keeps it on the screen: top-left at
// least 0, right and bottom edges moved in when they pass the screen.
void CenterFormOnMain(QWidget* Form, const QWidget* MainForm);
void MoveControlBy(QWidget* Control, int DX, int DY);
// A hint "short|long": the short part is the tooltip, the long one (or the
// whole hint when there is none) the status text.
void SetHint(QWidget* W, const QString& Hint);
// The program's main window when one is on the screen, else null.
QWidget* VisibleMainWindow();

// The program was asked to end before its message loop ran (no printer):
// dialogs opened meanwhile close at once as cancelled.
void RequestApplicationTerminate();
bool ApplicationTerminated();
// Back to a running program (tests).
void ResetApplicationTerminated();
