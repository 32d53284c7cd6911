#pragma once

#include <QIODevice>
#include <QImage>

#include <vector>

// The small icons of a folder listing: all of one size, each a colour
// picture (32 bits, the alpha byte kept as it stands) and a mask (true =
// transparent). Stored in the common image-list block: a 28-byte "IL"
// header, then the colour and mask strips as BMP files, four icons a row.
class TVXImageList
{
public:
  struct Entry
  {
    QImage Color; // Format_ARGB32, not premultiplied
    QImage Mask;  // Format_Grayscale8, 255 = transparent, 0 = drawn
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Clears the list.
  void SetSize(int Width, int Height);
  int Count() const { return int(FEntries.size()); }
  const Entry& Get(int Index) const { return FEntries[size_t(Index)]; }
  void Clear() { FEntries.clear(); }
  // Scaled to the list's size when it differs; the mask from the alpha
  // channel (alpha 0 = transparent). Returns the new index.
  int Add(const QImage& Picture);
  int AddEntry(const Entry& E);
  friend bool operator==(const TVXImageList&, const TVXImageList&) = default;

  // The block at Stream's position. A block whose header or BMP headers
  // cannot be read, or whose BMPs run past the data, raises Exception
  // (nothing is allocated beyond the bytes there). A block that reads but
  // does not decode (odd bit depth, sizes that disagree) is passed over to
  // its end and leaves the list empty; the result is then false.
  bool Read(QIODevice& Stream);
  void Write(QIODevice& Stream) const;

  static constexpr int MaxIcons = 4096;
  static constexpr int MaxIconSize = 256;
  static constexpr int IconsPerRow = 4;

private:
  int FWidth = 16;
  int FHeight = 16;
  std::vector<Entry> FEntries;
};
