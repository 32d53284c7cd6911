#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace platform {

// One version of a file on disk: which file it is (device and inode), its
// size, its modification time and its change time. A save that renames a
// new file into place gives another inode, a write into the file another
// size or modification time; a write whose old modification time is put
// back (cp -p, rsync --inplace) still gives another change time, which no
// program can set. A name deleted and made again is another file.
//
// FAT, exFAT, network shares (SMB) and FUSE file systems make their inode
// numbers up when a file is first looked at, and their device numbers when
// they are mounted: on them a file is known by its name alone, and neither
// number is compared. Nor are their times trusted to tell a change: FUSE
// exFAT gives the modification time as the change time, so a date put back
// leaves both as they were; there the bytes are compared whenever the size
// is the same.
struct FileStamp
{
  bool Exists = false;
  quint64 Device = 0;
  quint64 Inode = 0;
  qint64 Size = 0;
  qint64 MTimeNs = 0;
  qint64 CTimeNs = 0;
  // Device and inode name the file for as long as it exists.
  bool StableIdentity = true;
  // A digest of the bytes read or written with this stamp (ContentDigest.h),
  // when they were; no part of the comparison.
  QByteArray Digest;

  // The same version: the same file (where numbers tell it), size and times.
  bool operator==(const FileStamp& Other) const;
  bool SameFile(const FileStamp& Other) const;

  // The file Name leads to (links followed); Exists false when there is none.
  static FileStamp Of(const QString& Name);
  // The same as the file's server has it: a regular file is opened, which
  // on a network drive asks the server, where the name alone may give what
  // the client last heard, from before another machine saved the file.
  // Slower than Of: for the look before a file is replaced.
  static FileStamp Current(const QString& Name);
  // The file open under the descriptor Fd.
  static FileStamp OfDescriptor(int Fd);

  // Whether the file at Name is still this version, as its server has it
  // (Current): the same stamp, or the same file of the same size whose
  // times alone changed (touched, its rights changed, a link made) and
  // which still holds the bytes of Digest. Only then are its bytes read,
  // and this stamp takes the new times so that the next look reads none;
  // on a file system whose numbers are made up (StableIdentity false) the
  // bytes are read whenever the size is the same.
  // Now: the stamp of the file there (Exists false when it is gone).
  bool StillCurrent(const QString& Name, FileStamp* Now = nullptr);

  // Seam for tests: every stamp read from the system passes through it, as
  // another file system would give it (FUSE exFAT: the change time is the
  // modification time, the numbers made up).
  static std::function<void(FileStamp&)> Reported;
};

} // namespace platform
