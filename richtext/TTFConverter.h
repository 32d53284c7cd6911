#pragma once

#include "platform/CanvasObjects.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TKonturList;

// 16.16 fixed point to an integer: the integer part plus one when the half
// bit is set.
inline int FixedToIntRound(int32_t Value) { return (Value >> 16) + ((Value & 0x8000) ? 1 : 0); }

// Turns lines of text into glyph outlines: each character's outline in
// font units (y growing downwards) at the pen, the lines laid out
// horizontally (aligned left, right or centred) or as columns, and the whole
// normalised to the unit square. The font is always converted at 288 points
// on a 96-dpi screen; only its face and style matter.
class TTTFConverter
{
public:
  TTTFConverter();

  // Name, size, style, charset and colour of Source.
  void SetFont(const platform::Font& Source);
  // 0 left, 1 right, 2 centre.
  void SetAlignment(uint8_t Value) { Alignment = Value; }
  void SetVertical(bool Value) { Vertical = Value; }

  // Appends the normalised outline of all lines (the caller clears first).
  void Convert(TKonturList& Contours, const QStringList& Lines);
  // Appends one character's outline at (0, 0) in font units, with the font
  // exactly as set.
  void ConvertChar(TKonturList& Contours, char32_t Ch);
  // One character at the pen; raises "DC ist ungültig" outside a
  // conversion.
  void ConvertGlyph(char32_t Ch, TKonturList& Contours);

  platform::Font Font;
  int PenX = 0;
  int PenY = 0;
  uint8_t Alignment = 0;
  float LineSpacing = 1.0f;
  bool Vertical = false;

private:
  void LayoutHorizontal(TKonturList& Contours, const QStringList& Lines);
  void LayoutVertical(TKonturList& Contours, const QStringList& Lines);

  // The font of the conversion running; none outside one.
  bool FHasDC = false;
  platform::FontData FDCFont;
};
