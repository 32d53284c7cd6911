#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// What figures derive from what they hold in order to draw it (a rich
// text's measured words and lines, an arc text's letters, a WordArt's
// outlines, a shape's points), held for the whole program within one
// bound. Each piece belongs to an owner (TItem) that tells the cache the
// bytes it holds whenever it makes the piece; beyond the bound the pieces
// used longest ago are let go by their owners, which make them again from
// what the figure holds when it is drawn next. A document of many figures
// keeps what it is made of, and of what it takes to draw it no more than
// the bound, whatever its figures hold.
//
// Threads: the cache and the owners it holds belong to the program's own
// thread (core/ProgramThread.h), and it takes no lock. An owner made and
// used on another thread (a drawing of a preview's) is never held: it
// keeps what it makes until it is freed, and the cache neither counts nor
// lets go of it. Only the program's thread calls the cache itself (its
// limit, LetGoAll). The gradient renderings' cache keeps the same rule.
class TDrawingCache
{
public:
  // 64 MiB: the words of about 300,000 short texts, the outlines of
  // 50,000 WordArt letters.
  static constexpr qint64 kBytes = qint64(64) << 20;

  static TDrawingCache& Instance();

  // One owner's piece.
  class TItem
  {
  public:
    TItem() = default;
    // A copy is an owner of its own that holds nothing yet.
    TItem(const TItem&) {}
    TItem& operator=(const TItem&) { return *this; }
    virtual ~TItem();

    // What the owner holds as the cache counts it.
    qint64 HeldBytes() const { return FBytes; }
    // Whether the piece stays until the owner lets it go itself.
    bool Kept() const { return FKept; }

  protected:
    // The owner holds Bytes now (0: nothing) and has just used them. The
    // pieces of other owners may be let go to make room; this one stays
    // until another owner needs the room.
    void Hold(qint64 Bytes);
    // The piece was used now.
    void Touch();
    // A piece that cannot be made again from what the figure holds (a
    // record merged into a text while it prints) is kept until Kept is
    // false again; it counts all the same.
    void SetKept(bool Kept);
    // Called by the cache, which counts the piece as freed: the owner frees
    // it and makes it again when it is needed. It must not call the cache.
    virtual void LetGo() = 0;

  private:
    friend class TDrawingCache;
    TItem* FOlder = nullptr;
    TItem* FNewer = nullptr;
    qint64 FBytes = 0;
    bool FListed = false;
    bool FKept = false;
  };

  // What the owners hold together, and how many hold something.
  qint64 Bytes() const { return FBytes; }
  int Count() const { return FCount; }
  qint64 Limit() const { return FLimit; }
  // Another bound (tests, measures); 0 gives kBytes back. Lets go of what
  // passes it.
  void SetLimit(qint64 Bytes);
  // Lets go of every piece that is not kept.
  void LetGoAll();

  // Heap bytes as the allocator keeps a block of Size bytes.
  static qint64 BlockBytes(qint64 Size) { return Size <= 0 ? 0 : (Size + 8 + 15) / 16 * 16; }
  // The heap a container's elements take (not the container itself).
  template <class T>
  static qint64 HeapBytes(const std::vector<T>& V)
  {
    return BlockBytes(qint64(V.capacity() * sizeof(T)));
  }
  // The heap a string's characters take when it holds them alone (shared
  // and built-in texts are counted where they are made).
  static qint64 HeapBytes(const QString& S);
  static qint64 HeapBytes(const QByteArray& B);

private:
  TDrawingCache() = default;
  void Unlist(TItem& I);
  void ListNewest(TItem& I);
  void Trim(const TItem* Keep);

  TItem* FOldest = nullptr;
  TItem* FNewest = nullptr;
  qint64 FBytes = 0;
  int FCount = 0;
  qint64 FLimit = kBytes;
  bool FTrimming = false;
};
