#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

class QLocale;

// 8-bit text of documents, clipboard records and streams is converted to and
// from Unicode only here. Code pages: 1250, 1251, 1252 (default), 1253,
// 1254, 1257, and 28591 (Latin-1); 1255, 1256, 1258, 874 and 10000 (Mac
// Roman) for old workbooks; the DOS code pages 437, 620 (Mazovia), 737,
// 775, 850, 852, 857, 860, 861, 863, 865, 866 and 895 (Kamenický) and
// the Macintosh's 10007 (Cyrillic), 10029 (Central European) and 10006
// (Greek) for old dBase files; the double-byte code pages 932, 936, 949 and 950 for texts in
// East Asian fonts of metafiles (never a document's code page).
int DocumentCodePage();
void SetDocumentCodePage(int CodePage);

// The system's 8-bit code page for a locale, as the document format knows
// it: Central European 1250, Cyrillic 1251, Greek 1253, Turkish 1254,
// Baltic 1257, everything else (and the C locale) 1252. The program takes
// the document code page from the system's locale once at start; the
// Language menu never changes it, so a switch never changes the letters
// of a saved document.
int LocaleCodePage(const QLocale& Locale);
// The code page of the system's character type (the first of LC_ALL,
// LC_CTYPE and LANG that is set; never the messages' locale); a locale
// written "@latin" or "@cyrillic" (sr_RS@latin) in that alphabet.
int SystemCodePage();
// The DOS ("OEM") code page of the same system: 850 where the system's
// code page is 1252, 852 for 1250, 866 for 1251, 737 for 1253, 857 for
// 1254 and 775 for 1257.
int SystemOemCodePage();

// Whether the functions below read and write the code page (0 excepted).
bool CodePageKnown(int CodePage);

// CodePage 0 means the document code page.
QString AnsiToUnicode(const QByteArray& Bytes, int CodePage = 0);
// Characters the code page cannot hold become '?'.
QByteArray UnicodeToAnsi(const QString& Text, int CodePage = 0);
// Whether the code page can hold every character of Text.
bool CodePageHolds(const QString& Text, int CodePage = 0);

// The closest form of Text that the code page holds, as the system's own
// conversion gives it: a letter the code page lacks loses its marks
// (Ő -> O) or takes its Latin spelling (Ø -> O, ß -> ss, Σχέδιο -> Schedio,
// Этикетки -> Etiketki), a sign its plain form (– -> -, „ -> "); '?' where
// nothing is close. A text the code page holds comes back as it is.
QString ClosestText(const QString& Text, int CodePage = 0);

// The texts of the program's 8-bit records (document, clipboard, undo
// steps, payload streams) pass through these two: bytes of the document
// code page, or UTF-8 while a TFullTextRecords lives on this thread.
QByteArray RecordTextToBytes(const QString& Text);
QString RecordBytesToText(const QByteArray& Bytes);
// The same for bytes the document says are of CodePage (0: the document
// code page).
QString RecordBytesToText(const QByteArray& Bytes, int CodePage);
// An own text, one the program wrote by itself (a catalogue's stock name, a
// default name it gave, the columns of a folder listing): in its closest
// form, never noted as lost; the user did not write it. Once the user
// changes such a text it is the user's and goes through RecordTextToBytes.
// The flags that remember whether a text is still the program's:
// TEtikett::BezeichnungMadeByProgram, DesignCaptionMadeByProgram and
// TFeldListe::NameMadeByProgram.
QByteArray OwnRecordTextToBytes(const QString& Text);

// While alive, the records written and read on this thread keep every
// letter (UTF-8): for records that never leave this program (undo steps,
// copies in memory, the clipboard's companion block). Nests.
class TFullTextRecords
{
public:
  TFullTextRecords();
  ~TFullTextRecords();
  TFullTextRecords(const TFullTextRecords&) = delete;
  TFullTextRecords& operator=(const TFullTextRecords&) = delete;

private:
  bool FPrevious;
};

// While alive, collects the texts written on this thread in the document
// code page that it cannot hold, each once in the order met; the
// innermost collector gets them.
class TLostTexts
{
public:
  TLostTexts();
  ~TLostTexts();
  TLostTexts(const TLostTexts&) = delete;
  TLostTexts& operator=(const TLostTexts&) = delete;
  const QStringList& Texts() const { return FTexts; }
  // Whether a text of the program's was written in a closer form
  // (OwnRecordTextToBytes): the records lost letters nobody is asked about.
  bool Reshaped() const { return FReshaped; }
  // A text that was made 8-bit elsewhere (a block of bytes kept from
  // earlier): noted as RecordTextToBytes would.
  static void Note(const QString& Text);
  static void NoteReshaped();

private:
  QStringList FTexts;
  // The same texts, for a quick look-up in a long file listing.
  QSet<QString> FSeen;
  bool FReshaped = false;
  TLostTexts* FPrevious;
};

// The code page of a font's character set (ANSI 1252, Eastern European
// 1250, Cyrillic 1251, Greek 1253, Turkish 1254, Baltic 1257); 0, the
// document code page, for the default and every other charset.
int CodePageOfCharset(int Charset);
// The same, and the double-byte code pages of the East Asian charsets:
// Shift-JIS 128 (932), Hangul 129 (949), GB2312 134 (936) and Big5 136
// (950). For texts of other programs' fonts (metafiles).
int FontCodePageOfCharset(int Charset);
