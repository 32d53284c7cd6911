#pragma once

#include "platform/Dib.h"

#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QString>

#include <vector>

// Small previews of files kept in one container file, "KVTHUMB.DAT" in the
// per-user data folder, keyed by the file's exact full path and valid for one
// file date. A pure accelerator: every failure is a miss or a store that did
// not happen. Lookups only read the file; only stores write it. Callable from
// any thread; the operations take turns.
class TThumbManager
{
public:
  explicit TThumbManager(QString FileName = QString());

  // The date an entry is kept under for a file's modification time: in UTC,
  // so that it does not move with the clock (the hour that repeats when the
  // clocks go back is two different dates).
  static double FileDate(const QDateTime& Modified);

  // JPEG entries from a bitmap (the file-open preview).
  bool LoadThumbnail(const QString& FileName, QImage& Bitmap, double FileDate);
  void StoreThumbnail(const QString& FileName, const QImage& Bitmap, double FileDate);
  // Entries of a 24-bit DIB (the picture chooser's loader thread).
  bool LoadThumbnailDIB(const QString& FileName, platform::Dib& DIB, double FileDate);
  void StoreThumbnailDIB(const QString& FileName, const platform::Dib& DIB, double FileDate);
  // Several DIB entries at once: the container is opened once and commits
  // them together, so the whole batch costs one sync of the journal and one
  // of the file. A failure loses the batch, as StoreThumbnailDIB would lose
  // its entry.
  struct TDIBEntry
  {
    QString FileName;
    platform::Dib DIB;
    double FileDate = 0;
  };
  void StoreThumbnailsDIB(const std::vector<TDIBEntry>& Entries);

  const QString& CacheFileName() const { return FFileName; }

private:
  bool LoadEntry(const QString& FileName, double FileDate, QImage& Image);
  void StoreEntry(const QString& FileName, const QImage& Image, double FileDate);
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
