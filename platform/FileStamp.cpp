#include "platform/FileStamp.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

FileStamp StampOfStat(const struct stat& St)
{
  FileStamp S;
  S.Exists = true;
  S.Device = quint64(St.st_dev);
  S.Inode = quint64(St.st_ino);
  S.Size = qint64(St.st_size);
  S.MTimeNs = qint64(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
  return S;
}

} // namespace

FileStamp FileStamp::Of(const QString& Name)
{
  struct stat St;
  if (Name.isEmpty() || ::stat(QFile::encodeName(Name).constData(), &St) != 0)
    return {};
  return StampOfStat(St);
}

FileStamp FileStamp::Current(const QString& Name)
{
  if (Name.isEmpty())
    return {};
  const QByteArray Native = QFile::encodeName(Name);
  struct stat St;
  if (::stat(Native.constData(), &St) != 0)
    return {};
  if (!S_ISREG(St.st_mode))
    return StampOfStat(St);
  const int Fd = ::open(Native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (Fd >= 0) {
    const FileStamp S = OfDescriptor(Fd);
    ::close(Fd);
    if (S.Exists)
      return S;
  }
  return StampOfStat(St);
}

FileStamp FileStamp::OfDescriptor(int Fd)
{
  struct stat St;
  if (Fd < 0 || ::fstat(Fd, &St) != 0)
    return {};
  return StampOfStat(St);
}

} // namespace platform
