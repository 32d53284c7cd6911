#pragma once

#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

// Where the program's own, per-user and temporary files lie, and the
// document extension of the running edition.

// The edition's document extension without the dot ("lzq", "qvb", "lab"),
// set once by the main window at start.
extern QString DocumentExtension;

// The filter of the open and save dialogs: "IDS_FILEFILTER" with the
// document extension, in the form "Text|*.ext|Text|*.*".
QString GetDocumentFileFilter();
// The same filter as QFileDialog wants it: "Text (*.ext);;Text (*.*)".
QString ToQtFileFilter(const QString& Filter);

// The screen's logical pixels per millimetre.
double ScreenPixelsPerMM();

// The folder of the program file, ending with '/'.
QString GetExeFolder();
// The help file beside the program.
QString HelpFileName();

// FileName when Folder is empty, else Folder and FileName with exactly the
// one separator Folder may already end with.
QString JoinPath(const QString& Folder, const QString& FileName);

// The extension of a file name's last part with its dot, as spelled; empty
// without a dot.
QString ExtractFileExt(const QString& FileName);

// The process's private temporary folder, ending with '/': created on first
// use with a random name and owner-only access, removed at exit.
QString TempFolder();

// A free name "~KV0001.ext", "~KV0002.ext", ... in TempFolder(); Ext is
// lower-cased and gets a leading dot when it lacks one. The file is not
// created. Raises Exception when no name is free.
QString MakeTempFileName(const QString& Ext);

// Whether FileName lies on a CD or DVD file system.
bool IsOnCDROMDrive(const QString& FileName);

// "IDS_NOTAFILE": Name is a folder, a device or a pipe, not a file to read.
QString NotAFileMessage(const QString& Name);

// "IDS_NAMEUNREADABLE" when Path names nothing because a part of it is a
// name that cannot be read in the system's character set
// (platform/UnreadableNames.h); else empty.
QString UnreadableNameMessage(const QString& Path);
// "IDS_NAMESUNREADABLE": what a file dialog says of the names of Folder it
// cannot list (the first of them, Count in all); empty for none.
QString UnreadableNamesNote(const QString& Folder, const QStringList& Names, int Count);

// Why FileName could not be written, in the user's language, found by
// looking at its folder rather than from the system's words: the name is a
// link of another user in a shared folder (not followed), the folder is
// missing, a part of the path is no folder, the name is a folder, the
// folder takes no new file (its permissions, or a folder of the system such
// as /proc), its medium is write-protected or full; else writing failed.
// Needed: the bytes a failed write tried to put there; a medium with less
// room than that is full.
QString CannotWriteReason(const QString& FileName, qint64 Needed = 0);
// "IDS_SAVEFOREIGNLINK" when a save to FileName would go through a link of
// another user in a shared folder (at the name or a folder on the way),
// which it does not follow; empty otherwise.
QString ForeignLinkReason(const QString& FileName);
// Whether the medium holding a folder has no room (platform/SaveFile.h).
using platform::MediumIsFull;
// "IDS_CANNOTSAVEFILE" and the reason below it.
QString CannotSaveMessage(const QString& FileName);

// What one document may hold: the largest document file the program opens,
// and so the most that a paste, an inserted picture or a save lets a
// document grow to (1 GiB).
qint64 DocumentLimit();
// Lowers it, for tests; 0 gives the program's own bound back.
void SetDocumentLimit(qint64 Bytes);
// What one document may hold in figures (a group and each figure in it
// count): the most a file may hold that the program opens, and so the most
// that drawing, a paste, an inserted picture, a duplicate, a group or a
// save lets a document grow to. Each figure read costs its memory: the
// bytes of the file alone do not bound what a document takes once open.
qint64 DocumentFigureLimit();
// Lowers it, for tests; 0 gives the program's own bound back.
void SetDocumentFigureLimit(qint64 Figures);
// A size as the desktop's file manager (GNOME Files) names it: decimal
// units with one decimal in the user's form ("1,1 GB", "536,9 MB"), the
// bytes below 1000 ("999 Bytes"); the long form adds the bytes grouped
// ("1,1 GB (1.073.741.825 Bytes)").
QString FileSizeText(qint64 Bytes);
QString FileSizeLongText(qint64 Bytes);
// Key's text with a size and a limit (FileSizeText): a size past the limit
// that would read as the limit is given with its bytes, and so is the limit.
QString SizeAndLimitText(const QString& Key, qint64 Bytes, qint64 Limit);

// A named file for a reader that tells the user why it cannot read it: an
// Exception with NotAFileMessage for what is no regular file, with
// "IDS_CANNOTREADFILE" and the system's words for a missing or unreadable
// one (for a name that cannot be read, UnreadableNameMessage). See
// platform/RegularFile.h for what is read.
std::unique_ptr<QIODevice> OpenFileForReading(const QString& Name);
// Its bytes; a file beyond MaxBytes raises TooLarge (a message of the
// reader's own) with the file's size and MaxBytes below it
// ("IDS_FILETOOLARGE"), else the message above. Stamp: the version read.
QByteArray ReadFileForReading(const QString& Name, qint64 MaxBytes, const QString& TooLarge,
                              platform::FileStamp* Stamp = nullptr);
// The same file opened to be read a piece at a time (platform::FilePieces),
// with the same messages.
std::unique_ptr<platform::FilePieces> OpenFileInPieces(const QString& Name, qint64 MaxBytes,
                                                       const QString& TooLarge);
