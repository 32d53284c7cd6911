#pragma once

#include <QByteArray>

namespace platform {

// A lock that running programs share through a file of a folder held open
// (a descriptor, as SaveTarget holds it): the file is made, locked (flock)
// and removed in that folder, never by a path, so that a link changed on
// the way meanwhile leads it nowhere else. A program that dies lets go of
// its lock with it; what it leaves is taken over by the next.
class FolderLock
{
public:
  enum class Result { Locked, Busy, Failed };

  FolderLock() = default;
  ~FolderLock() { Unlock(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Waits up to TimeoutMs for the lock on Name in Folder. Busy: another
  // holds it still; Failed: the file could not be made or opened (Error()
  // tells why).
  Result Lock(int Folder, const QByteArray& Name, int TimeoutMs);
  // Removes the file and lets go.
  void Unlock();
  int Error() const { return FError; }

private:
  int FFolder = -1; // a copy of the folder's descriptor while locked
  int FFd = -1;
  QByteArray FName;
  int FError = 0;
};

} // namespace platform
