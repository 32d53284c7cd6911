#include "FullDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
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
  for (size_t piece = block.size(); piece >= 1; piece /= 2)
    for (;;) {
      const ssize_t n = ::write(Fd, block.data(), piece);
      if (n <= 0) {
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
  if (!QDir().mkpath(FMountPoint))
    return;
  const QByteArray point = QFile::encodeName(FMountPoint);
  const QByteArray options = "size=" + QByteArray::number(SizeKiB) + "k,mode=0700";
  FMounted = ::mount("fulldisk", point.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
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
      if (::ftruncate(fd, size > Room ? size - Room : 0) != 0) {
        // Left full: the test sees less room than it asked for.
      }
    }
    ::close(fd);
    return;
  }
  ::getrlimit(RLIMIT_FSIZE, &FOldLimit);
  FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit none = FOldLimit;
  none.rlim_cur = 0;
  ::setrlimit(RLIMIT_FSIZE, &none);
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
