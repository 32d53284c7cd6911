#include "platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Names of a folder may be this long when the system does not say.
constexpr long UsualNameMax = 255;
constexpr int NameTries = 100;
// Links followed one after the other at most, as the system does.
constexpr int MaxLinks = 40;

// At most 255 bytes: FAT and exFAT drives say 1530 (255 letters of up to six
// bytes each) but take no more than 255 letters, which 255 bytes never pass.
long NameMaxOf(const QString& Folder)
{
  const long n = ::pathconf(QFile::encodeName(Folder).constData(), _PC_NAME_MAX);
  return n > 0 ? std::min(n, UsualNameMax) : UsualNameMax;
}

const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int RandomLetters = 6;
// Ends every temporary name of a save: what a killed save left is known by
// it as this program's, not taken for a file of the user's
// ("Kunde.lzq.backup").
const QLatin1String OwnMark(".quira-save");

QString RandomLettersOnly()
{
  QString s;
  for (int i = 0; i < RandomLetters; ++i)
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

bool MayFollowLink(const QString& Link)
{
  struct stat L, Folder;
  if (::lstat(QFile::encodeName(Link).constData(), &L) != 0 || !S_ISLNK(L.st_mode))
    return true;
  if (::stat(QFile::encodeName(QFileInfo(Link).absolutePath()).constData(), &Folder) != 0)
    return false;
  // As the system's protection of shared folders rules (fs.protected_symlinks).
  if (!(Folder.st_mode & S_ISVTX) || !(Folder.st_mode & S_IWOTH))
    return true;
  return L.st_uid == ::geteuid() || L.st_uid == Folder.st_uid;
}

QString RefusedLink(const QString& Target)
{
  QString At = Target;
  for (int Depth = 0; Depth < MaxLinks && QFileInfo(At).isSymLink(); ++Depth) {
    if (!MayFollowLink(At))
      return At;
    At = QFileInfo(At).symLinkTarget();
  }
  return {};
}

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

QString SaveFile::RandomSuffix(long NameMax)
{
  // Where names are too short for the mark (a folder of 14-byte names),
  // the letters alone: the save works, only its leftovers stay.
  if (1 + RandomLetters + OwnMark.size() > NameMax)
    return RandomLettersOnly();
  return RandomLettersOnly() + OwnMark;
}

int SaveFile::CreateNamed(unsigned Mode)
{
  for (int Try = 0; Try < NameTries; ++Try) {
    const QString Name = TemporaryName(FFinal, RandomSuffix(FNameMax), FNameMax);
    const QByteArray Native = QFile::encodeName(Name);
    const int Fd = ::open(Native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
    if (Fd < 0) {
      if (errno != EEXIST)
        return -1;
      continue;
    }
    // Held while the file lives: another copy of the program saving the
    // same document does not take it for a leftover. Before the lock it
    // was one for a moment: it may have gone then, and another is made.
    struct stat Own, Named;
    (void)::flock(Fd, LOCK_EX);
    if (::fstat(Fd, &Own) == 0 && ::lstat(Native.constData(), &Named) == 0 && Own.st_dev == Named.st_dev &&
        Own.st_ino == Named.st_ino) {
      FTemporaryName = Name;
      return Fd;
    }
    ::close(Fd);
  }
  errno = EEXIST;
  return -1;
}

void SaveFile::RemoveLeftovers()
{
  // Only the temporary names of this very document: its whole name, a dot,
  // the random letters and the mark. A name cut to fit the limit could be
  // another document's too; those stay.
  const QFileInfo Target(FFinal);
  const QString Pattern = TemporaryName(FFinal, QString(RandomLetters, QLatin1Char('X')) + OwnMark, FNameMax);
  const QString Start = Target.fileName() + QLatin1Char('.');
  if (QFileInfo(Pattern).fileName() != Start + QString(RandomLetters, QLatin1Char('X')) + OwnMark)
    return;
  const QDir Folder(Target.absolutePath());
  for (const QString& Name :
       Folder.entryList({QStringLiteral("*") + OwnMark}, QDir::Files | QDir::Hidden | QDir::System)) {
    // Not the document's name in the pattern: it would read "*", "?" and
    // "[...]" in it as wildcards, and ignore case.
    const QStringView Letters = QStringView(Name).mid(Start.size(), RandomLetters);
    if (Name.size() != Start.size() + RandomLetters + OwnMark.size() || !Name.startsWith(Start) ||
        !Name.endsWith(OwnMark) ||
        !std::all_of(Letters.begin(), Letters.end(),
                     [](QChar C) { return C.isLetterOrNumber() && C.unicode() < 128; }))
      continue;
    const QByteArray Native = QFile::encodeName(Folder.filePath(Name));
    const int Fd = ::open(Native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
      continue;
    // A file of the user's alone, not written by a save still running (it
    // holds the lock), still under that name.
    struct stat Own, Named;
    if (::fstat(Fd, &Own) == 0 && S_ISREG(Own.st_mode) && Own.st_uid == ::geteuid() && Own.st_nlink == 1 &&
        ::flock(Fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(Native.constData(), &Named) == 0 &&
        Own.st_dev == Named.st_dev && Own.st_ino == Named.st_ino)
      (void)::unlink(Native.constData());
    ::close(Fd);
  }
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
  // The program follows the link itself (to replace the file it names),
  // so the system's protection does not apply: a link another user put in
  // a shared folder such as /tmp would have the save overwrite any file of
  // this user's.
  if (!RefusedLink(FTarget).isEmpty()) {
    setErrorString(SystemText(EACCES));
    return false;
  }
  FFinal = FTarget;
  for (int Depth = 0; Depth < MaxLinks && QFileInfo(FFinal).isSymLink(); ++Depth)
    FFinal = QFileInfo(FFinal).symLinkTarget();
  QFileInfo Existing(FTarget);
  if (Existing.isDir()) {
    setErrorString(SystemText(EISDIR));
    return false;
  }
  if (Existing.exists() && !Existing.isWritable()) {
    setErrorString(SystemText(EACCES));
    return false;
  }
  // The file a link names is replaced, not the link; a loop of links
  // (which the checks above could not follow) is saved over as the link.
  if (QFileInfo(FFinal).isSymLink())
    FFinal = FTarget;
  const QString Folder = QFileInfo(FFinal).absolutePath();
  FNameMax = NameMaxOf(Folder);
  // What an earlier save of this document left when it was stopped (on a
  // file system without unnamed files, such as a FUSE stick) goes now, and
  // with it the room it took.
  RemoveLeftovers();
  struct stat Old;
  const bool Replaces = ::stat(QFile::encodeName(FFinal).constData(), &Old) == 0;
  // Nobody else may read the new file before it has the old one's rights.
  const unsigned Start = Replaces ? 0600 : 0666;
  // Readable too: where it cannot be named, its bytes are copied.
  int Fd = ::open(QFile::encodeName(Folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, Start);
  if (Fd >= 0)
    (void)::flock(Fd, LOCK_EX); // it keeps the lock once it is named
  else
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
    const QString Name = TemporaryName(FFinal, RandomSuffix(FNameMax), FNameMax);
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
  // Kept open, with its lock, until the rename: a save of the same
  // document by another copy of the program does not take it for a
  // leftover meanwhile.
  FCopyFd = To;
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
  CloseCopy();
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

void SaveFile::CloseCopy()
{
  if (FCopyFd >= 0)
    ::close(FCopyFd);
  FCopyFd = -1;
}

void SaveFile::Discard()
{
  FGatheredSize = 0;
  if (isOpen())
    QFile::close();
  CloseCopy();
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
