#pragma once

#include <cstdint>

// The tool of a document window. The numbers are the ones the palette's
// Tags select (TagToDrawState); each has its row in the tool table
// (editor/ui/ToolTable.cpp), in this order.
enum class TDrawState : uint8_t {
  Select = 0,
  Linie = 1,
  Rechteck = 2,
  Ellipse = 3,
  Text = 4,
  Unused5 = 5, // Tag 6: no button, nothing created
  Unused6 = 6, // Tag 7: no button, nothing created
  Picture = 7,
  RotateText = 8, // no button
  DirOutline = 9,
  ZoomBox = 10,
  FieldText = 11,
  RTFText = 12,
  RotateRTFText = 13,
  AutoForm = 14,
  Wordart = 15,
  Barcode = 16,
  CharSymbol = 17,
  Tracktabelle = 18,
  Clipart = 19,
  RTFTabelle = 20,
  Zaehlerfeld = 21,
  IndexPrint = 22,
  // A new tool takes the next number above this line.
  End
};

constexpr int DrawStateCount = int(TDrawState::End);
