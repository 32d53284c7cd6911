#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Small injectable services for everything that would talk to the user or
// the desktop. The program installs the Qt implementations at start
// (platform/ui/QtServices.h); tests install fakes and check what the user
// would have seen. Without an installed implementation a quiet default is
// used (messages go to the log and answer with the default button).
namespace platform {

enum class MsgType { Information, Warning, Error, Confirmation };

// Button bits of a message box and the answer it returns.
enum MsgButton : int {
  mbOK = 1,
  mbCancel = 2,
  mbYes = 4,
  mbNo = 8,
  mbAbort = 16,
  mbRetry = 32,
  mbIgnore = 64,
};

class MessageService
{
public:
  virtual ~MessageService() = default;
  // Shows Text and returns the button pressed (one MsgButton).
  virtual int MessageBox(const QString& Text, const QString& Caption, MsgType Type, int Buttons) = 0;
  virtual void Beep() = 0;
};

class CursorService
{
public:
  virtual ~CursorService() = default;
  virtual void PushWaitCursor() = 0;
  virtual void PopWaitCursor() = 0;
  // Work under the hourglass that may take seconds (a large save) tells
  // how far it got, Done of Total (Total 0: not known): once it has taken
  // a moment, a window with Text and a bar shows it, until EndProgress.
  virtual void ShowProgress(const QString& /*Text*/, qint64 /*Done*/, qint64 /*Total*/) {}
  // The same for work the user may stop (reading a document): its window
  // has a Cancel button and can be closed. True once the user asked to
  // stop, until EndProgress.
  virtual bool ShowStoppableProgress(const QString& Text, qint64 Done, qint64 Total)
  {
    ShowProgress(Text, Done, Total);
    return false;
  }
  virtual void EndProgress() {}
};

class ClockService
{
public:
  virtual ~ClockService() = default;
  virtual QDateTime Now() = 0;
  // Milliseconds from an arbitrary start, never going backwards.
  virtual qint64 TickCount() = 0;
};

class ScreenService
{
public:
  virtual ~ScreenService() = default;
  virtual QSize ScreenSize() = 0;   // pixels of the primary screen
  virtual int PixelsPerInchX() = 0; // logical resolution
  virtual int PixelsPerInchY() = 0;
  // Where the screens lie on the desktop; the primary screen alone unless
  // told otherwise.
  virtual QList<QRect> ScreenRects() { return {QRect(QPoint(0, 0), ScreenSize())}; }
};

// What a file dialog shows and hands back. Filter is a list of pairs
// "description|patterns|description|patterns", patterns separated by ';'.
struct FileDialogOptions
{
  QString Title;
  QString Folder;   // where the dialog starts
  QString FileName; // in: proposed name (save); out: the chosen file
  QString Filter;
  QString DefaultExt;           // without the point; added to a name typed without one
  bool MustExist = false;       // open: only existing files
  bool OverwritePrompt = false; // save: asks before replacing a file
  // Save: a file chosen that may not be written; the text returned says why
  // (shown as a warning, before the overwrite question, and the dialog stays
  // open for another name). An empty text takes the file.
  std::function<QString(const QString& FileName)> RefuseFile;
  bool Preview = true; // in/out: the preview check box (dialogs that have one)
  // Open dialogs with a preview pane: draws FileName into Bitmap (of the
  // pane's size, white); false leaves the pane empty.
  std::function<bool(QImage& Bitmap, const QString& FileName)> OnPreview;
};

// The filter's pairs as name filters of a Qt file dialog
// ("Text (*.txt *.asc)"); a description already ending with its patterns
// in parentheses is kept as it stands.
QStringList FileDialogNameFilters(const QString& Filter);

class FileDialogService
{
public:
  virtual ~FileDialogService() = default;
  // True when the user chose a file (Options.FileName).
  virtual bool OpenFile(FileDialogOptions& Options) = 0;
  virtual bool SaveFile(FileDialogOptions& Options) = 0;
};

// Hands files and web addresses to the desktop's programs for them.
class DesktopService
{
public:
  virtual ~DesktopService() = default;
  // False when no program could be started for it.
  virtual bool OpenFile(const QString& Path) = 0;
  virtual bool OpenUrl(const QString& Url) = 0;
};

// Access and replacement. Set*() takes ownership; passing nullptr restores
// the quiet default.
MessageService& Messages();
CursorService& Cursors();
ClockService& Clock();
ScreenService& Screen();
FileDialogService& FileDialogs();
DesktopService& Desktop();
void SetMessages(std::unique_ptr<MessageService> Service);
void SetCursors(std::unique_ptr<CursorService> Service);
void SetClock(std::unique_ptr<ClockService> Service);
void SetScreen(std::unique_ptr<ScreenService> Service);
void SetFileDialogs(std::unique_ptr<FileDialogService> Service);
void SetDesktop(std::unique_ptr<DesktopService> Service);

// Shows the hourglass for its lifetime.
class WaitCursor
{
public:
  WaitCursor() { Cursors().PushWaitCursor(); }
  ~WaitCursor() { Cursors().PopWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The hourglass for its lifetime, and how far the work got (Step).
class WaitProgress
{
public:
  explicit WaitProgress(const QString& Text) : FText(Text) { Cursors().PushWaitCursor(); }
  ~WaitProgress()
  {
    Cursors().EndProgress();
    Cursors().PopWaitCursor();
  }
  WaitProgress(const WaitProgress&) = delete;
  WaitProgress& operator=(const WaitProgress&) = delete;
  void Step(qint64 Done, qint64 Total) { Cursors().ShowProgress(FText, Done, Total); }

private:
  QString FText;
};

// Shorthands.
void ShowMessage(const QString& Text); // information, OK
void ShowError(const QString& Text);   // error, OK
bool Confirm(const QString& Text);     // Yes/No, true on Yes
void MessageBeep();
// The answer of a message box with these buttons that is closed by Escape
// or its close button: Cancel, else No, Abort, Ignore, OK.
int EscapeAnswer(int Buttons);

// The application's title (the edition's caption): it names print jobs,
// messages of the program and the document type. Kept apart from Qt's
// display name, which the window system would append to every window's
// title ("QUIRA Label SE - [Datei1.lzq] — QUIRA Label SE").
QString ApplicationTitle();
void SetApplicationTitle(const QString& Title);

} // namespace platform
