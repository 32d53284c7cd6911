/*
 * Opens and reads named files only after checking, with stat before the open and fstat after it,
 * that they are regular files, and reads no more than the size fstat gave. OpenDescriptor makes
 * that check for every entry point; names beginning with ':' go through QFile instead and carry no
 * stamp. ReadRegularFile reads a whole file at once. FilePieces keeps its descriptor open and
 * serves reads from a one-piece buffer or straight from the file, adding each byte to a content
 * digest in file order the first time it is read. Stamp completes the digest by reading whatever
 * no caller asked for.
 */
#include "platform/RegularFile.h"

#include "platform/ContentDigest.h"
#include "platform/FileStamp.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

FileState StateOfError(int Error)
{
  // A missing name, a path through a non-folder, a link loop or an over-long name all mean nothing
  // can be reached there; any other error means something is there but cannot be read.
  return Error == ENOENT || Error == ENOTDIR || Error == ELOOP || Error == ENAMETOOLONG
           ? FileState::Missing
           : FileState::Unreadable;
}

QString ErrorText(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

// The program's own resources (":/...") are in memory: read as they are.
bool IsResource(const QString& Name) { return Name.startsWith(QLatin1Char(':')); }

std::unique_ptr<QFile> OpenResource(const QString& Name, FileState& State, QString& Error)
{
  auto File = std::make_unique<QFile>(Name);
  // A folder among the resources exists but is no file, so it is NotAFile rather than Missing.
  if (!QFileInfo(Name).isFile() || !File->open(QIODevice::ReadOnly)) {
    State = QFileInfo::exists(Name) ? FileState::NotAFile : FileState::Missing;
    Error = File->errorString();
    return nullptr;
  }
  State = FileState::Regular;
  return File;
}

// An open descriptor of a regular file and its size, or -1.
int OpenDescriptor(const QString& Name, FileState& State, QString& Error, qint64& Size,
                   FileStamp* Stamp = nullptr)
{
  const QByteArray Native = QFile::encodeName(Name);
  struct stat St;
  // Looked at before it is opened: a device is not even opened.
  if (Name.isEmpty() || ::stat(Native.constData(), &St) != 0) {
    const int E = Name.isEmpty() ? ENOENT : errno;
    State = StateOfError(E);
    Error = ErrorText(E);
    return -1;
  }
  // A folder, device, pipe or socket is refused with no system text in Error.
  if (!S_ISREG(St.st_mode)) {
    State = FileState::NotAFile;
    return -1;
  }
  // Without waiting: the name may have become a pipe since.
  const int Fd = ::open(Native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (Fd < 0) {
    const int E = errno;
    State = StateOfError(E);
    Error = ErrorText(E);
    return -1;
  }
  // fstat looks at what was actually opened, since the name may have changed between stat and
  // open; the size is taken from this second look.
  if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
    ::close(Fd);
    State = FileState::NotAFile;
    return -1;
  }
  // Blocking reads are restored for what follows; if the flags cannot be read they are left as
  // they are.
  const int Flags = ::fcntl(Fd, F_GETFL);
  if (Flags != -1)
    ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK);
  State = FileState::Regular;
  Size = qint64(St.st_size);
  if (Stamp)
    *Stamp = FileStamp::OfDescriptor(Fd);
  return Fd;
}

} // namespace

FileState CheckFile(const QString& Name)
{
  if (IsResource(Name)) {
    const QFileInfo Info(Name);
    return Info.isFile() ? FileState::Regular : Info.exists() ? FileState::NotAFile : FileState::Missing;
  }
  struct stat St;
  if (Name.isEmpty() || ::stat(QFile::encodeName(Name).constData(), &St) != 0)
    return Name.isEmpty() ? FileState::Missing : StateOfError(errno);
  return S_ISREG(St.st_mode) ? FileState::Regular : FileState::NotAFile;
}

bool IsLinkLoop(const QString& Name)
{
  struct stat St;
  return !Name.isEmpty() && !IsResource(Name) && ::stat(QFile::encodeName(Name).constData(), &St) != 0 &&
         errno == ELOOP;
}

std::unique_ptr<QIODevice> OpenRegularFile(const QString& Name, FileState* State, QString* Error)
{
  FileState S = FileState::Regular;
  QString E;
  if (IsResource(Name)) {
    std::unique_ptr<QFile> File = OpenResource(Name, S, E);
    if (State)
      *State = S;
    if (Error)
      *Error = E;
    return File;
  }
  qint64 Size = 0;
  const int Fd = OpenDescriptor(Name, S, E, Size);
  if (State)
    *State = S;
  if (Error)
    *Error = E;
  if (Fd < 0)
    return nullptr;
  if (Size == 0) {
    // Nothing to read, and nothing is read.
    ::close(Fd);
    auto Empty = std::make_unique<QBuffer>();
    Empty->open(QIODevice::ReadOnly);
    return Empty;
  }
  auto File = std::make_unique<QFile>(Name);
  // AutoCloseHandle hands the descriptor to the QFile, which closes it when destroyed; if the open
  // fails it is closed here instead.
  if (!File->open(Fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(Fd);
    if (State)
      *State = FileState::Unreadable;
    if (Error)
      *Error = File->errorString();
    return nullptr;
  }
  return File;
}

ReadResult ReadRegularFile(const QString& Name, qint64 MaxBytes, QByteArray& Data, QString* Error,
                           FileStamp* Stamp)
{
  Data.clear();
  if (Stamp)
    *Stamp = {};
  FileState S = FileState::Regular;
  QString E;
  if (IsResource(Name)) {
    const std::unique_ptr<QFile> File = OpenResource(Name, S, E);
    if (Error)
      *Error = E;
    if (!File)
      return S == FileState::Missing ? ReadResult::Missing : ReadResult::NotAFile;
    // A resource is measured by QFile's size and refused before any byte is read.
    if (File->size() > MaxBytes)
      return ReadResult::TooLarge;
    Data = File->read(File->size());
    return ReadResult::Done;
  }
  qint64 Size = 0;
  const int Fd = OpenDescriptor(Name, S, E, Size, Stamp);
  if (Error)
    *Error = E;
  if (Fd < 0)
    return S == FileState::Missing    ? ReadResult::Missing
           : S == FileState::NotAFile ? ReadResult::NotAFile
                                      : ReadResult::Unreadable;
  // Closes the descriptor on every return below, the TooLarge one included.
  struct Closer
  {
    int Fd;
    ~Closer() { ::close(Fd); }
  } Close{Fd};
  if (Size > MaxBytes)
    return ReadResult::TooLarge;
  // Sized to what fstat gave; the loop retries reads interrupted by a signal and keeps going after
  // short reads until that size or the file's end.
  Data.resize(qsizetype(Size));
  qint64 Done = 0;
  while (Done < Size) {
    const ssize_t N = ::read(Fd, Data.data() + Done, size_t(Size - Done));
    if (N < 0 && errno == EINTR)
      continue;
    if (N < 0) {
      const int Err = errno;
      Data.clear();
      if (Error)
        *Error = ErrorText(Err);
      return ReadResult::Unreadable;
    }
    if (N == 0)
      break; // shorter than it said: what is there
    Done += N;
  }
  // Drops the unread tail when the file ended early: one said to hold 100 bytes that gave 60 keeps
  // 60.
  Data.truncate(qsizetype(Done));
  // Whether the file still holds these bytes is asked later without
  // reading them again.
  if (Stamp)
    Stamp->Digest = ContentDigest::Of(Data);
  return ReadResult::Done;
}

std::unique_ptr<FilePieces> FilePieces::Open(const QString& Name, qint64 MaxBytes, ReadResult& Result,
                                             QString* Error)
{
  FileState S = FileState::Regular;
  QString E;
  if (IsResource(Name)) {
    QByteArray Data;
    // A resource is read whole into memory; its FilePieces then holds no descriptor, and its stamp
    // stays the default one.
    Result = ReadRegularFile(Name, MaxBytes, Data, Error);
    return Result == ReadResult::Done ? std::make_unique<FilePieces>(Data) : nullptr;
  }
  qint64 Size = 0;
  FileStamp Stamp;
  const int Fd = OpenDescriptor(Name, S, E, Size, &Stamp);
  if (Error)
    *Error = E;
  if (Fd < 0) {
    Result = S == FileState::Missing    ? ReadResult::Missing
             : S == FileState::NotAFile ? ReadResult::NotAFile
                                        : ReadResult::Unreadable;
    return nullptr;
  }
  if (Size > MaxBytes) {
    ::close(Fd);
    Result = ReadResult::TooLarge;
    return nullptr;
  }
  Result = ReadResult::Done;
  // The constructor is private, so make_unique cannot call it; the FilePieces now owns the
  // descriptor and closes it when destroyed.
  std::unique_ptr<FilePieces> File(new FilePieces(Fd, Size));
  *File->FStamp = Stamp;
  return File;
}

FilePieces::FilePieces(int Fd, qint64 Size)
  : FFd(Fd), FSize(Size), FStamp(std::make_unique<FileStamp>()), FDigest(std::make_unique<ContentDigest>())
{
  // Unbuffered: QIODevice keeps no buffer of its own, so every read reaches readData and the piece
  // is the only copy.
  open(ReadOnly | Unbuffered);
}

FilePieces::FilePieces(const QByteArray& Bytes)
  : FSize(Bytes.size()), FPiece(Bytes), FStamp(std::make_unique<FileStamp>()),
    FDigest(std::make_unique<ContentDigest>())
{
  open(ReadOnly | Unbuffered);
}

FilePieces::~FilePieces()
{
  if (FFd >= 0)
    ::close(FFd);
}

bool FilePieces::DigestTo(qint64 End)
{
  QByteArray Buffer;
  // Each ReadFile here starts at FDigested, so it adds its bytes to the digest and moves FDigested
  // on; the buffer is allocated only when something is left to digest.
  while (FDigested < End) {
    if (Buffer.isEmpty())
      Buffer.resize(qsizetype(PieceBytes));
    const qint64 N = std::min<qint64>(End - FDigested, Buffer.size());
    if (!ReadFile(FDigested, Buffer.data(), N))
      return false;
  }
  return true;
}

bool FilePieces::ReadFile(qint64 Pos, char* Data, qint64 Count, bool Tell)
{
  // Fails for bytes held in memory (no descriptor) and for any run outside the size given at
  // opening.
  if (FFd < 0 || Pos < 0 || Count < 0 || Count > FSize - Pos)
    return false;
  // Bytes skipped are digested first: the digest is of the file in order.
  if (Pos > FDigested && !DigestTo(Pos))
    return false;
  // A long read in parts of a few megabytes, each told to OnRead.
  constexpr qint64 ToldEvery = qint64(4) << 20;
  for (qint64 Done = 0; Done < Count;) {
    // Without Tell or OnRead the whole run is asked of one pread, which may still return fewer
    // bytes; the loop carries on from where it stopped.
    const qint64 Part = Tell && OnRead ? std::min(Count - Done, ToldEvery) : Count - Done;
    const ssize_t N = ::pread(FFd, Data + Done, size_t(Part), off_t(Pos + Done));
    if (N < 0 && errno == EINTR)
      continue;
    if (N <= 0)
      return false; // shorter than it said when opened
    Done += N;
    if (Tell && OnRead)
      OnRead(Pos + Done);
  }
  // Only the part past FDigested is added: with 100 bytes digested, a read of bytes 50 to 149 adds
  // bytes 100 to 149 and leaves FDigested at 150; a read wholly before it adds nothing.
  if (Pos <= FDigested && Pos + Count > FDigested) {
    FDigest->Add(Data + (FDigested - Pos), Pos + Count - FDigested);
    FDigested = Pos + Count;
  }
  return true;
}

const char* FilePieces::Piece(qint64 Pos, qint64 Need, qint64& Size)
{
  Size = 0;
  if (Pos < 0 || Pos >= FSize)
    return nullptr;
  // Need becomes at least 1 and at most a piece or what remains of the file.
  Need = std::clamp<qint64>(Need, 1, std::min(PieceBytes, FSize - Pos));
  const qint64 End = FBase + FPiece.size();
  if (Pos < FBase || Pos + Need > End) {
    // Bytes in memory are held whole in the piece, so a miss there cannot be filled.
    if (FFd < 0)
      return nullptr;
    // The bytes held from Pos on stay; the rest is read after them.
    const qint64 Keep = Pos >= FBase && Pos < End ? End - Pos : 0;
    const qint64 Length = std::min(std::max(PieceBytes, Need), FSize - Pos);
    QByteArray Next(qsizetype(Length), Qt::Uninitialized);
    if (Keep > 0)
      std::memcpy(Next.data(), FPiece.constData() + (Pos - FBase), size_t(Keep));
    if (!ReadFile(Pos + Keep, Next.data() + Keep, Length - Keep))
      return nullptr;
    FPiece = std::move(Next);
    FBase = Pos;
  }
  Size = FBase + FPiece.size() - Pos;
  return FPiece.constData() + (Pos - FBase);
}

bool FilePieces::ReadAt(qint64 Pos, char* Data, qint64 Count)
{
  if (Pos < 0 || Count < 0 || Count > FSize - Pos)
    return false;
  // What the piece holds from Pos on, then the rest: a run longer than a
  // piece straight from the file.
  const qint64 End = FBase + FPiece.size();
  if (Pos >= FBase && Pos < End) {
    const qint64 N = std::min(Count, End - Pos);
    std::memcpy(Data, FPiece.constData() + (Pos - FBase), size_t(N));
    Data += N;
    Pos += N;
    Count -= N;
  }
  if (Count == 0)
    return true;
  // A run of a piece or more goes straight into Data with its progress told, and leaves the piece
  // as it was.
  if (Count >= PieceBytes)
    return ReadFile(Pos, Data, Count, true);
  qint64 Size = 0;
  const char* From = Piece(Pos, Count, Size);
  if (!From || Size < Count)
    return false;
  std::memcpy(Data, From, size_t(Count));
  return true;
}

qint64 FilePieces::readData(char* Data, qint64 MaxSize)
{
  // pos() is QIODevice's current position: at the end this gives 0, past it -1.
  const qint64 Count = std::min(MaxSize, FSize - pos());
  if (Count <= 0)
    return Count == 0 ? 0 : -1;
  return ReadAt(pos(), Data, Count) ? Count : -1;
}

FileStamp FilePieces::Stamp()
{
  FileStamp S = *FStamp;
  // A stamp whose Exists is false, and an instance with no descriptor, keep the stored stamp
  // without a digest.
  if (FFd >= 0 && S.Exists) {
    if (DigestTo(FSize))
      S.Digest = FDigest->Result();
    // Read again from here on: a new sum.
    FDigested = 0;
  }
  return S;
}

} // namespace platform
