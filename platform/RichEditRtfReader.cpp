#include "platform/RichEditRtf.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <vector>

// Reads RTF the way the rich-text drawers do (the same destinations are
// skipped, the same control words change the format, sizes are whole
// points), so that what the editor shows is what a figure draws. Beyond the
// drawers it keeps \u characters, \line breaks and paragraph alignment.

namespace platform::rtf {

int CodePageOfCharset(int Charset)
{
  switch (Charset) {
  case 0:
    return 1252;
  case 238:
    return 1250;
  case 204:
    return 1251;
  case 161:
    return 1253;
  case 162:
    return 1254;
  case 186:
    return 1257;
  default:
    return 0;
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

constexpr std::array<std::string_view, 32> SkippedDestinations = {
    "bin",     "author",   "buptim", "comment",  "creatim",  "doccomm",    "footer",  "footerf",
    "footerl", "footerr",  "footnote", "ftncn",  "ftnsep",   "ftnspec",    "header",  "headerf",
    "headerl", "headerr",  "info",   "keywords", "operator", "pict",       "printim", "private1",
    "revtim",  "rxe",      "stylesheet", "subject", "tc",    "title",      "txe",     "xe"};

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
};

class Reader
{
public:
  Reader(QTextDocument& Doc, const RichTextCodePages& CodePages, int& Serial)
      : FDoc(Doc), FCodePages(CodePages), FSerial(Serial), FCursor(&Doc)
  {
  }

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
  void Control(const QByteArray& Name, bool HasNumber, int Number);
  void AddByte(char C);
  void FinishUnicode();
  void Flush();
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
  int FFlatDepth = 0;  // groups beyond MaxDepth, read as if flat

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
  Format FEnd;
  bool FHasEnd = false;
};

QTextCharFormat Reader::Run(const QByteArray& Text)
{
  FDoc.clear();
  FCursor = QTextCursor(&FDoc);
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
    case '\r':
      break;
    case '\\':
      if (!ReadControl())
        FPos = FSize;
      break;
    case '{':
      OpenGroup();
      break;
    case '}':
      CloseGroup();
      break;
    default:
      AddByte(B);
    }
  }
  FinishUnicode();
  Flush();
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
  if (Name == "'") {
    FEscape = 2;
    return;
  }
  static const struct
  {
    const char* Name;
    char Code;
  } Symbols[] = {
      {"lquote", char(145)}, {"rquote", char(146)}, {"bullet", char(149)}, {"endash", char(150)},
      {"emdash", char(151)}, {"{", '{'},            {"}", '}'},            {"\\", '\\'},
  };
  for (const auto& S : Symbols)
    if (Name == S.Name) {
      AddByte(S.Code);
      return;
    }
  const QByteArray Lower = Name.toLower();
  if (Lower == "ldblquote" || Lower == "rdblquote") {
    AddByte(Lower == "ldblquote" ? char(147) : char(148));
    return;
  }
  if (Lower == "u" && HasNumber) {
    // A Unicode character; its fallback characters follow and are kept
    // aside for writing it again.
    if (!FSkipping && !FIgnoring && FDestination == Body) {
      Flush();
      FUnicode = char16_t(Number < 0 ? Number + 65536 : Number);
      FHasUnicode = true;
      FFallback.clear();
      FUnicodeSkip = FUc;
      if (FUnicodeSkip == 0)
        FinishUnicode();
    }
    return;
  }
  FinishUnicode();
  if (Lower == "uc") {
    FUc = std::clamp(Number, 0, 8);
    return;
  }
  Flush();
  const std::string_view V(Lower.constData(), size_t(Lower.size()));
  if (std::find(SkippedDestinations.begin(), SkippedDestinations.end(), V) != SkippedDestinations.end())
    FSkipping = true;
  else if (!FSkipping)
    Control(Lower, HasNumber, Number);
}

void Reader::AddByte(char C)
{
  if (FSkipping)
    return;
  if (FUnicodeSkip > 0) {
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
  if (C.unicode() < 0x20 && C != QLatin1Char('\t'))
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

void Reader::OpenGroup()
{
  FinishUnicode();
  Flush();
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
  Flush();
  if (FFlatDepth > 0) {
    --FFlatDepth;
    return;
  }
  if (FGroups.empty())
    return;  // a stray "}": nothing to close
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
    if (FFieldInstruction) {
      FFieldInstruction = false;
      const QString Name =
          FCurrent.Charset == 2 ? FCodePages.Decode(Bytes, 0) : Decode(Bytes, FCurrent.Charset);
      QTextCharFormat F = CharFormat();
      F.setProperty(RichEdit::FieldNameProperty, Name);
      F.setProperty(RichEdit::FieldSerialProperty, ++FSerial);
      FCursor.insertText(QLatin1Char('<') + Name + QLatin1Char('>'), F);
    }
    return;
  }
  if (FIgnoring)
    return;
  switch (FDestination) {
  case Body:
    InsertBody(Decode(Bytes, FCurrent.Charset));
    break;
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
  default:
    break;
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
  return MakeFormat(FCurrent.Font, FCurrent.Size, FCurrent.Style, FCurrent.Color);
}

void Reader::SetAlignment(Qt::Alignment A)
{
  QTextBlockFormat B;
  B.setAlignment(A);
  FCursor.mergeBlockFormat(B);
}

void Reader::Control(const QByteArray& N, bool HasNumber, int Number)
{
  if (FDestination == Field) {
    if (N == "fldinst")
      FFieldInstruction = true;
    return;
  }
  if (FIgnoring)
    return;
  if (FDestination == FontTable) {
    if (N == "f") {
      if (!FTableName.trimmed().isEmpty())
        CommitFontName();
      FTableName.clear();
      FTableFontNumber = Number;
      FTableEntryDepth = FDepth;
    } else if (N == "fcharset") {
      FTableCharset = Number;
    }
    return;
  }
  if (FDestination == ColorTable) {
    if (N == "red")
      FRed = Number;
    else if (N == "green")
      FGreen = Number;
    else if (N == "blue")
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
  auto NewParagraph = [&] {
    FCursor.insertBlock(FCursor.blockFormat(), CharFormat());
  };
  if (N == "i")
    StyleBit(2);
  else if (N == "b")
    StyleBit(1);
  else if (N == "ul")
    StyleBit(4);
  else if (N == "strike")
    StyleBit(8);
  else if (N == "ulnone")
    FCurrent.Style &= ~4;
  else if (N == "f") {
    FCurrent.Font = FontNameOf(Number);
    FCurrent.Charset = CharsetOf(Number);
  } else if (N == "fs")
    FCurrent.Size = std::clamp(Number / 2, 1, RichEdit::MaxFontSize);
  else if (N == "cf")
    FCurrent.Color = ColorOf(Number);
  else if (N == "plain")
    Plain();
  else if (N == "pard") {
    Plain();
    SetAlignment(Qt::AlignLeft);
  } else if (N == "par" || N == "line")
    NewParagraph();
  else if (N == "qc")
    SetAlignment(Qt::AlignHCenter);
  else if (N == "qj")
    SetAlignment(Qt::AlignJustify);
  else if (N == "ql")
    SetAlignment(Qt::AlignLeft);
  else if (N == "qr")
    SetAlignment(Qt::AlignRight);
  else if (N == "tab")
    InsertBody(QStringLiteral("\t"));
  else if (N == "fonttbl") {
    FDestination = FontTable;
    FDestinationDepth = FDepth;
    FTableEntryDepth = FDepth;
    FTableName.clear();
  } else if (N == "colortbl") {
    FDestination = ColorTable;
    FDestinationDepth = FDepth;
  } else if (N == "deff")
    FDefaultFont = Number;
  else if (N == "*") {
    FIgnoring = true;
    FIgnoreDepth = FDepth;
  } else if (N == "field") {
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
