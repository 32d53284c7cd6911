/*
 * Stores many small named subfiles in nested folders inside one file of fixed-size blocks, where a
 * table of 16-bit entries links each block to the next block of its chain. Block 0 is the header,
 * block 1 starts the chain of table blocks, and block 2 starts the root folder's stream. Reads and
 * writes go through an in-memory overlay (FDirty) that reaches the disk only in Commit(), first as
 * a checksummed journal and then in place. Open folders are reference-counted handles; Close()
 * saves them bottom-up into their parents' entries, then the table and header, and then commits.
 */
#include "KVCompoundFile.h"

#include "Exception.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The first 16 bytes of block 0; the constructor refuses a file whose header does not start with
// exactly these bytes.
const char Magic[] = "KVCompoundFile10";
// The journal layout is these 8 bytes, a 4-byte record count, the records, an 8-byte checksum of
// everything before it, and then the trailer.
const char JournalMagic[] = "KVCFJRN1";
const char JournalTrailer[] = "COMMITOK";
// Each table block holds 1024 little-endian 16-bit entries, which is 2048 bytes or exactly one
// block.
constexpr int EntriesPerTableBlock = 1024;
constexpr int MaxTableBlocks = 64;
// The fixed part of a stored directory entry: the name length byte, kind, first block, size, time
// and reserved field, which comes to 20 bytes plus the name itself.
constexpr int MinEntryBytes = 1 + 1 + 2 + 4 + 8 + 4;
// One journal record is a 4-byte block number followed by the full block, 2052 bytes in all.
constexpr int JournalRecord = 4 + TKVCompoundFile::BlockSize;

[[noreturn]] void Fail(const char* Text) { throw Exception(QString::fromLatin1(Text)); }

// Throws the damage type, which the callers answer by starting a new container rather than
// reporting a plain failure.
[[noreturn]] void Refuse(const char* Text) { throw ECompoundFileDamaged(QString::fromLatin1(Text)); }

[[noreturn]] void Damaged() { Refuse("Stream is not a compound file: chain invalid"); }

// 64-bit FNV-1a over the whole journal body; ReadCompleteJournal recomputes it, so a journal with
// altered or missing bytes is not replayed.
quint64 Fnv1a(const char* Data, qint64 Size)
{
  quint64 h = 1469598103934665603ULL;
  for (qint64 i = 0; i < Size; ++i) {
    h ^= static_cast<unsigned char>(Data[i]);
    h *= 1099511628211ULL;
  }
  return h;
}

// Calls the test hook, if one is set, with the number of the commit step about to happen.
void Step(int N)
{
  if (TKVCompoundFile::CommitStepHook)
    TKVCompoundFile::CommitStepHook(N);
}

// A negative Offset writes at the descriptor's current position, which is used for the journal;
// otherwise pwrite goes to Offset. An interrupted call is retried, while an error or a zero-byte
// write returns false.
bool WriteAll(int Fd, const char* Data, qint64 Size, qint64 Offset)
{
  while (Size > 0) {
    const ssize_t n =
      Offset >= 0 ? ::pwrite(Fd, Data, size_t(Size), Offset) : ::write(Fd, Data, size_t(Size));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    Data += n;
    Size -= n;
    if (Offset >= 0)
      Offset += n;
  }
  return true;
}

// Whether Fd is a regular file's; it is set back to blocking.
bool IsRegularFd(int Fd)
{
  struct stat st
  {};
  if (::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  const int flags = ::fcntl(Fd, F_GETFL);
  if (flags != -1)
    ::fcntl(Fd, F_SETFL, flags & ~O_NONBLOCK);
  return true;
}

// Reads exactly Size bytes at Offset. End of file before that, or an error, returns false; a call
// interrupted by a signal is retried.
bool ReadAll(int Fd, char* Data, qint64 Size, qint64 Offset)
{
  while (Size > 0) {
    const ssize_t n = ::pread(Fd, Data, size_t(Size), Offset);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    Data += n;
    Size -= n;
    Offset += n;
  }
  return true;
}

// Flushes the folder itself so that a newly created journal's entry in it is on disk. Errors are
// ignored.
void SyncContainerFolder(int Folder)
{
  const int fd = ::openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The folder of a container file, held open, found as the settings find
// theirs: never through a link another user put in a shared sticky folder.
// Its name in it is Name.
int ContainerFolder(const QString& FileName, QByteArray& Name)
{
  // Takes the folder from the absolute path; the held folder descriptor, not the path, is used for
  // every later open, rename and unlink.
  const QFileInfo Info(FileName);
  platform::SaveTarget Where = platform::ResolveSaveFolder(Info.absolutePath());
  if (Where.Error != 0) {
    errno = Where.Error;
    return -1;
  }
  Name = QFile::encodeName(Info.fileName());
  // Hands the folder descriptor to the caller and leaves -1 in Where.
  return std::exchange(Where.Folder, -1);
}

// Whether a file opened in Folder may serve as the user's: not one of
// another user in a folder that everybody may write and that is sticky (he
// would read what is written to it, and what it gives would be his).
bool OwnContainerFile(int Fd, int Folder)
{
  struct stat File
  {
  }, Holder{};
  return ::fstat(Fd, &File) == 0 && ::fstat(Folder, &Holder) == 0 &&
         platform::OwnInSharedFolder(File.st_uid, Holder.st_uid, Holder.st_mode);
}

// Folders sort before subfiles; within a kind by the case-folded name, in the
// fixed order of its UTF-16 units, whatever the user's locale, and names that
// fold alike by their bytes. File names here differ by case ("Etikett.lzq"
// and "etikett.lzq" are two files), so only the exact name matches; a folder
// written when names were folded keeps its order, as its names are unique
// under folding.
int CompareEntry(const TaaCFDirEntry& E, quint8 Kind, const QString& Key, const QByteArray& Name)
{
  if (E.Kind != Kind)
    return E.Kind < Kind ? -1 : 1;
  if (const int c = E.Key.compare(Key))
    return c;
  return E.Name < Name ? -1 : Name < E.Name ? 1 : 0;
}

// The case-folded sort key stored with each entry and compared first by CompareEntry.
QString KeyOf(const QByteArray& Name) { return QString::fromUtf8(Name).toCaseFolded(); }

// Binary search trusting the stored order; Index is also the insertion place.
bool Lookup(const TCFFolder* Folder, quint8 Kind, const QByteArray& Name, int& Index)
{
  const QString Key = KeyOf(Name);
  // When an equal entry is found, the search goes on to the left (hi = mid - 1, lo = mid), so
  // Index ends on the first equal entry. For example, looking up subfile "b" in [folder x, subfile
  // a, subfile c] fails with Index 2, the place to insert it.
  int lo = 0;
  int hi = int(Folder->Entries.size()) - 1;
  bool found = false;
  while (hi >= lo) {
    const int mid = (lo + hi) / 2;
    const int c = CompareEntry(Folder->Entries[size_t(mid)], Kind, Key, Name);
    if (c < 0)
      lo = mid + 1;
    else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        lo = mid;
      }
    }
  }
  Index = lo;
  return found;
}

// The name's length is stored in a single byte by SerialiseDirectory, so 255 is the most it can
// hold.
void CheckName(const QByteArray& Name)
{
  if (Name.size() > 255)
    Fail("TKVCompoundFile: name longer than 255 bytes");
}
} // namespace

void (*TKVCompoundFile::CommitStepHook)(int Step) = nullptr;

TKVCompoundFile::TOpenMode TKVCompoundFile::ModeFor(const QString& FileName)
{
  // An existing file that is empty is still opened read-write; the constructor then formats it
  // because its length is 0.
  return QFileInfo::exists(FileName) ? TOpenMode::OpenReadWrite : TOpenMode::Create;
}

QString TKVCompoundFile::JournalName(const QString& FileName)
{
  return FileName + QStringLiteral("-journal");
}

double TKVCompoundFile::DateTimeToDays(const QDateTime& Time)
{
  // Whole days from the fixed epoch plus the fraction of the day, so 36 hours after the epoch
  // gives 1.5.
  const qint64 days = QDate(1899, 12, 30).daysTo(Time.date());
  return double(days) + double(Time.time().msecsSinceStartOfDay()) / 86400000.0;
}

// The constructor formats a new container or checks an existing one. On any throw it marks the
// object closed and releases the descriptors, so the destructor's Close() does nothing.
TKVCompoundFile::TKVCompoundFile(const QString& FileName, TOpenMode Mode) : FFileName(FileName)
{
  try {
    OpenFile(Mode);
    FHeader = QByteArray(BlockSize, '\0');
    if (FDiskLength == 0) {
      FormatNew();
      return;
    }
    // The file must hold at least the header, the first table block and the root stream, be whole
    // blocks, and stay within 16-bit block numbers. A 5000-byte file is refused because 5000 is
    // not a multiple of 2048.
    if (FDiskLength < 3 * BlockSize || FDiskLength % BlockSize != 0 ||
        FDiskLength > qint64(MaxBlocks) * BlockSize)
      Refuse("Stream is not a compound file: wrong size");
    // FFileLength starts at the disk length, which for read-only includes the journal's blocks,
    // and then grows as blocks are appended in memory.
    FFileLength = FDiskLength;
    FHeader = ReadBlock(0);
    // The header stores the block size at byte 16, the count of table blocks at 20 and the root
    // stream's length at 24.
    const qint32 blockSize = qFromLittleEndian<qint32>(FHeader.constData() + 16);
    const qint32 tableCount = qFromLittleEndian<qint32>(FHeader.constData() + 20);
    if (std::memcmp(FHeader.constData(), Magic, 16) != 0 || blockSize != BlockSize || tableCount < 1)
      Refuse("Stream is not a compound file: header invalid");
    LoadTable();
  } catch (...) {
    FClosed = true;
    ReleaseFile();
    throw;
  }
}

TKVCompoundFile::~TKVCompoundFile()
{
  try {
    Close();
  } catch (...) {
    // The callers treat a failed write-back as a failed cache write.
  }
}

void TKVCompoundFile::OpenFile(TOpenMode Mode)
{
  // The open steps run in this order: folder, descriptor, regular-file and owner checks, lock,
  // then journal handling. The lock is taken before the journal is touched, so only one writer
  // ever replays or removes it.
  FReadOnly = Mode == TOpenMode::ReadOnly;
  const auto CannotOpen = [this](const QString& Why) {
    return Exception(
      QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(FFileName), Why));
  };
  // Everything of the file (its journal, its removal) happens in the folder
  // found here, whatever links change on the way meanwhile.
  FFolder = ContainerFolder(FFileName, FName);
  if (FFolder < 0)
    throw CannotOpen(QString::fromLocal8Bit(std::strerror(errno)));
  // Not waiting on a pipe put in the file's place; only a regular file is
  // used.
  // A cache tells which pictures the user looked at: only the user reads it.
  // A link in its place is not followed.
  int flags = (FReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
  if (Mode == TOpenMode::Create)
    flags |= O_CREAT;
  FFd = ::openat(FFolder, FName.constData(), flags, 0600);
  if (FFd < 0)
    throw CannotOpen(QString::fromLocal8Bit(std::strerror(errno)));
  if (!IsRegularFd(FFd)) {
    ::close(FFd);
    FFd = -1;
    throw CannotOpen(QStringLiteral("It is not a regular file"));
  }
  if (!OwnContainerFile(FFd, FFolder)) {
    ::close(FFd);
    FFd = -1;
    throw CannotOpen(QStringLiteral("It belongs to another user in a shared folder"));
  }
  // A writer has the file to itself; readers share it with each other only.
  if (::flock(FFd, (FReadOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    ::close(FFd);
    FFd = -1;
    throw Exception(
      QStringLiteral("Cannot open file \"%1\". The process cannot access the file because it is "
                     "being used by another process")
        .arg(QDir::toNativeSeparators(FFileName)));
  }
  // One made readable to all before is the user's own again once written.
  struct stat own
  {};
  if (!FReadOnly && ::fstat(FFd, &own) == 0 && own.st_uid == ::geteuid() && (own.st_mode & 077))
    (void)::fchmod(FFd, own.st_mode & 0700);
  // Create empties the file and drops any journal, since its blocks belong to the old contents. A
  // read-write open finishes a stopped commit before the size is read, so FDiskLength includes the
  // replayed blocks.
  if (Mode == TOpenMode::Create) {
    ::unlinkat(FFolder, JournalLeaf().constData(), 0);
    if (::ftruncate(FFd, 0) != 0)
      Fail("Stream write error");
  } else if (!FReadOnly)
    ReplayJournal();
  struct stat st
  {};
  if (::fstat(FFd, &st) != 0)
    Fail("Stream read error");
  FDiskLength = st.st_size;
  if (FReadOnly && FDiskLength > 0) {
    // The blocks a stopped writer committed stand in for the file's own.
    std::vector<std::pair<int, QByteArray>> blocks;
    // A reader writes nothing, so a complete journal is laid over the file through FDirty. Close()
    // never commits it, because a read-only object skips WriteBack and Commit.
    if (ReadCompleteJournal(blocks))
      for (auto& [block, data] : blocks) {
        FDiskLength = std::max(FDiskLength, qint64(block + 1) * BlockSize);
        FDirty[block] = std::move(data);
      }
  }
}

bool TKVCompoundFile::ReadCompleteJournal(std::vector<std::pair<int, QByteArray>>& Blocks) const
{
  const int fd =
    ::openat(FFolder, JournalLeaf().constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0)
    return false;
  if (!IsRegularFd(fd) || !OwnContainerFile(fd, FFolder)) {
    ::close(fd);
    return false;
  }
  struct stat st
  {};
  QByteArray data;
  bool complete = false;
  // The smallest journal has no records and is 28 bytes. The size limit stops an oversized file
  // from being read into memory.
  if (::fstat(fd, &st) == 0 && st.st_size >= 8 + 4 + 8 + 8 &&
      st.st_size <= 8 + 4 + qint64(MaxBlocks + 2) * JournalRecord + 16) {
    data.resize(qsizetype(st.st_size));
    if (ReadAll(fd, data.data(), data.size(), 0)) {
      const quint32 count = qFromLittleEndian<quint32>(data.constData() + 8);
      // The body is the magic, the count and the records. For example, 3 records give 12 + 3 *
      // 2052 = 6168 bytes, and the file must then be exactly 6184 bytes including the checksum and
      // trailer.
      const qint64 body = 12 + qint64(count) * JournalRecord;
      complete = std::memcmp(data.constData(), JournalMagic, 8) == 0 && count <= quint32(MaxBlocks + 2) &&
                 data.size() == body + 16 &&
                 qFromLittleEndian<quint64>(data.constData() + body) == Fnv1a(data.constData(), body) &&
                 std::memcmp(data.constData() + body + 8, JournalTrailer, 8) == 0;
      for (quint32 i = 0; complete && i < count; ++i) {
        const char* rec = data.constData() + 12 + qint64(i) * JournalRecord;
        const quint32 block = qFromLittleEndian<quint32>(rec);
        // A record naming a block beyond the addressable range makes the whole journal count as
        // torn.
        if (block >= quint32(MaxBlocks))
          complete = false;
        else
          Blocks.emplace_back(int(block), QByteArray(rec + 4, BlockSize));
      }
    }
  }
  ::close(fd);
  // A partial result is never returned: on any failure Blocks is emptied.
  if (!complete)
    Blocks.clear();
  return complete;
}

// A complete journal is the commit of a writer that was stopped while it
// wrote the blocks in place: finish its work. A torn one never committed.
void TKVCompoundFile::ReplayJournal()
{
  std::vector<std::pair<int, QByteArray>> blocks;
  if (ReadCompleteJournal(blocks)) {
    for (const auto& [block, data] : blocks)
      if (!WriteAll(FFd, data.constData(), BlockSize, qint64(block) * BlockSize))
        Fail("Stream write error");
    // The blocks must be on disk before the journal that could redo them is removed.
    if (::fdatasync(FFd) != 0)
      Fail("Stream write error");
  }
  ::unlinkat(FFolder, JournalLeaf().constData(), 0);
}

// Formats an empty file: the header with table count 1 and a root length of 0, the first table
// block, and an empty root block. All three are only in FDirty until the first commit.
void TKVCompoundFile::FormatNew()
{
  std::memcpy(FHeader.data(), Magic, 16);
  qToLittleEndian<qint32>(BlockSize, FHeader.data() + 16);
  qToLittleEndian<qint32>(1, FHeader.data() + 20);
  AppendBlock(FHeader);
  // Filling with 0xFF makes every entry FreeBlock; the entries of blocks 0 to 2 are then set to
  // EndOfChain, so each is a one-block chain.
  QByteArray table(BlockSize, char(0xFF));
  for (int i = 0; i < 3; ++i)
    qToLittleEndian<quint16>(EndOfChain, table.data() + 2 * i);
  AppendBlock(table);
  FTable.assign(EntriesPerTableBlock, FreeBlock);
  FTable[0] = FTable[1] = FTable[2] = EndOfChain;
  FTableBlocks = {1};
  AppendBlock(QByteArray(BlockSize, '\0'));
}

// Follows the chain of table blocks from block 1. Each table block adds 1024 entries to FTable,
// and the entry of the block just read names the next table block.
void TKVCompoundFile::LoadTable()
{
  FTable.clear();
  FTableBlocks.clear();
  const int fileBlocks = int(FFileLength / BlockSize);
  int block = 1;
  for (;;) {
    // The table chain is bounded by the most table blocks a container can
    // have; a loop or a link outside the file is damage.
    if (int(FTableBlocks.size()) >= MaxTableBlocks || block >= fileBlocks ||
        std::find(FTableBlocks.begin(), FTableBlocks.end(), block) != FTableBlocks.end())
      Damaged();
    FTableBlocks.push_back(block);
    const QByteArray data = ReadBlock(block);
    for (int i = 0; i < EntriesPerTableBlock; ++i)
      FTable.push_back(qFromLittleEndian<quint16>(data.constData() + 2 * i));
    // The block's own entry must lie among the entries loaded so far, or its successor cannot be
    // known.
    if (size_t(block) >= FTable.size())
      Damaged();
    const quint16 next = FTable[size_t(block)];
    if (next == EndOfChain)
      break;
    block = next;
  }
  std::sort(FTableBlocks.begin(), FTableBlocks.end());
  // Every block of the file needs its entry.
  if (FTable.size() < size_t(fileBlocks))
    Damaged();
}

// Bounds are checked against the logical length, so blocks appended in memory but not yet
// committed can be read from FDirty.
QByteArray TKVCompoundFile::ReadBlock(int Block)
{
  if (Block < 0 || qint64(Block + 1) * BlockSize > FFileLength)
    Refuse("Stream read error");
  const auto it = FDirty.find(Block);
  if (it != FDirty.end())
    return it->second;
  QByteArray data(BlockSize, Qt::Uninitialized);
  if (!ReadAll(FFd, data.data(), BlockSize, qint64(Block) * BlockSize))
    Fail("Stream read error");
  return data;
}

// Blocks reach the disk only at the commit.
void TKVCompoundFile::WriteBlock(int Block, const QByteArray& Data)
{
  FDirty[Block] = Data;
  FFileLength = std::max(FFileLength, qint64(Block + 1) * BlockSize);
}

int TKVCompoundFile::AppendBlock(const QByteArray& Data)
{
  // The next block goes exactly at the current logical end of the file.
  const int block = int(FFileLength / BlockSize);
  WriteBlock(block, Data);
  return block;
}

// The successor of Block, -1 at the end; Steps bounds the walk.
int TKVCompoundFile::NextInChain(int Block, int& Steps) const
{
  // Steps counts the links followed. More links than the file has blocks can only come from a
  // loop.
  if (++Steps > int(FFileLength / BlockSize))
    Damaged();
  const quint16 next = FTable[size_t(Block)];
  if (next == EndOfChain)
    return -1;
  // Block 0 is the header and FreeBlock marks an unused block; neither may appear inside a chain,
  // and neither may a link past the file or the table.
  if (next == 0 || next == FreeBlock || qint64(next + 1) * BlockSize > FFileLength ||
      size_t(next) >= FTable.size())
    Damaged();
  return next;
}

int TKVCompoundFile::AllocateBlock()
{
  // Reuses the lowest free block first; the file grows only when none is left.
  const size_t limit = std::min(FTable.size(), size_t(MaxBlocks));
  int found = -1;
  for (size_t i = 0; i < limit; ++i)
    if (FTable[i] == FreeBlock) {
      found = int(i);
      break;
    }
  if (found < 0) {
    // The new table block takes the first block number that the table does not yet cover, and that
    // block must be the file's current end. For example, with 1024 entries all in use and a
    // 1024-block file, block 1024 becomes a table block, entries 1024 to 2047 are added, and block
    // 1025 is returned.
    const int tableBlock = int(FTable.size());
    if (tableBlock + 1 >= MaxBlocks || int(FTableBlocks.size()) >= MaxTableBlocks)
      Refuse("TKVCompoundFile: the container is full");
    if (FFileLength != qint64(tableBlock) * BlockSize)
      Damaged();
    AppendBlock(QByteArray(BlockSize, char(0xFF)));
    FTable.resize(FTable.size() + EntriesPerTableBlock, FreeBlock);
    FTable[size_t(FTableBlocks.back())] = quint16(tableBlock);
    FTable[size_t(tableBlock)] = EndOfChain;
    FTableBlocks.push_back(tableBlock);
    // Raises the header's table-block count; WriteBack later writes the header to disk.
    qToLittleEndian<qint32>(qFromLittleEndian<qint32>(FHeader.constData() + 20) + 1, FHeader.data() + 20);
    found = tableBlock + 1;
  }
  FTable[size_t(found)] = EndOfChain;
  // A block claimed past the end extends the logical length, so ReadBlock and NextInChain accept
  // it before it is written.
  if (qint64(found) * BlockSize >= FFileLength)
    FFileLength = qint64(found + 1) * BlockSize;
  return found;
}

void TKVCompoundFile::FreeChain(int First, bool KeepFirst)
{
  // Refuses the header block, a block outside the table, or a start that is already free, any of
  // which would mean a damaged entry.
  if (First <= 0 || size_t(First) >= FTable.size() || FTable[size_t(First)] == FreeBlock)
    Damaged();
  // Walk (and check) the whole chain before a link is changed.
  std::vector<int> chain;
  int steps = 0;
  for (int b = First; b >= 0; b = NextInChain(b, steps))
    chain.push_back(b);
  for (size_t i = KeepFirst ? 1 : 0; i < chain.size(); ++i)
    FTable[size_t(chain[i])] = FreeBlock;
  // With KeepFirst the first block stays allocated as a one-block chain, ready for WriteChain to
  // reuse.
  if (KeepFirst)
    FTable[size_t(First)] = EndOfChain;
}

// Rewrites the chain that starts at First: old links are freed first, and each block is then
// filled and new blocks are allocated as the data needs them. For example, 5000 bytes use First
// plus two allocated blocks (2048 + 2048 + 904), with the rest of the last block filled with 0xCC.
// Empty Data still writes one filled block.
void TKVCompoundFile::WriteChain(int First, const QByteArray& Data)
{
  FreeChain(First, true);
  int block = First;
  qint64 pos = 0;
  for (;;) {
    const qint64 n = std::min<qint64>(Data.size() - pos, BlockSize);
    QByteArray chunk(BlockSize, char(0xCC));
    if (n > 0)
      std::memcpy(chunk.data(), Data.constData() + pos, size_t(n));
    WriteBlock(block, chunk);
    pos += n;
    if (pos >= Data.size())
      break;
    const int next = AllocateBlock();
    FTable[size_t(block)] = quint16(next);
    block = next;
  }
  FTable[size_t(block)] = EndOfChain;
}

QByteArray TKVCompoundFile::ReadChain(int First, qint64 Size)
{
  if (Size < 0)
    Damaged();
  if (Size == 0)
    return {};
  // A zero size was handled above, so only a non-empty stream needs a real first block.
  if (First <= 0 || qint64(First + 1) * BlockSize > FFileLength || FTable[size_t(First)] == FreeBlock)
    Damaged();
  std::vector<int> chain;
  int steps = 0;
  for (int b = First; b >= 0; b = NextInChain(b, steps))
    chain.push_back(b);
  // The chain is walked and checked in full before reading. It must be long enough for Size;
  // blocks beyond Size add nothing to the result.
  if (qint64(chain.size()) * BlockSize < Size)
    Damaged();
  QByteArray out;
  out.reserve(qsizetype(Size));
  for (int b : chain) {
    const QByteArray data = ReadBlock(b);
    const qint64 n = std::min<qint64>(Size - out.size(), BlockSize);
    if (n > 0)
      out.append(data.constData(), qsizetype(n));
  }
  return out;
}

// A handle is valid only when it is the root or a folder still held in FOpenFolders, compared by
// pointer.
bool TKVCompoundFile::IsValidHandle(const TCFFolder* Folder) const
{
  if (!Folder)
    return false;
  if (Folder == FRoot.get())
    return true;
  return std::any_of(FOpenFolders.begin(), FOpenFolders.end(),
                     [&](const auto& f) { return f.get() == Folder; });
}

void TKVCompoundFile::ParseDirectory(TCFFolder* Folder, const QByteArray& Stream)
{
  const char* p = Stream.constData();
  qint64 left = Stream.size();
  if (left < 4)
    Damaged();
  const qint32 count = qFromLittleEndian<qint32>(p);
  p += 4;
  left -= 4;
  // Every entry needs at least 20 bytes, so a count too large for the stream is refused before
  // anything is reserved. Ten entries, for example, need at least 200 bytes.
  if (count < 0 || qint64(count) * MinEntryBytes > left)
    Damaged();
  Folder->Entries.reserve(size_t(count));
  for (qint32 i = 0; i < count; ++i) {
    TaaCFDirEntry e;
    const int len = quint8(*p);
    if (left < MinEntryBytes + len)
      Damaged();
    e.Name = QByteArray(p + 1, len);
    p += 1 + len;
    e.Kind = quint8(p[0]);
    e.FirstBlock = qFromLittleEndian<quint16>(p + 1);
    e.Size = qFromLittleEndian<qint32>(p + 3);
    e.Time = qFromLittleEndian<double>(p + 7);
    e.Reserved = qFromLittleEndian<qint32>(p + 15);
    p += 19;
    left -= MinEntryBytes + len;
    // Only folders (1) and subfiles (2) are allowed; any other kind, or a negative size, means
    // damage.
    if ((e.Kind != 1 && e.Kind != 2) || e.Size < 0)
      Damaged();
    e.Key = KeyOf(e.Name);
    Folder->Entries.push_back(std::move(e));
  }
}

// Writes the exact layout that ParseDirectory reads. The one-byte name length is valid because
// CheckName limits names to 255 bytes.
QByteArray TKVCompoundFile::SerialiseDirectory(const TCFFolder* Folder) const
{
  QByteArray out;
  char buf[8];
  qToLittleEndian<qint32>(qint32(Folder->Entries.size()), buf);
  out.append(buf, 4);
  for (const TaaCFDirEntry& e : Folder->Entries) {
    out.append(char(quint8(e.Name.size())));
    out.append(e.Name);
    out.append(char(e.Kind));
    qToLittleEndian<quint16>(e.FirstBlock, buf);
    out.append(buf, 2);
    qToLittleEndian<qint32>(e.Size, buf);
    out.append(buf, 4);
    qToLittleEndian<double>(e.Time, buf);
    out.append(buf, 8);
    qToLittleEndian<qint32>(e.Reserved, buf);
    out.append(buf, 4);
  }
  return out;
}

TCFFolder* TKVCompoundFile::GetRoot()
{
  // The root is parsed on first use from the chain at block 2, using the length stored in the
  // header. A length of 0, as in a newly formatted file, gives an empty root.
  if (!FRoot) {
    auto root = std::make_unique<TCFFolder>();
    const qint32 length = qFromLittleEndian<qint32>(FHeader.constData() + 24);
    if (length < 0)
      Damaged();
    if (length > 0)
      ParseDirectory(root.get(), ReadChain(2, length));
    FRoot = std::move(root);
  }
  return FRoot.get();
}

TCFFolder* TKVCompoundFile::AddFolder(TCFFolder* Parent, const QByteArray& Name)
{
  try {
    if (!IsValidHandle(Parent))
      Fail("TKVCompoundFile.AddFolder: parent is not valid handle");
    CheckName(Name);
    const QString key = KeyOf(Name);
    int index = 0;
    // An existing folder that is already open is shared: both it and its parent gain a reference,
    // which CloseFolder releases.
    if (Lookup(Parent, 1, Name, index)) {
      for (const auto& f : FOpenFolders)
        if (f->Parent == Parent && f->Name == Name) {
          ++Parent->RefCount;
          ++f->RefCount;
          return f.get();
        }
      auto folder = std::make_unique<TCFFolder>();
      folder->Parent = Parent;
      folder->Name = Name;
      const TaaCFDirEntry& e = Parent->Entries[size_t(index)];
      // A folder with no entries is stored with size 0 and may have no chain.
      if (e.Size != 0)
        ParseDirectory(folder.get(), ReadChain(e.FirstBlock, e.Size));
      ++Parent->RefCount;
      FOpenFolders.push_back(std::move(folder));
      return FOpenFolders.back().get();
    }
    auto folder = std::make_unique<TCFFolder>();
    folder->Parent = Parent;
    folder->Name = Name;
    // A new folder is created empty and marked modified, so that SaveFolder later writes its entry
    // back.
    folder->Modified = true;
    TaaCFDirEntry e;
    e.Name = Name;
    e.Kind = 1;
    e.Key = key;
    Parent->Entries.insert(Parent->Entries.begin() + index, std::move(e));
    Parent->Modified = true;
    ++Parent->RefCount;
    FOpenFolders.push_back(std::move(folder));
    return FOpenFolders.back().get();
  } catch (...) {
    // Any failure blocks the write-back in Close(), so the file keeps its committed state.
    FFailed = true;
    throw;
  }
}

TaaCFDirEntry TKVCompoundFile::UpdateSubfile(TCFFolder* Folder, const QByteArray& Name,
                                             const QByteArray& Data)
{
  try {
    if (!IsValidHandle(Folder))
      Fail("TKVCompoundFile.UpdateSubfile: parent is not valid handle");
    CheckName(Name);
    const QString key = KeyOf(Name);
    int index = 0;
    if (!Lookup(Folder, 2, Name, index)) {
      TaaCFDirEntry e;
      e.Name = Name;
      e.Kind = 2;
      e.Key = key;
      Folder->Entries.insert(Folder->Entries.begin() + index, std::move(e));
    }
    TaaCFDirEntry& e = Folder->Entries[size_t(index)];
    // Empty data frees the whole chain and leaves FirstBlock at 0, which ReadChain accepts
    // together with size 0.
    if (Data.isEmpty()) {
      if (e.FirstBlock != 0) {
        FreeChain(e.FirstBlock, false);
        e.FirstBlock = 0;
      }
    } else {
      if (e.FirstBlock == 0)
        e.FirstBlock = quint16(AllocateBlock());
      WriteChain(e.FirstBlock, Data);
    }
    e.Size = qint32(Data.size());
    e.Time = Now();
    Folder->Modified = true;
    // Returns a copy of the entry, since a later insert can move the stored one.
    return e;
  } catch (...) {
    FFailed = true;
    throw;
  }
}

QStringList TKVCompoundFile::SplitPath(const QString& Path) const
{
  // Both slash kinds become separators, colons are dropped, and each pair of backslashes becomes
  // one. For example, "C:/x//y" becomes C\x\y, which splits into C, x and y; a leading separator
  // gives an empty first name.
  QString s = Path;
  s.replace(QLatin1Char('/'), QLatin1Char('\\'));
  s.remove(QLatin1Char(':'));
  QString collapsed;
  collapsed.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    collapsed.append(s[i]);
    if (s[i] == QLatin1Char('\\') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\\'))
      ++i;
  }
  return collapsed.split(QLatin1Char('\\'), Qt::KeepEmptyParts);
}

TCFFolder* TKVCompoundFile::OpenPath(const QString& Path, QByteArray& Last)
{
  const QStringList parts = SplitPath(Path);
  TCFFolder* folder = GetRoot();
  // Every part but the last is a folder, created when missing; each step also adds a reference
  // that CloseFolder gives back at Close().
  for (qsizetype i = 0; i + 1 < parts.size(); ++i)
    folder = AddFolder(folder, parts[i].toUtf8());
  Last = parts.last().toUtf8();
  CheckName(Last);
  return folder;
}

// The folders of Path as far as they exist: a lookup adds nothing.
TCFFolder* TKVCompoundFile::FindPath(const QString& Path, QByteArray& Last)
{
  const QStringList parts = SplitPath(Path);
  TCFFolder* folder = GetRoot();
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    const QByteArray name = parts[i].toUtf8();
    CheckName(name);
    int index = 0;
    if (!Lookup(folder, 1, name, index))
      return nullptr;
    // The folder exists, so AddFolder only opens it and creates nothing.
    folder = AddFolder(folder, name);
  }
  Last = parts.last().toUtf8();
  CheckName(Last);
  return folder;
}

void TKVCompoundFile::WriteFile(const QString& Path, const QByteArray& Data, double Time)
{
  try {
    if (FReadOnly)
      Fail("TKVCompoundFile: opened for reading only");
    QByteArray name;
    TCFFolder* folder = OpenPath(Path, name);
    // UpdateSubfile stamps the entry with Now(); the entry is looked up again so that the caller's
    // Time replaces that stamp.
    UpdateSubfile(folder, name, Data);
    int index = 0;
    if (Lookup(folder, 2, name, index))
      folder->Entries[size_t(index)].Time = Time;
  } catch (...) {
    FFailed = true;
    throw;
  }
}

bool TKVCompoundFile::ReadFile(const QString& Path, double& Time, QByteArray& Data)
{
  try {
    QByteArray name;
    TCFFolder* folder = FindPath(Path, name);
    int index = 0;
    // A missing folder or subfile is a plain miss, not an error.
    if (!folder || !Lookup(folder, 2, name, index))
      return false;
    const TaaCFDirEntry& e = folder->Entries[size_t(index)];
    Data = ReadChain(e.FirstBlock, e.Size);
    Time = e.Time;
    return true;
  } catch (...) {
    FFailed = true;
    throw;
  }
}

double TKVCompoundFile::Now() const { return DateTimeToDays(platform::Clock().Now()); }

// Stores a changed folder's stream in its chain and updates its entry in the parent. Marking the
// parent modified carries the change upward until the root is written.
void TKVCompoundFile::SaveFolder(TCFFolder* Folder)
{
  if (!Folder->Modified)
    return;
  TCFFolder* parent = Folder->Parent;
  int index = 0;
  if (!parent || !Lookup(parent, 1, Folder->Name, index))
    Damaged();
  TaaCFDirEntry& e = parent->Entries[size_t(index)];
  // An emptied folder gives up its chain, like an empty subfile.
  if (Folder->Entries.empty()) {
    if (e.FirstBlock != 0)
      FreeChain(e.FirstBlock, false);
    e.FirstBlock = 0;
    e.Size = 0;
  } else {
    const QByteArray stream = SerialiseDirectory(Folder);
    if (e.FirstBlock == 0)
      e.FirstBlock = quint16(AllocateBlock());
    WriteChain(e.FirstBlock, stream);
    e.Size = qint32(stream.size());
  }
  e.Time = Now();
  parent->Modified = true;
}

void TKVCompoundFile::CloseFolder(TCFFolder* Folder)
{
  // The last release erases the handle and destroys the folder, so the parent pointer is read
  // before Folder is released.
  auto release = [this](TCFFolder* F) {
    if (--F->RefCount <= 0)
      FOpenFolders.erase(
        std::find_if(FOpenFolders.begin(), FOpenFolders.end(), [F](const auto& p) { return p.get() == F; }));
  };
  SaveFolder(Folder);
  TCFFolder* parent = Folder->Parent;
  release(Folder);
  // Releases the reference that AddFolder added to the parent. The root is never released here
  // because it is owned by FRoot.
  if (parent && parent != FRoot.get()) {
    SaveFolder(parent);
    release(parent);
  }
}

void TKVCompoundFile::WriteBack()
{
  // Closes the most recently opened folders first. The bounds check is needed because a
  // CloseFolder call can also erase a parent, which shrinks the vector.
  for (qsizetype i = qsizetype(FOpenFolders.size()) - 1; i >= 0; --i)
    if (i < qsizetype(FOpenFolders.size()))
      CloseFolder(FOpenFolders[size_t(i)].get());
  if (FRoot && FRoot->Modified) {
    const QByteArray stream = SerialiseDirectory(FRoot.get());
    // The root chain always starts at block 2, and its length goes to header byte 24.
    WriteChain(2, stream);
    qToLittleEndian<qint32>(qint32(stream.size()), FHeader.data() + 24);
  }
  // The table is written only after every chain has been changed, and the header is written last
  // of all.
  for (size_t k = 0; k < FTableBlocks.size(); ++k) {
    QByteArray data(BlockSize, Qt::Uninitialized);
    for (int i = 0; i < EntriesPerTableBlock; ++i)
      qToLittleEndian<quint16>(FTable[k * EntriesPerTableBlock + size_t(i)], data.data() + 2 * i);
    WriteBlock(FTableBlocks[k], data);
  }
  WriteBlock(0, FHeader);
}

// Drops blocks that equal the disk's, writes a journal of the rest and flushes it, writes the
// blocks in place and flushes them, then removes the journal. A stop before the journal flush
// leaves a torn journal that is dropped; a stop after it leaves a complete journal that is
// replayed.
void TKVCompoundFile::Commit()
{
  // Blocks equal to what the disk holds need no write (a pure read changes nothing).
  for (auto it = FDirty.begin(); it != FDirty.end();) {
    const qint64 offset = qint64(it->first) * BlockSize;
    QByteArray disk(BlockSize, Qt::Uninitialized);
    // Blocks past the old disk length are always written.
    if (offset + BlockSize <= FDiskLength && ReadAll(FFd, disk.data(), BlockSize, offset) &&
        disk == it->second)
      it = FDirty.erase(it);
    else
      ++it;
  }
  if (FDirty.empty())
    return;
  QByteArray journal;
  journal.reserve(qsizetype(12 + FDirty.size() * JournalRecord + 16));
  journal.append(JournalMagic, 8);
  char buf[8];
  qToLittleEndian<quint32>(quint32(FDirty.size()), buf);
  journal.append(buf, 4);
  for (const auto& [block, data] : FDirty) {
    qToLittleEndian<quint32>(quint32(block), buf);
    journal.append(buf, 4);
    journal.append(data);
  }
  qToLittleEndian<quint64>(Fnv1a(journal.constData(), journal.size()), buf);
  journal.append(buf, 8);
  journal.append(JournalTrailer, 8);

  // A new file each time, never an old one (nor what a link in its place
  // names) truncated and written: the writer holds the lock, and a journal
  // still there was replayed when the file was opened.
  const QByteArray jname = JournalLeaf();
  ::unlinkat(FFolder, jname.constData(), 0);
  const int jfd =
    ::openat(FFolder, jname.constData(),
             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
  if (jfd < 0)
    Fail("Stream write error");
  if (!IsRegularFd(jfd)) {
    ::close(jfd);
    Fail("Stream write error");
  }
  // With the write split in two, the hook can stop the process when only half the journal exists,
  // which leaves a torn journal.
  const qint64 half = journal.size() / 2;
  Step(1);
  bool ok = WriteAll(jfd, journal.constData(), half, -1);
  Step(2);
  ok = ok && WriteAll(jfd, journal.constData() + half, journal.size() - half, -1);
  Step(3);
  ok = ok && ::fdatasync(jfd) == 0;
  ::close(jfd);
  // A journal that could not be fully written and flushed is removed before any block is written
  // in place, so the file is unchanged.
  if (!ok) {
    ::unlinkat(FFolder, jname.constData(), 0);
    Fail("Stream write error");
  }
  SyncContainerFolder(FFolder);
  // From here a stop leaves a complete journal: the next open finishes the work.
  int step = 4;
  for (const auto& [block, data] : FDirty) {
    Step(step++);
    if (!WriteAll(FFd, data.constData(), BlockSize, qint64(block) * BlockSize))
      Fail("Stream write error");
  }
  Step(step++);
  if (::fdatasync(FFd) != 0)
    Fail("Stream write error");
  Step(step);
  ::unlinkat(FFolder, jname.constData(), 0);
  // Clearing the overlay makes later reads come from the disk, which now holds the same blocks.
  FDirty.clear();
}

void TKVCompoundFile::Close()
{
  if (FClosed)
    return;
  // Set before any work, so a second call, or the destructor after a failed Close, does nothing.
  FClosed = true;
  try {
    // A failed operation or a read-only object writes nothing; the file keeps its last committed
    // state.
    if (!FFailed && !FReadOnly) {
      WriteBack();
      Commit();
    }
  } catch (...) {
    // The descriptors and the lock are released even when the write-back fails.
    ReleaseFile();
    throw;
  }
  ReleaseFile();
}

void TKVCompoundFile::ReleaseFile()
{
  if (FFd >= 0) {
    // A container that never got its first commit (made here on a full
    // disk, or an empty file found and formatted) is still an empty file:
    // it holds nothing and goes, rather than stay behind as litter. Still
    // under the lock, and only when the name still leads to this file.
    struct stat own
    {
    }, named{};
    if (!FReadOnly && ::fstat(FFd, &own) == 0 && own.st_size == 0 &&
        ::fstatat(FFolder, FName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == own.st_dev && named.st_ino == own.st_ino)
      ::unlinkat(FFolder, FName.constData(), 0);
    ::close(FFd);
    FFd = -1;
  }
  // The folder is closed only after the file, because ReleaseFile may still need it to unlink the
  // empty file.
  if (FFolder >= 0) {
    ::close(FFolder);
    FFolder = -1;
  }
}

// Built from the name inside the held folder, so the journal always sits beside the file that was
// opened.
QByteArray TKVCompoundFile::JournalLeaf() const { return FName + "-journal"; }

void TKVCompoundFile::Discard(const QString& FileName, bool KeepAside)
{
  QByteArray Name;
  const int Folder = ContainerFolder(FileName, Name);
  if (Folder < 0)
    return;
  // Only a file the container would have opened as the user's: not what a
  // link in its place names, nor another user's file.
  const int Fd =
    ::openat(Folder, Name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (Fd >= 0) {
    if (IsRegularFd(Fd) && OwnContainerFile(Fd, Folder)) {
      const QByteArray Aside = Name + ".damaged";
      // If the rename fails, the file is removed, so a damaged container never stays under its own
      // name.
      if (!KeepAside || ::renameat(Folder, Name.constData(), Folder, Aside.constData()) != 0)
        ::unlinkat(Folder, Name.constData(), 0);
    }
    ::close(Fd);
  }
  const QByteArray Journal = Name + "-journal";
  struct stat St
  {};
  // The journal is removed only if it is a regular file owned by this user, checked without
  // following a link in its place.
  if (::fstatat(Folder, Journal.constData(), &St, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(St.st_mode) &&
      St.st_uid == ::geteuid())
    ::unlinkat(Folder, Journal.constData(), 0);
  ::close(Folder);
}
