#include "specials/FreeDBCache.h"

#include "core/KVCompoundFile.h"
#include "core/RegIniFile.h"

#include <QFile>
#include <QRegularExpression>

TFreeDBCache::TFreeDBCache() : FileName(GetUserDataFolder() + QStringLiteral("FreeDBCache.dat")) {}

bool TFreeDBCache::ValidDiscID(const QString& DiscID)
{
  static const QRegularExpression re(QStringLiteral("^[0-9a-f]{8}$"));
  return re.match(DiscID).hasMatch();
}

bool TFreeDBCache::Get(const QString& DiscID, QStringList& Lines)
{
  if (!ValidDiscID(DiscID) || !QFile::exists(FileName))
    return false;
  try {
    TKVCompoundFile f(FileName, TKVCompoundFile::TOpenMode::OpenReadWrite);
    double time = 0;
    QByteArray data;
    const bool found = f.ReadFile(DiscID, time, data);
    f.Close();
    if (!found || data.size() > MaxEntryBytes)
      return false;
    QStringList lines = QString::fromLatin1(data).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
      lines.removeLast();
    Lines = lines;
    return true;
  } catch (...) {
    return false;
  }
}

void TFreeDBCache::Put(const QString& DiscID, const QStringList& Lines)
{
  if (!ValidDiscID(DiscID))
    return;
  QByteArray data;
  for (const QString& l : Lines)
    data += l.toLatin1() + "\r\n";
  if (data.size() > MaxEntryBytes)
    return;
  auto write = [&] {
    TKVCompoundFile f(FileName);
    f.WriteFile(DiscID, data, 0);
    f.Close();
  };
  try {
    write();
  } catch (const ECompoundFileDamaged&) {
    // A damaged cache is started anew.
    try {
      TKVCompoundFile::Discard(FileName, false);
      write();
    } catch (...) {
    }
  } catch (...) {
  }
}

TFreeDBCache& FreeDBCache()
{
  static TFreeDBCache cache;
  return cache;
}
