#pragma once

#include "core/DrawingCache.h"
#include "core/Exception.h"
#include "richtext/RTFToken.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

class TRTFParser;
class TRTFMergeSource;

// Raised by SetRTF for a text of more tokens than a drawer takes
// (TRTFBasicDrawer::MaxTokens): drawn, it would lose its end.
class TRTFTooManyTokens : public Exception
{
public:
  using Exception::Exception;
};

// Turns an RTF string into a flat list of measured tokens (words, breaks,
// paragraph ends, alignment changes and merge fields) with the document's
// font and colour tables and a character format per group; replaces merge
// fields by the values of a record. Lengths are millimetres, measured at
// 720 pixels per inch.
//
// The tokens and tables are drawing data of the program's bounded cache
// (TDrawingCache): let go when others need the room, they are read again
// from the text when next asked for. Merged tokens, which the text alone
// cannot give again, are kept until the next text or Clear.
class TRTFBasicDrawer : public TDrawingCache::TItem
{
public:
  // More tokens than this is no label text; SetRTF refuses it so that a
  // damaged or hostile text cannot tie up memory and time.
  static constexpr int MaxTokens = 50000;
  // Font sizes are kept within what a font can be made at.
  static constexpr int MaxFontSize = 1638;

  TRTFBasicDrawer();
  virtual ~TRTFBasicDrawer();
  TRTFBasicDrawer(const TRTFBasicDrawer&) = delete;
  TRTFBasicDrawer& operator=(const TRTFBasicDrawer&) = delete;

  // Rebuilds the tokens from Rtf: parses it, removes trailing paragraph
  // ends and measures. The parse state (current format, group stack, table
  // and field state) starts afresh for every text, so a damaged text cannot
  // leak into the next one. Parse errors raise Exception (more than
  // MaxTokens tokens TRTFTooManyTokens); the tokens made before the error
  // then stay, unmeasured.
  virtual void SetRTF(const QByteArray& Rtf);
  // Whether Rtf makes no more than MaxTokens tokens (one per character when
  // PerCharacter), read without measuring: what a figure may take.
  static bool FitsTokens(const QByteArray& Rtf, bool PerCharacter = false);
  // The text as read from a document (in the document code page).
  void SetRTF(const QString& Rtf);
  // No text: empties the text, the tokens and the font, charset and colour
  // tables.
  virtual void Clear();
  virtual void MeasureTokens(int PixelsPerInch);
  // Replaces the merge fields by the values of the source's current record
  // and measures again. Nothing when the source is not open. Every field is
  // merged; when the values together would pass MaxTokens, the longest are
  // cut so that the shorter ones stay whole. Returns the names of the fields
  // whose value was cut.
  QStringList MergeFields(const TRTFMergeSource& Source);
  // A record's value as it is drawn: accents composed with their letters,
  // each line break (CR LF, CR, LF, U+2028, U+2029) one "\n", a tab a blank,
  // other control characters dropped.
  static QString DrawableValue(const QString& Value);
  // Takes over what another drawer read (its text, tokens with their
  // measures, fonts and colours): the state SetRTF with that text leaves.
  virtual void AssignParsed(const TRTFBasicDrawer& Source);

  const QByteArray& RTF() const { return FRTF; }
  // The tokens, read again from the text when they were let go. A
  // reference holds until another drawer reads its text.
  std::vector<TRTFToken>& Tokens()
  {
    EnsureParsed();
    return FTokens;
  }
  const std::vector<TRTFToken>& Tokens() const
  {
    EnsureParsed();
    return FTokens;
  }
  // Whether the tokens are held now (not let go for the cache's bound).
  bool Parsed() const { return FParsed; }

  struct TFontEntry
  {
    int Number;
    QString Name; // as drawn: "Arial" for a font that is not installed
    int Charset;
    QString TableName; // as the font table has it
  };
  struct TColorEntry
  {
    QString Text; // "red green blue"
    uint32_t Color;
  };
  const std::vector<TFontEntry>& FontTable() const
  {
    EnsureParsed();
    return FFonts;
  }
  const std::vector<TColorEntry>& ColorTable() const
  {
    EnsureParsed();
    return FColors;
  }

  // The format a text starts with, until it sets one.
  static TRTFFormat DefaultFormat();
  // Unicode of bytes in a font of Charset: the code page of the charset, the
  // private range of symbol fonts for charset 2, the document code page for
  // the default and unknown charsets.
  static QString DecodeText(const QByteArray& Bytes, int Charset);
  // Name when that font is installed (or stands in for a common face),
  // "Arial" otherwise.
  static QString InstalledFontName(const QString& Name);

protected:
  // Every character its own token (text along a circle).
  bool FPerCharacter = false;

  // Reads the text again when its tokens were let go.
  void EnsureParsed() const
  {
    if (FParsed)
      const_cast<TRTFBasicDrawer*>(this)->Touch();
    else
      const_cast<TRTFBasicDrawer*>(this)->Reparse();
  }
  // The heap the tokens and tables take (drawers add what they make of them).
  virtual qint64 ParsedBytes() const;
  // Tells the cache what the drawer holds now.
  void HoldParsed() { Hold(ParsedBytes()); }
  // Frees the tokens and tables (the cache's call).
  void LetGo() override;

  // Appends the tokens of a body run in Format.
  void Tokenize(const QString& Text, const TRTFFormat& Format, std::vector<TRTFToken>& Out) const;
  // The tokens of a run one by one (kind and text) to Sink, which returns
  // false to stop; "\n" gives a paragraph end. False when Sink stopped.
  template <class TSink>
  bool ScanTokens(const QString& Text, TSink&& Sink) const;

private:
  class TParseListener;
  struct TParseState;
  // Empties the tokens and tables.
  void ClearParsed();
  // Parses FRTF into the tokens and tables (raising on a parse error, what
  // was read before it kept) and drops the trailing paragraph ends.
  void Parse();
  // The tokens made again from the text, measured; a parse error keeps
  // what was read, as drawing always did.
  void Reparse();
  void HandleText(TRTFParser& P, const char* Data, qsizetype Size);
  void HandleControl(TRTFParser& P, std::string_view Name, bool HasNumber, int Number);
  void HandleGroup(TRTFParser& P);
  void HandleUnicode(TRTFParser& P, char16_t C);
  // Text of the body or of a field instruction collects until the next
  // control word or group, so that a \u character stays inside its word.
  void AddPendingText(const QString& Text);
  void FlushPendingText();
  void AddBodyText(const QString& Text);
  void AddToken(TRTFToken&& T);
  void AddAlignment(uint8_t Alignment);
  void CommitFontName();

  QString FontNameOf(int Number) const;
  int CharsetOf(int Number) const;
  uint32_t ColorOf(int Index) const;

  QByteArray FRTF;
  std::vector<TRTFToken> FTokens;
  std::vector<TFontEntry> FFonts;
  std::vector<TColorEntry> FColors;
  // The tokens and tables are those of FRTF (false once let go).
  bool FParsed = true;
  // While a text is parsed: where the parser stands in it.
  TParseState* FState = nullptr;
};
