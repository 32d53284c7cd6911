#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// A fixed number of colour slots; -1 marks an empty slot. Colours are RGB
// values with red in the low byte, as the program stores them.
class TColorList
{
public:
  explicit TColorList(int Count);

  int Count() const { return int(FColors.size()); }
  // -1 for an empty slot or an index outside the list.
  int32_t GetColor(int Index) const;
  // Indexes outside the list are ignored.
  void SetColor(int Index, int32_t Color);
  void Clear();

  // The first slot that holds Color already; otherwise the first empty slot,
  // or slot Fallback when none is empty, takes it. Returns the slot.
  int AddColor(int32_t Color, int Fallback);
  // Source's filled slots in its order, then empty slots up to Source's
  // count.
  void Assign(const TColorList& Source);
  int UsedCount() const;

  // One colour literal a line: an identifier ("clRed"), a decimal number or
  // "$" and hexadecimal digits. Lines that are no colour, and negative
  // values, are skipped; reading stops when every slot is filled. A missing
  // or unreadable file leaves the list empty.
  void LoadFromFile(const QString& FileName);
  // Every filled slot as "$" and eight upper-case hexadecimal digits, one a
  // line. Written through a temporary file: on failure the old file stays
  // and false comes back.
  bool SaveToFile(const QString& FileName) const;

private:
  std::vector<int32_t> FColors;
};

// A colour literal as the colour file and the settings write it; false
// when Text is none. System colours come back negative.
bool StringToColorValue(const QString& Text, int32_t& Color);

// The user's custom colours (32 slots), read on first use from
// CustomColorFileName().
TColorList& GetCustomColors();
QString CustomColorFileName();
// At program end: writes the custom colours back when they were ever used,
// then frees them. A failed write keeps the old file and is traced.
void FreeCustomColors();
// Drops the list without writing it (tests); the next use reads the file.
void ResetCustomColors();
