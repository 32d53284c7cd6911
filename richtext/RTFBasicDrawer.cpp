#include "richtext/RTFBasicDrawer.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "richtext/RTFMergeSource.h"
#include "richtext/RTFParser.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <iterator>
#include <string_view>

namespace {

const QString Arial = QStringLiteral("Arial");

bool IsHyphen(QChar C) { return C == QLatin1Char('-') || C.unicode() == 0xF02D; }

[[noreturn]] void TooManyWords()
{
  throw Exception(FormatLangText(QStringLiteral("IDS_RTFTOOMANYWORDS"), {TRTFBasicDrawer::MaxTokens}));
}

} // namespace

// The drawer as the parser's listener.
class TRTFBasicDrawer::TParseListener : public TRTFParser::TListener
{
public:
  explicit TParseListener(TRTFBasicDrawer& Drawer) : D(Drawer) {}
  void RTFText(TRTFParser& P, const char* Text, qsizetype Size) override { D.HandleText(P, Text, Size); }
  void RTFControl(TRTFParser& P, std::string_view Name, bool HasNumber, int Number) override
  {
    D.HandleControl(P, Name, HasNumber, Number);
  }
  void RTFGroup(TRTFParser& P) override { D.HandleGroup(P); }
  void RTFUnicode(TRTFParser& P, char16_t C) override { D.HandleUnicode(P, C); }

private:
  TRTFBasicDrawer& D;
};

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
  if (Charset == 2)
    return platform::rtf::SymbolFontText(Bytes);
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
  // Label texts are short: room for a typical one at once, but never more
  // than the text can fill (a table keeps a drawer for each of its cells).
  FTokens.reserve(size_t(std::min<qsizetype>(16, Rtf.size())));
  FGroupStack.reserve(size_t(std::min<qsizetype>(8, Rtf.count('{'))));
  TParseListener Listener(*this);
  Parser.Listener = &Listener;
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

void TRTFBasicDrawer::AssignParsed(const TRTFBasicDrawer& Source)
{
  FRTF = Source.FRTF;
  FTokens = Source.FTokens;
  FFonts = Source.FFonts;
  FColors = Source.FColors;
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

template <class TSink>
bool TRTFBasicDrawer::ScanTokens(const QString& Text, TSink&& Sink) const
{
  const QString Blank = QStringLiteral(" ");
  const qsizetype n = Text.size();
  if (FPerCharacter) {
    for (qsizetype i = 0; i < n; ++i) {
      const QChar C = Text[i];
      const bool Ok = C == QLatin1Char(' ')    ? Sink(tkBreak, Blank)
                      : C == QLatin1Char('\n') ? Sink(tkParagraphEnd, QString())
                                               : Sink(tkWord, QString(C));
      if (!Ok)
        return false;
    }
    return true;
  }
  qsizetype i = 0;
  while (i < n) {
    if (Text[i] == QLatin1Char(' ')) {
      if (!Sink(tkBreak, Blank))
        return false;
      ++i;
      continue;
    }
    if (Text[i] == QLatin1Char('\n')) {
      if (!Sink(tkParagraphEnd, QString()))
        return false;
      ++i;
      continue;
    }
    // A word, split after every hyphen with an empty break between.
    qsizetype Start = i;
    while (i < n && Text[i] != QLatin1Char(' ') && Text[i] != QLatin1Char('\n')) {
      if (IsHyphen(Text[i])) {
        if (!Sink(tkWord, Text.mid(Start, i + 1 - Start)) || !Sink(tkBreak, QString()))
          return false;
        Start = i + 1;
      }
      ++i;
    }
    if (i > Start && !Sink(tkWord, Text.mid(Start, i - Start)))
      return false;
  }
  return true;
}

void TRTFBasicDrawer::Tokenize(const QString& Text, const TRTFFormat& Format,
                               std::vector<TRTFToken>& Out) const
{
  ScanTokens(Text, [&](uint8_t Kind, const QString& S) {
    if (Out.size() >= size_t(MaxTokens))
      TooManyWords();
    TRTFToken T;
    T.Kind = Kind;
    T.Text = S;
    T.Format = Format;
    Out.push_back(std::move(T));
    return true;
  });
}

QString TRTFBasicDrawer::DrawableValue(const QString& Value)
{
  // Letters are placed one by one: an accent kept as a combining mark would
  // stand beside its letter instead of on it.
  const QString Composed = Value.normalized(QString::NormalizationForm_C);
  QString Out;
  Out.reserve(Composed.size());
  const qsizetype n = Composed.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t C = Composed[i].unicode();
    if (C == u'\r') {
      if (i + 1 < n && Composed[i + 1] == QLatin1Char('\n'))
        ++i;
      Out += QLatin1Char('\n');
    } else if (C == u'\n' || C == 0x2028 || C == 0x2029)
      Out += QLatin1Char('\n');
    else if (C == u'\t')
      Out += QLatin1Char(' ');
    else if (C < 0x20 || (C >= 0x7F && C < 0xA0))
      continue;
    else
      Out += QChar(C);
  }
  return Out;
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
  else if (platform::rtf::IsUnicodeText(C))
    AddPendingText(QString(QChar(C)));
}

void TRTFBasicDrawer::CommitFontName()
{
  const QString Name = AnsiToUnicode(FTableName).trimmed();
  FTableName.clear();
  FFonts.push_back({FTableFontNumber, InstalledFontName(Name), FTableCharset, Name});
}

void TRTFBasicDrawer::HandleText(TRTFParser& P, const char* Data, qsizetype Size)
{
  const QByteArray Text = QByteArray::fromRawData(Data, Size);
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
      char Text[40];
      char* End = std::to_chars(Text, Text + 12, FRed).ptr;
      *End++ = ' ';
      End = std::to_chars(End, End + 12, FGreen).ptr;
      *End++ = ' ';
      End = std::to_chars(End, End + 12, FBlue).ptr;
      FColors.push_back({QString::fromLatin1(Text, End - Text), uint32_t(FRed & 0xFF) |
                                                                  (uint32_t(FGreen & 0xFF) << 8) |
                                                                  (uint32_t(FBlue & 0xFF) << 16)});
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

void TRTFBasicDrawer::HandleControl(TRTFParser& P, std::string_view Name, bool HasNumber, int Number)
{
  using enum platform::rtf::Word;
  FlushPendingText();
  const platform::rtf::Word N = platform::rtf::WordOf(Name);
  if (FDestination == dsField) {
    if (N == wFldinst)
      FFieldInstruction = true;
    return;
  }
  if (FIgnoring)
    return;
  if (FDestination == dsFontTable) {
    if (N == wF) {
      if (!FTableName.trimmed().isEmpty())
        CommitFontName(); // the previous entry ended without ";"
      FTableName.clear();
      FTableFontNumber = Number;
      FTableEntryDepth = P.Depth;
    } else if (N == wFcharset)
      FTableCharset = Number;
    return;
  }
  if (FDestination == dsColorTable) {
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
    FCurrent.FontName = FontNameOf(FDefaultFont);
    FCurrent.Charset = CharsetOf(FDefaultFont);
    FCurrent.Style = 0;
    FCurrent.Size = 10;
    FCurrent.Color = ColorOf(0);
  };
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
    FCurrent.FontName = FontNameOf(Number);
    FCurrent.Charset = CharsetOf(Number);
  } else if (N == wFs)
    FCurrent.Size = std::clamp(Number / 2, 1, MaxFontSize);
  else if (N == wCf)
    FCurrent.Color = ColorOf(Number);
  else if (N == wPlain)
    Plain();
  else if (N == wPard) {
    Plain();
    AddAlignment(raLeft);
  } else if (N == wPar || N == wLine) {
    // A line break inside a paragraph ends the line as a paragraph end does
    // (the drawers know no paragraph spacing), so the words either side of
    // it stay apart as the editing control shows them.
    TRTFToken T;
    T.Kind = tkParagraphEnd;
    T.Format = FCurrent;
    AddToken(std::move(T));
  } else if (N == wQc)
    AddAlignment(raCenter);
  else if (N == wQj)
    AddAlignment(raJustify);
  else if (N == wQl)
    AddAlignment(raLeft);
  else if (N == wQr)
    AddAlignment(raRight);
  else if (N == wTab)
    AddBodyText(QStringLiteral(" "));
  else if (N == wFonttbl) {
    FDestination = dsFontTable;
    FDestinationDepth = P.Depth;
    FTableEntryDepth = INT_MAX; // until an entry's "f" tells its depth
    FTableName.clear();
  } else if (N == wColortbl) {
    FDestination = dsColorTable;
    FDestinationDepth = P.Depth;
  } else if (N == wDeff)
    FDefaultFont = Number;
  else if (N == wStar) {
    FIgnoring = true;
    FIgnoreDepth = P.Depth;
  } else if (N == wField) {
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

QStringList TRTFBasicDrawer::MergeFields(const TRTFMergeSource& Source)
{
  QStringList Cut;
  if (!Source.IsOpen())
    return Cut;
  // Each found field's value and how many tokens it makes (counted no
  // further than could ever fit).
  struct TValue
  {
    size_t Index;
    QString Text;
    size_t Need = 0;
    size_t Allowed = 0;
  };
  std::vector<TValue> Values;
  size_t Fixed = 0;
  for (size_t i = 0; i < FTokens.size(); ++i) {
    QString Value;
    if (FTokens[i].Kind != tkField || !Source.FieldText(FTokens[i].FieldName, Value)) {
      if (FTokens[i].Kind == tkField)
        FTokens[i].Text.clear(); // a field the record lacks draws nothing
      ++Fixed;
      continue;
    }
    Values.push_back({i, DrawableValue(Value)});
  }
  if (Values.empty()) {
    MeasureTokens(720);
    return Cut;
  }
  const size_t Room = size_t(MaxTokens) > Fixed ? size_t(MaxTokens) - Fixed : 0;
  for (TValue& V : Values)
    ScanTokens(V.Text, [&](uint8_t, const QString&) { return ++V.Need <= Room; });
  // Shared out so that short values stay whole and only the longest are cut.
  std::vector<TValue*> ByNeed;
  for (TValue& V : Values)
    ByNeed.push_back(&V);
  std::stable_sort(ByNeed.begin(), ByNeed.end(),
                   [](const TValue* A, const TValue* B) { return A->Need < B->Need; });
  size_t Left = Room;
  for (size_t k = 0; k < ByNeed.size(); ++k) {
    const size_t Share = Left / (ByNeed.size() - k);
    ByNeed[k]->Allowed = std::min(ByNeed[k]->Need, Share);
    Left -= ByNeed[k]->Allowed;
  }

  std::vector<TRTFToken> Merged;
  Merged.reserve(Fixed + Room - Left);
  size_t Next = 0;
  for (size_t i = 0; i < FTokens.size(); ++i) {
    if (Next == Values.size() || Values[Next].Index != i) {
      Merged.push_back(std::move(FTokens[i]));
      continue;
    }
    const TValue& V = Values[Next++];
    const TRTFFormat Format = FTokens[i].Format;
    size_t Taken = 0;
    const bool Whole = ScanTokens(V.Text, [&](uint8_t Kind, const QString& S) {
      if (Taken == V.Allowed)
        return false;
      ++Taken;
      TRTFToken T;
      T.Kind = Kind;
      T.Text = S;
      T.Format = Format;
      Merged.push_back(std::move(T));
      return true;
    });
    if (!Whole && !Cut.contains(FTokens[i].FieldName))
      Cut << FTokens[i].FieldName;
  }
  FTokens = std::move(Merged);
  // As for the text itself: a value's closing line break adds no empty line.
  while (!FTokens.empty() && FTokens.back().Kind == tkParagraphEnd)
    FTokens.pop_back();
  MeasureTokens(720);
  return Cut;
}
