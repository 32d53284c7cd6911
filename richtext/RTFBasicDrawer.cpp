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

// The font name of the default format, and the one FontNameOf returns while no font table has been
// read.
const QString Arial = QStringLiteral("Arial");

// A word is split after either of these two code points.
bool IsHyphen(QChar C) { return C == QLatin1Char('-') || C.unicode() == 0xF02D; }

// Both AddToken and Tokenize raise it when the list already holds MaxTokens tokens, so the list
// never grows past the cap.
[[noreturn]] void TooManyWords()
{
  throw TRTFTooManyTokens(FormatLangText(QStringLiteral("IDS_RTFTOOMANYWORDS"), {TRTFBasicDrawer::MaxTokens}));
}

} // namespace

// The drawer as the parser's listener.
class TRTFBasicDrawer::TParseListener : public TRTFParser::TListener
{
public:
  // Lives on Parse's stack and only forwards each parser event to the drawer.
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

TRTFBasicDrawer::TRTFBasicDrawer() = default;

TRTFBasicDrawer::~TRTFBasicDrawer() = default;

// Size 8 here, while \plain and \pard set size 10 instead.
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

// Only charset 2 takes the symbol-font conversion; every other value, unknown ones included, goes
// to the code page CodePageOfCharset gives.
QString TRTFBasicDrawer::DecodeText(const QByteArray& Bytes, int Charset)
{
  if (Charset == 2)
    return platform::rtf::SymbolFontText(Bytes);
  return AnsiToUnicode(Bytes, CodePageOfCharset(Charset));
}

// Where the parser stands in a text: the format in force and those of the
// groups around it, the table or field being read. Made afresh for every
// text, so that a damaged text cannot leak into the next one.
struct TRTFBasicDrawer::TParseState
{
  // Destination is where text goes; DestinationDepth is the group depth at which it began, and
  // leaving to a shallower depth returns to dsBody.
  enum TDestination { dsBody = 0, dsFontTable = 1, dsColorTable = 2, dsField = 3 };
  TRTFFormat Current = DefaultFormat();
  std::vector<TRTFFormat> GroupStack;
  // The depth at the previous group event, which HandleGroup compares with to tell entering a
  // group from leaving one.
  int LastDepth = 0;
  int Red = 0, Green = 0, Blue = 0;
  int TableFontNumber = 0;
  int TableCharset = 0;
  // Depth of the current font entry's \f; font-table text deeper than this is skipped.
  int TableEntryDepth = 0;
  QByteArray TableName; // font-table name collected up to its ";"
  int DefaultFont = 0;
  int Destination = dsBody;
  int DestinationDepth = 0;
  // Set by \*; cleared once the parser goes above IgnoreDepth.
  bool Ignoring = false;
  int IgnoreDepth = 0;
  // Set by \fldinst and cleared once the instruction has become a field token, so the field's
  // result text never becomes tokens.
  bool FieldInstruction = false;
  QString PendingText;
};

// Keeps the vectors' capacity, unlike LetGo.
void TRTFBasicDrawer::ClearParsed()
{
  FTokens.clear();
  FFonts.clear();
  FColors.clear();
}

void TRTFBasicDrawer::Clear()
{
  FRTF.clear();
  ClearParsed();
  // The empty token list matches the empty text, so nothing needs reading again.
  FParsed = true;
  SetKept(false);
  HoldParsed();
}

void TRTFBasicDrawer::Parse()
{
  ClearParsed();
  TParseState State;
  // FState points at a local; TLeave resets it on every exit, a throw included, so no handler can
  // reach the state after Parse.
  FState = &State;
  struct TLeave
  {
    TRTFBasicDrawer& D;
    ~TLeave() { D.FState = nullptr; }
  } Leave{*this};
  TRTFParser Parser;
  // Label texts are short: room for a typical one at once, but never more
  // than the text can fill (a table keeps a drawer for each of its cells).
  FTokens.reserve(size_t(std::min<qsizetype>(16, FRTF.size())));
  State.GroupStack.reserve(size_t(std::min<qsizetype>(8, FRTF.count('{'))));
  TParseListener Listener(*this);
  Parser.Listener = &Listener;
  try {
    Parser.Parse(FRTF);
  } catch (const Exception&) {
    // What was read before the error stays.
    try {
      // Text read before the error becomes tokens. A second error here (the cap) is swallowed so
      // that the first one is the one rethrown.
      FlushPendingText();
    } catch (const Exception&) {
    }
    throw;
  }
  FlushPendingText();
  // A closing \par would otherwise draw as an empty last line.
  while (!FTokens.empty() && FTokens.back().Kind == tkParagraphEnd)
    FTokens.pop_back();
}

// FParsed is set before parsing so that the tokens count as those of the new text even if Parse
// raises. On error the size is reported and nothing is measured.
void TRTFBasicDrawer::SetRTF(const QByteArray& Rtf)
{
  FRTF = Rtf;
  SetKept(false);
  FParsed = true;
  try {
    Parse();
  } catch (const Exception&) {
    HoldParsed();
    throw;
  }
  MeasureTokens(720);
}

// With MaxTokens 50000, any text of up to 25000 bytes passes unread. A longer one is parsed in a
// throwaway drawer, and only the cap error gives false; other parse errors count as fitting.
bool TRTFBasicDrawer::FitsTokens(const QByteArray& Rtf, bool PerCharacter)
{
  // A byte makes two tokens at most (a hyphen: its word and the break
  // after it): short texts need no reading.
  if (Rtf.size() <= MaxTokens / 2)
    return true;
  TRTFBasicDrawer D;
  D.FPerCharacter = PerCharacter;
  D.FRTF = Rtf;
  try {
    D.Parse();
  } catch (const TRTFTooManyTokens&) {
    return false;
  } catch (const Exception&) {
  }
  return true;
}

// Parse errors are swallowed, so a drawing goes on with the tokens read before the error, and
// these are measured.
void TRTFBasicDrawer::Reparse()
{
  FParsed = true;
  try {
    Parse();
  } catch (const Exception&) {
  }
  MeasureTokens(720);
}

void TRTFBasicDrawer::LetGo()
{
  // Freed, not only emptied: the room is what the cache asked for.
  std::vector<TRTFToken>().swap(FTokens);
  std::vector<TFontEntry>().swap(FFonts);
  std::vector<TColorEntry>().swap(FColors);
  FParsed = false;
}

// Counts each vector's buffer plus the heap of the strings inside every element.
qint64 TRTFBasicDrawer::ParsedBytes() const
{
  using C = TDrawingCache;
  qint64 B = C::HeapBytes(FTokens) + C::HeapBytes(FFonts) + C::HeapBytes(FColors);
  for (const TRTFToken& T : FTokens)
    B += C::HeapBytes(T.Text) + C::HeapBytes(T.FieldName) + C::HeapBytes(T.Advances) +
         C::HeapBytes(T.Format.FontName);
  for (const TFontEntry& F : FFonts)
    B += C::HeapBytes(F.Name) + C::HeapBytes(F.TableName);
  for (const TColorEntry& E : FColors)
    B += C::HeapBytes(E.Text);
  return B;
}

void TRTFBasicDrawer::AssignParsed(const TRTFBasicDrawer& Source)
{
  // A source whose tokens were let go is read again first, so the copy never takes empty lists.
  Source.EnsureParsed();
  FRTF = Source.FRTF;
  FTokens = Source.FTokens;
  FFonts = Source.FFonts;
  FColors = Source.FColors;
  FParsed = true;
  // Merged tokens stay merged in the copy.
  SetKept(Source.Kept());
  HoldParsed();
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
  // An empty font name and size 0 mark a token that carries no character format.
  TRTFToken T;
  T.Kind = tkAlignment;
  T.Alignment = Alignment;
  T.Format.FontName.clear();
  T.Format.Size = 0;
  AddToken(std::move(T));
}

// "well-known x" gives the word "well-", an empty break, the word "known", the break " " and the
// word "x". A trailing hyphen as in "a-" gives no empty word after its break, because i equals
// Start.
template <class TSink>
bool TRTFBasicDrawer::ScanTokens(const QString& Text, TSink&& Sink) const
{
  const QString Blank = QStringLiteral(" ");
  const qsizetype n = Text.size();
  if (FPerCharacter) {
    // Each QChar becomes its own token, so a surrogate pair makes two.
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

// The cap is checked against Out's size, and AddBodyText passes FTokens itself, so tokens already
// in the list count too.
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
      // CR LF makes one "\n", not two.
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
  Tokenize(Text, FState->Current, FTokens);
}

void TRTFBasicDrawer::AddPendingText(const QString& Text)
{
  // Never longer than the RTF it came from.
  FState->PendingText += Text;
}

void TRTFBasicDrawer::FlushPendingText()
{
  if (FState->PendingText.isEmpty())
    return;
  // A moved-from QString is cleared so that the pending text is surely empty afterwards.
  const QString Text = std::move(FState->PendingText);
  FState->PendingText.clear();
  // Inside a field only the instruction text makes a token: for "NAME" that is FieldName "NAME"
  // with the text "<NAME>", in the current format.
  if (FState->Destination == TParseState::dsField) {
    if (FState->FieldInstruction) {
      FState->FieldInstruction = false;
      TRTFToken T;
      T.Kind = tkField;
      T.FieldName = Text;
      T.Text = QLatin1Char('<') + T.FieldName + QLatin1Char('>');
      T.Format = FState->Current;
      AddToken(std::move(T));
    }
    return;
  }
  AddBodyText(Text);
}

void TRTFBasicDrawer::HandleUnicode(TRTFParser&, char16_t C)
{
  // Inside a field only instruction characters count; elsewhere only body text that is not being
  // ignored.
  if (FState->Destination == TParseState::dsField ? !FState->FieldInstruction : FState->Destination != TParseState::dsBody || FState->Ignoring)
    return;
  // A tab becomes a blank; characters IsUnicodeText rejects are dropped.
  if (C == u'\t')
    AddPendingText(QStringLiteral(" "));
  else if (platform::rtf::IsUnicodeText(C))
    AddPendingText(QString(QChar(C)));
}

// The raw table name is kept in TableName, while Name holds the installed face or Arial.
void TRTFBasicDrawer::CommitFontName()
{
  const QString Name = AnsiToUnicode(FState->TableName).trimmed();
  FState->TableName.clear();
  FFonts.push_back({FState->TableFontNumber, InstalledFontName(Name), FState->TableCharset, Name});
}

void TRTFBasicDrawer::HandleText(TRTFParser& P, const char* Data, qsizetype Size)
{
  // fromRawData does not copy: Text is valid only while the parser's buffer is.
  const QByteArray Text = QByteArray::fromRawData(Data, Size);
  switch (FState->Destination) {
  case TParseState::dsField:
    if (FState->FieldInstruction)
      AddPendingText(FState->Current.Charset == 2 ? AnsiToUnicode(Text) : DecodeText(Text, FState->Current.Charset));
    return;
  default: break;
  }
  if (FState->Ignoring)
    return;
  switch (FState->Destination) {
  case TParseState::dsBody: AddPendingText(DecodeText(Text, FState->Current.Charset)); break;
  case TParseState::dsFontTable: {
    // Groups nested in an entry hold alternatives and panose numbers, not
    // the name; a name may come in several runs until its ";".
    if (P.Depth > FState->TableEntryDepth)
      return;
    for (char C : Text) {
      if (C == ';')
        CommitFontName();
      else if (FState->TableName.size() < 256)
        FState->TableName.append(C);
    }
    break;
  }
  case TParseState::dsColorTable:
    // An entry ends at a run that is exactly ";". Red 255, green 128 and blue 0 give the text "255
    // 128 0" and the colour 0x0080FF (red in the low byte). The components then reset to 0, so an
    // entry that omits one gets 0.
    if (Text == ";") {
      char Text[40];
      char* End = std::to_chars(Text, Text + 12, FState->Red).ptr;
      *End++ = ' ';
      End = std::to_chars(End, End + 12, FState->Green).ptr;
      *End++ = ' ';
      End = std::to_chars(End, End + 12, FState->Blue).ptr;
      FColors.push_back({QString::fromLatin1(Text, End - Text), uint32_t(FState->Red & 0xFF) |
                                                                  (uint32_t(FState->Green & 0xFF) << 8) |
                                                                  (uint32_t(FState->Blue & 0xFF) << 16)});
      FState->Red = FState->Green = FState->Blue = 0;
    }
    break;
  default: break;
  }
}

// An empty table gives Arial, and an unknown number gives the first entry.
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

// An index outside the table gives 0.
uint32_t TRTFBasicDrawer::ColorOf(int Index) const
{
  if (Index >= 0 && size_t(Index) < FColors.size())
    return FColors[size_t(Index)].Color;
  return 0;
}

void TRTFBasicDrawer::HandleControl(TRTFParser& P, std::string_view Name, bool HasNumber, int Number)
{
  using enum platform::rtf::Word;
  // Flushing first keeps the text before a control word in the format it was written in.
  FlushPendingText();
  const platform::rtf::Word N = platform::rtf::WordOf(Name);
  if (FState->Destination == TParseState::dsField) {
    if (N == wFldinst)
      FState->FieldInstruction = true;
    return;
  }
  if (FState->Ignoring)
    return;
  if (FState->Destination == TParseState::dsFontTable) {
    // A new \f starts an entry, first committing a previous name that ended without ";".
    if (N == wF) {
      if (!FState->TableName.trimmed().isEmpty())
        CommitFontName(); // the previous entry ended without ";"
      FState->TableName.clear();
      FState->TableFontNumber = Number;
      FState->TableEntryDepth = P.Depth;
    } else if (N == wFcharset)
      FState->TableCharset = Number;
    return;
  }
  if (FState->Destination == TParseState::dsColorTable) {
    if (N == wRed)
      FState->Red = Number;
    else if (N == wGreen)
      FState->Green = Number;
    else if (N == wBlue)
      FState->Blue = Number;
    return;
  }

  // "\b0" clears the bit, while "\b" and "\b1" set it; bits 1 bold, 2 italic, 4 underline, 8
  // strike.
  auto StyleBit = [&](int Bit) {
    if (HasNumber && Number == 0)
      FState->Current.Style &= ~Bit;
    else
      FState->Current.Style |= Bit;
  };
  // Uses the font from \deff and colour entry 0.
  auto Plain = [&] {
    FState->Current.FontName = FontNameOf(FState->DefaultFont);
    FState->Current.Charset = CharsetOf(FState->DefaultFont);
    FState->Current.Style = 0;
    FState->Current.Size = 10;
    FState->Current.Color = ColorOf(0);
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
    FState->Current.Style &= ~4;
  else if (N == wF) {
    FState->Current.FontName = FontNameOf(Number);
    FState->Current.Charset = CharsetOf(Number);
  } else if (N == wFs)
    FState->Current.Size = std::clamp(Number / 2, 1, MaxFontSize);
  else if (N == wCf)
    FState->Current.Color = ColorOf(Number);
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
    T.Format = FState->Current;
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
    // The table runs until the parser leaves this depth; HandleGroup then commits a last
    // unfinished name.
    FState->Destination = TParseState::dsFontTable;
    FState->DestinationDepth = P.Depth;
    FState->TableEntryDepth = INT_MAX; // until an entry's "f" tells its depth
    FState->TableName.clear();
  } else if (N == wColortbl) {
    FState->Destination = TParseState::dsColorTable;
    FState->DestinationDepth = P.Depth;
  } else if (N == wDeff)
    FState->DefaultFont = Number;
  else if (N == wStar) {
    // The rest of this group is skipped until the parser goes above its depth.
    FState->Ignoring = true;
    FState->IgnoreDepth = P.Depth;
  } else if (N == wField) {
    FState->Destination = TParseState::dsField;
    FState->DestinationDepth = P.Depth;
  }
}

void TRTFBasicDrawer::HandleGroup(TRTFParser& P)
{
  // Each group event gives the new depth. Going deeper saves the current format, and any other
  // change restores the last saved one, so formats set inside a group end with it.
  FlushPendingText();
  const int D = P.Depth;
  if (D < FState->IgnoreDepth) {
    FState->Ignoring = false;
    FState->IgnoreDepth = 0;
  }
  if (D < FState->DestinationDepth) {
    if (FState->Destination == TParseState::dsFontTable && !FState->TableName.trimmed().isEmpty())
      CommitFontName(); // the last entry ended without ";"
    FState->Destination = TParseState::dsBody;
    FState->DestinationDepth = 0;
  }
  if (FState->LastDepth < D)
    FState->GroupStack.push_back(FState->Current);
  else if (!FState->GroupStack.empty()) {
    FState->Current = FState->GroupStack.back();
    FState->GroupStack.pop_back();
  }
  FState->LastDepth = D;
}

QStringList TRTFBasicDrawer::MergeFields(const TRTFMergeSource& Source)
{
  QStringList Cut;
  if (!Source.IsOpen())
    return Cut;
  // EnsureParsed makes the field tokens exist. TKeep's destructor then runs on every later exit,
  // throws included, marking the merged tokens as kept and reporting their size.
  EnsureParsed();
  // The text alone cannot give the merged tokens again.
  struct TKeep
  {
    TRTFBasicDrawer& D;
    ~TKeep()
    {
      D.SetKept(true);
      D.HoldParsed();
    }
  } Keep{*this};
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
  // Counts every token that is not replaced, fields the record lacks included (they stay with
  // empty text).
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
  // Counting stops once a value passes Room, so Need is at most Room + 1.
  for (TValue& V : Values)
    ScanTokens(V.Text, [&](uint8_t, const QString&) { return ++V.Need <= Room; });
  // Shared out so that short values stay whole and only the longest are cut.
  std::vector<TValue*> ByNeed;
  for (TValue& V : Values)
    ByNeed.push_back(&V);
  // With Room 10 and needs 2, 3 and 20, the shares are 2 (Left 8), 3 (Left 5) and 5. The two short
  // values stay whole and the long one is cut to 5. stable_sort keeps equal needs in text order.
  std::stable_sort(ByNeed.begin(), ByNeed.end(),
                   [](const TValue* A, const TValue* B) { return A->Need < B->Need; });
  size_t Left = Room;
  for (size_t k = 0; k < ByNeed.size(); ++k) {
    const size_t Share = Left / (ByNeed.size() - k);
    ByNeed[k]->Allowed = std::min(ByNeed[k]->Need, Share);
    Left -= ByNeed[k]->Allowed;
  }

  std::vector<TRTFToken> Merged;
  // Room - Left is the sum of all Allowed, so this is the exact final count.
  Merged.reserve(Fixed + Room - Left);
  size_t Next = 0;
  for (size_t i = 0; i < FTokens.size(); ++i) {
    // Values were pushed in ascending Index order, so one cursor walks them alongside the tokens.
    if (Next == Values.size() || Values[Next].Index != i) {
      Merged.push_back(std::move(FTokens[i]));
      continue;
    }
    const TValue& V = Values[Next++];
    const TRTFFormat Format = FTokens[i].Format;
    size_t Taken = 0;
    // The value's tokens take the field token's format. Sink refuses the token after Allowed,
    // which makes ScanTokens return false and records the field's name once in Cut.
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
