#include "platform/SaveFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Names of a folder may be this long when the system does not say.
constexpr long UsualNameMax = 255;
constexpr int NameTries = 100;

// At most 255 bytes: FAT and exFAT drives say 1530 (255 letters of up to six
// bytes each) but take no more than 255 letters, which 255 bytes never pass.
long NameMaxOf(const QString& Folder)
{
  const long n = ::pathconf(QFile::encodeName(Folder).constData(), _PC_NAME_MAX);
  return n > 0 ? std::min(n, UsualNameMax) : UsualNameMax;
}

QString RandomSuffix()
{
  static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString s;
  for (int i = 0; i < 6; ++i)
    s += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
  return s;
}

QString SystemText(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

} // namespace

std::function<void()> SaveFile::Committing;
bool SaveFile::RefuseUnnamedLinks = false;

SaveFile::SaveFile(const QString& Target) : FTarget(Target) {}

SaveFile::~SaveFile() { Discard(); }

QString SaveFile::TemporaryName(const QString& Target, const QString& Suffix, long NameMax)
{
  const QFileInfo Info(Target);
  QString Name = Info.fileName();
  const QString Tail = QLatin1Char('.') + Suffix;
  while (!Name.isEmpty() && QFile::encodeName(Name + Tail).size() > NameMax) {
    const qsizetype n = Name.size();
    Name.chop(n >= 2 && Name.at(n - 1).isLowSurrogate() && Name.at(n - 2).isHighSurrogate() ? 2 : 1);
  }
  return Info.path() + QLatin1Char('/') + Name + Tail;
}

int SaveFile::CreateNamed(unsigned Mode)
{
  for (int Try = 0; Try < NameTries; ++Try) {
    const QString Name = TemporaryName(FFinal, RandomSuffix(), FNameMax);
    const int Fd = ::open(QFile::encodeName(Name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
    if (Fd >= 0) {
      FTemporaryName = Name;
      return Fd;
    }
    if (errno != EEXIST)
      return -1;
  }
  errno = EEXIST;
  return -1;
}

bool SaveFile::open(OpenMode Mode)
{
  if (isOpen())
    return false;
  if (!(Mode & WriteOnly) || (Mode & (ReadOnly | Append | NewOnly | ExistingOnly))) {
    setErrorString(SystemText(EINVAL));
    return false;
  }
  FCancelled = false;
  FWritten = {};
  FTemporaryName.clear();
  FDigest.Result(); // starts it anew
  FDigested = 0;
  QFileInfo Existing(FTarget);
  if (Existing.isDir()) {
    setErrorString(SystemText(EISDIR));
    return false;
  }
  if (Existing.exists() && !Existing.isWritable()) {
    setErrorString(SystemText(EACCES));
    return false;
  }
  // The file a link names is replaced, not the link.
  FFinal = FTarget;
  if (Existing.isSymLink()) {
    int Depth = 128;
    while (--Depth && Existing.isSymLink())
      Existing.setFile(Existing.symLinkTarget());
    if (Depth > 0)
      FFinal = Existing.filePath();
  }
  const QString Folder = QFileInfo(FFinal).absolutePath();
  FNameMax = NameMaxOf(Folder);
  struct stat Old;
  const bool Replaces = ::stat(QFile::encodeName(FFinal).constData(), &Old) == 0;
  // Nobody else may read the new file before it has the old one's rights.
  const unsigned Start = Replaces ? 0600 : 0666;
  // Readable too: where it cannot be named, its bytes are copied.
  int Fd = ::open(QFile::encodeName(Folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, Start);
  if (Fd < 0)
    Fd = CreateNamed(Start); // a file system without unnamed files
  if (Fd < 0) {
    setErrorString(SystemText(errno));
    return false;
  }
  if (Replaces)
    (void)::fchmod(Fd, Old.st_mode & 07777);
  if (!QFile::open(Fd, WriteOnly | (Mode & (Text | Unbuffered)), AutoCloseHandle)) {
    ::close(Fd);
    Discard();
    return false;
  }
  return true;
}

qint64 SaveFile::writeData(const char* Data, qint64 Size)
{
  const qint64 At = pos();
  const qint64 N = QFile::writeData(Data, Size);
  if (N > 0 && FDigested >= 0) {
    if (At == FDigested) {
      FDigest.Add(Data, N);
      FDigested += N;
    } else {
      FDigested = -1;
    }
  }
  return N;
}

bool SaveFile::LinkUnnamed(FileStamp& Written)
{
  const QByteArray Self = "/proc/self/fd/" + QByteArray::number(handle());
  for (int Try = 0; Try < NameTries && !RefuseUnnamedLinks; ++Try) {
    const QString Name = TemporaryName(FFinal, RandomSuffix(), FNameMax);
    const QByteArray Native = QFile::encodeName(Name);
    // Through /proc; without it, by the descriptor itself (which the
    // system may refuse to a program without the right to).
    if (::linkat(AT_FDCWD, Self.constData(), AT_FDCWD, Native.constData(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && ::linkat(handle(), "", AT_FDCWD, Native.constData(), AT_EMPTY_PATH) == 0)) {
      FTemporaryName = Name;
      return true;
    }
    if (errno != EEXIST)
      break;
  }
  return CopyToNamed(Written);
}

bool SaveFile::CopyToNamed(FileStamp& Written)
{
  struct stat St;
  const int From = handle();
  if (::fstat(From, &St) != 0) {
    setErrorString(SystemText(errno));
    return false;
  }
  const int To = CreateNamed(0600);
  if (To < 0) {
    setErrorString(SystemText(errno));
    return false;
  }
  int Error = ::fchmod(To, St.st_mode & 07777) == 0 ? 0 : errno;
  QByteArray Buffer(1 << 20, Qt::Uninitialized);
  for (off_t At = 0; Error == 0;) {
    const ssize_t N = ::pread(From, Buffer.data(), size_t(Buffer.size()), At);
    if (N < 0 && errno == EINTR)
      continue;
    if (N <= 0) {
      Error = N < 0 ? errno : 0;
      break;
    }
    for (ssize_t Done = 0; Done < N && Error == 0;) {
      const ssize_t W = ::write(To, Buffer.constData() + Done, size_t(N - Done));
      if (W < 0 && errno != EINTR)
        Error = errno;
      else if (W > 0)
        Done += W;
    }
    At += N;
  }
  if (Error == 0 && ::fsync(To) != 0 && errno != EINVAL)
    Error = errno;
  if (Error == 0)
    Written = FileStamp::OfDescriptor(To);
  ::close(To);
  if (Error != 0) {
    ::unlink(QFile::encodeName(FTemporaryName).constData());
    FTemporaryName.clear();
    setErrorString(SystemText(Error));
    return false;
  }
  return true;
}

bool SaveFile::commit(const std::function<bool()>& MayReplace)
{
  if (!isOpen())
    return false;
  bool Ok = !FCancelled && flush() && error() == NoError;
  if (Ok && ::fsync(handle()) != 0 && errno != EINVAL) {
    setErrorString(SystemText(errno));
    Ok = false;
  }
  FileStamp Written = FileStamp::OfDescriptor(handle());
  if (Ok && Committing)
    Committing();
  // Asked after the wait for the disk, right before the file is named and
  // renamed: whatever changes the target later has a moment to do so.
  if (Ok && MayReplace && !MayReplace()) {
    Discard();
    return false;
  }
  if (Ok && FTemporaryName.isEmpty())
    Ok = LinkUnnamed(Written);
  if (Ok &&
      ::rename(QFile::encodeName(FTemporaryName).constData(), QFile::encodeName(FFinal).constData()) != 0) {
    setErrorString(SystemText(errno));
    Ok = false;
  }
  if (!Ok) {
    // Closing the file would clear the reason.
    const QString Why = errorString();
    Discard();
    setErrorString(Why);
    return false;
  }
  FTemporaryName.clear();
  QFile::close();
  // What lies at the target now, while it is still the file written (the
  // system may note the rename in it).
  const FileStamp There = FileStamp::Of(FFinal);
  FWritten = There.Device == Written.Device && There.Inode == Written.Inode ? There : Written;
  const QByteArray Digest = FDigest.Result();
  if (FDigested == FWritten.Size)
    FWritten.Digest = Digest;
  return true;
}

void SaveFile::cancelWriting() { FCancelled = true; }

void SaveFile::Discard()
{
  if (isOpen())
    QFile::close();
  if (!FTemporaryName.isEmpty())
    ::unlink(QFile::encodeName(FTemporaryName).constData());
  FTemporaryName.clear();
}

bool CommitSaveFile(QSaveFile& File)
{
  if (!File.isOpen())
    return false;
  // Left uncommitted, the temporary file goes with the object; its error
  // stays the system's.
  if (!File.flush() || File.error() != QFileDevice::NoError)
    return false;
  return File.commit();
}

bool MediumIsFull(const QString& Folder, qint64 Needed)
{
  const QStorageInfo Medium(Folder);
  return Medium.isValid() && Medium.bytesAvailable() < std::max<qint64>(1024 * 1024, Needed);
}

} // namespace platform
