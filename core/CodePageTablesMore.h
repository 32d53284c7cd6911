#pragma once

// Bytes 0x80..0xFF of further 8-bit code pages, as UTF-16 code units; the
// lower half of each is ASCII.
namespace codepage {
extern const char16_t Windows1255[128];
extern const char16_t Windows1256[128];
extern const char16_t Windows1258[128];
extern const char16_t Windows874[128];
extern const char16_t MacRoman[128];
extern const char16_t MacCyrillic[128];
extern const char16_t MacCentralEurope[128];
extern const char16_t MacGreek[128];
} // namespace codepage
