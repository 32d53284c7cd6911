#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Token kinds of the rich-text drawers (3 is not used).
enum TRTFTokenKind : uint8_t {
  tkWord = 0,
  tkBreak = 1,
  tkParagraphEnd = 2,
  tkAlignment = 4,
  tkField = 5,
};

// Horizontal paragraph alignment.
enum TRTFAlignment : uint8_t { raLeft = 0, raCenter = 1, raRight = 2, raJustify = 3 };

// Character format of a run: font, size in points, style bits (bold 1,
// italic 2, underline 4, strike-out 8), colour with red in the low byte, and
// the font's charset, which picks the code page of its text.
struct TRTFFormat
{
  QString FontName;
  int Size = 0;
  int Style = 0;
  uint32_t Color = 0;
  int Charset = 1;
  friend bool operator==(const TRTFFormat&, const TRTFFormat&) = default;
};

// One token of a rich text, measured in millimetres.
struct TRTFToken
{
  float Width = 0;  // advance of the whole text; 0 for paragraph ends and alignment changes
  float Height = 0; // font height plus external leading
  float Ascent = 0;
  int DeviceHeight = 0; // on the canvas last drawn on
  int DeviceAscent = 0;
  uint8_t Kind = tkWord;
  // The characters drawn. A break holds one blank or nothing (the break
  // after a hyphen); a field "<" + name + ">" until it is merged.
  QString Text;
  QString FieldName;          // fields only
  TRTFFormat Format;          // not set for alignment changes
  uint8_t Alignment = raLeft; // alignment changes only
  // Words and fields: cumulative advance after each UTF-16 unit.
  std::vector<float> Advances;
};

// One wrapped line: tokens First..Last (inclusive).
struct TRTFLine
{
  float Height = 0; // largest token height
  int DeviceAscent = 0;
  float Width = 0; // sum of the token widths
  int Breaks = 0;  // break tokens in the line
  bool LastOfParagraph = false;
  int First = 0;
  int Last = -1;
  uint8_t Alignment = raLeft;
};
