#include "platform/RichEditRtf.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

// Reads RTF the way the rich-text drawers do (the same destinations are
// skipped, the same control words change the format, sizes are whole
// points), so that what the editor shows is what a figure draws. Beyond the
// drawers it keeps \u characters, \line breaks and paragraph alignment.

namespace platform::rtf {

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

QTextCharFormat MakeFormat(const QString& Font, int Size, int Style, TColor Color)
{
  QTextCharFormat F;
  F.setFontFamilies(QStringList{Font});
  F.setFontPointSize(std::clamp(Size, 1, RichEdit::MaxFontSize));
  F.setFontWeight(Style & 1 ? QFont::Bold : QFont::Normal);
  F.setFontItalic(Style & 2);
  F.setFontUnderline(Style & 4);
  F.setFontStrikeOut(Style & 8);
  F.setForeground(ToQColor(Color));
  return F;
}

namespace {

// The control words the reader acts on, and the destinations whose content
// is skipped. Sorted by name for the lookup.
enum Word : uint8_t {
  wOther,
  wSkip,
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
  wLdblquote,
  wLine,
  wPar,
  wPard,
  wPlain,
  wQc,
  wQj,
  wQl,
  wQr,
  wRdblquote,
  wRed,
  wStrike,
  wTab,
  wU,
  wUc,
  wUl,
  wUlnone,
};

struct WordEntry
{
  std::string_view Name;
  Word Id;
};

constexpr WordEntry Words[] = {
  {"*", wStar},
  {"author", wSkip},
  {"b", wB},
  {"bin", wSkip},
  {"blue", wBlue},
  {"buptim", wSkip},
  {"cf", wCf},
  {"colortbl", wColortbl},
  {"comment", wSkip},
  {"creatim", wSkip},
  {"deff", wDeff},
  {"doccomm", wSkip},
  {"f", wF},
  {"fcharset", wFcharset},
  {"field", wField},
  {"fldinst", wFldinst},
  {"fonttbl", wFonttbl},
  {"footer", wSkip},
  {"footerf", wSkip},
  {"footerl", wSkip},
  {"footerr", wSkip},
  {"footnote", wSkip},
  {"fs", wFs},
  {"ftncn", wSkip},
  {"ftnsep", wSkip},
  {"ftnspec", wSkip},
  {"green", wGreen},
  {"header", wSkip},
  {"headerf", wSkip},
  {"headerl", wSkip},
  {"headerr", wSkip},
  {"i", wI},
  {"info", wSkip},
  {"keywords", wSkip},
  {"ldblquote", wLdblquote},
  {"line", wLine},
  {"operator", wSkip},
  {"par", wPar},
  {"pard", wPard},
  {"pict", wSkip},
  {"plain", wPlain},
  {"printim", wSkip},
  {"private1", wSkip},
  {"qc", wQc},
  {"qj", wQj},
  {"ql", wQl},
  {"qr", wQr},
  {"rdblquote", wRdblquote},
  {"red", wRed},
  {"revtim", wSkip},
  {"rxe", wSkip},
  {"strike", wStrike},
  {"stylesheet", wSkip},
  {"subject", wSkip},
  {"tab", wTab},
  {"tc", wSkip},
  {"title", wSkip},
  {"txe", wSkip},
  {"u", wU},
  {"uc", wUc},
  {"ul", wUl},
  {"ulnone", wUlnone},
  {"xe", wSkip},
};

constexpr bool WordsSorted()
{
  for (size_t i = 1; i < std::size(Words); ++i)
    if (!(Words[i - 1].Name < Words[i].Name))
      return false;
  return true;
}
static_assert(WordsSorted());

Word WordOf(std::string_view Lower)
{
  const auto* It = std::lower_bound(std::begin(Words), std::end(Words), Lower,
                                    [](const WordEntry& E, std::string_view N) { return E.Name < N; });
  return It != std::end(Words) && It->Name == Lower ? It->Id : wOther;
}

// Characters of a \u that are no text: control characters other than the
// tab, and what QTextCursor would turn into paragraph or frame breaks. The
// drawers drop the same.
bool IsUnicodeText(char16_t C)
{
  return (C >= 0x20 || C == u'\t') && C != 0x2028 && C != 0x2029 && C != 0xFDD0 && C != 0xFDD1;
}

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

struct Format
{
  QString Font = QStringLiteral("Arial");
  int Charset = 1;
  int Size = RichEdit::DefaultFontSize;
  int Style = 0;
  TColor Color = clBlack;
  bool SameLook(const Format& O) const
  {
    return Size == O.Size && Style == O.Style && Color == O.Color && Font == O.Font;
  }
};

class Reader
{
public:
  Reader(QTextDocument& Doc, const RichTextCodePages& CodePages, int& Serial)
    : FDoc(Doc), FCodePages(CodePages), FSerial(Serial), FCursor(&Doc)
  {}

  QTextCharFormat Run(const QByteArray& Text);

private:
  enum Destination { Body, FontTable, ColorTable, Field };
  struct Group
  {
    uint8_t Escape;
    bool Skipping;
    int Uc;
  };
  struct FontEntry
  {
    int Number;
    QString Name;
    int Charset;
  };

  bool ReadControl();
  void Dispatch(const QByteArray& Name, bool HasNumber, int Number);
  void Control(Word N, bool HasNumber, int Number);
  void AddByte(char C);
  void FinishUnicode();
  void Flush();
  // Flush, and a field name collected so far becomes its field.
  void EndRun();
  void OpenGroup();
  void CloseGroup();
  void GroupChanged();
  void HandleText(const QByteArray& Bytes);
  void InsertBody(const QString& Text);
  void CommitFontName();
  QString Decode(const QByteArray& Bytes, int Charset) const;
  QString FontNameOf(int Number) const;
  int CharsetOf(int Number) const;
  TColor ColorOf(int Index) const;
  QTextCharFormat CharFormat() const;
  void SetAlignment(Qt::Alignment A);

  QTextDocument& FDoc;
  const RichTextCodePages& FCodePages;
  int& FSerial;
  QTextCursor FCursor;

  // Tokenizer state.
  const char* FData = nullptr;
  qsizetype FSize = 0;
  qsizetype FPos = 0;
  uint8_t FEscape = 0;
  bool FSkipping = false;
  int FUc = 1;
  int FUnicodeSkip = 0;
  QByteArray FPendingBytes;
  // A \u character waiting for its fallback characters.
  char16_t FUnicode = 0;
  bool FHasUnicode = false;
  QByteArray FFallback;
  std::vector<Group> FGroups;
  int FDepth = 0;
  int FFlatDepth = 0; // groups beyond MaxDepth, read as if flat

  // Document state.
  Format FCurrent;
  std::vector<Format> FFormatStack;
  int FLastDepth = 0;
  std::vector<FontEntry> FFonts;
  std::vector<TColor> FColors;
  int FRed = 0, FGreen = 0, FBlue = 0;
  int FTableFontNumber = 0;
  int FTableCharset = 0;
  int FTableEntryDepth = 0;
  QByteArray FTableName;
  int FDefaultFont = 0;
  Destination FDestination = Body;
  int FDestinationDepth = 0;
  bool FIgnoring = false;
  int FIgnoreDepth = 0;
  bool FFieldInstruction = false;
  QString FFieldName;
  Format FEnd;
  bool FHasEnd = false;
  // Character formats made lately.
  mutable std::vector<std::pair<Format, QTextCharFormat>> FFormats;
};

QTextCharFormat Reader::Run(const QByteArray& Text)
{
  FDoc.clear();
  FCursor = QTextCursor(&FDoc);
  // One edit block: the document is laid out once at its end instead of at
  // every run, which made long texts quadratic.
  FCursor.beginEditBlock();
  FCursor.setBlockCharFormat(CharFormat());
  FData = Text.constData();
  FSize = Text.size();
  FPos = 0;
  while (FPos < FSize) {
    const char B = FData[FPos++];
    if (FEscape == 2 && B != '\n' && B != '\r' && B != '\\' && B != '{' && B != '}') {
      if (FPos >= FSize)
        break;
      const int Hi = HexValue(B);
      const int Lo = HexValue(FData[FPos++]);
      FEscape = 0;
      if (Hi >= 0 && Lo >= 0)
        AddByte(char(Hi * 16 + Lo));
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
    default: AddByte(B);
    }
  }
  FinishUnicode();
  EndRun();
  FCursor.endEditBlock();
  if (FHasEnd && FDepth == 0)
    FCurrent = FEnd;
  return CharFormat();
}

bool Reader::ReadControl()
{
  if (FPos + 1 >= FSize)
    return false;
  const char C = FData[FPos++];
  if (!IsLetter(C)) {
    Dispatch(QByteArray(1, C), false, 0);
    return true;
  }
  QByteArray Name(1, C);
  while (FPos < FSize && IsLetter(FData[FPos])) {
    if (Name.size() < 40)
      Name.append(FData[FPos]);
    ++FPos;
  }
  if (FPos >= FSize)
    return false;
  bool Negative = false;
  if (FData[FPos] == '-') {
    Negative = true;
    if (++FPos >= FSize)
      return false;
  }
  bool HasNumber = false;
  long long Number = 0;
  while (FPos < FSize && IsDigit(FData[FPos])) {
    HasNumber = true;
    if (Number <= INT_MAX)
      Number = Number * 10 + (FData[FPos] - '0');
    ++FPos;
  }
  if (FPos >= FSize)
    return false;
  Number = std::min<long long>(Number, INT_MAX);
  if (Negative)
    Number = -Number;
  if (FData[FPos] == ' ')
    ++FPos;
  Dispatch(Name, HasNumber, HasNumber ? int(Number) : 0);
  return true;
}

void Reader::Dispatch(const QByteArray& Name, bool HasNumber, int Number)
{
  if (Name.size() == 1) {
    switch (Name[0]) {
    case '\'': FEscape = 2; return;
    case '{':
    case '}':
    case '\\': AddByte(Name[0]); return;
    default: break;
    }
  } else {
    // Only the quotes in lower case; "LQUOTE" is some other word.
    static const struct
    {
      const char* Name;
      char Code;
    } Symbols[] = {
      {"lquote", char(145)}, {"rquote", char(146)}, {"bullet", char(149)},
      {"endash", char(150)}, {"emdash", char(151)},
    };
    for (const auto& S : Symbols)
      if (Name == S.Name) {
        AddByte(S.Code);
        return;
      }
  }
  char Lower[40];
  const qsizetype n = std::min<qsizetype>(Name.size(), qsizetype(sizeof Lower));
  for (qsizetype i = 0; i < n; ++i)
    Lower[i] = char(std::tolower(uchar(Name[i])));
  const Word W = WordOf(std::string_view(Lower, size_t(n)));
  if (W == wLdblquote || W == wRdblquote) {
    AddByte(W == wLdblquote ? char(147) : char(148));
    return;
  }
  if (W == wU && HasNumber && Number >= -32768 && Number <= 65535) {
    // A Unicode character; its fallback characters follow. In the body they
    // are kept aside for writing it again, elsewhere dropped.
    if (FSkipping)
      return;
    FinishUnicode();
    Flush();
    const char16_t C = char16_t(Number < 0 ? Number + 65536 : Number);
    if (FDestination == Field) {
      if (FFieldInstruction && IsUnicodeText(C))
        FFieldName += QChar(C);
    } else if (FDestination == Body && !FIgnoring) {
      FUnicode = C;
      FHasUnicode = true;
      FFallback.clear();
    }
    FUnicodeSkip = FUc;
    if (FUnicodeSkip == 0)
      FinishUnicode();
    return;
  }
  FinishUnicode();
  EndRun();
  if (W == wUc) {
    if (!FSkipping)
      FUc = std::clamp(Number, 0, 8);
    return;
  }
  if (W == wSkip)
    FSkipping = true;
  else if (!FSkipping && W != wOther)
    Control(W, HasNumber, Number);
}

void Reader::AddByte(char C)
{
  if (FSkipping)
    return;
  if (FUnicodeSkip > 0) {
    if (FHasUnicode)
      FFallback.append(C);
    if (--FUnicodeSkip == 0)
      FinishUnicode();
    return;
  }
  FPendingBytes.append(C);
}

void Reader::FinishUnicode()
{
  FUnicodeSkip = 0;
  if (!FHasUnicode)
    return;
  FHasUnicode = false;
  const QChar C(FUnicode);
  if (!IsUnicodeText(C.unicode()))
    return;
  QTextCharFormat F = CharFormat();
  if (!FFallback.isEmpty())
    F.setProperty(RichEdit::FallbackProperty, Decode(FFallback, FCurrent.Charset));
  FCursor.insertText(QString(C), F);
}

void Reader::Flush()
{
  if (!FPendingBytes.isEmpty())
    HandleText(FPendingBytes);
  FPendingBytes.clear();
}

void Reader::EndRun()
{
  Flush();
  if (FFieldName.isEmpty())
    return;
  const QString Name = std::move(FFieldName);
  FFieldName.clear();
  if (FDestination != Field || !FFieldInstruction)
    return;
  FFieldInstruction = false;
  QTextCharFormat F = CharFormat();
  F.setProperty(RichEdit::FieldNameProperty, Name);
  F.setProperty(RichEdit::FieldSerialProperty, ++FSerial);
  FCursor.insertText(QLatin1Char('<') + Name + QLatin1Char('>'), F);
}

void Reader::OpenGroup()
{
  FinishUnicode();
  EndRun();
  if (FDepth >= RichEdit::MaxDepth) {
    ++FFlatDepth;
    return;
  }
  FGroups.push_back({FEscape, FSkipping, FUc});
  FEscape = 0;
  ++FDepth;
  GroupChanged();
}

void Reader::CloseGroup()
{
  FinishUnicode();
  EndRun();
  if (FFlatDepth > 0) {
    --FFlatDepth;
    return;
  }
  if (FGroups.empty())
    return; // a stray "}": nothing to close
  const Group G = FGroups.back();
  FGroups.pop_back();
  FSkipping = G.Skipping;
  FEscape = G.Escape;
  FUc = G.Uc;
  --FDepth;
  GroupChanged();
}

void Reader::GroupChanged()
{
  const int D = FDepth;
  if (D < FIgnoreDepth) {
    FIgnoring = false;
    FIgnoreDepth = 0;
  }
  if (D < FDestinationDepth) {
    if (FDestination == FontTable && !FTableName.trimmed().isEmpty())
      CommitFontName();
    FDestination = Body;
    FDestinationDepth = 0;
  }
  if (FLastDepth < D)
    FFormatStack.push_back(FCurrent);
  else if (!FFormatStack.empty()) {
    if (D == 0) {
      // The format the text ends in is what new text gets.
      FEnd = FCurrent;
      FHasEnd = true;
    }
    FCurrent = FFormatStack.back();
    FFormatStack.pop_back();
  }
  FLastDepth = D;
}

QString Reader::Decode(const QByteArray& Bytes, int Charset) const
{
  if (Charset == 2) {
    QString S(Bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
      const auto b = uchar(Bytes[i]);
      S[i] = b == ' ' ? QChar(u' ') : QChar(char16_t(0xF000 + b));
    }
    return S;
  }
  return FCodePages.Decode(Bytes, CodePageOfCharset(Charset));
}

void Reader::HandleText(const QByteArray& Bytes)
{
  if (FDestination == Field) {
    // The name collects until the next control word or group, as the
    // drawers read it.
    if (FFieldInstruction)
      FFieldName += FCurrent.Charset == 2 ? FCodePages.Decode(Bytes, 0) : Decode(Bytes, FCurrent.Charset);
    return;
  }
  if (FIgnoring)
    return;
  switch (FDestination) {
  case Body: InsertBody(Decode(Bytes, FCurrent.Charset)); break;
  case FontTable:
    if (FDepth > FTableEntryDepth)
      return;
    for (char C : Bytes) {
      if (C == ';')
        CommitFontName();
      else if (FTableName.size() < 256)
        FTableName.append(C);
    }
    break;
  case ColorTable:
    if (Bytes == ";" && FColors.size() < size_t(RichEdit::MaxTableEntries)) {
      FColors.push_back(RGB(FRed, FGreen, FBlue));
      FRed = FGreen = FBlue = 0;
    }
    break;
  default: break;
  }
}

void Reader::InsertBody(const QString& Text)
{
  // Control characters other than the tab are no text.
  QString T;
  T.reserve(Text.size());
  for (QChar C : Text)
    if (C.unicode() >= 0x20 || C == QLatin1Char('\t'))
      T.append(C);
  if (!T.isEmpty())
    FCursor.insertText(T, CharFormat());
}

void Reader::CommitFontName()
{
  const QString Name = FCodePages.Decode(FTableName, 0).trimmed();
  FTableName.clear();
  if (FFonts.size() < size_t(RichEdit::MaxTableEntries))
    FFonts.push_back({FTableFontNumber, Name.isEmpty() ? QStringLiteral("Arial") : Name, FTableCharset});
}

QString Reader::FontNameOf(int Number) const
{
  if (FFonts.empty())
    return QStringLiteral("Arial");
  for (const auto& F : FFonts)
    if (F.Number == Number)
      return F.Name;
  return FFonts.front().Name;
}

int Reader::CharsetOf(int Number) const
{
  if (FFonts.empty())
    return 1;
  for (const auto& F : FFonts)
    if (F.Number == Number)
      return F.Charset;
  return FFonts.front().Charset;
}

TColor Reader::ColorOf(int Index) const
{
  if (Index >= 0 && size_t(Index) < FColors.size())
    return FColors[size_t(Index)];
  return clBlack;
}

QTextCharFormat Reader::CharFormat() const
{
  // Runs mostly repeat a few formats; making one costs more than the run.
  for (const auto& [Of, F] : FFormats)
    if (Of.SameLook(FCurrent))
      return F;
  if (FFormats.size() >= 64)
    FFormats.erase(FFormats.begin());
  FFormats.emplace_back(FCurrent, MakeFormat(FCurrent.Font, FCurrent.Size, FCurrent.Style, FCurrent.Color));
  return FFormats.back().second;
}

void Reader::SetAlignment(Qt::Alignment A)
{
  QTextBlockFormat B;
  B.setAlignment(A);
  FCursor.mergeBlockFormat(B);
}

void Reader::Control(Word N, bool HasNumber, int Number)
{
  if (FDestination == Field) {
    if (N == wFldinst)
      FFieldInstruction = true;
    return;
  }
  if (FIgnoring)
    return;
  if (FDestination == FontTable) {
    if (N == wF) {
      if (!FTableName.trimmed().isEmpty())
        CommitFontName();
      FTableName.clear();
      FTableFontNumber = Number;
      FTableEntryDepth = FDepth;
    } else if (N == wFcharset) {
      FTableCharset = Number;
    }
    return;
  }
  if (FDestination == ColorTable) {
    if (N == wRed)
      FRed = Number;
    else if (N == wGreen)
      FGreen = Number;
    else if (N == wBlue)
      FBlue = Number;
    return;
  }
  auto StyleBit = [&](int Bit) {
    if (HasNumber && Number == 0)
      FCurrent.Style &= ~Bit;
    else
      FCurrent.Style |= Bit;
  };
  auto Plain = [&] {
    FCurrent.Font = FontNameOf(FDefaultFont);
    FCurrent.Charset = CharsetOf(FDefaultFont);
    FCurrent.Style = 0;
    FCurrent.Size = 10;
    FCurrent.Color = ColorOf(0);
  };
  auto NewParagraph = [&] { FCursor.insertBlock(FCursor.blockFormat(), CharFormat()); };
  if (N == wI)
    StyleBit(2);
  else if (N == wB)
    StyleBit(1);
  else if (N == wUl)
    StyleBit(4);
  else if (N == wStrike)
    StyleBit(8);
  else if (N == wUlnone)
    FCurrent.Style &= ~4;
  else if (N == wF) {
    FCurrent.Font = FontNameOf(Number);
    FCurrent.Charset = CharsetOf(Number);
  } else if (N == wFs)
    FCurrent.Size = std::clamp(Number / 2, 1, RichEdit::MaxFontSize);
  else if (N == wCf)
    FCurrent.Color = ColorOf(Number);
  else if (N == wPlain)
    Plain();
  else if (N == wPard) {
    Plain();
    SetAlignment(Qt::AlignLeft);
  } else if (N == wPar)
    NewParagraph();
  else if (N == wLine)
    // A line break inside the paragraph, as the control's Shift+Enter makes.
    FCursor.insertText(QString(QChar::LineSeparator), CharFormat());
  else if (N == wQc)
    SetAlignment(Qt::AlignHCenter);
  else if (N == wQj)
    SetAlignment(Qt::AlignJustify);
  else if (N == wQl)
    SetAlignment(Qt::AlignLeft);
  else if (N == wQr)
    SetAlignment(Qt::AlignRight);
  else if (N == wTab)
    InsertBody(QStringLiteral("\t"));
  else if (N == wFonttbl) {
    FDestination = FontTable;
    FDestinationDepth = FDepth;
    FTableEntryDepth = FDepth;
    FTableName.clear();
  } else if (N == wColortbl) {
    FDestination = ColorTable;
    FDestinationDepth = FDepth;
  } else if (N == wDeff)
    FDefaultFont = Number;
  else if (N == wStar) {
    FIgnoring = true;
    FIgnoreDepth = FDepth;
  } else if (N == wField) {
    FDestination = Field;
    FDestinationDepth = FDepth;
  }
}

} // namespace

QTextCharFormat Read(const QByteArray& Rtf, QTextDocument& Doc, const RichTextCodePages& CodePages,
                     int& Serial)
{
  Reader R(Doc, CodePages, Serial);
  return R.Run(Rtf);
}

} // namespace platform::rtf
