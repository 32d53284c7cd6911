#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>

#include <list>

// The screen renderings of gradient fills, held once for the whole program:
// fills that draw the same gradient at the same size share one rendering,
// and all of them together take no more than Limit bytes. Each fill alone
// would keep up to a megabyte, and a document of many gradient figures
// would take gigabytes; beyond the limit the renderings used longest ago
// are let go and made again when they are drawn. What an entry costs is all
// it holds: its pixels, its key and their bookkeeping, for the row of a
// small linear gradient takes fewer bytes than the heap spends on holding it.
//
// Threads: as the drawing cache (core/DrawingCache.h), it belongs to the
// program's own thread and takes no lock. On another thread Find and Peek
// find nothing and Insert holds nothing: a fill drawn there renders its
// gradient for itself. Only the program's thread calls the rest.
class TGradientCache
{
public:
  // 64 MiB: 64 renderings of 512 x 512 pixels, or some 100,000 rows of
  // small linear gradients.
  static constexpr qint64 kBytes = qint64(64) << 20;
  // What the heap takes for one entry beside its pixels and key bytes: the
  // picture's own record, the list and index nodes, the blocks' headers.
  static constexpr qint64 kEntryBytes = 384;
  // What holding Image for Key costs.
  static qint64 CostOf(const QByteArray& Key, const QImage& Image);

  static TGradientCache& Instance();

  // The rendering held for Key (null when none); it counts as used now.
  QImage Find(const QByteArray& Key);
  // The same, leaving the order of use as it was.
  QImage Peek(const QByteArray& Key) const;
  // Holds Image for Key, letting go of those used longest ago while the
  // entries would pass the limit.
  void Insert(const QByteArray& Key, const QImage& Image);

  // What the entries cost together (CostOf each).
  qint64 Bytes() const;
  int Count() const;
  qint64 Limit() const;
  // Another limit, for tests; 0 gives kBytes back. Lets go of what passes it.
  void SetLimit(qint64 Bytes);
  void Clear();

private:
  struct TEntry
  {
    QByteArray Key;
    QImage Image;
    qint64 Cost;
  };
  void Trim();

  std::list<TEntry> FUsed; // most recently used first
  QHash<QByteArray, std::list<TEntry>::iterator> FIndex;
  qint64 FBytes = 0;
  qint64 FLimit = kBytes;
};
