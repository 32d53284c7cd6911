#include "richtext/RTFBasicDrawer.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "richtext/RTFMergeSource.h"
#include "richtext/RTFParser.h"

#include <algorithm>
#include <climits>

namespace {

const QString Arial = QStringLiteral("Arial");

bool IsHyphen(QChar C) { return C == QLatin1Char('-') || C.unicode() == 0xF02D; }

// Characters of a \u that are no text: control characters (the tab stays a
// blank, as \tab does), line and paragraph separators and the characters a
// text document keeps for its frames. The editing control drops the same.
bool IsUnicodeText(char16_t C)
{
  return (C >= 0x20 || C == u'\t') && C != 0x2028 && C != 0x2029 && C != 0xFDD0 && C != 0xFDD1;
}

[[noreturn]] void TooManyWords()
{
  throw Exception(FormatLangText(QStringLiteral("IDS_RTFTOOMANYWORDS"), {TRTFBasicDrawer::MaxTokens}));
}

} // namespace

TRTFBasicDrawer::TRTFBasicDrawer() { ResetParseState(); }

TRTFBasicDrawer::~TRTFBasicDrawer() = default;

TRTFFormat TRTFBasicDrawer::DefaultFormat()
{
  TRTFFormat F;
  F.FontName = Arial;
  F.Size = 8;
  F.Style = 0;
  F.Color = 0;
  F.Charset = 1;
  return F;
}

QString TRTFBasicDrawer::DecodeText(const QByteArray& Bytes, int Charset)
{
  if (Charset == 2) {
    // Symbol fonts: the glyphs sit in the private range U+F020..U+F0FF.
    QString S(Bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
      const auto b = uchar(Bytes[i]);
      S[i] = b == ' ' ? QChar(u' ') : QChar(char16_t(0xF000 + b));
    }
    return S;
  }
  return AnsiToUnicode(Bytes, CodePageOfCharset(Charset));
}

void TRTFBasicDrawer::ResetParseState()
{
  FCurrent = DefaultFormat();
  FGroupStack.clear();
  FLastDepth = 0;
  FRed = FGreen = FBlue = 0;
  FTableFontNumber = 0;
  FTableCharset = 0;
  FTableEntryDepth = 0;
  FTableName.clear();
  FDefaultFont = 0;
  FDestination = dsBody;
  FDestinationDepth = 0;
  FIgnoring = false;
  FIgnoreDepth = 0;
  FFieldInstruction = false;
  FPendingText.clear();
}

void TRTFBasicDrawer::Clear()
{
  FTokens.clear();
  FFonts.clear();
  FColors.clear();
}

void TRTFBasicDrawer::SetRTF(const QByteArray& Rtf)
{
  FRTF = Rtf;
  TRTFParser Parser;
  Clear();
  ResetParseState();
  Parser.OnText = [this](TRTFParser& P, const QByteArray& T) { HandleText(P, T); };
  Parser.OnControl = [this](TRTFParser& P, const QString& N, bool H, int V) { HandleControl(P, N, H, V); };
  Parser.OnGroup = [this](TRTFParser& P) { HandleGroup(P); };
  Parser.OnUnicode = [this](TRTFParser& P, char16_t C) { HandleUnicode(P, C); };
  try {
    Parser.Parse(Rtf);
  } catch (const Exception&) {
    // What was read before the error stays.
    try {
      FlushPendingText();
    } catch (const Exception&) {
    }
    throw;
  }
  FlushPendingText();
  while (!FTokens.empty() && FTokens.back().Kind == tkParagraphEnd)
    FTokens.pop_back();
  MeasureTokens(720);
}

void TRTFBasicDrawer::SetRTF(const QString& Rtf) { SetRTF(UnicodeToAnsi(Rtf)); }

void TRTFBasicDrawer::AddToken(TRTFToken&& T)
{
  if (FTokens.size() >= size_t(MaxTokens))
    TooManyWords();
  FTokens.push_back(std::move(T));
}

void TRTFBasicDrawer::AddAlignment(uint8_t Alignment)
{
  TRTFToken T;
  T.Kind = tkAlignment;
  T.Alignment = Alignment;
  T.Format.FontName.clear();
  T.Format.Size = 0;
  AddToken(std::move(T));
}

void TRTFBasicDrawer::Tokenize(const QString& Text, const TRTFFormat& Format,
                               std::vector<TRTFToken>& Out) const
{
  auto Add = [&](uint8_t Kind, const QString& S) {
    if (Out.size() >= size_t(MaxTokens))
      TooManyWords();
    TRTFToken T;
    T.Kind = Kind;
    T.Text = S;
    T.Format = Format;
    Out.push_back(std::move(T));
  };
  const QString Blank = QStringLiteral(" ");
  if (FPerCharacter) {
    for (QChar C : Text)
      Add(C == QLatin1Char(' ') ? tkBreak : tkWord, C == QLatin1Char(' ') ? Blank : QString(C));
    return;
  }
  qsizetype i = 0;
  const qsizetype n = Text.size();
  while (i < n) {
    if (Text[i] == QLatin1Char(' ')) {
      Add(tkBreak, Blank);
      ++i;
      continue;
    }
    // A word, split after every hyphen with an empty break between.
    qsizetype Start = i;
    while (i < n && Text[i] != QLatin1Char(' ')) {
      if (IsHyphen(Text[i])) {
        Add(tkWord, Text.mid(Start, i + 1 - Start));
        Add(tkBreak, QString());
        Start = i + 1;
      }
      ++i;
    }
    if (i > Start)
      Add(tkWord, Text.mid(Start, i - Start));
  }
}

void TRTFBasicDrawer::AddBodyText(const QString& Text)
{
  // Tokens go straight into the list so that the cap counts all of them.
  Tokenize(Text, FCurrent, FTokens);
}

void TRTFBasicDrawer::AddPendingText(const QString& Text)
{
  // Never longer than the RTF it came from.
  FPendingText += Text;
}

void TRTFBasicDrawer::FlushPendingText()
{
  if (FPendingText.isEmpty())
    return;
  const QString Text = std::move(FPendingText);
  FPendingText.clear();
  if (FDestination == dsField) {
    if (FFieldInstruction) {
      FFieldInstruction = false;
      TRTFToken T;
      T.Kind = tkField;
      T.FieldName = Text;
      T.Text = QLatin1Char('<') + T.FieldName + QLatin1Char('>');
      T.Format = FCurrent;
      AddToken(std::move(T));
    }
    return;
  }
  AddBodyText(Text);
}

void TRTFBasicDrawer::HandleUnicode(TRTFParser&, char16_t C)
{
  if (FDestination == dsField ? !FFieldInstruction : FDestination != dsBody || FIgnoring)
    return;
  if (C == u'\t')
    AddPendingText(QStringLiteral(" "));
  else if (IsUnicodeText(C))
    AddPendingText(QString(QChar(C)));
}

void TRTFBasicDrawer::CommitFontName()
{
  const QString Name = AnsiToUnicode(FTableName).trimmed();
  FTableName.clear();
  FFonts.push_back({FTableFontNumber, InstalledFontName(Name), FTableCharset});
}

void TRTFBasicDrawer::HandleText(TRTFParser& P, const QByteArray& Text)
{
  switch (FDestination) {
  case dsField:
    if (FFieldInstruction)
      AddPendingText(FCurrent.Charset == 2 ? AnsiToUnicode(Text) : DecodeText(Text, FCurrent.Charset));
    return;
  default: break;
  }
  if (FIgnoring)
    return;
  switch (FDestination) {
  case dsBody: AddPendingText(DecodeText(Text, FCurrent.Charset)); break;
  case dsFontTable: {
    // Groups nested in an entry hold alternatives and panose numbers, not
    // the name; a name may come in several runs until its ";".
    if (P.Depth > FTableEntryDepth)
      return;
    for (char C : Text) {
      if (C == ';')
        CommitFontName();
      else if (FTableName.size() < 256)
        FTableName.append(C);
    }
    break;
  }
  case dsColorTable:
    if (Text == ";") {
      FColors.push_back(
        {QStringLiteral("%1 %2 %3").arg(FRed).arg(FGreen).arg(FBlue),
         uint32_t(FRed & 0xFF) | (uint32_t(FGreen & 0xFF) << 8) | (uint32_t(FBlue & 0xFF) << 16)});
      FRed = FGreen = FBlue = 0;
    }
    break;
  default: break;
  }
}

QString TRTFBasicDrawer::FontNameOf(int Number) const
{
  if (FFonts.empty())
    return Arial;
  for (const auto& F : FFonts)
    if (F.Number == Number)
      return F.Name;
  return FFonts.front().Name;
}

int TRTFBasicDrawer::CharsetOf(int Number) const
{
  if (FFonts.empty())
    return 1;
  for (const auto& F : FFonts)
    if (F.Number == Number)
      return F.Charset;
  return FFonts.front().Charset;
}

uint32_t TRTFBasicDrawer::ColorOf(int Index) const
{
  if (Index >= 0 && size_t(Index) < FColors.size())
    return FColors[size_t(Index)].Color;
  return 0;
}

void TRTFBasicDrawer::HandleControl(TRTFParser& P, const QString& Name, bool HasNumber, int Number)
{
  FlushPendingText();
  if (FDestination == dsField) {
    if (Name == QLatin1String("fldinst"))
      FFieldInstruction = true;
    return;
  }
  if (FIgnoring)
    return;
  if (FDestination == dsFontTable) {
    if (Name == QLatin1String("f")) {
      if (!FTableName.trimmed().isEmpty())
        CommitFontName(); // the previous entry ended without ";"
      FTableName.clear();
      FTableFontNumber = Number;
      FTableEntryDepth = P.Depth;
    } else if (Name == QLatin1String("fcharset"))
      FTableCharset = Number;
    return;
  }
  if (FDestination == dsColorTable) {
    if (Name == QLatin1String("red"))
      FRed = Number;
    else if (Name == QLatin1String("green"))
      FGreen = Number;
    else if (Name == QLatin1String("blue"))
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
    FCurrent.FontName = FontNameOf(FDefaultFont);
    FCurrent.Charset = CharsetOf(FDefaultFont);
    FCurrent.Style = 0;
    FCurrent.Size = 10;
    FCurrent.Color = ColorOf(0);
  };
  const QByteArray N = Name.toLatin1();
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
    FCurrent.FontName = FontNameOf(Number);
    FCurrent.Charset = CharsetOf(Number);
  } else if (N == "fs")
    FCurrent.Size = std::clamp(Number / 2, 1, MaxFontSize);
  else if (N == "cf")
    FCurrent.Color = ColorOf(Number);
  else if (N == "plain")
    Plain();
  else if (N == "pard") {
    Plain();
    AddAlignment(raLeft);
  } else if (N == "par") {
    TRTFToken T;
    T.Kind = tkParagraphEnd;
    T.Format = FCurrent;
    AddToken(std::move(T));
  } else if (N == "qc")
    AddAlignment(raCenter);
  else if (N == "qj")
    AddAlignment(raJustify);
  else if (N == "ql")
    AddAlignment(raLeft);
  else if (N == "qr")
    AddAlignment(raRight);
  else if (N == "tab")
    AddBodyText(QStringLiteral(" "));
  else if (N == "fonttbl") {
    FDestination = dsFontTable;
    FDestinationDepth = P.Depth;
    FTableEntryDepth = INT_MAX; // until an entry's "f" tells its depth
    FTableName.clear();
  } else if (N == "colortbl") {
    FDestination = dsColorTable;
    FDestinationDepth = P.Depth;
  } else if (N == "deff")
    FDefaultFont = Number;
  else if (N == "*") {
    FIgnoring = true;
    FIgnoreDepth = P.Depth;
  } else if (N == "field") {
    FDestination = dsField;
    FDestinationDepth = P.Depth;
  }
}

void TRTFBasicDrawer::HandleGroup(TRTFParser& P)
{
  FlushPendingText();
  const int D = P.Depth;
  if (D < FIgnoreDepth) {
    FIgnoring = false;
    FIgnoreDepth = 0;
  }
  if (D < FDestinationDepth) {
    if (FDestination == dsFontTable && !FTableName.trimmed().isEmpty())
      CommitFontName(); // the last entry ended without ";"
    FDestination = dsBody;
    FDestinationDepth = 0;
  }
  if (FLastDepth < D)
    FGroupStack.push_back(FCurrent);
  else if (!FGroupStack.empty()) {
    FCurrent = FGroupStack.back();
    FGroupStack.pop_back();
  }
  FLastDepth = D;
}

void TRTFBasicDrawer::MergeFields(const TRTFMergeSource& Source)
{
  if (!Source.IsOpen())
    return;
  for (size_t i = FTokens.size(); i-- > 0;) {
    if (FTokens[i].Kind != tkField)
      continue;
    QString Value;
    if (!Source.FieldText(FTokens[i].FieldName, Value)) {
      FTokens[i].Text.clear();
      continue;
    }
    const TRTFFormat Format = FTokens[i].Format;
    std::vector<TRTFToken> New;
    Tokenize(Value, Format, New);
    if (FTokens.size() - 1 + New.size() > size_t(MaxTokens))
      TooManyWords();
    FTokens.erase(FTokens.begin() + std::ptrdiff_t(i));
    FTokens.insert(FTokens.begin() + std::ptrdiff_t(i), std::make_move_iterator(New.begin()),
                   std::make_move_iterator(New.end()));
  }
  MeasureTokens(720);
}
