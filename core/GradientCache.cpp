#include "core/GradientCache.h"

#include <QMutexLocker>

TGradientCache& TGradientCache::Instance()
{
  static TGradientCache Cache;
  return Cache;
}

qint64 TGradientCache::CostOf(const QByteArray& Key, const QImage& Image)
{
  return Image.sizeInBytes() + Key.capacity() + kEntryBytes;
}

QImage TGradientCache::Find(const QByteArray& Key)
{
  QMutexLocker L(&FLock);
  const auto It = FIndex.constFind(Key);
  if (It == FIndex.cend())
    return QImage();
  FUsed.splice(FUsed.begin(), FUsed, It.value());
  return FUsed.front().Image;
}

QImage TGradientCache::Peek(const QByteArray& Key) const
{
  QMutexLocker L(&FLock);
  const auto It = FIndex.constFind(Key);
  return It == FIndex.cend() ? QImage() : It.value()->Image;
}

void TGradientCache::Insert(const QByteArray& Key, const QImage& Image)
{
  QMutexLocker L(&FLock);
  if (const auto It = FIndex.constFind(Key); It != FIndex.cend()) {
    FBytes -= It.value()->Cost;
    FUsed.erase(It.value());
    FIndex.remove(Key);
  }
  // A rendering larger than the whole limit is drawn, not held.
  const qint64 Cost = CostOf(Key, Image);
  if (Image.isNull() || Cost > FLimit)
    return;
  FUsed.push_front({Key, Image, Cost});
  FIndex.insert(Key, FUsed.begin());
  FBytes += Cost;
  Trim();
}

void TGradientCache::Trim()
{
  while (FBytes > FLimit && !FUsed.empty()) {
    FBytes -= FUsed.back().Cost;
    FIndex.remove(FUsed.back().Key);
    FUsed.pop_back();
  }
}

qint64 TGradientCache::Bytes() const
{
  QMutexLocker L(&FLock);
  return FBytes;
}

int TGradientCache::Count() const
{
  QMutexLocker L(&FLock);
  return int(FUsed.size());
}

qint64 TGradientCache::Limit() const
{
  QMutexLocker L(&FLock);
  return FLimit;
}

void TGradientCache::SetLimit(qint64 Bytes)
{
  QMutexLocker L(&FLock);
  FLimit = Bytes > 0 ? Bytes : kBytes;
  Trim();
}

void TGradientCache::Clear()
{
  QMutexLocker L(&FLock);
  FUsed.clear();
  FIndex.clear();
  FBytes = 0;
}
