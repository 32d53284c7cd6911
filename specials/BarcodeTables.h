#pragma once

#include <QChar>

// The published symbology tables of the barcodes. Every pattern is a row of
// element widths (decimal digits), bar first unless a comment says
// otherwise.

// EAN/UPC: the L set (space first); the R set has the same widths bar first,
// the G set the L widths in reverse order.
extern const char* const EanLCodes[10];
extern const char* const EanGCodes[10];
// Parity of digits 2 to 7 of an EAN-13 by its first digit ('L' or 'G').
extern const char* const Ean13Parity[10];
// Parity of the six UPC-E digits of number system 0 by the check digit.
extern const char* const UpcEParity[10];
// Parity of a 5-digit add-on by its check value.
extern const char* const AddOn5Parity[10];
// Parity of a 2-digit add-on by its value mod 4.
extern const char* const AddOn2Parity[4];

// Code 128: 106 symbol values with 6 elements each, and the stop.
extern const char* const Code128Patterns[106];
extern const char* const Code128Stop;
// Characters of code set B beyond 32..126: the German national variant of
// the 7-bit code, each standing for the value of the character it replaces.
struct TCode128Extra
{
  char16_t Ch;
  int Value;
};
extern const TCode128Extra Code128German[8];

// Code 39: 44 characters with 9 elements each ('n' narrow, 'w' wide).
extern const char Code39Chars[45];
extern const char* const Code39Patterns[44];

// Code 93: 43 characters, the four shift characters written as "[", "]",
// "{", "}" (values 43 to 46), 6 elements each in modules.
extern const char Code93Chars[48];
extern const char* const Code93Patterns[47];
extern const char* const Code93Start;
extern const char* const Code93Stop;

// Codabar: 20 characters with 7 elements each ('n' narrow, 'w' wide).
extern const char CodabarChars[21];
extern const char* const CodabarPatterns[20];

// 2 of 5: the five element widths of each digit ('n' narrow, 'w' wide).
extern const char* const TwoOfFivePatterns[10];
