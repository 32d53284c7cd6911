/*
 * Gives a test a folder that runs out of room. Where the process may mount, this is a size-limited
 * tmpfs; otherwise it is a file-size cap on the whole process, with SIGXFSZ ignored. Fill uses the
 * room up, either with a filler file on the mount or with a cap of zero, and Free undoes this; the
 * destructor frees and unmounts.
 */
#include "FullDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr const char* FillerName = ".filler";

// Writes Fd full: large pieces first, then smaller ones down to one byte, so
// that not a single byte more fits.
void WriteUntilFull(int Fd)
{
  std::vector<char> block(64 * 1024, '\xA5');
  // The piece halves after each refused write, from 64 KiB down to 1 byte, so the last few bytes
  // get filled too.
  for (size_t piece = block.size(); piece >= 1; piece /= 2)
    for (;;) {
      const ssize_t n = ::write(Fd, block.data(), piece);
      if (n <= 0) {
        // A write interrupted by a signal is retried at the same size.
        if (n < 0 && errno == EINTR)
          continue;
        break;
      }
    }
}

} // namespace

FullDisk::FullDisk(int SizeKiB)
{
  if (!FDir.isValid())
    return;
  FMountPoint = FDir.path() + QStringLiteral("/disk");
  if (QDir().mkpath(FMountPoint))
    Mount(qint64(SizeKiB) * 1024);
}

FullDisk::FullDisk(const QString& Folder, qint64 Bytes) : FMountPoint(QDir::cleanPath(Folder))
{
  if (!QDir().mkpath(FMountPoint)) {
    FWhy = QStringLiteral("cannot make %1").arg(FMountPoint);
    return;
  }
  if (!Mount(Bytes))
    CapWrites(Bytes);
}

bool FullDisk::Mount(qint64 Bytes)
{
  const QByteArray point = QFile::encodeName(FMountPoint);
  const QByteArray options = "size=" + QByteArray::number(Bytes) + ",mode=0700";
  FMounted = ::mount("fulldisk", point.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
  // The reason, taken from errno, is kept in FWhy.
  if (!FMounted)
    FWhy =
      QStringLiteral("a tmpfs cannot be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
  return FMounted;
}

void FullDisk::CapWrites(qint64 Bytes)
{
  // Set so that Free restores the old limit and signal handler.
  FFull = true;
  ::getrlimit(RLIMIT_FSIZE, &FOldLimit);
  // A write past the limit fails instead of ending the process.
  FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit capped = FOldLimit;
  // Only the soft limit is lowered; the hard limit is kept, so the old soft limit can be set back.
  capped.rlim_cur = rlim_t(Bytes);
  ::setrlimit(RLIMIT_FSIZE, &capped);
}

bool FullDisk::MakeReadOnly()
{
  return FMounted && ::mount("fulldisk", QFile::encodeName(FMountPoint).constData(), "tmpfs",
                             MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

FullDisk::~FullDisk()
{
  Free();
  if (FMounted)
    ::umount2(QFile::encodeName(FMountPoint).constData(), MNT_DETACH);
}

QString FullDisk::Path() const { return FMountPoint; }

void FullDisk::Fill(qint64 Room)
{
  // A second Fill, or one without a folder, does nothing.
  if (FFull || FMountPoint.isEmpty())
    return;
  FFull = true;
  if (FMounted) {
    const QByteArray filler = QFile::encodeName(FMountPoint + QLatin1Char('/') + QLatin1String(FillerName));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
      return;
    WriteUntilFull(fd);
    if (Room > 0) {
      const off_t size = ::lseek(fd, 0, SEEK_END);
      // Cutting Room bytes off the end of the filler frees exactly that much; a filler smaller
      // than Room is emptied.
      if (::ftruncate(fd, size > Room ? size - Room : 0) != 0) {
        // Left full: the test sees less room than it asked for.
      }
    }
    ::close(fd);
    return;
  }
  // Without a mount, no file may grow at all, and Room is not used.
  CapWrites(0);
}

void FullDisk::Free()
{
  if (!FFull)
    return;
  FFull = false;
  if (FMounted) {
    QFile::remove(FMountPoint + QLatin1Char('/') + QLatin1String(FillerName));
    return;
  }
  ::setrlimit(RLIMIT_FSIZE, &FOldLimit);
  std::signal(SIGXFSZ, FOldHandler);
}
