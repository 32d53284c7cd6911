#pragma once

// Bytes 0x80..0xFF of the DOS code pages of old dBase and FoxPro tables, as
// UTF-16 code units (437 and 850 are in CodePageTables.h); the lower half of
// every one of them is ASCII.
namespace codepage {
extern const char16_t Dos737[128];
extern const char16_t Dos775[128];
extern const char16_t Dos852[128];
extern const char16_t Dos857[128];
extern const char16_t Dos860[128];
extern const char16_t Dos861[128];
extern const char16_t Dos863[128];
extern const char16_t Dos865[128];
extern const char16_t Dos866[128];
// Polish (Mazovia) and Czech and Slovak (Kamenický): code page 437 with
// letters in place of some of its signs.
extern const char16_t Mazovia620[128];
extern const char16_t Kamenicky895[128];

// The table of one of the code pages above; null for any other.
const char16_t* DosUpperHalf(int CodePage);
} // namespace codepage
