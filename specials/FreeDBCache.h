#pragma once

#include <QString>
#include <QStringList>

// Replies of freedb reads kept in a container file in the per-user data
// folder, one subfile per disc id, so a disc read once shows its titles
// again without the network. Every failure is a miss.
class TFreeDBCache
{
public:
  TFreeDBCache();

  QString FileName;
  // Largest reply kept or loaded.
  static constexpr qint64 MaxEntryBytes = 1024 * 1024;

  bool Get(const QString& DiscID, QStringList& Lines);
  void Put(const QString& DiscID, const QStringList& Lines);

  // Eight lower-case hexadecimal digits: the only names used in the file.
  static bool ValidDiscID(const QString& DiscID);
};

TFreeDBCache& FreeDBCache();
