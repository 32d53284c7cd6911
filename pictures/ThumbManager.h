#pragma once

#include "platform/Dib.h"

#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QString>

#include <vector>

// Small previews of files kept in one container file, "KVTHUMB.DAT" in the
// per-user data folder, keyed by the file's exact full path and valid for one
// version of the file: its date and its size, as the desktop's own
// thumbnails are (a file replaced by another under its old date, as
// `cp -p`, `rsync -t`, an unpacked archive or a restored backup leave it,
// has another size). A pure accelerator: every failure is a miss or a store
// that did not happen. Lookups only read the file; only stores write it.
// Callable from any thread; the operations take turns.
//
// An entry is a JPEG stream whose first segment, a comment, names the
// file's size; its container time is the file's date. An entry without
// that comment (of an older program) is a miss, made again at the next
// store.
class TThumbManager
{
public:
  explicit TThumbManager(QString FileName = QString());

  // The date an entry is kept under for a file's modification time: in UTC,
  // so that it does not move with the clock (the hour that repeats when the
  // clocks go back is two different dates).
  static double FileDate(const QDateTime& Modified);

  // A lookup finds the entry stored for the file's date and size; with a
  // FileDate of 0 any entry of the name.
  // JPEG entries from a bitmap (the file-open preview).
  bool LoadThumbnail(const QString& FileName, QImage& Bitmap, double FileDate, qint64 FileSize);
  void StoreThumbnail(const QString& FileName, const QImage& Bitmap, double FileDate, qint64 FileSize);
  // Entries of a 24-bit DIB (the picture chooser's loader thread).
  bool LoadThumbnailDIB(const QString& FileName, platform::Dib& DIB, double FileDate, qint64 FileSize);
  void StoreThumbnailDIB(const QString& FileName, const platform::Dib& DIB, double FileDate, qint64 FileSize);
  // Several DIB entries at once: the container is opened once and commits
  // them together, so the whole batch costs one sync of the journal and one
  // of the file. A failure loses the batch, as StoreThumbnailDIB would lose
  // its entry.
  struct TDIBEntry
  {
    QString FileName;
    platform::Dib DIB;
    double FileDate = 0;
    qint64 FileSize = 0;
  };
  void StoreThumbnailsDIB(const std::vector<TDIBEntry>& Entries);

  const QString& CacheFileName() const { return FFileName; }

private:
  bool LoadEntry(const QString& FileName, double FileDate, qint64 FileSize, QImage& Image);
  void StoreEntry(const QString& FileName, const QImage& Image, double FileDate, qint64 FileSize);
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
