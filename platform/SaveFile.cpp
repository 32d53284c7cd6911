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

// Small writes are gathered up to this; longer runs go to the system in
// pieces of a megabyte.
constexpr qsizetype GatherBytes = 256 * 1024;
constexpr qint64 HandOverBytes = qint64(1) << 20;
// A file written is put on the disk in runs of this while it is written.
constexpr qint64 WriteBackBytes = qint64(8) << 20;

// A file system that cannot sync (a descriptor of a pipe, some network
// file systems) answers EINVAL: nothing to wait for there.
bool Synced(int Fd)
{
  const int Result = SaveFile::Sync ? SaveFile::Sync(Fd) : ::fsync(Fd);
  return Result == 0 || errno == EINVAL;
}

} // namespace

std::function<void()> SaveFile::Committing;
bool SaveFile::RefuseUnnamedLinks = false;
std::function<int(int)> SaveFile::Sync;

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
  FGatheredSize = 0;
  FAt = FHanded = FFlushStarted = FFlushed = 0;
  FBeyondLimit = false;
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
  // Gathered here: Qt's buffer would take every small write apart.
  if (!QFile::open(Fd, WriteOnly | Unbuffered | (Mode & Text), AutoCloseHandle)) {
    ::close(Fd);
    Discard();
    return false;
  }
  return true;
}

qint64 SaveFile::writeData(const char* Data, qint64 Size)
{
  if (SizeLimit >= 0 && FAt + FGatheredSize + Size > SizeLimit) {
    FBeyondLimit = true;
    setErrorString(SystemText(EFBIG));
    return -1;
  }
  if (FGatheredSize + Size > GatherBytes && !WriteOut())
    return -1;
  if (Size < GatherBytes) {
    if (FGathered.size() < GatherBytes)
      FGathered.resize(GatherBytes);
    std::memcpy(FGathered.data() + FGatheredSize, Data, size_t(Size));
    FGatheredSize += Size;
    return Size;
  }
  return WriteThrough(Data, Size) ? Size : -1;
}

bool SaveFile::WriteOut()
{
  if (FGatheredSize == 0)
    return true;
  const qint64 Size = FGatheredSize;
  FGatheredSize = 0;
  return WriteThrough(FGathered.constData(), Size);
}

bool SaveFile::WriteThrough(const char* Data, qint64 Size)
{
  for (qint64 Done = 0; Done < Size;) {
    const qint64 N = std::min(Size - Done, HandOverBytes);
    if (FDigested >= 0) {
      if (FAt == FDigested) {
        FDigest.Add(Data + Done, N);
        FDigested += N;
      } else {
        FDigested = -1;
      }
    }
    if (QFile::writeData(Data + Done, N) != N)
      return false;
    FAt += N;
    FHanded += N;
    Done += N;
    // Written in order: what came since the last run is started on its way
    // to the disk and the run before it waited for, so that the disk is
    // written while the program writes and the commit's wait is short.
    if (FAt == FHanded && FHanded - FFlushStarted >= WriteBackBytes) {
      (void)::sync_file_range(handle(), FFlushStarted, FHanded - FFlushStarted, SYNC_FILE_RANGE_WRITE);
      if (FFlushStarted > FFlushed)
        (void)::sync_file_range(handle(), FFlushed, FFlushStarted - FFlushed,
                                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER);
      FFlushed = FFlushStarted;
      FFlushStarted = FHanded;
    }
    if (Progress)
      Progress(FHanded);
  }
  return true;
}

bool SaveFile::seek(qint64 Pos)
{
  if (!WriteOut() || !QFile::seek(Pos))
    return false;
  FAt = Pos;
  return true;
}

qint64 SaveFile::size() const { return std::max(QFile::size(), FAt + FGatheredSize); }

bool SaveFile::SyncFolder()
{
  const QString Folder = QFileInfo(FFinal).absolutePath();
  const int Fd = ::open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that may be written but not read cannot be opened: the
  // system puts its entries on the disk in its own time.
  if (Fd < 0)
    return errno == EACCES;
  const bool Ok = Synced(Fd);
  const int Error = errno;
  ::close(Fd);
  if (!Ok)
    setErrorString(SystemText(Error));
  return Ok;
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
  if (Error == 0 && !Synced(To))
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
  bool Ok = !FCancelled && WriteOut() && flush() && error() == NoError;
  if (Ok && !Synced(handle())) {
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
  // The file is on the disk, its new name not yet: until the folder is, a
  // power cut may bring back the old file.
  return SyncFolder();
}

void SaveFile::cancelWriting() { FCancelled = true; }

void SaveFile::Discard()
{
  FGatheredSize = 0;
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
