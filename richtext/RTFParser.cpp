/*
 * Passes the platform tokenizer's callbacks on in one of two ways: to Listener when one is set,
 * else to the matching std::function, which alone pays for copying names into QString and text
 * into QByteArray. Parse turns the tokenizer's fault result into a localized Exception. RtfGroup
 * stores the tokenizer's depth before any listener runs.
 */
#include "richtext/RTFParser.h"

#include "core/Exception.h"
#include "core/Localizer.h"

using platform::rtf::TokenFault;
using platform::rtf::Tokenizer;

bool TRTFParser::IsSkippedDestination(std::string_view Name) { return Tokenizer::IsSkippedDestination(Name); }

bool TRTFParser::IsSkippedDestination(const QString& Name)
{
  // Latin-1 bytes, so the tokenizer's byte-string list of destinations can be asked.
  const QByteArray N = Name.toLatin1();
  return IsSkippedDestination(std::string_view(N.constData(), size_t(N.size())));
}

void TRTFParser::Parse(QIODevice& Stream) { Parse(Stream.readAll()); }

void TRTFParser::Parse(const QByteArray& Text)
{
  // A TokenFault::None result returns normally. Each other fault becomes an Exception, and the
  // hexadecimal fault quotes the offending bytes.
  switch (FTokenizer.Read(Text)) {
  case TokenFault::None: return;
  case TokenFault::BadHex:
    throw Exception(
      FormatLangText(QStringLiteral("IDS_RTFBADHEX"), {QString::fromLatin1(FTokenizer.FaultBytes())}));
  case TokenFault::TooDeep: throw Exception(FormatLangText(QStringLiteral("IDS_RTFTOODEEP"), {MaxDepth}));
  case TokenFault::StrayClose: throw Exception(QStringLiteral("StackUnderflow"));
  }
}

void TRTFParser::RtfText(const char* Text, qsizetype Size)
{
  if (Listener)
    Listener->RTFText(*this, Text, Size);
  else if (OnText)
    OnText(*this, QByteArray(Text, Size));
}

void TRTFParser::RtfUnicode(char16_t Char, const char*, qsizetype)
{
  // The fallback is for readers without Unicode.
  if (Listener)
    Listener->RTFUnicode(*this, Char);
  else if (OnUnicode)
    OnUnicode(*this, Char);
}

void TRTFParser::RtfControl(std::string_view Name, bool HasNumber, int Number)
{
  if (Listener)
    Listener->RTFControl(*this, Name, HasNumber, Number);
  else if (OnControl)
    OnControl(*this, QString::fromLatin1(Name.data(), qsizetype(Name.size())), HasNumber, Number);
}

void TRTFParser::RtfGroup(int NewDepth)
{
  // Set before the event, so a listener reading Sender.Depth already sees the depth after this
  // brace.
  Depth = NewDepth;
  if (Listener)
    Listener->RTFGroup(*this);
  else if (OnGroup)
    OnGroup(*this);
}
