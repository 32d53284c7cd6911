#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// One version of a file on disk: which file it is (device and inode), its
// size and its modification time. A save that renames a new file into place
// gives another inode, a write into the file another time or size; a name
// deleted and made again is another file.
struct FileStamp
{
  bool Exists = false;
  quint64 Device = 0;
  quint64 Inode = 0;
  qint64 Size = 0;
  qint64 MTimeNs = 0;
  bool operator==(const FileStamp&) const = default;

  // The file Name leads to (links followed); Exists false when there is none.
  static FileStamp Of(const QString& Name);
  // The same as the file's server has it: a regular file is opened, which
  // on a network drive asks the server, where the name alone may give what
  // the client last heard, from before another machine saved the file.
  // Slower than Of: for the look before a file is replaced.
  static FileStamp Current(const QString& Name);
  // The file open under the descriptor Fd.
  static FileStamp OfDescriptor(int Fd);
};

} // namespace platform
