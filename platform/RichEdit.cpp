/*
 * Implements RichEdit over one QTextDocument, one cursor FCursor and an insertion format
 * FInsertFormat that typed text and new paragraphs take. RTF goes in and out through rtf::Read and
 * rtf::Write with the caller's code pages, or the built-in Windows-1252 ones when none are given.
 * A merge field is one object character: FieldFormat marks its format with the field object type
 * and name, and TextFormat strips those marks so text beside a field stays plain text. The font
 * setters build a partial format and pass it to Apply, which merges it into the insertion format
 * and, where needed, into the selection and block. The getters read CurrentFormat.
 */
#include "platform/RichEdit.h"

#include "platform/FontService.h"
#include "platform/RichEditFields.h"
#include "platform/RichEditRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

#include <algorithm>

namespace platform {

namespace {

// The upper half of Windows-1252 where it differs from Latin-1 (0 = unused).
constexpr char16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII and the 0xA0–0xFF range map to themselves. Any other character is looked up in the table
// and maps to 0x80 plus its index. -1 means code page 1252 cannot hold the character.
int ToCp1252(char16_t C)
{
  if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
    return C;
  for (int i = 0; i < 32; ++i)
    if (Cp1252High[i] != 0 && Cp1252High[i] == C)
      return 0x80 + i;
  return -1;
}

class Latin1Pages : public RichTextCodePages
{
public:
  // Ignores the code-page argument. A byte from 0x80 to 0x9F with a table entry maps through the
  // table; every other byte becomes the code point of equal value.
  QString Decode(const QByteArray& Bytes, int) const override
  {
    QString S;
    S.reserve(Bytes.size());
    for (char B : Bytes) {
      const auto b = uchar(B);
      S.append(b >= 0x80 && b < 0xA0 && Cp1252High[b - 0x80] ? QChar(Cp1252High[b - 0x80])
                                                             : QChar(char16_t(b)));
    }
    return S;
  }
  bool Holds(const QString& Text, int CodePage) const override
  {
    // Only the document code page (0) and 1252 are held; every other code page reports false.
    if (CodePage != 0 && CodePage != 1252)
      return false;
    return std::all_of(Text.begin(), Text.end(), [](QChar C) { return ToCp1252(C.unicode()) >= 0; });
  }
  QByteArray Encode(const QString& Text, int) const override
  {
    QByteArray B;
    B.reserve(Text.size());
    for (QChar C : Text) {
      const int b = ToCp1252(C.unicode());
      // A character the page lacks is written as '?'.
      B.append(b < 0 ? '?' : char(b));
    }
    return B;
  }
};

} // namespace

const RichTextCodePages& Latin1CodePages()
{
  // A single function-local instance, built on first use and shared by every editor given no
  // tables.
  static const Latin1Pages Pages;
  return Pages;
}

RichEdit::RichEdit(const RichTextCodePages* CodePages)
  : FCodePages(CodePages ? *CodePages : Latin1CodePages()), FCursor(&FDocument)
{
  // Undo starts off; SetUndoEnabled turns it on.
  FDocument.setUndoRedoEnabled(false);
  FInsertFormat = rtf::MakeFormat(QStringLiteral("Arial"), DefaultFontSize, 0, clBlack);
}

RichEdit::~RichEdit() = default;

void RichEdit::Clear()
{
  FDocument.clear();
  // The old cursor is replaced by a new one at position 0. The block's char format makes the empty
  // paragraph show the insertion format.
  FCursor = QTextCursor(&FDocument);
  FCursor.setBlockCharFormat(FInsertFormat);
}

void RichEdit::LoadRTF(const QByteArray& Rtf)
{
  const QTextCharFormat End = rtf::Read(Rtf, FDocument, FCodePages);
  FCursor = QTextCursor(&FDocument);
  // characterCount includes the final paragraph end, so a count above 1 means there is text. At
  // position 1 the cursor reports the format of the first character. TextFormat strips the field
  // marks in case that character is a field.
  if (FDocument.characterCount() > 1) {
    QTextCursor C(&FDocument);
    C.setPosition(1);
    FInsertFormat = TextFormat(C.charFormat());
  } else {
    FInsertFormat = TextFormat(End);
  }
}

QByteArray RichEdit::SaveRTF() const { return rtf::Write(FDocument, FCodePages, FInsertFormat); }

bool RichEdit::IsOwnForm(const QByteArray& Rtf) { return rtf::IsOwnForm(Rtf); }

bool RichEdit::SplitsPieces(const std::vector<std::pair<QString, bool>>& Pieces,
                            const RichTextCodePages* CodePages)
{
  return rtf::SplitsPieces(Pieces, CodePages ? *CodePages : Latin1CodePages());
}

int RichEdit::Alignment() const
{
  QTextCursor C(FCursor);
  C.setPosition(FCursor.selectionStart());
  const Qt::Alignment A = C.blockFormat().alignment();
  // Each alignment flag is tested as a bit in this order; anything else, left included, gives 0.
  if (A & Qt::AlignHCenter)
    return 1;
  if (A & Qt::AlignJustify)
    return 3;
  if (A & Qt::AlignRight)
    return 2;
  return 0;
}

void RichEdit::SetAlignment(int A)
{
  static const Qt::Alignment Map[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
  QTextBlockFormat F;
  // Out-of-range values clamp: 7 gives justified and -1 gives left.
  F.setAlignment(Map[std::clamp(A, 0, 3)]);
  FCursor.mergeBlockFormat(F);
}

void RichEdit::SetUndoEnabled(bool On)
{
  // Disabling first drops the stack, so the old history is gone even when On is true.
  FDocument.setUndoRedoEnabled(false);
  FDocument.setUndoRedoEnabled(On);
}

void RichEdit::SelectAll() { FCursor.select(QTextCursor::Document); }

void RichEdit::InsertText(const QString& Text)
{
  // One edit block makes the whole insertion a single undo step.
  FCursor.beginEditBlock();
  if (FCursor.hasSelection())
    FCursor.removeSelectedText();
  qsizetype Start = 0;
  const qsizetype n = Text.size();
  // The loop runs to i == n so that the text after the last break is flushed. For "a\r\nb": at i=1
  // "a" is inserted, the '\n' is skipped, a block is added and Start becomes 3; at i=4 "b" is
  // inserted.
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && Text[i] == QChar::ObjectReplacementCharacter) {
      // Only a field is an object character; one in text shows nothing.
      if (i > Start)
        FCursor.insertText(Text.mid(Start, i - Start), FInsertFormat);
      // The object character itself is dropped, and the text after it starts a new run.
      Start = i + 1;
      continue;
    }
    if (i < n && Text[i] != QLatin1Char('\r') && Text[i] != QLatin1Char('\n'))
      continue;
    if (i > Start)
      FCursor.insertText(Text.mid(Start, i - Start), FInsertFormat);
    if (i == n)
      break;
    if (Text[i] == QLatin1Char('\r') && i + 1 < n && Text[i + 1] == QLatin1Char('\n'))
      ++i;
    // The new paragraph keeps the current block format, such as its alignment.
    FCursor.insertBlock(FCursor.blockFormat(), FInsertFormat);
    Start = i + 1;
  }
  FCursor.endEditBlock();
}

void RichEdit::InsertField(const QString& Name) { InsertField(FCursor, Name, FInsertFormat); }

void RichEdit::InsertField(QTextCursor& C, const QString& Name, const QTextCharFormat& Look)
{
  C.beginEditBlock();
  if (C.hasSelection())
    C.removeSelectedText();
  // The selection is removed first, so the field replaces it; all of this is one undo step.
  C.insertText(QString(QChar::ObjectReplacementCharacter), FieldFormat(Look, Name));
  C.endEditBlock();
  // What is typed next is text in the field's look.
  C.setCharFormat(TextFormat(Look));
}

bool RichEdit::IsFieldFormat(const QTextCharFormat& F)
{
  // A format is a field only when both the object type and the name are present.
  return F.objectType() == FieldObjectType && F.hasProperty(FieldNameProperty);
}

QString RichEdit::FieldName(const QTextCharFormat& F) { return F.property(FieldNameProperty).toString(); }

QTextCharFormat RichEdit::FieldFormat(const QTextCharFormat& Look, const QString& Name)
{
  QTextCharFormat F = TextFormat(Look);
  F.setObjectType(FieldObjectType);
  F.setProperty(FieldNameProperty, Name);
  // The layout keeps the object within the line, its bottom on the line's
  // bottom (an object of the normal alignment stands on the baseline with
  // all its height above it, which a line of text does not have).
  F.setVerticalAlignment(QTextCharFormat::AlignBottom);
  return F;
}

QTextCharFormat RichEdit::TextFormat(const QTextCharFormat& F)
{
  QTextCharFormat T = F;
  // Removes what FieldFormat adds, plus the object index the document may attach to an object
  // character.
  T.clearProperty(QTextFormat::ObjectType);
  T.clearProperty(QTextFormat::ObjectIndex);
  T.clearProperty(FieldNameProperty);
  T.clearProperty(QTextFormat::TextVerticalAlignment);
  return T;
}

void RichEdit::ShowFields(QTextDocument& Doc)
{
  QAbstractTextDocumentLayout* Layout = Doc.documentLayout();
  // Registers once per layout. The painter gets the layout as its parent, so it lives as long as
  // the layout does.
  if (!Layout->handlerForObject(FieldObjectType))
    Layout->registerHandler(FieldObjectType, new RichEditFieldPainter(Layout));
}

QString RichEdit::PlainText() const { return PlainTextOf(FDocument); }

QString RichEdit::PlainTextOf(const QTextDocument& Doc)
{
  QString Out;
  for (QTextBlock B = Doc.begin(); B.isValid(); B = B.next()) {
    // A '\n' goes before every paragraph except the first, so paragraphs "a" and "b" give "a\nb".
    if (B != Doc.begin())
      Out += QLatin1Char('\n');
    for (auto It = B.begin(); !It.atEnd(); ++It) {
      const QTextFragment Frag = It.fragment();
      if (!Frag.isValid())
        continue;
      const bool Field = IsFieldFormat(Frag.charFormat());
      // One fragment has one format, so every object character in it is the same field and shares
      // this display text.
      const QString Shown = Field ? FieldDisplay(FieldName(Frag.charFormat())) : QString();
      // As QTextDocument::toPlainText gives the text around.
      for (QChar C : Frag.text()) {
        if (C == QChar::ObjectReplacementCharacter)
          Out += Shown;
        else if (C == QChar::LineSeparator)
          Out += QLatin1Char('\n');
        else if (C == QChar::Nbsp)
          Out += QLatin1Char(' ');
        else
          Out += C;
      }
    }
  }
  return Out;
}

QTextCharFormat RichEdit::CurrentFormat() const
{
  if (!FCursor.hasSelection())
    return FInsertFormat;
  // The const_cast is needed because QTextCursor takes a non-const document; this cursor only
  // reads. At selectionStart()+1 the cursor reports the format of the first selected character.
  QTextCursor C(const_cast<QTextDocument*>(&FDocument));
  C.setPosition(FCursor.selectionStart() + 1);
  return C.charFormat();
}

QStringList RichEdit::FontFamilies(const QString& Name)
{
  const QString Drawn = FontService::Instance().ResolveFamily(Name);
  // When the drawn face matches the name, ignoring case, only one family is given.
  if (Drawn.compare(Name, Qt::CaseInsensitive) == 0)
    return {Name};
  return {Name, Drawn};
}

QString RichEdit::FormatFontName(const QTextCharFormat& F)
{
  const QStringList Families = F.fontFamilies().toStringList();
  return Families.isEmpty() ? QString() : Families.front();
}

int RichEdit::FormatSize(const QTextCharFormat& F)
{
  const double P = F.fontPointSize();
  // A size of 0 or less gives the default of 8; 12.7 gives 12 and 5000 gives 1638.
  return P <= 0 ? DefaultFontSize : std::clamp(int(P), 1, MaxFontSize);
}

int RichEdit::FormatStyle(const QTextCharFormat& F)
{
  int S = 0;
  // Any weight at Bold or heavier counts as bold.
  if (F.fontWeight() >= QFont::Bold)
    S |= Bold;
  if (F.fontItalic())
    S |= Italic;
  if (F.fontUnderline())
    S |= Underline;
  return S;
}

TColor RichEdit::FormatColor(const QTextCharFormat& F)
{
  // With no foreground brush set, the result is black rather than the brush's default colour.
  if (!F.hasProperty(QTextFormat::ForegroundBrush))
    return clBlack;
  return FromQColor(F.foreground().color());
}

QString RichEdit::FontName() const { return FormatFontName(CurrentFormat()); }
int RichEdit::FontSize() const { return FormatSize(CurrentFormat()); }
int RichEdit::FontStyle() const { return FormatStyle(CurrentFormat()); }
TColor RichEdit::FontColor() const { return FormatColor(CurrentFormat()); }

void RichEdit::Apply(const QTextCharFormat& Change)
{
  // A merge sets only the properties that Change carries. The block's char format also changes in
  // an empty document, so its empty paragraph shows the new look, and under a selection, so the
  // paragraph ends take it too.
  FInsertFormat.merge(Change);
  if (FCursor.hasSelection())
    FCursor.mergeCharFormat(Change);
  if (FDocument.characterCount() <= 1 || FCursor.hasSelection())
    FCursor.mergeBlockCharFormat(Change);
}

void RichEdit::SetFontName(const QString& Name)
{
  QTextCharFormat C;
  C.setFontFamilies(FontFamilies(Name));
  Apply(C);
}

void RichEdit::SetFontSize(int Points)
{
  QTextCharFormat C;
  C.setFontPointSize(std::clamp(Points, 1, MaxFontSize));
  Apply(C);
}

void RichEdit::SetFontStyle(int Styles, int Mask)
{
  QTextCharFormat C;
  // Only the bits in Mask are set. With Styles=Bold and Mask=Bold|Italic, bold goes on, italic
  // goes off and underline is untouched.
  if (Mask & Bold)
    C.setFontWeight(Styles & Bold ? QFont::Bold : QFont::Normal);
  if (Mask & Italic)
    C.setFontItalic(Styles & Italic);
  if (Mask & Underline)
    C.setFontUnderline(Styles & Underline);
  Apply(C);
}

void RichEdit::SetFontColor(TColor Color)
{
  QTextCharFormat C;
  C.setForeground(ToQColor(Color));
  Apply(C);
}

} // namespace platform
