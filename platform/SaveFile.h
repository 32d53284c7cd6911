#pragma once

#include "platform/ContentDigest.h"
#include "platform/FileStamp.h"

#include <QFile>

#include <functional>

namespace platform {

struct SaveTarget;

// Links one after the other that a path may lead through, as the system
// follows them.
constexpr int MaxFollowedLinks = 40;

// A file written beside its target, which replaces the target only when
// every byte was written, as QSaveFile does: an unnamed file in the
// target's folder where the file system has them (a killed save leaves
// nothing), given a temporary name at the commit and renamed over the
// target. The temporary name fits the file system's limit of a name:
// QSaveFile adds ".XXXXXX" to the target's name, so a document whose name
// takes nearly the whole limit (251 letters of 255 bytes) could be opened
// but never saved in place; here the target's name is cut for it when it
// has to be. Temporary names end in ".quira-save" (where a name has room
// for it), and a save holds a lock on its file: what a stopped save of the
// same document left beside it (where the file system has no unnamed
// files) is removed at the next save.
//
// A link is followed to the file it names, and a link to a folder on the
// way to that folder, where the system would follow them (see SaveTarget;
// otherwise open fails with EACCES). The path is looked at once, by open:
// the new file is made in the folder found then and renamed over the name
// found in it, whatever links change on the way meanwhile. An existing
// file's permissions are kept; a file that may not be written is not
// replaced. Where the system cannot name the unnamed file (no /proc, and a
// kernel that lets only privileged programs link a descriptor), its bytes
// go into a named temporary file at the commit.
//
// Write after open(WriteOnly), then commit(); without a commit (or after
// cancelWriting) the new file goes and the target stays as it was. The
// commit puts the file on the disk, renames it and puts the folder's new
// entry on the disk too: a save reported done is not lost at a power cut.
// Small writes are gathered in memory; a long file is put on the disk as it
// is written, so that the commit does not wait for all of it at the end.
class SaveFile : public QFile
{
public:
  explicit SaveFile(const QString& Target);
  ~SaveFile() override;
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Only writing is supported; the new file is made here.
  bool open(OpenMode Mode) override;
  // The same for a place already found (ResolveSaveTarget): the file is made
  // in the folder it holds and replaces the name found there.
  bool open(SaveTarget&& Where, OpenMode Mode);
  // Writes out what is buffered, puts it on the disk and renames the file
  // over the target; false when anything of it failed, writing was
  // cancelled or MayReplace, asked right before the rename, said no (the
  // new file is gone then, the target unchanged).
  bool commit(const std::function<bool()>& MayReplace = {});
  void cancelWriting();

  bool seek(qint64 Pos) override;
  // With the bytes gathered.
  qint64 size() const override;

  // The file the commit left at the target, with the digest of the bytes
  // written (when they were written from start to end, by write()).
  const FileStamp& writtenStamp() const { return FWritten; }

  // Called with the bytes handed to the system so far, whenever more went
  // (a megabyte or so at a time).
  std::function<void(qint64 Written)> Progress;
  // The size the file may reach (-1: any): a write that would pass it
  // fails, and BeyondLimit tells that it did.
  qint64 SizeLimit = -1;
  bool BeyondLimit() const { return FBeyondLimit; }

  // The temporary name for a target in a folder whose names may be
  // NameMax bytes long: the target's name and ".XXXXXX" (Suffix replacing
  // the X), the name cut short at a whole letter when it would not fit.
  static QString TemporaryName(const QString& Target, const QString& Suffix, long NameMax);
  // A new suffix for TemporaryName: random letters, and the mark that names
  // the file as a save's where a name of NameMax bytes has room for it.
  static QString RandomSuffix(long NameMax);

  // Seams for tests, for every SaveFile: Committing runs at the commit once
  // every byte is on the disk, right before the look at the target (another
  // program writes the target then); RefuseUnnamedLinks stands for a system
  // that cannot name an unnamed file; Sync puts what a descriptor (a file's
  // or a folder's) holds on the disk, fsync unless a test stands in.
  static std::function<void()> Committing;
  static bool RefuseUnnamedLinks;
  static std::function<int(int Fd)> Sync;

protected:
  qint64 writeData(const char* Data, qint64 Size) override;

private:
  // A new file of a temporary name beside the target, opened; -1 when none
  // could be made (errno tells why).
  int CreateNamed(unsigned Mode);
  // A new temporary name for the target, in its folder.
  QByteArray TemporaryLeaf() const;
  void CloseFolder();
  // Gives the unnamed file a temporary name, or its bytes to a new file of
  // a temporary name (Written is that file's stamp then).
  bool LinkUnnamed(FileStamp& Written);
  bool CopyToNamed(FileStamp& Written);
  void CloseCopy();
  void Discard();
  // Removes the temporary files of FFinal that a stopped save left: named
  // as this program names them, the user's, and locked by no save.
  void RemoveLeftovers();
  // The bytes gathered go to the system; false when they could not.
  bool WriteOut();
  bool WriteThrough(const char* Data, qint64 Size);
  // The folder's entry of the file renamed into it, on the disk.
  bool SyncFolder();

  QString FTarget;
  // Found when the file was opened: the folder (held open until the commit
  // ends), the name in it, and both as a path.
  int FFolder = -1;
  QByteArray FName;
  QString FFinal;
  QByteArray FTemporaryName; // in FFolder; empty while the file has no name
  int FCopyFd = -1;          // the named copy, open (and locked) until the rename
  long FNameMax = 255;
  bool FCancelled = false;
  // A write refused or taken only in part since open: nothing is committed.
  bool FWriteFailed = false;
  FileStamp FWritten;
  ContentDigest FDigest;
  qint64 FDigested = 0; // bytes in FDigest, -1 once a write went elsewhere
  // Written, not yet handed to the system: the first FGatheredSize bytes.
  QByteArray FGathered;
  qint64 FGatheredSize = 0;
  qint64 FAt = 0;     // where the system's file stands
  qint64 FHanded = 0; // bytes handed to the system
  // Started on their way to the disk, and waited for, while written.
  qint64 FFlushStarted = 0, FFlushed = 0;
  bool FBeyondLimit = false;
};

// Commits a SaveFile (whose commit does all of it: every byte on the disk
// before the rename, or nothing).
inline bool CommitSaveFile(SaveFile& File, const std::function<bool()>& MayReplace = {})
{
  return File.commit(MayReplace);
}

// Where a save to a path writes: the folder, held open (a descriptor that
// names it, not its path), and the name in it. Every link on the way, to a
// folder or at the last name, is followed by the program itself, one name at
// a time, and only where the system's protection of shared folders would
// follow it: not a link of another user (not the folder's owner) in a
// folder that everybody may write and that is sticky (/tmp, a shared drop
// folder). More than 40 links one after the other are refused as the
// system refuses them (ELOOP); a loop of links at the last name is saved
// over at its first link. Error is 0 when there is such a place; Refused
// names the link that was not followed (Error is EACCES then).
struct SaveTarget
{
  SaveTarget() = default;
  ~SaveTarget();
  SaveTarget(SaveTarget&& Other) noexcept;
  SaveTarget& operator=(SaveTarget&& Other) noexcept;

  // Another descriptor of the same folder, and the rest alike.
  SaveTarget Duplicate() const;

  int Folder = -1;
  QByteArray Name;
  // The folder as a path without links (for messages and the medium's room).
  QString FolderShown;
  // Something that is no link is there, of this mode.
  bool Exists = false;
  unsigned Mode = 0;
  QString Refused;
  // The link refused stands for a folder on the way (not the last name).
  bool RefusedFolder = false;
  int Error = 0;
};
// MakeFolders: the folders of the path that are not there are made, each in
// the folder held before it, as the system's mkdir makes them (not where a
// link leads nowhere); the creation's errno is Error when it fails.
SaveTarget ResolveSaveTarget(const QString& Target, bool MakeFolders = false);
// The folder a path names, found the same way (Name empty).
SaveTarget ResolveSaveFolder(const QString& Folder);
// The same, with the folders of the path that are not there made as
// ResolveSaveTarget makes them, the last one too.
SaveTarget MakeSaveFolder(const QString& Folder);
// Whether a program of the user may take a file of Owner in a folder of
// FolderOwner and FolderMode as its own, as the system's protection of
// shared folders rules for links (fs.protected_symlinks) and for files
// opened to be written (fs.protected_regular): in a folder that everybody
// may write and that is sticky, only what is the user's or the folder
// owner's.
bool OwnInSharedFolder(unsigned Owner, unsigned FolderOwner, unsigned FolderMode);
// Whether a new file can be made in Folder (found as a save finds it): 0, or
// the errno of the refusal. What the look makes there goes again at once,
// from the folder it was made in.
int ProbeNewFile(const QString& Folder);

// The first link on the way to the file Target names (at any folder or at
// the last name) that a save may not follow; empty when there is none.
// ToFolder: whether that link stands for a folder on the way.
QString RefusedLink(const QString& Target, bool* ToFolder = nullptr);

// Whether the medium holding Folder has no room for Needed bytes (nor for
// a megabyte): a write there that came up short ran out of room.
bool MediumIsFull(const QString& Folder, qint64 Needed = 0);

} // namespace platform
