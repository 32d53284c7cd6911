#include "platform/RichEditRtf.h"

#include <QTextBlock>

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <vector>

// Writes the editor's text as RTF that the rich-text drawers read back with
// the formats the editor shows: plain 7-bit text, explicit fonts with their
// charsets, sizes in whole points, paragraph ends as \par.

namespace platform::rtf {

namespace {

// Charsets tried, in order, for characters outside 7-bit ASCII.
constexpr int TextCharsets[] = {0, 238, 204, 161, 162, 186};

// Characters of symbol fonts; U+F020 is not one, since byte 32 of a symbol
// font reads back as the blank.
bool IsSymbolChar(char16_t C) { return C > 0xF020 && C <= 0xF0FF; }

class Writer
{
public:
  Writer(const QTextDocument& Doc, const RichTextCodePages& CodePages) : FDoc(Doc), FCodePages(CodePages) {}

  QByteArray Run(const QTextCharFormat& EmptyFormat);

private:
  struct FontKey
  {
    QString Name;
    int Charset;
  };
  struct State
  {
    int Font = 0;
    int Size = 10;
    int Style = 0;
    int Color = 0;
  };

  QString TableName(const QString& Name) const;
  int FontIndex(const QString& Name, int Charset);
  int ColorIndex(TColor C);
  bool Holds(int Charset, QChar C) const;
  int CharsetFor(QChar C) const;
  void Control(const char* Word, int Number);
  void Control(const char* Word);
  void Text(const QByteArray& Bytes);
  void SetFormat(const QTextCharFormat& F, int Charset);
  void WriteRun(const QTextCharFormat& F, const QString& Text);
  // Fallback: what stands after a \u character (null: "?"). In a field
  // name control characters stay characters (\'xx): a control word there
  // would end the name.
  void WriteEscaped(const QString& S, int Charset, const QString* Fallback, bool InField = false);
  void WriteField(const QTextCharFormat& F, const QString& Name);
  void WriteFragment(const QTextCharFormat& F, const QString& Text);
  void WriteParagraphEnd(const QTextCharFormat& F);
  static int Style(const QTextCharFormat& F);
  static QByteArray AlignmentWord(Qt::Alignment A);

  const QTextDocument& FDoc;
  const RichTextCodePages& FCodePages;
  std::vector<FontKey> FFonts;
  std::vector<TColor> FColors; // after the automatic entry 0
  QByteArray FBody;
  State FState;
  int FCharset = 0;        // of the font entry in force
  bool FAfterWord = false; // a control word waits for its delimiter
};

// The name as the font table gives it back: without ";" and control
// characters, through the document code page, trimmed; "Arial" when nothing
// is left. Names that read back alike share one entry.
QString Writer::TableName(const QString& Name) const
{
  QString N;
  N.reserve(Name.size());
  for (QChar C : Name)
    if (C.unicode() >= 0x20 && C != QLatin1Char(';'))
      N += C;
  N = FCodePages.Decode(FCodePages.Encode(N, 0), 0).trimmed();
  return N.isEmpty() ? QStringLiteral("Arial") : N;
}

int Writer::FontIndex(const QString& RawName, int Charset)
{
  const QString Name = TableName(RawName);
  for (size_t i = 0; i < FFonts.size(); ++i)
    if (FFonts[i].Charset == Charset && FFonts[i].Name == Name)
      return int(i);
  FFonts.push_back({Name, Charset});
  return int(FFonts.size() - 1);
}

int Writer::ColorIndex(TColor C)
{
  if (C == clBlack)
    return 0;
  for (size_t i = 0; i < FColors.size(); ++i)
    if (FColors[i] == C)
      return int(i) + 1;
  FColors.push_back(C);
  return int(FColors.size());
}

bool HoldsIn(const RichTextCodePages& CodePages, int Charset, QChar C)
{
  if (Charset == 2)
    return C == QLatin1Char(' ') || IsSymbolChar(C.unicode());
  if (C.unicode() < 0x80)
    return true;
  if (IsSymbolChar(C.unicode()))
    return false;
  return CodePages.Holds(QString(C), CodePageOfCharset(Charset));
}

int CharsetHolding(const RichTextCodePages& CodePages, QChar C)
{
  if (IsSymbolChar(C.unicode()))
    return 2;
  for (int Cs : TextCharsets)
    if (HoldsIn(CodePages, Cs, C))
      return Cs;
  return -1;
}

bool Writer::Holds(int Charset, QChar C) const { return HoldsIn(FCodePages, Charset, C); }

int Writer::CharsetFor(QChar C) const { return CharsetHolding(FCodePages, C); }

void Writer::Control(const char* Word, int Number)
{
  FBody += '\\';
  FBody += Word;
  FBody += QByteArray::number(Number);
  FAfterWord = true;
}

void Writer::Control(const char* Word)
{
  FBody += '\\';
  FBody += Word;
  FAfterWord = true;
}

void Writer::Text(const QByteArray& Bytes)
{
  if (Bytes.isEmpty())
    return;
  if (FAfterWord)
    FBody += ' ';
  FAfterWord = false;
  FBody += Bytes;
}

int Writer::Style(const QTextCharFormat& F)
{
  int S = 0;
  if (F.fontWeight() >= QFont::Bold)
    S |= 1;
  if (F.fontItalic())
    S |= 2;
  if (F.fontUnderline())
    S |= 4;
  if (F.fontStrikeOut())
    S |= 8;
  return S;
}

void Writer::SetFormat(const QTextCharFormat& F, int Charset)
{
  QString Name = RichEdit::FormatFontName(F);
  if (Name.isEmpty())
    Name = QStringLiteral("Arial");
  const int Font = FontIndex(Name, Charset);
  if (Font != FState.Font) {
    Control("f", Font);
    FState.Font = Font;
  }
  FCharset = Charset;
  const int Size = RichEdit::FormatSize(F);
  if (Size != FState.Size) {
    Control("fs", Size * 2);
    FState.Size = Size;
  }
  const int S = Style(F);
  static const struct
  {
    int Bit;
    const char* On;
    const char* Off;
  } Bits[] = {{1, "b", "b0"}, {2, "i", "i0"}, {4, "ul", "ulnone"}, {8, "strike", "strike0"}};
  for (const auto& B : Bits)
    if ((S & B.Bit) != (FState.Style & B.Bit))
      Control(S & B.Bit ? B.On : B.Off);
  FState.Style = S;
  const int Color = ColorIndex(RichEdit::FormatColor(F));
  if (Color != FState.Color) {
    Control("cf", Color);
    FState.Color = Color;
  }
}

void Writer::WriteEscaped(const QString& S, int Charset, const QString* Fallback, bool InField)
{
  QByteArray Out;
  for (QChar C : S) {
    const char16_t u = C.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      Out += '\\';
      Out += char(u);
    } else if (InField && u < 0x20) {
      Out += "\\'" + QByteArray::number(int(u), 16).rightJustified(2, '0');
    } else if (u == '\t') {
      Out += "\\tab ";
    } else if (u < 0x20) {
      // no text
    } else if (u < 0x7F) {
      Out += char(u);
    } else if (u == 0x7F) {
      // DEL goes escaped like the characters above it: the saved text stays
      // plain printable ASCII.
      Out += "\\'7f";
    } else if (Charset == 2 && IsSymbolChar(u)) {
      Out += "\\'" + QByteArray::number(u & 0xFF, 16).rightJustified(2, '0');
    } else if (Charset != 2 && Holds(Charset, C)) {
      const QByteArray B = FCodePages.Encode(QString(C), CodePageOfCharset(Charset));
      for (char b : B)
        Out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
    } else {
      Out += "\\u" + QByteArray::number(int(int16_t(u)));
      // One plain character, as \uc1 says; "?" for anything else. A digit
      // would join the number: it goes as \'xx.
      const char16_t f = Fallback && Fallback->size() == 1 ? Fallback->front().unicode() : u'?';
      if (f >= '0' && f <= '9')
        Out += "\\'" + QByteArray::number(int(f), 16);
      else
        Out += f > 0x20 && f < 0x7F && f != '\\' && f != '{' && f != '}' ? char(f) : '?';
    }
  }
  Text(Out);
}

void Writer::WriteRun(const QTextCharFormat& F, const QString& Text)
{
  qsizetype i = 0;
  const qsizetype n = Text.size();
  int Charset = FCharset;
  while (i < n) {
    // Keep the charset in force while it holds the characters; switch
    // where one does not fit.
    const QChar C = Text[i];
    if (C == QChar::LineSeparator) {
      SetFormat(F, FCharset);
      Control("line");
      ++i;
      continue;
    }
    if (C == QChar::ParagraphSeparator) {
      WriteParagraphEnd(F);
      ++i;
      continue;
    }
    if (!Holds(Charset, C) && C.unicode() >= 0x20) {
      const int Cs = CharsetFor(C);
      if (Cs >= 0)
        Charset = Cs;
      else if (Charset == 2)
        Charset = 0;
    }
    qsizetype j = i + 1;
    while (j < n && Text[j] != QChar::LineSeparator && Text[j] != QChar::ParagraphSeparator &&
           (Holds(Charset, Text[j]) || Text[j].unicode() < 0x20 || (Charset != 2 && CharsetFor(Text[j]) < 0)))
      ++j;
    SetFormat(F, Charset);
    const QString Fallback = F.hasProperty(RichEdit::FallbackProperty)
                               ? F.property(RichEdit::FallbackProperty).toString()
                               : QStringLiteral("?");
    WriteEscaped(Text.mid(i, j - i), Charset, &Fallback);
    i = j;
  }
}

void Writer::WriteField(const QTextCharFormat& F, const QString& Name)
{
  // The drawers decode the name in the charset of the font in force.
  int Charset = FCharset == 2 ? 0 : FCharset;
  for (QChar C : Name)
    if (!Holds(Charset, C)) {
      const int Cs = CharsetFor(C);
      if (Cs >= 0 && Cs != 2) {
        Charset = Cs;
        break;
      }
    }
  SetFormat(F, Charset);
  if (FAfterWord)
    FBody += ' ';
  FAfterWord = false;
  FBody += "{\\field{\\*\\fldinst ";
  WriteEscaped(Name, Charset, nullptr, true);
  FBody += "}{\\fldrslt ";
  WriteEscaped(QLatin1Char('<') + Name + QLatin1Char('>'), Charset, nullptr, true);
  FBody += "}}";
  FAfterWord = false;
}

void Writer::WriteFragment(const QTextCharFormat& F, const QString& Text)
{
  // Each object character of a field's format is that field; every other
  // character is text, also one that carries a field's name in its format
  // (nothing typed next to a field is lost in it). An object character
  // without a field shows nothing and has nothing to write.
  const bool Field = RichEdit::IsFieldFormat(F);
  const QTextCharFormat Plain = Field ? RichEdit::TextFormat(F) : F;
  qsizetype Start = 0;
  for (qsizetype i = 0; i <= Text.size(); ++i) {
    if (i < Text.size() && Text[i] != QChar::ObjectReplacementCharacter)
      continue;
    if (i > Start)
      WriteRun(Plain, Text.mid(Start, i - Start));
    if (i < Text.size() && Field)
      WriteField(F, RichEdit::FieldName(F));
    Start = i + 1;
  }
}

void Writer::WriteParagraphEnd(const QTextCharFormat& F)
{
  SetFormat(F, FCharset);
  Control("par");
  FBody += "\r\n";
  FAfterWord = false;
}

QByteArray Writer::AlignmentWord(Qt::Alignment A)
{
  if (A & Qt::AlignHCenter)
    return "qc";
  if (A & Qt::AlignJustify)
    return "qj";
  if (A & Qt::AlignRight)
    return "qr";
  return "ql";
}

QByteArray Writer::Run(const QTextCharFormat& EmptyFormat)
{
  // The first font is the default one; it is the font the text starts in.
  QTextCharFormat First = EmptyFormat;
  for (QTextBlock B = FDoc.begin(); B.isValid(); B = B.next()) {
    bool Found = false;
    for (auto It = B.begin(); !It.atEnd(); ++It)
      if (It.fragment().isValid() && It.fragment().length() > 0) {
        First = It.fragment().charFormat();
        Found = true;
        break;
      }
    if (Found)
      break;
  }
  QString FirstName = RichEdit::FormatFontName(First);
  FontIndex(FirstName.isEmpty() ? QStringLiteral("Arial") : FirstName, 0);

  Control("pard");
  Control("plain");
  FState = State{};
  FCharset = 0;
  QByteArray LastAlign = "ql";
  if (FDoc.isEmpty())
    SetFormat(EmptyFormat, 0); // read back as the format new text gets
  for (QTextBlock B = FDoc.begin(); B.isValid(); B = B.next()) {
    const QByteArray Align = AlignmentWord(B.blockFormat().alignment());
    if (Align != LastAlign) {
      Control(Align.constData());
      LastAlign = Align;
    }
    for (auto It = B.begin(); !It.atEnd(); ++It) {
      const QTextFragment Frag = It.fragment();
      if (Frag.isValid())
        WriteFragment(Frag.charFormat(), Frag.text());
    }
    const QTextBlock Next = B.next();
    if (Next.isValid())
      WriteParagraphEnd(Next.charFormat());
  }

  QByteArray Out = "{\\rtf1\\ansi\\deff0\\uc1{\\fonttbl";
  for (size_t i = 0; i < FFonts.size(); ++i) {
    Out +=
      "{\\f" + QByteArray::number(int(i)) + "\\fnil\\fcharset" + QByteArray::number(FFonts[i].Charset) + ' ';
    // Font names are written in the document code page, as the drawers read them.
    for (QChar C : FFonts[i].Name) {
      const char16_t u = C.unicode();
      if (u == '\\' || u == '{' || u == '}')
        Out += QByteArray("\\") + char(u);
      else if (u >= 0x20 && u < 0x7F)
        Out += char(u);
      else if (u >= 0x7F) {
        for (char b : FCodePages.Encode(QString(C), 0))
          Out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
      }
    }
    Out += ";}";
  }
  Out += "}\r\n{\\colortbl;";
  for (TColor C : FColors)
    Out += "\\red" + QByteArray::number(GetRValue(C)) + "\\green" + QByteArray::number(GetGValue(C)) +
           "\\blue" + QByteArray::number(GetBValue(C)) + ';';
  Out += "}\r\n";
  Out += FBody;
  Out += '}';
  return Out;
}

// The control words Writer writes, sorted.
constexpr std::string_view OwnWords[] = {
  "ansi", "b",       "blue", "cf",    "colortbl", "deff", "f",   "fcharset", "field", "fldinst", "fldrslt",
  "fnil", "fonttbl", "fs",   "green", "i",        "line", "par", "pard",     "plain", "qc",      "qj",
  "ql",   "qr",      "red",  "rtf",   "strike",   "tab",  "u",   "uc",       "ul",    "ulnone",
};

static_assert(std::is_sorted(std::begin(OwnWords), std::end(OwnWords)));

// Whether Word is one of OwnWords: the words of its first letter are
// compared, shortest test first.
bool IsOwnWord(std::string_view Word)
{
  static constexpr auto Ranges = [] {
    std::array<std::pair<uint8_t, uint8_t>, 26> R{};
    for (size_t i = 0; i < std::size(OwnWords); ++i) {
      auto& E = R[size_t(OwnWords[i][0] - 'a')];
      if (E.second == 0)
        E.first = uint8_t(i);
      E.second = uint8_t(i + 1);
    }
    return R;
  }();
  const char C = char(Word[0] | 0x20);
  if (C < 'a' || C > 'z')
    return false;
  const auto [From, To] = Ranges[size_t(C - 'a')];
  for (size_t i = From; i < To; ++i)
    if (OwnWords[i].size() == Word.size() && OwnWords[i] == Word)
      return true;
  return false;
}

bool IsHexDigit(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

} // namespace

bool IsOwnForm(const QByteArray& Rtf)
{
  if (!Rtf.startsWith("{\\rtf1"))
    return false;
  const char* P = Rtf.constData();
  const qsizetype N = Rtf.size();
  int Depth = 0;
  qsizetype i = 0;
  while (i < N) {
    const char C = P[i];
    if (C == '{') {
      ++Depth;
      ++i;
    } else if (C == '}') {
      ++i;
      if (--Depth == 0)
        return i == N; // nothing after the outermost group
    } else if (C == '\\') {
      if (i + 1 >= N)
        return false;
      const char D = P[i + 1];
      if (D == '\\' || D == '{' || D == '}' || D == '*') {
        i += 2;
      } else if (D == '\'') {
        // Two hex digits of a character, never a control character.
        if (i + 3 >= N || !IsHexDigit(P[i + 2]) || !IsHexDigit(P[i + 3]) ||
            (P[i + 2] < '2' && P[i + 2] >= '0'))
          return false;
        i += 4;
      } else {
        qsizetype j = i + 1;
        while (j < N && ((P[j] >= 'a' && P[j] <= 'z') || (P[j] >= 'A' && P[j] <= 'Z')))
          ++j;
        if (j == i + 1 || !IsOwnWord(std::string_view(P + i + 1, size_t(j - i - 1))))
          return false;
        if (j < N && P[j] == '-')
          ++j;
        while (j < N && P[j] >= '0' && P[j] <= '9')
          ++j;
        if (j < N && P[j] == ' ')
          ++j;
        i = j;
      }
    } else if ((uchar(C) < 0x20 && C != '\r' && C != '\n') || uchar(C) >= 0x7F) {
      return false;
    } else {
      ++i;
    }
  }
  return false; // the outermost group never closed
}

bool SplitsPieces(const std::vector<std::pair<QString, bool>>& Pieces, const RichTextCodePages& CodePages)
{
  // The charset choice of Writer::WriteRun and Writer::WriteField.
  int Charset = 0;
  for (const auto& [Text, Field] : Pieces) {
    if (Field) {
      int Cs = Charset == 2 ? 0 : Charset;
      for (QChar C : Text)
        if (!HoldsIn(CodePages, Cs, C)) {
          const int Other = CharsetHolding(CodePages, C);
          if (Other >= 0 && Other != 2) {
            Cs = Other;
            break;
          }
        }
      Charset = Cs;
      continue;
    }
    for (qsizetype i = 0; i < Text.size(); ++i) {
      const QChar C = Text[i];
      if (HoldsIn(CodePages, Charset, C) || C.unicode() < 0x20)
        continue;
      const int Other = CharsetHolding(CodePages, C);
      if (Other < 0 && Charset != 2)
        continue; // written as \u in the charset in force
      const int Next = Other >= 0 ? Other : 0;
      if (Next == Charset)
        continue;
      if (i > 0)
        return true;
      Charset = Next;
    }
  }
  return false;
}

QByteArray Write(const QTextDocument& Doc, const RichTextCodePages& CodePages,
                 const QTextCharFormat& EmptyFormat)
{
  Writer W(Doc, CodePages);
  return W.Run(EmptyFormat);
}

} // namespace platform::rtf
