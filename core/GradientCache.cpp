/*
 * Keeps images keyed by byte strings as a least-recently-used cache. FUsed is ordered by use, and
 * FIndex maps each key to its list node, so a lookup and a move to the front take no search.
 * FBytes is the sum of the entries' costs, and Trim drops entries from the back of the list while
 * that sum passes FLimit.
 */
#include "core/GradientCache.h"

#include "core/ProgramThread.h"

TGradientCache& TGradientCache::Instance()
{
  // Created on the first call.
  static TGradientCache Cache;
  return Cache;
}

qint64 TGradientCache::CostOf(const QByteArray& Key, const QImage& Image)
{
  // The key's capacity, not its length, is counted, since that is what is allocated. A 512 x 512
  // image of 4 bytes per pixel costs 1048576 plus the key plus 384.
  return Image.sizeInBytes() + Key.capacity() + kEntryBytes;
}

QImage TGradientCache::Find(const QByteArray& Key)
{
  if (!OnProgramThread())
    return QImage();
  const auto It = FIndex.constFind(Key);
  if (It == FIndex.cend())
    return QImage();
  // splice moves the node without copying it, and list iterators stay valid, so FIndex needs no
  // change.
  FUsed.splice(FUsed.begin(), FUsed, It.value());
  return FUsed.front().Image;
}

QImage TGradientCache::Peek(const QByteArray& Key) const
{
  if (!OnProgramThread())
    return QImage();
  const auto It = FIndex.constFind(Key);
  return It == FIndex.cend() ? QImage() : It.value()->Image;
}

void TGradientCache::Insert(const QByteArray& Key, const QImage& Image)
{
  if (!OnProgramThread())
    return;
  // The old entry goes first, so FBytes stays the sum of the entries even when the new image is
  // then refused.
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

qint64 TGradientCache::Bytes() const { return FBytes; }

int TGradientCache::Count() const { return int(FUsed.size()); }

qint64 TGradientCache::Limit() const { return FLimit; }

void TGradientCache::SetLimit(qint64 Bytes)
{
  // Zero or a negative value restores the default.
  FLimit = Bytes > 0 ? Bytes : kBytes;
  Trim();
}

void TGradientCache::Clear()
{
  // Unlike Find, Peek and Insert, Clear does not check the thread.
  FUsed.clear();
  FIndex.clear();
  FBytes = 0;
}
