#include "core/DrawnPictureCache.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {

struct TDrawnPictures
{
  std::mutex Lock;
  int Jobs = 0;
  qint64 Bytes = 0;
  // In the order kept; a job has few pictures, so a search is short.
  std::deque<std::pair<TDrawnPictureCache::TKey, QImage>> Images;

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
  for (const auto& [K, Image] : P.Images)
    if (K == Key)
      return Image;
  return QImage();
}

void TDrawnPictureCache::Keep(const TKey& Key, const QImage& Image)
{
  const qint64 Size = Image.sizeInBytes();
  TDrawnPictures& P = DrawnPictures();
  const std::lock_guard<std::mutex> lock(P.Lock);
  if (P.Jobs == 0 || Image.isNull() || P.Bytes + Size > kMaxBytes)
    return;
  P.Images.emplace_back(Key, Image);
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
