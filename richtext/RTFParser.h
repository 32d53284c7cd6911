#pragma once

#include "platform/RtfTokenizer.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <string_view>

// Turns an RTF string into events: runs of 8-bit text, Unicode characters
// (\uN), control words with their optional number, and group boundaries.
// The tokens are platform::rtf::Tokenizer's, as in the editing control.
// Nothing of the document is interpreted beyond special characters,
// hexadecimal escapes, Unicode characters with their fallbacks and a fixed
// list of destinations whose content is dropped. Single use: one parser per
// text.
//
// Text arrives as bytes; the listener decodes them with the code page of the
// font in force (the parser does not know fonts). A \uN (N signed 16-bit, as
// RTF writes it) arrives as one UTF-16 unit; the \ucN characters after it (1
// unless a \uc says otherwise for its group) are its fallback for readers
// without Unicode and are dropped. A plain character, a \'xx escape and a
// special character each count as one; any other control word, a group
// boundary or the next \u ends the fallback early.
//
// Any input ends in bounded time and memory: every byte is looked at a fixed
// number of times, control words and numbers are capped, and nesting deeper
// than MaxDepth raises Exception.
class TRTFParser : private platform::rtf::TokenListener
{
public:
  using TTextEvent = std::function<void(TRTFParser& Sender, const QByteArray& Text)>;
  using TControlEvent =
    std::function<void(TRTFParser& Sender, const QString& Name, bool HasNumber, int Number)>;
  using TGroupEvent = std::function<void(TRTFParser& Sender)>;
  using TUnicodeEvent = std::function<void(TRTFParser& Sender, char16_t Char)>;

  // Deeper nesting than this is no RTF any program writes; it is refused so
  // that listeners keeping a stack per group stay small.
  static constexpr int MaxDepth = platform::rtf::Tokenizer::MaxDepth;
  // Letters kept of a control word (RTF itself allows 32); longer words are
  // reported cut, so they match no known word.
  static constexpr int MaxNameLength = platform::rtf::Tokenizer::MaxNameLength;
  // Fallback characters a \uc may ask for; more is no RTF any program writes.
  static constexpr int MaxFallbackLength = platform::rtf::Tokenizer::MaxFallbackLength;

  TTextEvent OnText;
  TControlEvent OnControl;
  TGroupEvent OnGroup;
  TUnicodeEvent OnUnicode;

  // The same events for a reader that parses many texts: no copies of
  // names and text runs. Set, it takes the place of the four events above.
  class TListener
  {
  public:
    virtual ~TListener() = default;
    virtual void RTFText(TRTFParser& Sender, const char* Text, qsizetype Size) = 0;
    // Name in lower case.
    virtual void RTFControl(TRTFParser& Sender, std::string_view Name, bool HasNumber, int Number) = 0;
    virtual void RTFGroup(TRTFParser& Sender) = 0;
    virtual void RTFUnicode(TRTFParser& Sender, char16_t Char) = 0;
  };
  TListener* Listener = nullptr;

  // 0 outside every group; +1 at each "{", -1 at each "}".
  int Depth = 0;

  TRTFParser() = default;
  TRTFParser(const TRTFParser&) = delete;
  TRTFParser& operator=(const TRTFParser&) = delete;

  // Reads Stream from its position to its end and fires the events. Raises
  // Exception "StackUnderflow" at a "}" without an open group, and on a
  // hexadecimal escape whose digits are not hexadecimal; events fired before
  // stay in effect. Groups left open at the end are no error.
  void Parse(QIODevice& Stream);
  void Parse(const QByteArray& Text);

  // The destinations whose content is dropped, in lower case.
  static bool IsSkippedDestination(const QString& Name);
  static bool IsSkippedDestination(std::string_view Name);

private:
  void RtfText(const char* Text, qsizetype Size) override;
  void RtfUnicode(char16_t Char, const char* Fallback, qsizetype FallbackSize) override;
  void RtfControl(std::string_view Name, bool HasNumber, int Number) override;
  void RtfGroup(int NewDepth) override;
  bool RtfFault(platform::rtf::TokenFault) override { return true; }

  platform::rtf::Tokenizer FTokenizer{*this};
};
