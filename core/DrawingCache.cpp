#include "core/DrawingCache.h"

#include "core/ProgramThread.h"

TDrawingCache& TDrawingCache::Instance()
{
  // Never destroyed: owners freed on the way out (static figures, the last
  // windows) still give their room back to it.
  static TDrawingCache* const Cache = new TDrawingCache;
  return *Cache;
}

qint64 TDrawingCache::HeapBytes(const QString& S)
{
  // Characters, their terminator and the array's header of 16 bytes.
  return S.isDetached() && S.capacity() > 0 ? BlockBytes(16 + (S.capacity() + 1) * 2) : 0;
}

qint64 TDrawingCache::HeapBytes(const QByteArray& B)
{
  return B.isDetached() && B.capacity() > 0 ? BlockBytes(16 + B.capacity() + 1) : 0;
}

void TDrawingCache::Unlist(TItem& I)
{
  if (!I.FListed)
    return;
  (I.FOlder ? I.FOlder->FNewer : FOldest) = I.FNewer;
  (I.FNewer ? I.FNewer->FOlder : FNewest) = I.FOlder;
  I.FOlder = I.FNewer = nullptr;
  I.FListed = false;
}

void TDrawingCache::ListNewest(TItem& I)
{
  if (I.FListed && FNewest == &I)
    return;
  Unlist(I);
  I.FOlder = FNewest;
  I.FNewer = nullptr;
  (FNewest ? FNewest->FNewer : FOldest) = &I;
  FNewest = &I;
  I.FListed = true;
}

void TDrawingCache::Trim(const TItem* Keep)
{
  if (FTrimming)
    return;
  FTrimming = true;
  while (FBytes > FLimit && FOldest && FOldest != Keep) {
    TItem& I = *FOldest;
    Unlist(I);
    FBytes -= I.FBytes;
    I.FBytes = 0;
    --FCount;
    I.LetGo();
  }
  // The owner that just made its piece keeps it, however large: the next
  // owner's room takes it.
  FTrimming = false;
}

void TDrawingCache::SetLimit(qint64 Bytes)
{
  FLimit = Bytes > 0 ? Bytes : kBytes;
  Trim(nullptr);
}

void TDrawingCache::LetGoAll()
{
  const qint64 Limit = FLimit;
  FLimit = 0;
  Trim(nullptr);
  FLimit = Limit;
}

TDrawingCache::TItem::~TItem()
{
  if (FBytes == 0 && !FListed)
    return;
  TDrawingCache& C = Instance();
  C.Unlist(*this);
  C.FBytes -= FBytes;
  if (FBytes > 0)
    --C.FCount;
}

void TDrawingCache::TItem::Hold(qint64 Bytes)
{
  TDrawingCache& C = Instance();
  if (!FListed && FBytes == 0 && !OnProgramThread())
    return;
  Bytes = qMax<qint64>(0, Bytes);
  if (FBytes == 0 && Bytes > 0)
    ++C.FCount;
  else if (FBytes > 0 && Bytes == 0)
    --C.FCount;
  C.FBytes += Bytes - FBytes;
  FBytes = Bytes;
  if (Bytes == 0 || FKept)
    C.Unlist(*this);
  else
    C.ListNewest(*this);
  C.Trim(this);
}

void TDrawingCache::TItem::Touch()
{
  if (FListed)
    Instance().ListNewest(*this);
}

void TDrawingCache::TItem::SetKept(bool Kept)
{
  if (Kept == FKept)
    return;
  FKept = Kept;
  TDrawingCache& C = Instance();
  if (Kept)
    C.Unlist(*this);
  else if (FBytes > 0) {
    C.ListNewest(*this);
    C.Trim(this);
  }
}
