#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace platform {

struct FileStamp;

// Named files are read only when they are regular files, links followed: a
// device such as /dev/zero never ends, a pipe waits for a writer, a folder
// holds no bytes. And no more is read than the file says it holds when it
// is opened: the files of /proc and /sys say 0 and read as empty (reading
// /proc/kmsg would wait for the kernel's next message). The program's own
// resources (":/...") are read as they are.

enum class FileState {
  Regular,    // a regular file
  Missing,    // no such file, or a path through something that is no folder
  NotAFile,   // a folder, device, pipe or socket
  Unreadable, // there, but it cannot be opened (permissions, I/O)
};

// What Name is, links followed; nothing is opened.
FileState CheckFile(const QString& Name);

// Opens Name for reading when it is a regular file; else null, with the
// reason in State and the system's words in Error (either may be null).
// Opening neither waits on a pipe nor keeps a device open, also when the
// file is replaced between the look and the open. A file that says it
// holds no bytes gives an empty device without reading.
std::unique_ptr<QIODevice> OpenRegularFile(const QString& Name, FileState* State = nullptr,
                                           QString* Error = nullptr);

enum class ReadResult { Done, Missing, NotAFile, Unreadable, TooLarge };

// The bytes of a regular file, as many as it says it holds when opened and
// at most MaxBytes: a larger file is refused as TooLarge without reading.
// Stamp: the version of the file that was opened, with the digest of the
// bytes read (FileStamp.h).
ReadResult ReadRegularFile(const QString& Name, qint64 MaxBytes, QByteArray& Data, QString* Error = nullptr,
                           FileStamp* Stamp = nullptr);

} // namespace platform
