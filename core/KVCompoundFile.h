#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "Exception.h"

#include <map>
#include <memory>
#include <vector>

// A file of 2048-byte blocks holding many small named subfiles in nested
// folders, linked by a table of 16-bit chain entries. It backs the thumbnail
// and the disc-lookup caches: each caller opens it for one read or write and
// frees it at once.
//
// Every change of one object is committed at Close() as one unit: the
// changed blocks go to a journal beside the file ("<file>-journal"), which is
// flushed before the blocks are written in place. A journal left complete by
// a killed writer is replayed at the next open, a torn one is dropped, so the
// file always holds the old or the new state.

// A container refused as damaged (or one that cannot grow any more): the
// caches start a new one. Other failures (file in use, disk errors) are
// plain Exceptions.
class ECompoundFileDamaged : public Exception
{
public:
  using Exception::Exception;
};

// A directory entry as stored in a folder's stream.
struct TaaCFDirEntry
{
  QByteArray Name; // bytes as stored (UTF-8 here)
  quint8 Kind = 0; // 1 folder, 2 subfile
  quint16 FirstBlock = 0;
  qint32 Size = 0;
  double Time = 0;
  qint32 Reserved = 0;
  QString Key; // case-folded name, the sort key
};

// An open folder, used as a handle.
class TCFFolder
{
public:
  std::vector<TaaCFDirEntry> Entries;
  bool Modified = false;
  QByteArray Name;
  TCFFolder* Parent = nullptr;
  int RefCount = 1;
};

class TKVCompoundFile
{
public:
  // ReadOnly: for lookups; the file is only read (a read-only file or
  // folder serves) and nothing is ever written, not even a journal left by
  // a stopped writer, whose blocks are read in its stead. WriteFile fails.
  enum class TOpenMode { Create, OpenReadWrite, ReadOnly };

  static constexpr int BlockSize = 2048;
  static constexpr int MaxBlocks = 65534;
  static constexpr quint16 FreeBlock = 0xFFFF;
  static constexpr quint16 EndOfChain = 0xFFFE;

  // Create when the file does not exist, otherwise open for reading and writing.
  static TOpenMode ModeFor(const QString& FileName);

  TKVCompoundFile(const QString& FileName, TOpenMode Mode);
  explicit TKVCompoundFile(const QString& FileName) : TKVCompoundFile(FileName, ModeFor(FileName)) {}
  // Writes back like Close(), swallowing its errors.
  ~TKVCompoundFile();
  TKVCompoundFile(const TKVCompoundFile&) = delete;
  TKVCompoundFile& operator=(const TKVCompoundFile&) = delete;

  void WriteFile(const QString& Path, const QByteArray& Data, double Time);
  // Looks Path up without creating any of its folders.
  bool ReadFile(const QString& Path, double& Time, QByteArray& Data);

  TCFFolder* AddFolder(TCFFolder* Parent, const QByteArray& Name);
  TaaCFDirEntry UpdateSubfile(TCFFolder* Folder, const QByteArray& Name, const QByteArray& Data);
  TCFFolder* GetRoot();

  // Writes everything back and closes the file. After an operation failed,
  // nothing of this object's changes is written (the file keeps its state).
  void Close();

  // The journal that belongs to a container file.
  static QString JournalName(const QString& FileName);
  // Removes a container and its journal (the container is kept aside as
  // FileName + ".damaged" with KeepAside, where it can be renamed), in its
  // folder found as an open finds it: only the user's own file, never what a
  // link names.
  static void Discard(const QString& FileName, bool KeepAside);
  // Days since 30 December 1899, the fraction being the time of day.
  static double DateTimeToDays(const QDateTime& Time);
  // Test hook: called before every write or flush of the commit; a test may
  // end the process there to stand for a writer killed at that moment.
  static void (*CommitStepHook)(int Step);

private:
  void OpenFile(TOpenMode Mode);
  void ReplayJournal();
  // The blocks of a complete journal beside the file; false when there is
  // none or it is torn.
  bool ReadCompleteJournal(std::vector<std::pair<int, QByteArray>>& Blocks) const;
  void FormatNew();
  void LoadTable();
  QByteArray ReadBlock(int Block);
  void WriteBlock(int Block, const QByteArray& Data);
  int AppendBlock(const QByteArray& Data);
  int NextInChain(int Block, int& Steps) const;
  int AllocateBlock();
  void EnsureFree(int Needed);
  void FreeChain(int First, bool KeepFirst);
  void WriteChain(int First, const QByteArray& Data);
  QByteArray ReadChain(int First, qint64 Size);
  bool IsValidHandle(const TCFFolder* Folder) const;
  void ParseDirectory(TCFFolder* Folder, const QByteArray& Stream);
  QByteArray SerialiseDirectory(const TCFFolder* Folder) const;
  void SaveFolder(TCFFolder* Folder);
  void CloseFolder(TCFFolder* Folder);
  void WriteBack();
  void Commit();
  void ReleaseFile();
  // The journal's name in FFolder.
  QByteArray JournalLeaf() const;
  QStringList SplitPath(const QString& Path) const;
  TCFFolder* OpenPath(const QString& Path, QByteArray& Last);
  TCFFolder* FindPath(const QString& Path, QByteArray& Last);
  double Now() const;

  QString FFileName;
  // The folder the file was found in (held open while the file is) and its
  // name there.
  int FFolder = -1;
  QByteArray FName;
  int FFd = -1;
  qint64 FDiskLength = 0;        // bytes in the file on disk
  qint64 FFileLength = 0;        // where the next appended block goes
  std::vector<quint16> FTable;   // chain entry per block, table blocks in chain order
  std::vector<int> FTableBlocks; // block numbers of the table blocks
  QByteArray FHeader;            // block 0
  std::vector<std::unique_ptr<TCFFolder>> FOpenFolders;
  std::unique_ptr<TCFFolder> FRoot;
  std::map<int, QByteArray> FDirty; // blocks waiting for the commit
  bool FFailed = false;
  bool FClosed = false;
  bool FReadOnly = false;
};
