#pragma once

// A folder on a medium that runs full, for tests of what a full disk does
// to the program:
//
//   FullDisk disk;             // a small file system of its own (1 MiB), empty
//   ... put files in disk.Path() ...
//   disk.Fill();               // not one more block fits
//   ... the program writes there and must cope ...
//   disk.Free();               // room again (for checks that write)
//
// Where the test may mount a file system (root, or a container that grants
// it), disk.Path() is a tmpfs of its own and Fill() writes a filler file up to
// its last block: a write fails with ENOSPC and the medium shows 0 bytes
// free, as a real full disk does. Elsewhere (an ordinary desktop account)
// Path() is a plain temporary folder and Fill() caps the size of the files
// this process writes (RLIMIT_FSIZE at 0, SIGXFSZ ignored): every write
// fails, anywhere, with EFBIG, and the medium still shows its room, so
// IsReal() is false and a test expects a plain write error instead of a full
// medium. Free() and the destructor undo it all (the tmpfs is unmounted).
//
//   FullDisk disk(folder, 16 * 1024);  // a disk of 16 KiB on folder
//
// makes folder (the process's temporary folder, say) a small disk at once:
// a file written there fails once the few KiB are taken. Where no file
// system can be mounted, every file the process writes stops at that size
// instead (EFBIG); Why() says why there is no real disk.

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

class FullDisk
{
public:
  explicit FullDisk(int SizeKiB = 1024);
  // A disk of Bytes mounted on Folder (made when missing); not filled.
  FullDisk(const QString& Folder, qint64 Bytes);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Whether Path() is a file system that really runs full.
  bool IsReal() const { return FMounted; }
  // The folder (no trailing slash); empty when not even a temporary folder
  // could be made.
  QString Path() const;
  // Fills the medium, or caps the process's writes; then leaves Room bytes
  // free (a real medium only: at page granularity).
  void Fill(qint64 Room = 0);
  void Free();
  bool IsFull() const { return FFull; }
  // Why Path() is no file system of its own.
  QString Why() const { return FWhy; }
  // A real medium only: mounted again write-protected, as a CD or a locked
  // card is (false where that cannot be done).
  bool MakeReadOnly();

private:
  QTemporaryDir FDir;
  QString FMountPoint;
  QString FWhy;
  bool FMounted = false;
  bool FFull = false;
  struct rlimit FOldLimit
  {};
  void (*FOldHandler)(int) = nullptr;
  bool Mount(qint64 Bytes);
  // Caps the size of every file the process writes at Bytes.
  void CapWrites(qint64 Bytes);
};
