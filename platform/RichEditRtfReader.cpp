#include "platform/RichEditRtf.h"
#include "platform/RtfTokenizer.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

// Reads RTF the way the rich-text drawers do (the same tokenizer, the same
// control words change the format, sizes are whole points), so that what the
// editor shows is what a figure draws. Beyond the drawers it keeps \u
// characters, \line breaks and paragraph alignment.

namespace platform::rtf {

QTextCharFormat MakeFormat(const QString& Font, int Size, int Style, TColor Color)
{
  QTextCharFormat F;
  F.setFontFamilies(RichEdit::FontFamilies(Font));
  // The size is clamped to 1..MaxFontSize. Style bits 1, 2, 4 and 8 set bold, italic, underline
  // and strike-out.
  F.setFontPointSize(std::clamp(Size, 1, RichEdit::MaxFontSize));
  F.setFontWeight(Style & 1 ? QFont::Bold : QFont::Normal);
  F.setFontItalic(Style & 2);
  F.setFontUnderline(Style & 4);
  F.setFontStrikeOut(Style & 8);
  F.setForeground(ToQColor(Color));
  return F;
}

namespace {

// Both cap nesting at the same depth, so the reader's group handling matches the tokenizer's.
static_assert(RichEdit::MaxDepth == Tokenizer::MaxDepth);

struct Format
{
  QString Font = QStringLiteral("Arial");
  // SameLook leaves Charset out because the charset changes only decoding, not the QTextCharFormat
  // made from a Format.
  int Charset = 1;
  int Size = RichEdit::DefaultFontSize;
  int Style = 0;
  TColor Color = clBlack;
  bool SameLook(const Format& O) const
  {
    return Size == O.Size && Style == O.Style && Color == O.Color && Font == O.Font;
  }
};

class Reader final : public TokenListener
{
public:
  Reader(QTextDocument& Doc, const RichTextCodePages& CodePages)
    : FDoc(Doc), FCodePages(CodePages), FCursor(&Doc)
  {}

  QTextCharFormat Run(const QByteArray& Text);

  void RtfText(const char* Text, qsizetype Size) override;
  void RtfUnicode(char16_t C, const char* Fallback, qsizetype FallbackSize) override;
  void RtfControl(std::string_view Name, bool HasNumber, int Number) override;
  void RtfGroup(int Depth) override;
  bool RtfFault(TokenFault Fault) override;

private:
  enum Destination { Body, FontTable, ColorTable, Field };
  struct FontEntry
  {
    int Number;
    QString Name;
    int Charset;
  };

  void Control(Word N, bool HasNumber, int Number);
  // A field name collected so far becomes its field.
  void EndRun();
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
  QTextCursor FCursor;

  int FDepth = 0;

  // Document state.
  Format FCurrent;
  // One saved Format for each group opened. FLastDepth tells an opening from a closing.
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
  // A destination ends when the group depth drops below the depth it began at; FIgnoreDepth works
  // the same way for \*.
  int FDestinationDepth = 0;
  bool FIgnoring = false;
  int FIgnoreDepth = 0;
  bool FFieldInstruction = false;
  QString FFieldName;
  // The format in force when the outermost group closed, taken just before it is restored.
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
  // Gives the first, still empty, paragraph the default look.
  FCursor.setBlockCharFormat(CharFormat());
  Tokenizer Tokens(*this);
  Tokens.Read(Text);
  // Flush hands over any text the tokenizer still holds, and EndRun then completes a field name
  // that ends at the end of the input.
  Tokens.Flush();
  EndRun();
  FCursor.endEditBlock();
  // FEnd is applied only when every group has closed. "{\rtf1\b x}" thus returns a bold format,
  // not the format in force before the group.
  if (FHasEnd && FDepth == 0)
    FCurrent = FEnd;
  return CharFormat();
}

void Reader::RtfText(const char* Text, qsizetype Size) { HandleText(QByteArray::fromRawData(Text, Size)); }

void Reader::RtfUnicode(char16_t C, const char* Fallback, qsizetype FallbackSize)
{
  if (FDestination == Field) {
    if (FFieldInstruction && IsUnicodeText(C))
      FFieldName += QChar(C);
    return;
  }
  // In the body the fallback characters are kept for writing it again.
  if (FDestination != Body || FIgnoring || !IsUnicodeText(C))
    return;
  if (C == QChar::ObjectReplacementCharacter) {
    // The editor's object character is a field's alone; the drawers show
    // what the text gives instead.
    InsertBody(Decode(QByteArray(Fallback, FallbackSize), FCurrent.Charset));
    return;
  }
  QTextCharFormat F = CharFormat();
  // The fallback bytes are decoded and kept on the character so the writer can give them again.
  if (FallbackSize > 0)
    F.setProperty(RichEdit::FallbackProperty, Decode(QByteArray(Fallback, FallbackSize), FCurrent.Charset));
  FCursor.insertText(QString(QChar(C)), F);
}

void Reader::RtfControl(std::string_view Name, bool HasNumber, int Number)
{
  EndRun();
  const Word W = WordOf(Name);
  // Control words the reader does not know arrive as wOther and change nothing.
  if (W != wOther)
    Control(W, HasNumber, Number);
}

void Reader::RtfGroup(int Depth)
{
  EndRun();
  FDepth = Depth;
  GroupChanged();
}

bool Reader::RtfFault(TokenFault Fault)
{
  // A group beyond the depth or a stray "}" still ends a field name.
  if (Fault != TokenFault::BadHex)
    EndRun();
  return false;
}

void Reader::EndRun()
{
  if (FFieldName.isEmpty())
    return;
  // The name is taken and cleared even when it is not inserted, so a stray name never carries into
  // a later field.
  const QString Name = std::move(FFieldName);
  FFieldName.clear();
  if (FDestination != Field || !FFieldInstruction)
    return;
  // Only the first name after \fldinst becomes a field; text in the field result cannot make a
  // second one.
  FFieldInstruction = false;
  FCursor.insertText(QString(QChar::ObjectReplacementCharacter), RichEdit::FieldFormat(CharFormat(), Name));
}

void Reader::GroupChanged()
{
  const int D = FDepth;
  // Leaving the group where \* began ends the ignoring.
  if (D < FIgnoreDepth) {
    FIgnoring = false;
    FIgnoreDepth = 0;
  }
  if (D < FDestinationDepth) {
    // Closing the font table commits a last name that had no ';'.
    if (FDestination == FontTable && !FTableName.trimmed().isEmpty())
      CommitFontName();
    FDestination = Body;
    FDestinationDepth = 0;
  }
  // A deeper depth saves the current format and a shallower one restores it. When depth 0 is
  // reached, the format in force before the restore is kept as FEnd.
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
  // Charset 2, the symbol charset, has its own mapping; every other charset goes through its code
  // page.
  if (Charset == 2)
    return SymbolFontText(Bytes);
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
    // Text in groups nested deeper than the entry's \f is not part of the font name.
    if (FDepth > FTableEntryDepth)
      return;
    // ';' ends an entry, and a name is capped at 256 bytes.
    for (char C : Bytes) {
      if (C == ';')
        CommitFontName();
      else if (FTableName.size() < 256)
        FTableName.append(C);
    }
    break;
  case ColorTable:
    // Each ';' completes a colour from the \red, \green and \blue read before it.
    // "{\colortbl;\red255;}" therefore gives entry 0 as black and entry 1 as red.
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
  // Drops control characters such as stray CR and LF, and keeps the tab.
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
  // An unknown number falls back to the first entry, and with no table at all the font is Arial in
  // charset 1.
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
  // An index outside the table gives black.
  return clBlack;
}

QTextCharFormat Reader::CharFormat() const
{
  // Runs mostly repeat a few formats; making one costs more than the run.
  for (const auto& [Of, F] : FFormats)
    if (Of.SameLook(FCurrent))
      return F;
  // A cache of 64 looks, oldest dropped first; the caller receives a copy.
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
  // A field's controls, \* included, are handled only here, so \* cannot hide \fldinst from the
  // reader.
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
    // \b and \b1 set the bit; \b0 clears it.
    if (HasNumber && Number == 0)
      FCurrent.Style &= ~Bit;
    else
      FCurrent.Style |= Bit;
  };
  auto Plain = [&] {
    FCurrent.Font = FontNameOf(FDefaultFont);
    FCurrent.Charset = CharsetOf(FDefaultFont);
    FCurrent.Style = 0;
    // \plain sets size 10, not DefaultFontSize, along with the default font and colour index 0.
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
    // \pard resets the character format as well as the alignment.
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
    // Names are taken only at the table's own depth until a \f sets a new entry depth.
    FTableEntryDepth = FDepth;
    FTableName.clear();
  } else if (N == wColortbl) {
    FDestination = ColorTable;
    FDestinationDepth = FDepth;
  } else if (N == wDeff)
    FDefaultFont = Number;
  else if (N == wStar) {
    // Everything to the end of this group, nested groups included, is skipped.
    FIgnoring = true;
    FIgnoreDepth = FDepth;
  } else if (N == wField) {
    // Text in the field is read as the name only after \fldinst.
    FDestination = Field;
    FDestinationDepth = FDepth;
  }
}

} // namespace

QTextCharFormat Read(const QByteArray& Rtf, QTextDocument& Doc, const RichTextCodePages& CodePages)
{
  Reader R(Doc, CodePages);
  return R.Run(Rtf);
}

} // namespace platform::rtf
