#pragma once

// A full disk made in a test. Where the test may mount one (root), a tmpfs
// of a few KiB on a folder: a file written there fails with "no space left"
// once the few KiB are taken. Elsewhere a limit on the size of every file
// the process writes (RLIMIT_FSIZE, with SIGXFSZ ignored): a write past it
// fails with "file too large".
//
//   TinyDisk Disk(Dir.filePath("full"), 16 * 1024);
//   if (!Disk.Mounted()) ...           // Disk.Why says why not
//
// The tmpfs is unmounted, and the limit lifted, when the object goes.

#include <QString>

class TinyDisk
{
public:
  // A tmpfs of Bytes on Folder (made when missing).
  TinyDisk(const QString& Folder, qint64 Bytes);
  ~TinyDisk();
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;

  bool Mounted() const { return FMounted; }
  QString Folder() const { return FFolder; }
  // Why no tmpfs could be mounted.
  QString Why;

private:
  QString FFolder;
  bool FMounted = false;
};

class FileSizeLimit
{
public:
  explicit FileSizeLimit(qint64 Bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Active() const { return FActive; }

private:
  bool FActive = false;
  unsigned long long FOldSoft = 0;
  void (*FOldHandler)(int) = nullptr;
};
