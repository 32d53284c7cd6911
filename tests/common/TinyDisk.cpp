/*
 * Mounts a tmpfs of a given size on a folder and unmounts it when the object goes. Separately, it
 * lowers the process's soft limit on file size with SIGXFSZ ignored, and puts back the old limit
 * and handler afterwards.
 */
#include "common/TinyDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

TinyDisk::TinyDisk(const QString& Folder, qint64 Bytes) : FFolder(Folder)
{
  if (!QDir().mkpath(Folder)) {
    Why = QStringLiteral("cannot make %1").arg(Folder);
    return;
  }
  const QByteArray Target = QFile::encodeName(Folder);
  const QByteArray Options = QStringLiteral("size=%1,mode=0777").arg(Bytes).toLatin1();
  if (::mount("tmpfs", Target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, Options.constData()) != 0) {
    Why =
      QStringLiteral("a tmpfs cannot be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return;
  }
  FMounted = true;
}

TinyDisk::~TinyDisk()
{
  // MNT_DETACH unmounts lazily, so files still open in the folder do not make the unmount fail.
  if (FMounted)
    ::umount2(QFile::encodeName(FFolder).constData(), MNT_DETACH);
}

FileSizeLimit::FileSizeLimit(qint64 Bytes)
{
  rlimit L{};
  if (::getrlimit(RLIMIT_FSIZE, &L) != 0)
    return;
  FOldSoft = L.rlim_cur;
  // A write past the limit fails instead of ending the process.
  FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops and the hard limit stays, so the destructor may raise the soft limit
  // back without privilege.
  L.rlim_cur = rlim_t(Bytes);
  FActive = ::setrlimit(RLIMIT_FSIZE, &L) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
  if (FActive) {
    rlimit L{};
    ::getrlimit(RLIMIT_FSIZE, &L);
    L.rlim_cur = rlim_t(FOldSoft);
    ::setrlimit(RLIMIT_FSIZE, &L);
  }
  // SIG_DFL is used when no handler was saved, as when getrlimit failed before the handler was
  // swapped.
  std::signal(SIGXFSZ, FOldHandler ? FOldHandler : SIG_DFL);
}
