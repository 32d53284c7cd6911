#pragma once

// What every journey uses: one edition of the program started in-process on
// the X display that run-journey.sh provides, real input through the
// window system's path (QTest's QWindow events: double clicks, modal
// blocking and popups behave as with a mouse), the check that a window a
// user should see is on the screen as drawn, and readers for what the
// program wrote (saved files, printed PDFs). See README.md.

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QTableView;
class QWidget;
class TChild;
class TFiltergrid;
class TMaster;

// Texts in failure messages as text.
inline void PrintTo(const QString& S, std::ostream* Out) { *Out << '"' << S.toStdString() << '"'; }

namespace journey {

enum class Edition { Label, Card, CD };

// A step that gets a modal window once it is on the screen and has the
// keyboard focus; it must close the window.
using WindowHandler = std::function<void(QWidget*)>;

// Starts Which as its program does (the same services, choosers and
// per-edition installs), with Arguments as its command line. Start gets the
// windows that the program opens by itself while it starts (a message about
// the command line, the New dialog), one handler each in their order: the
// program may open them before its message loop runs (when making the main
// window took longer than the splash's time), so they are caught from the
// start on. Steps then run inside the program's message loop. Afterwards the
// main window is closed; a question about unsaved changes is answered
// "Nein".
void RunEdition(Edition Which, const QStringList& Arguments, const std::vector<WindowHandler>& Start,
                const std::function<void()>& Steps);
// A start that opens no window (a document named on the command line).
void RunEdition(Edition Which, const QStringList& Arguments, const std::function<void()>& Steps);
// The label edition started on a new document of the address labels 58409,
// chosen in the New dialog; Steps get its main and document window.
void WithNewAddressLabels(const std::function<void(TMaster* M, TChild* C)>& Steps);
// The New dialog as it opens: it is on the screen, and OK takes the label
// it offers first.
void TakeFirstLabel(QWidget* Dialog);
// The label edition started on a new document of the label the New dialog
// offers first; Steps get its main and document window.
void WithNewLabels(const std::function<void(TMaster* M, TChild* C)>& Steps);

// --- finding ---------------------------------------------------------------------------

TMaster* MainWindow();
// The active document window (fails the journey when there is none).
TChild* ActiveDocument();
// The child of Parent named Name; fails the journey when missing.
QWidget* Find(QWidget* Parent, const QString& Name);
template <class T>
T* Find(QWidget* Parent, const QString& Name)
{
  auto* w = qobject_cast<T*>(Find(Parent, Name));
  EXPECT_NE(w, nullptr) << Name.toStdString() << " has another class";
  return w;
}
// The visible top-level windows besides the main window (dialogs, popups).
QList<QWidget*> OpenWindows();

// --- input -----------------------------------------------------------------------------
// Positions are in W's coordinates; a null position is W's centre. A press
// makes its window the active one first, as the X platform does for a
// click (popups excepted).

void Click(QWidget* W, QPoint Pos = {}, Qt::MouseButton Button = Qt::LeftButton,
           Qt::KeyboardModifiers Modifiers = {});
void DoubleClick(QWidget* W, QPoint Pos = {});
// Press at From, move in steps, release at To; with HoldMs the button is
// kept down at To that long first (the program runs meanwhile).
void Drag(QWidget* W, QPoint From, QPoint To, Qt::KeyboardModifiers Modifiers = {}, int HoldMs = 0);
void MoveMouse(QWidget* W, QPoint Pos);
// The button named Name inside Parent.
void ClickButton(QWidget* Parent, const QString& Name);
// The button captioned Caption (without its "&") inside Parent.
void ClickButtonCaptioned(QWidget* Parent, const QString& Caption);
// Keys go to the window that has the keyboard focus, as a keyboard's do;
// right after a window opened or closed they wait until the focus has
// arrived at a window on the screen (fails when none gets it).
void Key(int KeyCode, Qt::KeyboardModifiers Modifiers = {});
void Type(const QString& Text);
// Clicks W, selects all of its text and types Text over it.
void Retype(QWidget* W, const QString& Text);
// Input through the X server, as from a real keyboard and mouse (xdotool):
// it goes where the server sends it, so a keyboard the program left on no
// window of its own shows, and a click's press and release reach the
// program together, as a quick click does (the helpers above go to a
// window of the program straight away, one event after the other).
void XKeys(const QString& Keys);
void XClick(QWidget* W);
// At Pos in W.
void XClick(QWidget* W, QPoint Pos);
// The window the server sends the keys to.
WId XKeyboardWindow();
// Opens the menu bar's menu and clicks the items along Path (object names:
// {"mnuDatei", "mnuSpeichern"}); every menu that opens is checked on the
// screen.
void ChooseMenu(const QStringList& Path);
// Clicks Item in the popup Menu that is open (context menus).
void ChooseFromMenu(QMenu* Menu, const QString& Item);
// Opens Combo's list and clicks the entry Text; the list is checked on the
// screen.
void ChooseInCombo(QComboBox* Combo, const QString& Text);
// In the open file dialog Dialog: types Path as the file name and presses
// Enter.
void EnterFileName(QWidget* Dialog, const QString& Path);

// --- waiting and modal windows ---------------------------------------------------------

// A few turns of the event loop: posted events, deferred deletes, paints.
void Settle(int Turns = 3);
// Processes events until Condition holds or TimeoutMs passes.
bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs = 5000);
// Runs Opens, which opens a modal window or a popup menu and blocks until
// it closes (an exec). Handle gets that window once it is on the screen and
// (a popup aside) has the keyboard focus, checks it and must close it; if it
// does not (a failed expectation), the window is rejected so the journey
// goes on. Fails when no modal window appears.
void WithModal(const std::function<void()>& Opens, const WindowHandler& Handle, int TimeoutMs = 10000);
// Opens opens several modal windows one after the other (a dialog, then the
// file dialog its OK leads to): each handler gets the next one.
void WithModals(const std::function<void()>& Opens, const std::vector<WindowHandler>& Handlers,
                int TimeoutMs = 10000);
// The modal windows that Opens shows one after the other (a command that
// asks several things in turn), each to its handler in order; each handler
// must close its window. Unlike WithModals it never takes the menu that
// Opens clicks through for a window.
void InTurn(const std::function<void()>& Opens, const std::vector<WindowHandler>& Handles);
// The message box that Opens shows: Handle gets its text; the box is then
// closed with the button captioned Button (empty: the default button).
void WithMessage(const std::function<void()>& Opens, const std::function<void(const QString& Text)>& Handle,
                 const QString& Button = {});

// In the label edition's New dialog: searches for the article Ref, waits
// until it is the only one listed and confirms it.
void ChooseArticleInNew(QWidget* Dialog, const QString& Ref);

// Ctrl+S into Path (the save dialog asks for the name of a new document),
// File > Close, then the document again from the first recent file: its new
// window, or none when a step failed.
TChild* SaveCloseAndReopen(TMaster* M, const QString& Path);

// In the picture chooser: opens the folder "Bilder" of the home folder in
// its tree, picks the first picture listed and confirms it.
void ChooseFirstPicture(QWidget* Chooser);

// Waits until the Database menu is on the menu bar (it comes with the
// document window).
void WaitForDatabaseMenu(TMaster* M);

// --- data sources and serial prints ------------------------------------------------------

// The source chooser's step of Database > Open database: the button of a
// file source (BtnMSExcel, BtnMSAccess, ...), then File typed into its
// file dialog.
WindowHandler FileSourceStep(const QString& Button, const QString& File);

// The step after the data choice: the note about the fields, closed with
// Enter.
void CloseFieldsNote(QWidget* Note);

// Database > Open database with the text file File: the source chooser, the
// text file dialog (the name typed, Enter), the data choice (its grid shows
// Rows records; LookAtGrid, when given, sees the grid before OK), the note
// that fields can now be inserted closed with Enter.
void AttachTextFile(const QString& File, int Rows = 30,
                    const std::function<void(QTableView* Grid)>& LookAtGrid = {});
// In the rich-text dialog Dialog: inserts the field Name through its field
// menu.
void InsertField(QWidget* Dialog, const QString& Name);
// The serial print dialog (opened by Ctrl+P) clicked through on the PDF
// printer to its last page's "Drucken".
void ClickThroughSerialDialog(QWidget* Dialog);

// Opens the filter grid's cell (Row, Column) with a click: its editor.
QWidget* OpenFilterCell(TFiltergrid* Grid, int Row, int Column);

// One row of the filter: a field and a comparison from the lists, a value
// typed.
void FilterRow(TFiltergrid* Grid, int Row, const QString& Field, const QString& Comparison,
               const QString& Value);

// With M's keyboard focus back, Ctrl+P: the serial print dialog clicked
// through, Pdf typed into the PDF file dialog, and the wait until the file
// is written and the main window is enabled again.
void PrintSerialToPdf(TMaster* M, const QString& Pdf);

// --- the document window ----------------------------------------------------------------

// The work area's pixel of the label point (X, Y) in millimetres.
QPoint At(TChild* C, double X, double Y);
// Picks the palette's tool Tool and drags its frame MM (millimetres) on the
// label.
void DrawWith(TMaster* M, TChild* C, const char* Tool, QRectF MM);

// --- the screen ------------------------------------------------------------------------

// The window's area of the screen (QScreen::grabWindow(0), what a user
// sees) must match the window's own rendering (QWidget::grab): not black,
// not stale. Waits for the paint to reach the screen. On a mismatch both
// pictures are written to the output folder.
void ExpectOnScreen(QWidget* Window, const QString& What);
// The whole screen into the output folder (for looking at by hand).
void SaveScreen(const QString& Name);

// --- files -----------------------------------------------------------------------------

// A file of tests/data.
QString DataFile(const QString& Name);
// The home folder of this run (a fresh one per journey).
QString HomeFolder();
// A file's bytes; empty when it cannot be read.
QByteArray FileBytes(const QString& Path);
// The figures of a document file's first design as another reader finds
// them (while the program runs: reading needs its application object); -1
// when it cannot be read.
int FiguresInFile(const QString& Path);
// A program's output; fails the journey when it cannot run.
QString RunTool(const QString& Program, const QStringList& Arguments, int* ExitCode = nullptr);
// Page Page (from 1) of a PDF at Dpi.
QImage PdfPage(const QString& Pdf, int Dpi, int Page = 1);
// The text of a PDF page (pdftotext -layout).
QString PdfText(const QString& Pdf, int Page = 1);
// The first page of a CUPS raster file of one bit per dot (black = 1), as
// a print queue wrote it, and its resolution; null when it cannot be read.
QImage QueueRasterPage(const QString& File, int& Dpi);
// The barcodes zbarimg reads in Image, as "TYPE:data".
QStringList ReadBarcodes(const QImage& Image);
// Fraction of the pixels of Image inside Rect that are darker than 200 in
// any channel (ink).
double InkIn(const QImage& Image, const QRect& Rect);

} // namespace journey
