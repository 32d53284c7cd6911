#pragma once

#include "platform/Services.h"

#include <functional>
#include <memory>

class QFileDialog;

// The services as the user sees them: Qt message boxes, the desktop's beep,
// the override cursor and the primary screen.
namespace platform {

class QtMessageService : public MessageService
{
public:
  int MessageBox(const QString& Text, const QString& Caption, MsgType Type, int Buttons) override;
  void Beep() override;
};

class QtCursorService : public CursorService
{
public:
  QtCursorService();
  ~QtCursorService() override;
  void PushWaitCursor() override;
  void PopWaitCursor() override;
  void ShowProgress(const QString& Text, qint64 Done, qint64 Total) override;
  bool ShowStoppableProgress(const QString& Text, qint64 Done, qint64 Total) override;
  void EndProgress() override;

private:
  void Step(const QString& Text, qint64 Done, qint64 Total, bool Stoppable);
  struct Progress;
  std::unique_ptr<Progress> FProgress;
};

class QtScreenService : public ScreenService
{
public:
  QSize ScreenSize() override;
  int PixelsPerInchX() override;
  int PixelsPerInchY() override;
  QList<QRect> ScreenRects() override;
};

// Plain file dialogs of Qt's own (the same on every desktop).
class QtFileDialogService : public FileDialogService
{
public:
  bool OpenFile(FileDialogOptions& Options) override;
  bool SaveFile(FileDialogOptions& Options) override;
  // The open dialog with a preview pane for requests that carry a preview
  // callback (the program's own, above this layer); without it they get
  // the plain dialog.
  static void SetPreviewOpenDialog(std::function<bool(FileDialogOptions&)> Run);
};

class QtDesktopService : public DesktopService
{
public:
  bool OpenFile(const QString& Path) override;
  bool OpenUrl(const QString& Url) override;
};

// Captions of the message types and texts of the buttons; an empty function
// keeps the translated defaults. A message without a caption gets
// CaptionText's, else the translation of "Warning", "Error", "Information"
// or "Confirmation" in the context "MsgDlg".
struct MessageTexts
{
  std::function<QString(MsgType)> CaptionText;
  std::function<QString(MsgButton)> ButtonText;
};
void SetMessageTexts(MessageTexts Texts);

// Gives the places list of one of Qt's file dialogs the width its entries
// need ("Computer" is a long word in some languages).
void FitFileDialogSidebar(QFileDialog* Dialog);

// Gives the columns of one of Qt's file dialogs' detail list the room their
// headers and typical entries need in the dialog's language (a size, the
// types of the files its filters offer, a date) and widens the dialog for
// them and for the folder's path above the list, within the screen. Called
// when the dialog is laid out, before it is placed: a dialog of the program
// is a FittedFileDialog (platform/ui/FittedFileDialog.h), which does it.
void FitFileDialogColumns(QFileDialog* Dialog);

// Lets one of Qt's file dialogs name the file types the program names
// itself (FileTypeName) in its Type column, and every other type and icon
// from the file's name alone: listing a folder reads no file.
void UseProgramFileTypeNames(QFileDialog* Dialog);

// A line under the list of one of Qt's file dialogs that names what the
// list cannot show: the files (of the chosen type) and folders of the
// current folder whose names cannot be read in the system's character set
// (platform/UnreadableNames.h). Its text comes from the note set below
// (the program's language); hidden while there are none, or without a note.
void ShowUnreadableNames(QFileDialog* Dialog);
void SetUnreadableNamesNote(
  std::function<QString(const QString& Folder, const QStringList& Names, int Count)> Note);

// What a save dialog says when the name typed into it is longer than its
// folder takes (Max bytes), instead of keeping its Save button greyed and
// Return silent; the program's language. Without a note the dialog says
// nothing, as Qt's does.
void SetNameTooLongNote(std::function<QString(const QString& Name, const QString& Folder, long Max)> Note);

// Goes into the folder whose name or path is typed into the name field of
// one of Qt's file dialogs (relative to the folder shown), as a file dialog
// does; the dialog would otherwise add its default extension to the
// folder's name and look for that file. True when it went there: the
// dialog's accept stops then.
bool EnterTypedFolder(QFileDialog* Dialog);

// Installs the Qt services (with the printers of the desktop and Qt's page
// set-up dialog); the programs call it once after creating the application
// object.
void InstallQtServices();

} // namespace platform
