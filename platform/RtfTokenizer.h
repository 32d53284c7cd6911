#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::rtf {

// The control words the program's RTF readers act on.
enum Word : uint8_t {
  wOther,
  wStar,
  wB,
  wBlue,
  wCf,
  wColortbl,
  wDeff,
  wF,
  wFcharset,
  wField,
  wFldinst,
  wFonttbl,
  wFs,
  wGreen,
  wI,
  wLine,
  wPar,
  wPard,
  wPlain,
  wQc,
  wQj,
  wQl,
  wQr,
  wRed,
  wStrike,
  wTab,
  wUl,
  wUlnone,
};

// The word of a control word's lower-case name; wOther for any other.
Word WordOf(std::string_view Name);

// What \~ and \_ stand for.
constexpr char16_t NonBreakingSpace = 0x00A0;
constexpr char16_t NonBreakingHyphen = 0x2011;

// Whether a \u character is text: not so the control characters other than
// the tab, the line and paragraph separators and the characters a text
// document keeps for its frames.
inline bool IsUnicodeText(char16_t C)
{
  return (C >= 0x20 || C == u'\t') && C != 0x2028 && C != 0x2029 && C != 0xFDD0 && C != 0xFDD1;
}

// The code page of a Windows charset number, as a font table's \fcharset
// gives it; 0 for the document's own.
int CodePageOfCharset(int Charset);
// The text of a symbol font's bytes (\fcharset2): each glyph sits at U+F000
// plus its byte, in the private range; a blank stays a blank.
QString SymbolFontText(const QByteArray& Bytes);

// What can be wrong with an RTF text on the level of its tokens.
enum class TokenFault : uint8_t {
  None,
  BadHex,     // a \'xx escape whose two characters are not hexadecimal
  TooDeep,    // a "{" beyond Tokenizer::MaxDepth open groups
  StrayClose, // a "}" without an open group
};

// What the tokenizer hands on, in the order of the text. Text that comes
// before a control word, a group boundary or a \u is handed on first.
class TokenListener
{
public:
  virtual ~TokenListener() = default;
  // A run of 8-bit text: plain characters, \'xx escapes and the special
  // characters (\{ \} \\, \lquote and the like as their Windows-1252 byte).
  // The listener decodes it with the code page of the font in force.
  virtual void RtfText(const char* Text, qsizetype Size) = 0;
  // A \uN character (N signed 16-bit, as RTF writes it) as one UTF-16 unit,
  // once its fallback characters are read or cut short; Fallback holds
  // them as bytes. \~ and \_ come the same way, as NonBreakingSpace with
  // the fallback 0xA0 and NonBreakingHyphen with "-".
  virtual void RtfUnicode(char16_t Char, const char* Fallback, qsizetype FallbackSize) = 0;
  // Any other control word, in lower case, with its number (0 without one);
  // a control symbol such as \* or \- as its one character. Neither the
  // skipped destinations nor anything inside them arrive.
  virtual void RtfControl(std::string_view Name, bool HasNumber, int Number) = 0;
  // After a group opened or closed; Depth is the new nesting depth.
  virtual void RtfGroup(int Depth) = 0;
  // A fault of the text; the answer says whether reading stops there.
  // Going on, a bad escape is dropped, groups beyond MaxDepth are read as if
  // they were not there and a stray "}" is passed over.
  virtual bool RtfFault(TokenFault) { return false; }
};

// Splits an RTF text into text runs, Unicode characters, control words and
// group boundaries, for every reader of RTF in the program (the drawers'
// parser and the editing control's reader). Nothing of the document is
// interpreted beyond special characters, hexadecimal escapes, Unicode
// characters with their fallbacks (\uc, per group) and a fixed list of
// destinations whose whole group is dropped.
//
// A \uN is followed by its fallback for readers without Unicode: \ucN
// characters (1 unless a \uc says otherwise for its group). A plain
// character, a \'xx escape and a special character each count as one; any
// other control word, a group boundary or the next \u ends the fallback
// early.
//
// Any input ends in bounded time and memory: every byte is looked at a fixed
// number of times, control words and numbers are capped, and groups beyond
// MaxDepth keep no state.
class Tokenizer
{
public:
  // Deeper nesting than this is no RTF any program writes.
  static constexpr int MaxDepth = 1000;
  // Letters kept of a control word (RTF itself allows 32); longer words are
  // handed on cut, so they match no known word.
  static constexpr int MaxNameLength = 40;
  // Fallback characters a \uc may ask for; more is no RTF any program writes.
  static constexpr int MaxFallbackLength = 8;

  explicit Tokenizer(TokenListener& Listener) : FListener(Listener) {}

  // Reads Text to its end, or to the fault at which the listener stops (its
  // kind is returned). A \u read last is handed on; text read last stays
  // until Flush. A control word cut off by the end of the text, and a
  // backslash that is one of the last two bytes, are dropped.
  TokenFault Read(const QByteArray& Text);
  // Hands on the text read last.
  void Flush();

  // Open groups (those beyond MaxDepth not counted).
  int Depth() const { return int(FGroups.size()); }
  // The two characters of the escape at which reading stopped on BadHex.
  QByteArray FaultBytes() const { return FFaultBytes; }

  // The destinations whose content is dropped, by their lower-case name.
  static bool IsSkippedDestination(std::string_view Name);

private:
  struct Group
  {
    bool Escape;
    bool Skipping;
    int8_t Uc;
  };

  // False when the text ended inside the control word.
  bool ReadControl();
  // Word as written and in lower case.
  void Dispatch(std::string_view Word, std::string_view Lower, bool HasNumber, int Number);
  void AddByte(char C);
  // A character that a control symbol stands for.
  void AddSpecial(char16_t C, char Fallback);
  void FinishUnicode();
  // False when the listener stops at the fault.
  bool OpenGroup();
  bool CloseGroup();

  TokenListener& FListener;
  const char* FData = nullptr;
  qsizetype FSize = 0;
  qsizetype FPos = 0;
  bool FEscape = false; // a \' waits for its two characters
  bool FSkipping = false;
  int FUc = 1;
  int FFallbackLeft = 0;
  // A \u character waiting for its fallback.
  char16_t FUnicode = 0;
  bool FHasUnicode = false;
  std::string FFallback;
  std::string FPending;
  std::vector<Group> FGroups;
  int FFlatDepth = 0; // groups beyond MaxDepth
  QByteArray FFaultBytes;
};

} // namespace platform::rtf
