#pragma once

#include "platform/CanvasTypes.h"

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

// 8-bit text conversions the RTF reader and writer need. The code-page
// tables live higher up; the caller hands them in. Code page 0 is the
// document code page.
class RichTextCodePages
{
public:
  virtual ~RichTextCodePages() = default;
  virtual QString Decode(const QByteArray& Bytes, int CodePage) const = 0;
  // Whether the code page holds every character of Text.
  virtual bool Holds(const QString& Text, int CodePage) const = 0;
  virtual QByteArray Encode(const QString& Text, int CodePage) const = 0;
};

// Windows-1252 only; what the editor uses when it is given no tables.
const RichTextCodePages& Latin1CodePages();

// The hidden rich-text editing control of the text figures: a QTextDocument
// with our own reader and writer for the RTF subset the drawers read (fonts
// with their charsets, sizes in whole points, bold, italic, underline,
// strike-out, colours, paragraph alignment, tabs, merge fields).
//
// What SaveRTF writes is plain 7-bit text: one font-table entry per font and
// charset in use, \fs always even, \par for every line break, merge fields
// as {\field{\*\fldinst NAME}{\fldrslt <NAME>}}, characters outside the
// 7-bit range through the charset of a code page that holds them (\'xx),
// the rest as \uN with "?" as the fallback the drawers show.
//
// A merge field is one character of the text: an object character
// (U+FFFC) whose format carries the field's name and that shows as "<Name>".
// So the editing views treat it as one unit, as a word processor does its
// merge fields: the caret never stands inside it, Backspace and Delete take
// it whole, a selection holds all of it or nothing, a format change keeps it
// one field, and undo, copy and paste bring it back as the same field. Text
// typed next to it never becomes part of it: only the object character is
// the field, everything else is written as text.
//
// Any input loads: unknown or damaged parts are skipped, nesting is capped.
class RichEdit
{
public:
  // Font style bits of the control.
  enum StyleBits : int { Bold = 1, Italic = 2, Underline = 512 };

  // The format text starts with before RTF sets one (what the drawers
  // assume too).
  static constexpr int DefaultFontSize = 8;
  // Sizes are kept in whole points within this range.
  static constexpr int MaxFontSize = 1638;
  // Fonts and colours beyond these counts are ignored when reading.
  static constexpr int MaxTableEntries = 4096;
  // Groups nested deeper than this are read as if flat.
  static constexpr int MaxDepth = 1000;

  explicit RichEdit(const RichTextCodePages* CodePages = nullptr);
  ~RichEdit();
  RichEdit(const RichEdit&) = delete;
  RichEdit& operator=(const RichEdit&) = delete;

  // Empties the text; the insertion format is kept.
  void Clear();
  // Replaces the text by Rtf; the cursor stands at the start.
  void LoadRTF(const QByteArray& Rtf);
  QByteArray SaveRTF() const;
  // Whether Rtf keeps to what SaveRTF writes: one outermost group, only the
  // control words SaveRTF uses, 7-bit text without control characters. The
  // drawers and this control read a text of that form alike, so what a
  // drawer shows of it does not change when it is rewritten here.
  static bool IsOwnForm(const QByteArray& Rtf);
  // Whether SaveRTF would change to another charset's font inside one of
  // these pieces of text: words and blanks, or the names of fields (true),
  // in the order of the text. The drawers then read the piece in two runs.
  static bool SplitsPieces(const std::vector<std::pair<QString, bool>>& Pieces,
                           const RichTextCodePages* CodePages = nullptr);

  void SelectAll();
  bool HasSelection() const { return FCursor.hasSelection(); }
  // Replaces the selection (or inserts at the cursor) with Text in the
  // insertion format. CR LF, CR and LF each end a paragraph.
  void InsertText(const QString& Text);
  // A merge field shown as "<Name>", in the insertion format; it replaces
  // the selection.
  void InsertField(const QString& Name);
  // The same at C in the look of Look (of which only the character format
  // counts).
  static void InsertField(QTextCursor& C, const QString& Name, const QTextCharFormat& Look);
  // The text without formatting, fields as "<Name>"; paragraphs end in "\n".
  QString PlainText() const;
  static QString PlainTextOf(const QTextDocument& Doc);

  // The format of the first selected character, or the insertion format
  // when nothing is selected.
  QString FontName() const;
  int FontSize() const;
  int FontStyle() const;
  TColor FontColor() const;

  // Apply to the selection and to the insertion format.
  void SetFontName(const QString& Name);
  void SetFontSize(int Points);
  // Only the bits in Mask change.
  void SetFontStyle(int Styles, int Mask = Bold | Italic | Underline);
  void SetFontColor(TColor Color);

  // Paragraph alignment of the selection's first paragraph: 0 left,
  // 1 centred, 2 right, 3 justified; setting it changes every paragraph
  // the selection touches.
  int Alignment() const;
  void SetAlignment(int A);
  // An editing view shares the document: its cursor becomes the control's.
  const QTextCursor& Cursor() const { return FCursor; }
  void SetCursor(const QTextCursor& C) { FCursor = C; }
  // The format typed text gets.
  const QTextCharFormat& InsertFormat() const { return FInsertFormat; }
  // Undo history on or off; either way the history so far is dropped.
  void SetUndoEnabled(bool On);
  int SelectionLength() const { return FCursor.selectionEnd() - FCursor.selectionStart(); }
  // Characters of the text; paragraph ends count one each but the last.
  int TextLength() const { return std::max(0, FDocument.characterCount() - 1); }

  QTextDocument& Document() { return FDocument; }
  const QTextDocument& Document() const { return FDocument; }

  // Character format properties of the document: the object type of a
  // field's character and the field's name.
  static constexpr int FieldObjectType = QTextFormat::UserObject + 1;
  static constexpr int FieldNameProperty = QTextFormat::UserProperty + 1;
  // What a program that cannot show a \u character shows instead, as read.
  static constexpr int FallbackProperty = QTextFormat::UserProperty + 3;

  // Whether F is the format of a field's character (U+FFFC), and its name.
  static bool IsFieldFormat(const QTextCharFormat& F);
  static QString FieldName(const QTextCharFormat& F);
  // How a field shows in the editor and in the drawers before merging.
  static QString FieldDisplay(const QString& Name) { return QLatin1Char('<') + Name + QLatin1Char('>'); }
  // The format of a field named Name in the look of Look.
  static QTextCharFormat FieldFormat(const QTextCharFormat& Look, const QString& Name);
  // F without what makes a field: the format of text typed next to one.
  static QTextCharFormat TextFormat(const QTextCharFormat& F);
  // Lets Doc's layout show its fields: what shows a control's document
  // calls it once. (A hidden control has no layout: laying its text out
  // at every load would triple the time a load takes.)
  static void ShowFields(QTextDocument& Doc);

  // The font families of a format in font Name: Name (what the text asks
  // for and keeps), then the face the drawers put in its place, so that a
  // font the system lacks shows in the editor as on the label.
  static QStringList FontFamilies(const QString& Name);

  // Character formats and their RTF meaning.
  static QString FormatFontName(const QTextCharFormat& F);
  static int FormatSize(const QTextCharFormat& F);
  static int FormatStyle(const QTextCharFormat& F);
  static TColor FormatColor(const QTextCharFormat& F);

private:
  QTextCharFormat CurrentFormat() const;
  void Apply(const QTextCharFormat& Change);

  const RichTextCodePages& FCodePages;
  QTextDocument FDocument;
  QTextCursor FCursor;
  QTextCharFormat FInsertFormat;
};

} // namespace platform
