#pragma once

#include "core/LittleEndian.h"
#include "platform/Canvas.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// What both metafile players share: the objects of a picture's object
// table, little-endian reads that never pass the end of a record, and the
// text and colour forms of the records.
namespace metafile {

// A logical palette: its entries as colours (0x00BBGGRR), the entry's flags
// in the top byte.
using TPalette = std::vector<uint32_t>;
// Entries and the size a palette may take (its entry count is 16 bits).
constexpr size_t kMaxPaletteEntries = 65535;

struct TMetaObject
{
  enum class Kind { Empty, Pen, Brush, Font, Region, Palette };
  Kind K = Kind::Empty;
  platform::Pen Pen;
  platform::Brush Brush;
  platform::FontData Font;
  // A font's height and width as the record gives them, in logical units.
  int LogicalHeight = 0;
  int LogicalWidth = 0;
  // A pen's or brush's colour as the record gives it: a palette index is
  // looked up when the object is drawn with.
  uint32_t ColorRef = 0;
  // Shared with a selection that outlives the table entry.
  std::shared_ptr<TPalette> Palette;
};

// The object table: entries by index, nil entries free.
class TObjectTable
{
public:
  static constexpr size_t MaxEntries = 65536;

  // Count entries, all free (at most MaxEntries).
  void Reset(size_t Count);
  void Clear();
  size_t Size() const { return FEntries.size(); }
  // Into the first free entry, else appended (not beyond MaxEntries).
  void Add(std::unique_ptr<TMetaObject> Object);
  // Into entry Index (no check of what was there); false beyond the table.
  bool Put(size_t Index, std::unique_ptr<TMetaObject> Object);
  TMetaObject* Get(size_t Index) const { return Index < FEntries.size() ? FEntries[Index].get() : nullptr; }
  void Delete(size_t Index);

private:
  // A picture may create an object per record and never delete one: the
  // first free entry is found in a few words of bits, not by a walk over
  // the table. One bit per entry (set: free), and one bit per word of them
  // (set: that word has a free entry).
  static constexpr size_t kFreeWords = MaxEntries / 64;
  void MarkFree(size_t Index, bool Free);
  // The lowest free entry; Size() when none is.
  size_t FirstFree() const;

  std::vector<std::unique_ptr<TMetaObject>> FEntries;
  std::vector<uint64_t> FFree = std::vector<uint64_t>(kFreeWords);
  uint64_t FFreeWords[kFreeWords / 64] = {};
};

// Parameters of one record: reads past the end give 0.
using TRecordBytes = TLittleEndianBytes;

// 8-bit text in the code page of the font's charset; symbol fonts keep
// their glyph codes in the private range.
QString DecodeText(std::span<const uint8_t> Bytes, int Charset);

// Pen of a record: style bits, width already mapped, colour.
platform::Pen MakePen(uint32_t Style, int Width, TColor Color, bool AllowGeometric);
// Brush of a record: BS_ style, colour, hatch.
platform::Brush MakeBrush(uint32_t Style, TColor Color, uint32_t Hatch);
// Logical-font fields of a record into a canvas font (height scaled by the caller).
platform::FontData MakeFont(int Weight, uint8_t Italic, uint8_t Underline, uint8_t StrikeOut, uint8_t Charset,
                            const QString& FaceName);

// Count palette entries of 4 bytes (red, green, blue, flags) from At, no
// more than the record holds.
TPalette ReadPaletteEntries(const TRecordBytes& P, size_t At, size_t Count);
// The palette a device context starts with: the 20 static colours.
const TPalette& DefaultPalette();
// Whether a colour reference is an index into the selected palette.
inline bool IsPaletteIndex(uint32_t Ref) { return (Ref >> 24) == 0x01; }
// The colour a reference stands for: a palette index (0x01 in the top byte)
// through Palette (the default palette when null), an index beyond it
// taking entry 0 (black when empty); the RGB of a palette-relative colour
// (0x02); else the low 24 bits.
TColor ResolveColor(uint32_t Ref, const TPalette* Palette);

// Selects Object into the canvas; the text colour stays.
void SelectObject(platform::Canvas& C, const TMetaObject& Object);

} // namespace metafile
