#include "richtext/RTFParser.h"

#include "core/Exception.h"
#include "core/Localizer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace {

// Destinations whose whole group is dropped, sorted.
constexpr std::array<std::string_view, 32> SkippedDestinations = {
  "author",  "bin",     "buptim",     "comment",  "creatim",  "doccomm", "footer",  "footerf",
  "footerl", "footerr", "footnote",   "ftncn",    "ftnsep",   "ftnspec", "header",  "headerf",
  "headerl", "headerr", "info",       "keywords", "operator", "pict",    "printim", "private1",
  "revtim",  "rxe",     "stylesheet", "subject",  "tc",       "title",   "txe",     "xe"};
static_assert(std::is_sorted(SkippedDestinations.begin(), SkippedDestinations.end()));

bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

int HexValue(char C)
{
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

} // namespace

bool TRTFParser::IsSkippedDestination(std::string_view Name)
{
  // Per length, the first letters of the destinations of that length: most
  // words are ruled out without a comparison.
  static constexpr auto FirstLetters = [] {
    std::array<uint32_t, 11> M{};
    for (std::string_view D : SkippedDestinations)
      M[D.size()] |= 1u << (D[0] - 'a');
    return M;
  }();
  if (Name.empty() || Name.size() >= FirstLetters.size() || Name[0] < 'a' || Name[0] > 'z' ||
      !(FirstLetters[Name.size()] & (1u << (Name[0] - 'a'))))
    return false;
  return std::binary_search(SkippedDestinations.begin(), SkippedDestinations.end(), Name);
}

bool TRTFParser::IsSkippedDestination(const QString& Name)
{
  const QByteArray N = Name.toLatin1();
  return IsSkippedDestination(std::string_view(N.constData(), size_t(N.size())));
}

void TRTFParser::Parse(QIODevice& Stream) { Parse(Stream.readAll()); }

void TRTFParser::Parse(const QByteArray& Text)
{
  FData = Text.constData();
  FSize = Text.size();
  FPos = 0;
  while (FPos < FSize) {
    const char B = FData[FPos++];
    if (FEscapeState == 2 && B != '\n' && B != '\r' && B != '\\' && B != '{' && B != '}') {
      // The two digits of a hexadecimal escape.
      if (FPos >= FSize)
        break;
      const char B2 = FData[FPos++];
      const int Hi = HexValue(B);
      const int Lo = HexValue(B2);
      if (Hi < 0 || Lo < 0)
        throw Exception(FormatLangText(QStringLiteral("IDS_RTFBADHEX"),
                                       {QString::fromLatin1(QByteArray(1, B) + QByteArray(1, B2))}));
      AddChar(char(Hi * 16 + Lo));
      FEscapeState = 0;
      continue;
    }
    switch (B) {
    case '\n':
    case '\r': break;
    case '\\':
      if (!ReadControl())
        FPos = FSize;
      break;
    case '{': OpenGroup(); break;
    case '}': CloseGroup(); break;
    default: AddChar(B);
    }
  }
  FData = nullptr;
  FSize = FPos = 0;
}

void TRTFParser::Flush()
{
  if (FPending.empty())
    return;
  if (Listener)
    Listener->RTFText(*this, FPending.data(), qsizetype(FPending.size()));
  else if (OnText)
    OnText(*this, QByteArray(FPending.data(), qsizetype(FPending.size())));
  FPending.clear();
}

void TRTFParser::AddChar(char C)
{
  if (FSkipping)
    return;
  if (FFallbackLeft > 0) {
    --FFallbackLeft;
    return;
  }
  FPending.push_back(C);
}

void TRTFParser::OpenGroup()
{
  Flush();
  FFallbackLeft = 0;
  if (Depth >= MaxDepth)
    throw Exception(FormatLangText(QStringLiteral("IDS_RTFTOODEEP"), {MaxDepth}));
  FGroups.push_back({FEscapeState, FSkipping, int8_t(FUc)});
  FEscapeState = 0;
  ++Depth;
  if (Listener)
    Listener->RTFGroup(*this);
  else if (OnGroup)
    OnGroup(*this);
}

void TRTFParser::CloseGroup()
{
  Flush();
  FFallbackLeft = 0;
  if (FGroups.empty())
    throw Exception(QStringLiteral("StackUnderflow"));
  const TGroupEntry E = FGroups.back();
  FGroups.pop_back();
  FSkipping = E.Skipping;
  FEscapeState = E.EscapeState;
  FUc = E.Uc;
  --Depth;
  if (Listener)
    Listener->RTFGroup(*this);
  else if (OnGroup)
    OnGroup(*this);
}

bool TRTFParser::ReadControl()
{
  // A backslash that is the last or next-to-last byte is dropped.
  if (FPos + 1 >= FSize)
    return false;
  const char C = FData[FPos++];
  if (!IsLetter(C)) {
    const std::string_view Symbol(&FData[FPos - 1], 1);
    Dispatch(Symbol, Symbol, false, 0);
    return true;
  }

  char Lower[MaxNameLength];
  const qsizetype Start = FPos - 1;
  int Length = 0;
  --FPos;
  while (FPos < FSize && IsLetter(FData[FPos])) {
    if (Length < MaxNameLength)
      Lower[Length++] = char(FData[FPos] | 0x20);
    ++FPos;
  }
  if (FPos >= FSize)
    return false; // the word runs to the end of the text: not reported
  const std::string_view Word(FData + Start, size_t(Length));

  bool Negative = false;
  bool HasNumber = false;
  long long Number = 0;
  if (FData[FPos] == '-') {
    Negative = true;
    ++FPos;
    if (FPos >= FSize)
      return false;
  }
  while (FPos < FSize && IsDigit(FData[FPos])) {
    HasNumber = true;
    // Saturate instead of overflowing; no RTF number comes near it.
    if (Number <= INT_MAX)
      Number = Number * 10 + (FData[FPos] - '0');
    ++FPos;
  }
  if (FPos >= FSize)
    return false; // the number runs to the end of the text
  Number = std::min<long long>(Number, INT_MAX);
  if (Negative)
    Number = -Number;

  // The delimiter: a blank belongs to the word, anything else is read again.
  if (FData[FPos] == ' ')
    ++FPos;

  Dispatch(Word, std::string_view(Lower, size_t(Length)), HasNumber, HasNumber ? int(Number) : 0);
  return true;
}

void TRTFParser::Dispatch(std::string_view Word, std::string_view Lower, bool HasNumber, int Number)
{
  if (Word.size() == 1) {
    switch (Word[0]) {
    case '\'': FEscapeState = 2; return;
    case '{':
    case '}':
    case '\\': AddChar(Word[0]); return;
    default: break;
    }
  } else {
    // Named characters: these in lower case only, the double quotes in any.
    static constexpr struct
    {
      std::string_view Name;
      char Code;
    } Symbols[] = {
      {"lquote", char(145)}, {"rquote", char(146)}, {"bullet", char(149)},
      {"endash", char(150)}, {"emdash", char(151)},
    };
    for (const auto& S : Symbols)
      if (Word == S.Name) {
        AddChar(S.Code);
        return;
      }
    if (Lower == "ldblquote") {
      AddChar(char(147));
      return;
    }
    if (Lower == "rdblquote") {
      AddChar(char(148));
      return;
    }
  }

  if (Lower == "u" && HasNumber && Number >= -32768 && Number <= 65535) {
    if (FSkipping)
      return;
    Flush();
    const char16_t C = char16_t(Number < 0 ? Number + 65536 : Number);
    if (Listener)
      Listener->RTFUnicode(*this, C);
    else if (OnUnicode)
      OnUnicode(*this, C);
    FFallbackLeft = FUc;
    return;
  }
  Flush();
  FFallbackLeft = 0;
  if (Lower == "uc" && !FSkipping)
    FUc = std::clamp(Number, 0, MaxFallbackLength);
  if (IsSkippedDestination(Lower))
    FSkipping = true;
  else if (!FSkipping) {
    if (Listener)
      Listener->RTFControl(*this, Lower, HasNumber, Number);
    else if (OnControl)
      OnControl(*this, QString::fromLatin1(Lower.data(), qsizetype(Lower.size())), HasNumber, Number);
  }
}
