#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace datasource {

// Code pages a text source may be read in beside the single-byte ones.
constexpr int CodePageUtf8 = 65001;
constexpr int CodePageUtf16LE = 1200;
constexpr int CodePageUtf16BE = 1201;

// The UTF-8 sequence at P (of N bytes there): its length, with its code
// point in Code; 0 when it is cut short at N; -1 when the bytes are no
// UTF-8 (a stray or overlong byte, a surrogate, a code point beyond
// Unicode).
inline int Utf8Sequence(const uchar* P, qsizetype N, char32_t& Code)
{
  const uchar c = P[0];
  if (c < 0x80) {
    Code = c;
    return 1;
  }
  // Lead byte, its length and the smallest code point it may carry.
  int len = 0;
  char32_t min = 0;
  if ((c & 0xE0) == 0xC0)
    len = 2, Code = c & 0x1F, min = 0x80;
  else if ((c & 0xF0) == 0xE0)
    len = 3, Code = c & 0x0F, min = 0x800;
  else if ((c & 0xF8) == 0xF0)
    len = 4, Code = c & 0x07, min = 0x10000;
  else
    return -1;
  const qsizetype have = len < N ? len : N;
  for (qsizetype k = 1; k < have; ++k) {
    if ((P[k] & 0xC0) != 0x80)
      return -1;
    Code = (Code << 6) | (P[k] & 0x3F);
  }
  if (have < len)
    return 0;
  if (Code < min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
    return -1;
  return len;
}

// UTF-16 without a byte-order mark, told by its zero bytes: the letters,
// digits, separators and line ends of ASCII have a zero high byte, while
// text of single-byte code pages and UTF-8 has no zero bytes. 1200 when
// Head (the first bytes of a text) looks little-endian, 1201 big-endian,
// else 0.
int Utf16ByZeroBytes(QByteArrayView Head);

// Decodes the bytes of a text source a piece at a time, wherever the pieces
// end: a character cut at a piece's end is finished by the next piece, so
// line ends, separators and quotes are only ever looked for in the text.
//
// A byte-order mark at the start names UTF-8 or UTF-16 (either order)
// whatever the settings say, and is no character of the text; one further
// on is. UTF-8 is read as UTF-8 where its bytes are UTF-8; a byte that is
// not is read in the system's code page and counted. Code page 0 (a file
// whose settings name none, or "ANSI") is UTF-8 when its first character
// beyond ASCII is, else the system's code page, decided as the text comes
// without reading it twice: what came before was ASCII and reads alike.
// Its first bytes may also tell UTF-16 without a mark (Utf16ByZeroBytes).
class TTextDecoder
{
public:
  explicit TTextDecoder(int CodePage);
  QString Decode(QByteArrayView Piece);
  // The end of the text: a character left unfinished is not one.
  QString Finish();

  // What the text was read as so far: 65001, 1200, 1201 or a single-byte
  // code page (the system's while code page 0 has met only ASCII).
  int CodePage() const;
  // UTF-8 text with bytes that are no UTF-8 (read in the system's code
  // page): how many.
  qint64 ForeignBytes() const { return FUtf8Seen || FNamedUtf8 ? FForeign : 0; }
  // Units of UTF-16 text that make no character (a lone half of a pair, a
  // last odd byte): shown as U+FFFD.
  qint64 BrokenUnits() const { return FBroken; }

private:
  enum class TMode { Start, Auto, Utf8, Utf16LE, Utf16BE, SingleByte };
  void Begin(QByteArrayView& Piece);
  void DecodeUtf8(const uchar* P, qsizetype N, QChar*& Out);
  void DecodeUtf16(const uchar* P, qsizetype N, QChar*& Out);
  void DecodeSingleByte(const uchar* P, qsizetype N, QString& Out);

  int FNamed;
  TMode FMode = TMode::Start;
  // The system's code page, its upper half as characters.
  int FSystem;
  char16_t FUpper[128];
  // Bytes of a character cut at a piece's end (and of a possible mark).
  QByteArray FCarry;
  bool FNamedUtf8 = false;
  bool FUtf8Seen = false;
  qint64 FForeign = 0;
  qint64 FBroken = 0;
  char16_t FHighSurrogate = 0;
};

} // namespace datasource
