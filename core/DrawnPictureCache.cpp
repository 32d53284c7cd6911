#include "core/DrawnPictureCache.h"

#include "platform/PrintedPage.h"
#include "platform/ResidentMemory.h"

#include <QHashFunctions>

#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

struct TDrawnKeyHash
{
  size_t operator()(const TDrawnPictureCache::TKey& K) const
  {
    return qHashMulti(0, K.Pixels, K.Width, K.Height, K.Angle, K.Grey, K.Part.x(), K.Part.y(), K.Part.width(),
                      K.Part.height(), K.Alpha, K.Sampled);
  }
};

struct TDrawnPictures
{
  std::mutex Lock;
  int Jobs = 0;
  qint64 Bytes = 0;
  // Looked up by key: a label may hold many thousands of pictures.
  std::unordered_map<TDrawnPictureCache::TKey, QImage, TDrawnKeyHash> Images;

  void Clear()
  {
    Images.clear();
    Bytes = 0;
  }
};

TDrawnPictures& DrawnPictures()
{
  static TDrawnPictures Pictures;
  return Pictures;
}

} // namespace

void TDrawnPictureCache::Begin()
{
  TDrawnPictures& P = DrawnPictures();
  const std::lock_guard<std::mutex> lock(P.Lock);
  ++P.Jobs;
}

void TDrawnPictureCache::End()
{
  TDrawnPictures& P = DrawnPictures();
  const std::lock_guard<std::mutex> lock(P.Lock);
  P.Jobs = qMax(0, P.Jobs - 1);
  if (P.Jobs == 0)
    P.Clear();
}

QImage TDrawnPictureCache::Find(const TKey& Key)
{
  TDrawnPictures& P = DrawnPictures();
  const std::lock_guard<std::mutex> lock(P.Lock);
  const auto At = P.Images.find(Key);
  return At == P.Images.end() ? QImage() : At->second;
}

void TDrawnPictureCache::Keep(const TKey& Key, const QImage& Image)
{
  const qint64 Size = Image.sizeInBytes();
  TDrawnPictures& P = DrawnPictures();
  const std::lock_guard<std::mutex> lock(P.Lock);
  if (P.Jobs == 0 || Image.isNull() || P.Bytes + Size > kMaxBytes || !JobsHaveRoomFor(Size))
    return;
  if (P.Images.try_emplace(Key, Image).second)
    P.Bytes += Size;
}

int TDrawnPictureCache::Count()
{
  TDrawnPictures& P = DrawnPictures();
  const std::lock_guard<std::mutex> lock(P.Lock);
  return int(P.Images.size());
}

qint64 TDrawnPictureCache::Bytes()
{
  TDrawnPictures& P = DrawnPictures();
  const std::lock_guard<std::mutex> lock(P.Lock);
  return P.Bytes;
}

bool TDrawnPictureCache::JobsHaveRoomFor(qint64 Bytes)
{
  return platform::ResidentSetBytes() + Bytes <= platform::PrintedPageLimit();
}
