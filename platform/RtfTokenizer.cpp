#include "platform/RtfTokenizer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>

namespace platform::rtf {

namespace {

// Destinations whose whole group is dropped, sorted.
constexpr std::array<std::string_view, 32> SkippedDestinations = {
  "author",  "bin",     "buptim",     "comment",  "creatim",  "doccomm", "footer",  "footerf",
  "footerl", "footerr", "footnote",   "ftncn",    "ftnsep",   "ftnspec", "header",  "headerf",
  "headerl", "headerr", "info",       "keywords", "operator", "pict",    "printim", "private1",
  "revtim",  "rxe",     "stylesheet", "subject",  "tc",       "title",   "txe",     "xe"};
// IsSkippedDestination's binary search depends on this order.
static_assert(std::is_sorted(SkippedDestinations.begin(), SkippedDestinations.end()));

bool IsRtfLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool IsRtfDigit(char C) { return C >= '0' && C <= '9'; }

// Gives -1 for a non-hex byte; Read then reports BadHex.
int RtfHexValue(char C)
{
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

struct WordEntry
{
  std::string_view Name;
  Word Id;
};

// Looked up by binary search in WordOf, so entries must stay in byte order; "*" sorts first
// because it is below every letter.
constexpr WordEntry Words[] = {
  {"*", wStar},
  {"b", wB},
  {"blue", wBlue},
  // A table's cells and rows: the readers keep no table, so a cell ends
  // with a tab and a row as a paragraph does; otherwise the cells' texts
  // would run together.
  {"cell", wTab},
  {"cf", wCf},
  {"colortbl", wColortbl},
  {"deff", wDeff},
  {"f", wF},
  {"fcharset", wFcharset},
  {"field", wField},
  {"fldinst", wFldinst},
  {"fonttbl", wFonttbl},
  {"fs", wFs},
  {"green", wGreen},
  {"i", wI},
  {"line", wLine},
  {"nestcell", wTab},
  {"nestrow", wPar},
  {"par", wPar},
  {"pard", wPard},
  {"plain", wPlain},
  {"qc", wQc},
  {"qj", wQj},
  {"ql", wQl},
  {"qr", wQr},
  {"red", wRed},
  {"row", wPar},
  {"strike", wStrike},
  {"tab", wTab},
  {"ul", wUl},
  {"ulnone", wUlnone},
};

constexpr bool WordsSorted()
{
  for (size_t i = 1; i < std::size(Words); ++i)
    if (!(Words[i - 1].Name < Words[i].Name))
      return false;
  return true;
}
static_assert(WordsSorted());

} // namespace

Word WordOf(std::string_view Name)
{
  const auto* It = std::lower_bound(std::begin(Words), std::end(Words), Name,
                                    [](const WordEntry& E, std::string_view N) { return E.Name < N; });
  // Any name not in the table, for example "sect", gives wOther.
  return It != std::end(Words) && It->Name == Name ? It->Id : wOther;
}

// Any charset not listed, including 2, gives code page 0.
int CodePageOfCharset(int Charset)
{
  switch (Charset) {
  case 0: return 1252;
  case 238: return 1250;
  case 204: return 1251;
  case 161: return 1253;
  case 162: return 1254;
  case 186: return 1257;
  default: return 0;
  }
}

// Each byte maps into the U+F0xx block, for example 0x41 to U+F041; only the blank stays U+0020,
// matching IsSymbolChar's exclusion of U+F020.
QString SymbolFontText(const QByteArray& Bytes)
{
  QString S(Bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < Bytes.size(); ++i) {
    const auto b = uchar(Bytes[i]);
    S[i] = b == ' ' ? QChar(u' ') : QChar(char16_t(0xF000 + b));
  }
  return S;
}

bool Tokenizer::IsSkippedDestination(std::string_view Name)
{
  // Per length, the first letters of the destinations of that length: most
  // words are ruled out without a comparison.
  static constexpr auto FirstLetters = [] {
    // Indexed by length, so 11 entries cover the longest name, "stylesheet" (10). Each entry holds
    // one bit per first letter; "info" sets bit 'i' of entry 4.
    std::array<uint32_t, 11> M{};
    for (std::string_view D : SkippedDestinations)
      M[D.size()] |= 1u << (D[0] - 'a');
    return M;
  }();
  // Names that are too long, empty or not starting with a lowercase letter are rejected before the
  // search.
  if (Name.empty() || Name.size() >= FirstLetters.size() || Name[0] < 'a' || Name[0] > 'z' ||
      !(FirstLetters[Name.size()] & (1u << (Name[0] - 'a'))))
    return false;
  return std::binary_search(SkippedDestinations.begin(), SkippedDestinations.end(), Name);
}

TokenFault Tokenizer::Read(const QByteArray& Text)
{
  FData = Text.constData();
  FSize = Text.size();
  FPos = 0;
  TokenFault Stop = TokenFault::None;
  while (FPos < FSize && Stop == TokenFault::None) {
    const char B = FData[FPos++];
    // A line break or group brace right after \' is handled normally, and the escape stays
    // pending.
    if (FEscape && B != '\n' && B != '\r' && B != '\\' && B != '{' && B != '}') {
      // The two digits of a hexadecimal escape.
      if (FPos >= FSize)
        break;
      const char B2 = FData[FPos++];
      const int Hi = RtfHexValue(B);
      const int Lo = RtfHexValue(B2);
      FEscape = false;
      if (Hi >= 0 && Lo >= 0)
        AddByte(char(Hi * 16 + Lo));
      else if (FListener.RtfFault(TokenFault::BadHex)) {
        // Keeps the two bad bytes so the caller can report them.
        FFaultBytes = QByteArray(1, B) + QByteArray(1, B2);
        Stop = TokenFault::BadHex;
      }
      continue;
    }
    switch (B) {
    case '\n':
    case '\r': break;
    case '\\':
      if (!ReadControl())
        FPos = FSize;
      break;
    case '{':
      if (!OpenGroup())
        Stop = TokenFault::TooDeep;
      break;
    case '}':
      if (!CloseGroup())
        Stop = TokenFault::StrayClose;
      break;
    default: AddByte(B);
    }
  }
  FinishUnicode();
  FData = nullptr;
  FSize = FPos = 0;
  return Stop;
}

void Tokenizer::Flush()
{
  if (FPending.empty())
    return;
  FListener.RtfText(FPending.data(), qsizetype(FPending.size()));
  FPending.clear();
}

void Tokenizer::AddByte(char C)
{
  if (FSkipping)
    return;
  if (FFallbackLeft > 0) {
    if (FHasUnicode)
      FFallback.push_back(C);
    if (--FFallbackLeft == 0)
      FinishUnicode();
    return;
  }
  FPending.push_back(C);
}

void Tokenizer::AddSpecial(char16_t C, char Fallback)
{
  if (FSkipping)
    return;
  // Inside the fallback of a \u it is one of its characters.
  if (FFallbackLeft > 0) {
    AddByte(Fallback);
    return;
  }
  FinishUnicode();
  Flush();
  FListener.RtfUnicode(C, &Fallback, 1);
}

void Tokenizer::FinishUnicode()
{
  FFallbackLeft = 0;
  if (!FHasUnicode)
    return;
  FHasUnicode = false;
  FListener.RtfUnicode(FUnicode, FFallback.data(), qsizetype(FFallback.size()));
  FFallback.clear();
}

bool Tokenizer::OpenGroup()
{
  FinishUnicode();
  Flush();
  // Past MaxDepth, or inside a group already flattened, a brace is only counted. A flattened group
  // saves no state, so its close restores nothing.
  if (FFlatDepth > 0 || Depth() >= MaxDepth) {
    if (FListener.RtfFault(TokenFault::TooDeep))
      return false;
    ++FFlatDepth;
    return true;
  }
  FGroups.push_back({FEscape, FSkipping, int8_t(FUc)});
  FEscape = false;
  FListener.RtfGroup(Depth());
  return true;
}

bool Tokenizer::CloseGroup()
{
  FinishUnicode();
  Flush();
  if (FFlatDepth > 0) {
    --FFlatDepth;
    return true;
  }
  // A close with no open group: the listener decides whether to stop.
  if (FGroups.empty())
    return !FListener.RtfFault(TokenFault::StrayClose);
  const Group G = FGroups.back();
  FGroups.pop_back();
  FSkipping = G.Skipping;
  FEscape = G.Escape;
  FUc = G.Uc;
  FListener.RtfGroup(Depth());
  return true;
}

bool Tokenizer::ReadControl()
{
  // A backslash that is the last or next-to-last byte is dropped.
  if (FPos + 1 >= FSize)
    return false;
  const char C = FData[FPos++];
  if (!IsRtfLetter(C)) {
    // A control symbol such as \' or \~ is dispatched as a one-character word in both forms.
    const std::string_view Symbol(&FData[FPos - 1], 1);
    Dispatch(Symbol, Symbol, false, 0);
    return true;
  }

  char Lower[MaxNameLength];
  const qsizetype Start = FPos - 1;
  int Length = 0;
  --FPos;
  while (FPos < FSize && IsRtfLetter(FData[FPos])) {
    // Letters past MaxNameLength are consumed but not kept, so Word and Lower both hold at most
    // that many.
    if (Length < MaxNameLength)
      Lower[Length++] = char(FData[FPos] | 0x20);
    ++FPos;
  }
  if (FPos >= FSize)
    return false; // the word runs to the end of the text
  // Word keeps the original case for the case-sensitive symbol names in Dispatch.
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
  while (FPos < FSize && IsRtfDigit(FData[FPos])) {
    HasNumber = true;
    // Saturate instead of overflowing; no RTF number comes near it.
    if (Number <= INT_MAX)
      Number = Number * 10 + (FData[FPos] - '0');
    ++FPos;
  }
  if (FPos >= FSize)
    return false; // the number runs to the end of the text
  // After saturation, "\fs99999999999" reads as INT_MAX.
  Number = std::min<long long>(Number, INT_MAX);
  if (Negative)
    Number = -Number;

  // The delimiter: a blank belongs to the word, anything else is read again.
  if (FData[FPos] == ' ')
    ++FPos;

  Dispatch(Word, std::string_view(Lower, size_t(Length)), HasNumber, HasNumber ? int(Number) : 0);
  return true;
}

void Tokenizer::Dispatch(std::string_view Word, std::string_view Lower, bool HasNumber, int Number)
{
  if (Word.size() == 1) {
    switch (Word[0]) {
    case '\'': FEscape = true; return;
    case '{':
    case '}':
    case '\\': AddByte(Word[0]); return;
    // Word processors write what the user typed as these: a blank and a
    // hyphen that do not break, whatever the font in force.
    case '~': AddSpecial(NonBreakingSpace, char(0xA0)); return;
    case '_': AddSpecial(NonBreakingHyphen, '-'); return;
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
        AddByte(S.Code);
        return;
      }
    if (Lower == "ldblquote") {
      AddByte(char(147));
      return;
    }
    if (Lower == "rdblquote") {
      AddByte(char(148));
      return;
    }
  }

  if (Lower == "u" && HasNumber && Number >= -32768 && Number <= 65535) {
    if (FSkipping)
      return;
    FinishUnicode();
    Flush();
    FUnicode = char16_t(Number < 0 ? Number + 65536 : Number);
    FHasUnicode = true;
    FFallbackLeft = FUc;
    if (FFallbackLeft == 0)
      FinishUnicode();
    return;
  }
  FinishUnicode();
  Flush();
  if (Lower == "uc" && !FSkipping)
    FUc = std::clamp(Number, 0, MaxFallbackLength);
  // Skipping lasts until the group that started it closes, because CloseGroup restores the saved
  // flag.
  if (IsSkippedDestination(Lower))
    FSkipping = true;
  else if (!FSkipping)
    FListener.RtfControl(Lower, HasNumber, Number);
}

} // namespace platform::rtf
