#include "platform/FileStamp.h"

#include "platform/ContentDigest.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {
namespace {

// File systems that number their files as they come to be looked at (the
// numbers differ from one mount to the next) and are mounted as devices of
// the moment.
bool StableIdentityOn(unsigned long Type)
{
  switch (Type) {
  case 0x4d44:     // FAT
  case 0x2011BAB0: // exFAT
  case 0xFF534D42: // CIFS
  case 0xFE534D42: // SMB2
  case 0x517B:     // SMB
  case 0x65735546: // FUSE (exFAT, FAT and sshfs among them)
    return false;
  default: return true;
  }
}

FileStamp StampOfStat(const struct stat& St, bool StableIdentity)
{
  FileStamp S;
  S.Exists = true;
  S.Device = quint64(St.st_dev);
  S.Inode = quint64(St.st_ino);
  S.Size = qint64(St.st_size);
  S.MTimeNs = qint64(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
  S.CTimeNs = qint64(St.st_ctim.tv_sec) * 1000000000 + St.st_ctim.tv_nsec;
  S.StableIdentity = StableIdentity;
  if (FileStamp::Reported)
    FileStamp::Reported(S);
  return S;
}

// The stamp of Name as its server has it; Fd: the regular file opened for
// reading (the caller closes it), else -1.
FileStamp OpenCurrent(const QString& Name, int& Fd)
{
  Fd = -1;
  if (Name.isEmpty())
    return {};
  const QByteArray Native = QFile::encodeName(Name);
  struct stat St;
  if (::stat(Native.constData(), &St) != 0)
    return {};
  struct statfs Fs;
  const bool Stable = ::statfs(Native.constData(), &Fs) != 0 || StableIdentityOn(Fs.f_type);
  if (!S_ISREG(St.st_mode))
    return StampOfStat(St, Stable);
  Fd = ::open(Native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (Fd >= 0) {
    const FileStamp S = FileStamp::OfDescriptor(Fd);
    if (S.Exists)
      return S;
    ::close(Fd);
    Fd = -1;
  }
  return StampOfStat(St, Stable);
}

} // namespace

std::function<void(FileStamp&)> FileStamp::Reported;

bool FileStamp::SameFile(const FileStamp& Other) const
{
  if (Exists != Other.Exists)
    return false;
  if (!Exists || !StableIdentity || !Other.StableIdentity)
    return true;
  return Device == Other.Device && Inode == Other.Inode;
}

bool FileStamp::operator==(const FileStamp& Other) const
{
  return SameFile(Other) &&
         (!Exists || (Size == Other.Size && MTimeNs == Other.MTimeNs && CTimeNs == Other.CTimeNs));
}

FileStamp FileStamp::Of(const QString& Name)
{
  struct stat St;
  if (Name.isEmpty())
    return {};
  const QByteArray Native = QFile::encodeName(Name);
  if (::stat(Native.constData(), &St) != 0)
    return {};
  struct statfs Fs;
  return StampOfStat(St, ::statfs(Native.constData(), &Fs) != 0 || StableIdentityOn(Fs.f_type));
}

FileStamp FileStamp::Current(const QString& Name)
{
  int Fd = -1;
  const FileStamp S = OpenCurrent(Name, Fd);
  if (Fd >= 0)
    ::close(Fd);
  return S;
}

FileStamp FileStamp::OfDescriptor(int Fd)
{
  struct stat St;
  if (Fd < 0 || ::fstat(Fd, &St) != 0)
    return {};
  struct statfs Fs;
  return StampOfStat(St, ::fstatfs(Fd, &Fs) != 0 || StableIdentityOn(Fs.f_type));
}

bool FileStamp::StillCurrent(const QString& Name, FileStamp* NowOut)
{
  int Fd = -1;
  const FileStamp Now = OpenCurrent(Name, Fd);
  if (NowOut)
    *NowOut = Now;
  bool Same = Now == *this;
  // Where the numbers are made up, the times are no better: the bytes
  // decide whenever the size is the same.
  const bool TimesTell = StableIdentity && Now.StableIdentity;
  // Stamped before the bytes are read: a write meanwhile changes the times
  // after it, and the next look reads again.
  if ((!Same || !TimesTell) && Exists && Fd >= 0 && !Digest.isEmpty() && SameFile(Now) && Now.Size == Size)
    Same = ContentDigest::OfDescriptor(Fd) == Digest;
  if (Fd >= 0)
    ::close(Fd);
  if (Same && Exists) {
    const QByteArray Kept = Digest;
    *this = Now;
    Digest = Kept;
  }
  return Same;
}

} // namespace platform
