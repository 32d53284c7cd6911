#pragma once

// A blank fax page as a Group-4 (T.6) TIFF, written byte by byte: every
// line is coded against the (blank) line above it by one vertical-mode
// bit "1", and the strip ends with two EOL codes. An 8000 x 8000 page
// takes about a kilobyte and decodes to 64 million pixels.

#include <QByteArray>

#include <cstdint>

namespace faxtiff {

inline void Le16(QByteArray& B, uint32_t V)
{
  B.append(char(V & 0xFF));
  B.append(char((V >> 8) & 0xFF));
}

inline void Le32(QByteArray& B, uint32_t V)
{
  Le16(B, V & 0xFFFF);
  Le16(B, V >> 16);
}

inline QByteArray BlankFaxTiff(uint32_t Width, uint32_t Height)
{
  // Strip: Height bits of 1, then 000000000001 000000000001.
  QByteArray strip;
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](uint32_t Code, int Length) {
    for (int i = Length - 1; i >= 0; --i) {
      acc = acc << 1 | ((Code >> i) & 1);
      if (++bits == 8) {
        strip.append(char(acc));
        acc = 0;
        bits = 0;
      }
    }
  };
  for (uint32_t y = 0; y < Height; ++y)
    put(1, 1);
  put(1, 12);
  put(1, 12);
  if (bits)
    put(0, 8 - bits);

  struct Entry
  {
    uint16_t Tag, Type;
    uint32_t Value;
  };
  const uint32_t count = 9, stripAt = 8 + 2 + count * 12 + 4;
  const Entry entries[count] = {
    {256, 4, Width},   {257, 4, Height}, {258, 3, 1},      {259, 3, 4}, // T.6
    {262, 3, 0},                                                        // 0 is white
    {273, 4, stripAt}, {277, 3, 1},      {278, 4, Height}, {279, 4, uint32_t(strip.size())},
  };
  QByteArray b("II*\0", 4);
  Le32(b, 8);
  Le16(b, count);
  for (const Entry& e : entries) {
    Le16(b, e.Tag);
    Le16(b, e.Type);
    Le32(b, 1);
    if (e.Type == 3) {
      Le16(b, e.Value);
      Le16(b, 0);
    } else {
      Le32(b, e.Value);
    }
  }
  Le32(b, 0);
  return b + strip;
}

} // namespace faxtiff
