#include "platform/FolderLock.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FolderLock::Result FolderLock::Lock(int Folder, const QByteArray& Name, int TimeoutMs)
{
  Unlock();
  FError = 0;
  const QDeadlineTimer Deadline(TimeoutMs);
  for (;;) {
    const int Fd =
      ::openat(Folder, Name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (Fd < 0) {
      FError = errno;
      return Result::Failed;
    }
    if (::flock(Fd, LOCK_EX | LOCK_NB) == 0) {
      // Still the file of that name: the holder before may have removed it
      // between the open and the lock, and another program made a new one.
      struct stat Own, Named;
      if (::fstat(Fd, &Own) == 0 && ::fstatat(Folder, Name.constData(), &Named, AT_SYMLINK_NOFOLLOW) == 0 &&
          Own.st_dev == Named.st_dev && Own.st_ino == Named.st_ino) {
        FFolder = ::fcntl(Folder, F_DUPFD_CLOEXEC, 0);
        if (FFolder < 0) {
          FError = errno;
          ::close(Fd);
          return Result::Failed;
        }
        FFd = Fd;
        FName = Name;
        return Result::Locked;
      }
      ::close(Fd);
      continue;
    }
    const int Why = errno;
    ::close(Fd);
    if (Why != EWOULDBLOCK && Why != EINTR) {
      FError = Why;
      return Result::Failed;
    }
    if (Deadline.hasExpired())
      return Result::Busy;
    QThread::msleep(10);
  }
}

void FolderLock::Unlock()
{
  if (FFd < 0)
    return;
  // Removed while it is held: a program waiting for it finds its file gone
  // and makes a new one.
  (void)::unlinkat(FFolder, FName.constData(), 0);
  ::close(FFd);
  ::close(FFolder);
  FFd = FFolder = -1;
  FName.clear();
}

} // namespace platform
