#include "platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Names of a folder may be this long when the system does not say.
constexpr long UsualNameMax = 255;
constexpr int NameTries = 100;
constexpr int MaxLinks = MaxFollowedLinks;

// At most 255 bytes: FAT and exFAT drives say 1530 (255 letters of up to six
// bytes each) but take no more than 255 letters, which 255 bytes never pass.
long NameMaxOf(int FolderFd, const QString& Folder)
{
  long n = ::fpathconf(FolderFd, _PC_NAME_MAX);
  if (n <= 0)
    n = ::pathconf(QFile::encodeName(Folder).constData(), _PC_NAME_MAX);
  return n > 0 ? std::min(n, UsualNameMax) : UsualNameMax;
}

QString JoinShownName(const QString& Folder, const QByteArray& Name)
{
  return (Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/')) + QFile::decodeName(Name);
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

namespace {

// For every link on a path: followed only where the system would follow it.
bool Followable(const struct stat& Link, const struct stat& Folder)
{
  return OwnInSharedFolder(Link.st_uid, Folder.st_uid, Folder.st_mode);
}

} // namespace

bool OwnInSharedFolder(unsigned Owner, unsigned FolderOwner, unsigned FolderMode)
{
  if (!(FolderMode & S_ISVTX) || !(FolderMode & S_IWOTH))
    return true;
  return Owner == ::geteuid() || Owner == FolderOwner;
}

namespace {

class Descriptor
{
public:
  explicit Descriptor(int Fd = -1) : FFd(Fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return FFd; }
  int Release() { return std::exchange(FFd, -1); }
  void Reset(int Fd = -1)
  {
    if (FFd >= 0)
      ::close(FFd);
    FFd = Fd;
  }

private:
  int FFd;
};

QByteArray ReadLinkAt(int Fd)
{
  QByteArray To(256, Qt::Uninitialized);
  for (;;) {
    const ssize_t N = ::readlinkat(Fd, "", To.data(), size_t(To.size()));
    if (N < 0)
      return {};
    if (N < To.size())
      return To.left(N);
    To.resize(To.size() * 2);
  }
}

} // namespace

namespace {

struct PathStep
{
  QByteArray Name;
  bool FromLink = false; // a name of a link's text, not of the path given
};

// Each name of the path is looked at once, in the folder held open before
// it, and never through the system's own following: what was checked is
// what the save writes into, whatever changes on the way afterwards.
// WholeFolder: the path names a folder, which is the result (Name empty).
// MakeFolders: a folder of the path that is not there is made in the
// folder held before it, as the system's mkdir would make it (not the end
// of a link that leads nowhere).
SaveTarget ResolveSavePath(const QString& Target, bool WholeFolder, bool MakeFolders)
{
  SaveTarget R;
  const QByteArray Path = QFile::encodeName(Target);
  if (Path.isEmpty() || Path.contains('\0')) {
    R.Error = ENOENT;
    return R;
  }
  const bool Absolute = Path.startsWith('/');
  Descriptor Folder(::open(Absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (Folder.Get() < 0) {
    R.Error = errno;
    return R;
  }
  QString Shown = Absolute ? QStringLiteral("/") : QDir::currentPath();
  std::deque<PathStep> Steps;
  const auto Push = [&Steps](const QByteArray& P, bool FromLink) {
    QList<QByteArray> Parts = P.split('/');
    // "name/" is the folder of that name.
    if (P.endsWith('/'))
      Parts.back() = ".";
    for (auto It = Parts.rbegin(); It != Parts.rend(); ++It)
      if (!It->isEmpty())
        Steps.push_front({*It, FromLink});
  };
  Push(WholeFolder ? Path + '/' : Path, false);
  // The first link met at the last name, and the links met there since: a
  // loop of links that comes back to one of them is saved over as the first,
  // as before the system's limit; a chain longer than the system follows
  // is refused as the system refuses it.
  Descriptor LoopFolder;
  QByteArray LoopName;
  QString LoopShown;
  std::vector<std::pair<dev_t, ino_t>> LastLinks;
  int Links = 0;
  while (!Steps.empty()) {
    const PathStep Step = Steps.front();
    const QByteArray& Name = Step.Name;
    Steps.pop_front();
    const bool Last = Steps.empty();
    if (Name == ".") {
      if (Last) {
        if (!WholeFolder) {
          R.Error = EISDIR;
          return R;
        }
        R.Folder = Folder.Release();
        R.FolderShown = Shown;
        return R;
      }
      continue;
    }
    Descriptor At(::openat(Folder.Get(), Name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (At.Get() < 0 && errno == ENOENT && !Last && MakeFolders && !Step.FromLink && Name != "..") {
      if (::mkdirat(Folder.Get(), Name.constData(), 0777) != 0 && errno != EEXIST) {
        R.Error = errno;
        return R;
      }
      At.Reset(::openat(Folder.Get(), Name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    }
    struct stat St;
    if (At.Get() < 0) {
      if (errno == ENOENT && Last) {
        R.Folder = Folder.Release();
        R.Name = Name;
        R.FolderShown = Shown;
        return R;
      }
      R.Error = errno;
      return R;
    }
    if (::fstat(At.Get(), &St) != 0) {
      R.Error = errno;
      return R;
    }
    if (S_ISLNK(St.st_mode)) {
      struct stat Holder;
      if (::fstat(Folder.Get(), &Holder) != 0) {
        R.Error = errno;
        return R;
      }
      if (!Followable(St, Holder)) {
        R.Refused = JoinShownName(Shown, Name);
        R.RefusedFolder = !Last;
        R.Error = EACCES;
        return R;
      }
      if (Last) {
        const std::pair<dev_t, ino_t> Id(St.st_dev, St.st_ino);
        if (LoopFolder.Get() >= 0 && std::find(LastLinks.begin(), LastLinks.end(), Id) != LastLinks.end()) {
          R.Folder = LoopFolder.Release();
          R.Name = LoopName;
          R.FolderShown = LoopShown;
          return R;
        }
        LastLinks.push_back(Id);
      }
      if (++Links > MaxLinks) {
        R.Error = ELOOP;
        return R;
      }
      if (Last && LoopFolder.Get() < 0) {
        LoopFolder.Reset(::fcntl(Folder.Get(), F_DUPFD_CLOEXEC, 0));
        LoopName = Name;
        LoopShown = Shown;
      }
      const QByteArray To = ReadLinkAt(At.Get());
      if (To.isEmpty()) {
        R.Error = ENOENT;
        return R;
      }
      if (To.startsWith('/')) {
        Folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (Folder.Get() < 0) {
          R.Error = errno;
          return R;
        }
        Shown = QStringLiteral("/");
      }
      Push(To, true);
      continue;
    }
    if (S_ISDIR(St.st_mode)) {
      if (Last) {
        R.Error = EISDIR;
        return R;
      }
      Folder.Reset(At.Release());
      if (Name == "..") {
        Shown = QFileInfo(Shown).path();
      } else {
        Shown = JoinShownName(Shown, Name);
      }
      continue;
    }
    if (!Last) {
      R.Error = ENOTDIR;
      return R;
    }
    R.Folder = Folder.Release();
    R.Name = Name;
    R.FolderShown = Shown;
    R.Exists = true;
    R.Mode = St.st_mode;
    return R;
  }
  R.Error = EISDIR;
  return R;
}

} // namespace

SaveTarget ResolveSaveTarget(const QString& Target, bool MakeFolders)
{
  return ResolveSavePath(Target, false, MakeFolders);
}

SaveTarget ResolveSaveFolder(const QString& Folder) { return ResolveSavePath(Folder, true, false); }

SaveTarget MakeSaveFolder(const QString& Folder) { return ResolveSavePath(Folder, true, true); }

int ProbeNewFile(const QString& Folder)
{
  const SaveTarget Where = ResolveSaveFolder(Folder);
  if (Where.Error != 0)
    return Where.Error;
  // A file without a name leaves nothing behind; where the file system has
  // none, a named one goes again at once, from the folder held.
  int Fd = ::openat(Where.Folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (Fd >= 0) {
    ::close(Fd);
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
    return errno;
  for (int Try = 0; Try < NameTries; ++Try) {
    const QByteArray Name = ".~quira-" + QFile::encodeName(RandomLettersOnly());
    Fd = ::openat(Where.Folder, Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Fd >= 0) {
      ::unlinkat(Where.Folder, Name.constData(), 0);
      ::close(Fd);
      return 0;
    }
    if (errno != EEXIST)
      return errno;
  }
  return EEXIST;
}

SaveTarget SaveTarget::Duplicate() const
{
  SaveTarget D;
  D.Folder = Folder >= 0 ? ::fcntl(Folder, F_DUPFD_CLOEXEC, 0) : -1;
  D.Name = Name;
  D.FolderShown = FolderShown;
  D.Exists = Exists;
  D.Mode = Mode;
  D.Refused = Refused;
  D.RefusedFolder = RefusedFolder;
  D.Error = Folder >= 0 && D.Folder < 0 ? errno : Error;
  return D;
}

SaveTarget::~SaveTarget()
{
  if (Folder >= 0)
    ::close(Folder);
}

SaveTarget::SaveTarget(SaveTarget&& O) noexcept
  : Folder(std::exchange(O.Folder, -1)), Name(std::move(O.Name)), FolderShown(std::move(O.FolderShown)),
    Exists(O.Exists), Mode(O.Mode), Refused(std::move(O.Refused)), RefusedFolder(O.RefusedFolder),
    Error(O.Error)
{}

SaveTarget& SaveTarget::operator=(SaveTarget&& O) noexcept
{
  if (this != &O) {
    if (Folder >= 0)
      ::close(Folder);
    Folder = std::exchange(O.Folder, -1);
    Name = std::move(O.Name);
    FolderShown = std::move(O.FolderShown);
    Exists = O.Exists;
    Mode = O.Mode;
    Refused = std::move(O.Refused);
    RefusedFolder = O.RefusedFolder;
    Error = O.Error;
  }
  return *this;
}

QString RefusedLink(const QString& Target, bool* ToFolder)
{
  const SaveTarget Where = ResolveSaveTarget(Target);
  if (ToFolder)
    *ToFolder = Where.RefusedFolder;
  return Where.Refused;
}

std::function<void()> SaveFile::Committing;
bool SaveFile::RefuseUnnamedLinks = false;
std::function<int(int)> SaveFile::Sync;

SaveFile::SaveFile(const QString& Target) : FTarget(Target) {}

SaveFile::~SaveFile()
{
  Discard();
  CloseFolder();
}

void SaveFile::CloseFolder()
{
  if (FFolder >= 0)
    ::close(FFolder);
  FFolder = -1;
}

QByteArray SaveFile::TemporaryLeaf() const
{
  return QFile::encodeName(QFileInfo(TemporaryName(FFinal, RandomSuffix(FNameMax), FNameMax)).fileName());
}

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
    const QByteArray Native = TemporaryLeaf();
    const int Fd =
      ::openat(FFolder, Native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode);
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
    if (::fstat(Fd, &Own) == 0 && ::fstatat(FFolder, Native.constData(), &Named, AT_SYMLINK_NOFOLLOW) == 0 &&
        Own.st_dev == Named.st_dev && Own.st_ino == Named.st_ino) {
      FTemporaryName = Native;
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
  // Listed, opened and removed in the folder the save writes into, not by
  // its path: a link changed on the way meanwhile leads nowhere else.
  const int ListFd = ::openat(FFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (ListFd < 0)
    return;
  DIR* List = ::fdopendir(ListFd);
  if (!List) {
    ::close(ListFd);
    return;
  }
  QList<QByteArray> Candidates;
  while (const dirent* Entry = ::readdir(List)) {
    const QByteArray Native(Entry->d_name);
    const QString Name = QFile::decodeName(Native);
    // Not the document's name in a pattern: it would read "*", "?" and
    // "[...]" in it as wildcards, and ignore case.
    const QStringView Letters = QStringView(Name).mid(Start.size(), RandomLetters);
    if (Name.size() != Start.size() + RandomLetters + OwnMark.size() || !Name.startsWith(Start) ||
        !Name.endsWith(OwnMark) || !std::all_of(Letters.begin(), Letters.end(), [](QChar C) {
          return C.isLetterOrNumber() && C.unicode() < 128;
        }))
      continue;
    Candidates << Native;
  }
  ::closedir(List);
  for (const QByteArray& Native : Candidates) {
    const int Fd =
      ::openat(FFolder, Native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
      continue;
    // A file of the user's alone, not written by a save still running (it
    // holds the lock), still under that name.
    struct stat Own, Named;
    if (::fstat(Fd, &Own) == 0 && S_ISREG(Own.st_mode) && Own.st_uid == ::geteuid() && Own.st_nlink == 1 &&
        ::flock(Fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(FFolder, Native.constData(), &Named, AT_SYMLINK_NOFOLLOW) == 0 &&
        Own.st_dev == Named.st_dev && Own.st_ino == Named.st_ino)
      (void)::unlinkat(FFolder, Native.constData(), 0);
    ::close(Fd);
  }
}

bool SaveFile::open(OpenMode Mode)
{
  if (isOpen())
    return false;
  // The program follows the links itself (to replace the file they name),
  // so the system's protection does not apply: a link another user put in
  // a shared folder such as /tmp, at the name or at a folder on the way,
  // would have the save overwrite any file of this user's. The path is
  // looked at here once; the new file is made in the folder found, and
  // renamed over the name found in it.
  return open(ResolveSaveTarget(FTarget), Mode);
}

bool SaveFile::open(SaveTarget&& Where, OpenMode Mode)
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
  FWriteFailed = false;
  CloseFolder();
  if (Where.Error == 0 && (Where.Folder < 0 || Where.Name.isEmpty()))
    Where.Error = EINVAL;
  if (Where.Error != 0) {
    setErrorString(SystemText(Where.Error));
    return false;
  }
  if (Where.Exists && ::faccessat(Where.Folder, Where.Name.constData(), W_OK, AT_EACCESS) != 0 &&
      errno != ENOENT) {
    setErrorString(SystemText(EACCES));
    return false;
  }
  FFolder = std::exchange(Where.Folder, -1);
  FName = Where.Name;
  FFinal = JoinShownName(Where.FolderShown, FName);
  FNameMax = NameMaxOf(FFolder, Where.FolderShown);
  // What an earlier save of this document left when it was stopped (on a
  // file system without unnamed files, such as a FUSE stick) goes now, and
  // with it the room it took.
  RemoveLeftovers();
  const bool Replaces = Where.Exists;
  // Nobody else may read the new file before it has the old one's rights.
  const unsigned Start = Replaces ? 0600 : 0666;
  // Readable too: where it cannot be named, its bytes are copied.
  int Fd = ::openat(FFolder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, Start);
  if (Fd >= 0)
    (void)::flock(Fd, LOCK_EX); // it keeps the lock once it is named
  else
    Fd = CreateNamed(Start); // a file system without unnamed files
  if (Fd < 0) {
    setErrorString(SystemText(errno));
    CloseFolder();
    return false;
  }
  if (Replaces)
    (void)::fchmod(Fd, Where.Mode & 07777);
  // Gathered here: Qt's buffer would take every small write apart.
  if (!QFile::open(Fd, WriteOnly | Unbuffered | (Mode & Text), AutoCloseHandle)) {
    ::close(Fd);
    Discard();
    CloseFolder();
    return false;
  }
  return true;
}

qint64 SaveFile::writeData(const char* Data, qint64 Size)
{
  if (SizeLimit >= 0 && FAt + FGatheredSize + Size > SizeLimit) {
    FBeyondLimit = true;
    FWriteFailed = true;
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
    // A write the system took only in part (a disk that filled up) sets
    // no error of the file's own: remembered, so that no commit names a
    // file that lacks part of what was written, whether or not the caller
    // looked at what write answered.
    errno = 0;
    if (QFile::writeData(Data + Done, N) != N) {
      FWriteFailed = true;
      if (error() == NoError)
        setErrorString(SystemText(errno ? errno : ENOSPC));
      return false;
    }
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
  const int Fd = ::openat(FFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    const QByteArray Native = TemporaryLeaf();
    // Through /proc; without it, by the descriptor itself (which the
    // system may refuse to a program without the right to).
    if (::linkat(AT_FDCWD, Self.constData(), FFolder, Native.constData(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && ::linkat(handle(), "", FFolder, Native.constData(), AT_EMPTY_PATH) == 0)) {
      FTemporaryName = Native;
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
    ::unlinkat(FFolder, FTemporaryName.constData(), 0);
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
  bool Ok = !FCancelled && !FWriteFailed && WriteOut() && flush() && error() == NoError;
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
  // Within the folder found at the open, over the name found there: a link
  // put at the name since is replaced, not followed.
  if (Ok && ::renameat(FFolder, FTemporaryName.constData(), FFolder, FName.constData()) != 0) {
    setErrorString(SystemText(errno));
    Ok = false;
  }
  if (!Ok) {
    // Closing the file would clear the reason.
    const QString Why = errorString();
    Discard();
    CloseFolder();
    setErrorString(Why);
    return false;
  }
  FTemporaryName.clear();
  // The file written as it lies at the target now (the system may note
  // the rename in it).
  const FileStamp There = FileStamp::OfDescriptor(FCopyFd >= 0 ? FCopyFd : handle());
  FWritten = There.Device == Written.Device && There.Inode == Written.Inode ? There : Written;
  QFile::close();
  CloseCopy();
  const QByteArray Digest = FDigest.Result();
  if (FDigested == FWritten.Size)
    FWritten.Digest = Digest;
  // The file is on the disk, its new name not yet: until the folder is, a
  // power cut may bring back the old file.
  const bool Synced = SyncFolder();
  CloseFolder();
  return Synced;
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
  if (!FTemporaryName.isEmpty() && FFolder >= 0)
    ::unlinkat(FFolder, FTemporaryName.constData(), 0);
  FTemporaryName.clear();
}

bool MediumIsFull(const QString& Folder, qint64 Needed)
{
  const QStorageInfo Medium(Folder);
  return Medium.isValid() && Medium.bytesAvailable() < std::max<qint64>(1024 * 1024, Needed);
}

} // namespace platform
