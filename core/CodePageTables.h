#pragma once

// Bytes 0x80..0xFF of the Windows code pages, as UTF-16 code units; the
// lower half of every one of them is ASCII.
namespace codepage {
extern const char16_t Windows1250[128];
extern const char16_t Windows1251[128];
extern const char16_t Windows1252[128];
extern const char16_t Windows1253[128];
extern const char16_t Windows1254[128];
extern const char16_t Windows1257[128];
// OEM code pages of DOS-era dBase files.
extern const char16_t Dos437[128];
extern const char16_t Dos850[128];
} // namespace codepage
