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
  // A merge field shown as "<Name>".
  void InsertField(const QString& Name);
  // The text without formatting; paragraphs end in "\n".
  QString PlainText() const;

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

  // Character format properties of the document.
  static constexpr int FieldNameProperty = QTextFormat::UserProperty + 1;
  static constexpr int FieldSerialProperty = QTextFormat::UserProperty + 2;
  // What a program that cannot show a \u character shows instead, as read.
  static constexpr int FallbackProperty = QTextFormat::UserProperty + 3;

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
  int FFieldSerial = 0;
};

} // namespace platform
