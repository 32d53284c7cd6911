#pragma once

#include "platform/Dib.h"

#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QString>

#include <vector>

// Which version of a file a thumbnail shows: its date, its size, and what
// tells it from another of the same date and size, as a file replaced under
// its old date leaves it (`cp -p`, `rsync -t`, an unpacked archive, a
// restored backup, a tool that turns a photo and keeps its date): the
// file's change time, which no program sets back. Where the file system
// keeps no change time of its own (FAT, exFAT, network shares, FUSE: see
// platform::FileStamp) also a digest of the file's first and last 64 KiB.
struct TThumbFileVersion
{
  // TThumbManager::FileDate of the modification time; 0 stands for any
  // version (a lookup then takes any entry of the name).
  double Date = 0;
  qint64 Size = 0;
  // The change time in nanoseconds.
  qint64 ChangeNs = 0;
  // The file system keeps change times (no digest needed).
  bool ChangeTimeKept = true;
  // The digest of the file's first and last bytes, where needed (Digest).
  QByteArray Digest;

  // The version of the file from the system's look at it, without reading
  // it; Date 0 when there is no file. Then Digest (reads) where needed.
  static TThumbFileVersion Stat(const QString& FileName);
  void AddDigest(const QString& FileName);
  // Both.
  static TThumbFileVersion Of(const QString& FileName);
  // The text an entry keeps of it besides the date.
  QByteArray Mark() const;
  bool operator==(const TThumbFileVersion& Other) const = default;
};

// Small previews of files kept in one container file, "KVTHUMB.DAT" in the
// per-user data folder, keyed by the file's exact full path and valid for one
// version of the file (TThumbFileVersion). A pure accelerator: every failure
// is a miss or a store that did not happen. Lookups only read the file; only
// stores write it. Callable from any thread; the operations take turns.
//
// An entry is a JPEG stream whose first segment, a comment, names the
// file's size and the rest of its version (Mark); its container time is
// the file's date. An entry of an older program (a comment of the size
// alone, or none) is read by a lookup of any version and is a miss for a
// lookup of one: it is made again at the next store.
class TThumbManager
{
public:
  explicit TThumbManager(QString FileName = QString());

  // The date an entry is kept under for a file's modification time: in UTC,
  // so that it does not move with the clock (the hour that repeats when the
  // clocks go back is two different dates).
  static double FileDate(const QDateTime& Modified);

  // A lookup finds the entry stored for the file's version; with a Date of
  // 0 any entry of the name.
  // JPEG entries from a bitmap (the file-open preview).
  bool LoadThumbnail(const QString& FileName, QImage& Bitmap, const TThumbFileVersion& Version);
  void StoreThumbnail(const QString& FileName, const QImage& Bitmap, const TThumbFileVersion& Version);
  // Entries of a 24-bit DIB (the picture chooser's loader thread).
  bool LoadThumbnailDIB(const QString& FileName, platform::Dib& DIB, const TThumbFileVersion& Version);
  void StoreThumbnailDIB(const QString& FileName, const platform::Dib& DIB, const TThumbFileVersion& Version);
  // Several DIB entries at once: the container is opened once and commits
  // them together, so the whole batch costs one sync of the journal and one
  // of the file. A failure loses the batch, as StoreThumbnailDIB would lose
  // its entry.
  struct TDIBEntry
  {
    QString FileName;
    platform::Dib DIB;
    TThumbFileVersion Version;
  };
  void StoreThumbnailsDIB(const std::vector<TDIBEntry>& Entries);

  const QString& CacheFileName() const { return FFileName; }

private:
  bool LoadEntry(const QString& FileName, const TThumbFileVersion& Version, QImage& Image);
  void StoreEntry(const QString& FileName, const QImage& Image, const TThumbFileVersion& Version);
  // Encoded entries written in one container session.
  struct TEncodedEntry
  {
    QString FileName;
    QByteArray Data;
    double FileDate = 0;
  };
  void WriteEntries(const std::vector<TEncodedEntry>& Entries);
  void SetAsideDamaged();

  QMutex FLock;
  QString FFileName;
};

// The process-wide instance, made on first use.
TThumbManager& ThumbManager();
