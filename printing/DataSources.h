#pragma once

#include "core/Exception.h"
#include "core/MemIniFile.h"
#include "printing/DataSet.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

// Reports how far a long read is; answers false when the user cancelled.
class TReadProgress
{
public:
  virtual ~TReadProgress() = default;
  virtual bool Step(qint64 Done, qint64 Total) = 0;
};

// The user cancelled a read.
class EAbort : public Exception
{
public:
  EAbort() : Exception(QString()) {}
};

// Readers of the file sources. Each reads one table whole into a data set
// (fields with their types, all rows) and closes the file again. Damaged or
// foreign files raise Exception with a message for the user; nothing that
// is read from a file sizes an allocation unchecked.
namespace datasource {

// Sane limits of what a file source may bring.
constexpr int MaxColumns = 255;
constexpr qint64 MaxFileBytes = qint64(1) << 30;
constexpr qint64 MaxCells = 64 * 1000 * 1000;
// The longest value a source may bring, in MB (of text: million characters).
constexpr int MaxValueMB = 16;

// --- Delimited text with the settings of its "schema.ini" section ---------

// A column the section declares: "Col1=Preis Text", "Col2="Full Name" Char
// Width 30".
struct TTextColumn
{
  QString Name;
  // Without a known type the column's type follows its values.
  bool Typed = false;
  TFieldType Type = TFieldType::String;
  // Characters of the column: its place in a fixed-length file, the
  // longest text of a text column; 0 none.
  int Width = 0;
  // The type as the line writes it ("Long", "Currency").
  QString TypeWord = QString();
};

struct TTextOptions
{
  bool ColNameHeader = true;
  // A first line "sep=;" names the delimiter whatever this says.
  QChar Delimiter = u',';
  QChar TextDelimiter = u'"'; // null: none
  QChar DecimalSymbol = u'.';
  // 0: the system's code page, the one documents are saved in ("ANSI"),
  // where the text is not UTF-8; 65001: UTF-8; 1200 and 1201: UTF-16 LE
  // and BE; another single-byte code page. A byte-order mark means UTF-8 or
  // UTF-16 whatever this says (TTextDecoder).
  int CodePage = 0;
  // "Format=FixedLength": the columns stand at the widths of Columns.
  bool FixedLength = false;
  // "DateTimeFormat": how the file writes its dates and times ("dd-mmm-yy",
  // "yyyymmdd", "mm/dd/yyyy hh:nn"); empty: as the system writes them.
  QString DateTimeFormat;
  // "CurrencySymbol": the symbol beside the amounts of currency columns
  // ("€", "DM"); null: the system's.
  QString CurrencySymbol;
  // Index N-1 holds the line "ColN"; an empty name where it has none.
  std::vector<TTextColumn> Columns;
};

// The options for a file without a section: comma, header row, '"', the
// system's code page and the user's decimal separator.
TTextOptions DefaultTextOptions();
// The options of the section named like the file (name with extension),
// starting from Defaults.
TTextOptions TextOptionsFromIni(const TMyMemIniFile& Ini, const QString& Section, TTextOptions Defaults);
// The options of the "schema.ini" beside File.
TTextOptions TextOptionsForFile(const QString& File);
// Whether a "ColNameHeader" value says that the first line names the
// fields: "true" in any letter case, as the text driver reads it.
bool ColNameHeaderValue(const QString& Value);
// The longest "DateTimeFormat" read: a format is walked for every value.
constexpr int MaxDateTimeFormat = 255;
// Why a file cannot be read by its options, for the user: a fixed-length
// file that cannot be split (a column without a width, no columns at all),
// a "DateTimeFormat" longer than MaxDateTimeFormat; empty when it can be.
QString TextOptionsFault(const TTextOptions& Options);
// The table name the old text driver gave a file: every '.' becomes '#'.
QString TextTableName(const QString& FileName);

// Bytes of a text source read and decoded at a time.
constexpr qsizetype TextPieceBytes = 256 << 10;

// A first line "sep=;" of at most this many characters names the field
// delimiter and is no line of the table.
constexpr int MaxSeparatorLine = 64;
// The delimiter such a line names; null for any other line.
QChar SeparatorLineChar(QStringView Line);

// Keeps what a damaged text holds: a quote that is never closed ends with
// its line (and the data set is marked incomplete). Any size of the pieces
// reads the same records; small ones let lines run across their ends. A
// value longer than MaxValueMB is refused with the line it stands on; a
// text not in the character set it was read as is named in the data set's
// Notes.
void ReadText(QByteArray Data, const TTextOptions& Options, TDataSet& Out, TReadProgress* Progress = nullptr,
              qsizetype PieceBytes = TextPieceBytes);
void ReadTextFile(const QString& File, TDataSet& Out, TReadProgress* Progress = nullptr);

// --- dBase III/IV/5 with .dbt memos, FoxPro with .fpt memos ---------------

// Code page of a dBase language-driver byte, by the published table of
// dBase and FoxPro, and 65001 for UTF-8 (0xF0, as python-dbf writes it); 0
// for none (0) and for a byte the table does not name.
int DbfCodePage(uint8_t LanguageDriver);
// The code page of a table of the kind Version (its first byte) without a
// language driver: that of the system it was written on. Visual FoxPro
// wrote the system's Windows code page, the DOS-era kinds (dBase III and
// IV, FoxBase, FoxPro 2) the DOS code page of the system's language (850
// for Western European, 852, 866, 737, 857, 775 for Central European,
// Cyrillic, Greek, Turkish, Baltic).
int DbfDriverlessCodePage(uint8_t Version);
// Memo is the .dbt file's content (empty when there is none). A file that
// ends before its declared records gives those it holds (the data set is
// marked incomplete). Numbers without decimals are integers of any length,
// with decimals exact decimals of the column's scale. Columns of kinds that
// are not read (pictures, OLE objects, binary data) are no fields; the data
// set names them in UnreadColumns. A language driver whose code page the
// program cannot read is named in Warnings (the texts are read as without
// a driver); a dBase 7 or dBase II table is refused by its version, with
// File (the table's file) named.
// Memos the memo file cannot give whole (a file cut short, a block that is
// no text memo, memos that run into each other) are read as far as they
// can be; MemoFile, when named, is then named in Warnings with their count,
// and the set is incomplete. Values that are no value of their column's
// kind ("*****", "20230230") keep their text and are named in Warnings.
void ReadDbf(const QByteArray& Dbf, const QByteArray& Memo, TDataSet& Out, TReadProgress* Progress = nullptr,
             const QString& MemoFile = QString(), const QString& File = QString());
// A memo file that is missing, too large or unreadable leaves the memos
// empty and is named in Warnings.
void ReadDbfFile(const QString& File, TDataSet& Out, TReadProgress* Progress = nullptr);

// --- Excel workbooks (.xls): each sheet is a table "Name$" ------------------

// Listing reads the workbook's globals once, for the sheets' names only, and
// reports its progress (a cancel raises EAbort).
QStringList XlsTables(const QString& File, TReadProgress* Progress = nullptr);
void ReadXlsTable(const QString& File, const QString& Table, TDataSet& Out,
                  TReadProgress* Progress = nullptr);

// --- Access databases (.mdb) ------------------------------------------------

QStringList MdbTables(const QString& File, TReadProgress* Progress = nullptr);
void ReadMdbTable(const QString& File, const QString& Table, TDataSet& Out,
                  TReadProgress* Progress = nullptr);

// Decides a column's type from its texts: number or date only when every
// non-empty value converts; converts the column in place (empty texts
// become null). Numbers are read with DecimalSymbol and grouped (or not)
// with the system's group separator, dates with slashes in the order of
// the system's short date. Numbers all written with the same decimals keep
// them (exact numbers of that scale). Shared by the readers of untyped
// sources.
TFieldType InferColumn(std::vector<QVariant>& Column, QChar DecimalSymbol);

// The cell of a whole number in the C form ("-123"): a qint64 where it
// fits, else an exact number with every digit, else (beyond a double's
// range) the text as written; null for any other text.
QVariant WholeNumberCell(QStringView CText);

} // namespace datasource

namespace datasource {

// The values the text-file dialog writes into the file's section.
struct TSchemaChoice
{
  QString ColNameHeader; // "true" or "false"
  QString CharacterSet;  // as the section names it, else "ANSI" or "65001"
  QString DecimalSymbol;
  QString Format;        // "TabDelimited", "Delimited(;)", ...
  QString TextDelimiter; // empty for none
};

// "65001" for UTF-8 text (its byte-order mark, or valid UTF-8 with bytes
// above ASCII), "1200" or "1201" for UTF-16 by its byte-order mark or by
// the zero bytes of its characters, else "ANSI".
QString DetectCharacterSet(const QByteArray& Data);
// The bytes of a file that DetectFileCharacterSet looks at.
constexpr qsizetype CharacterSetHeadBytes = qsizetype(1) << 20;
// The same for the first CharacterSetHeadBytes of a file (a character cut
// at their end counts as UTF-8); "ANSI" for a file that cannot be read.
// What comes later the reader decides as it reads a file named "ANSI".
QString DetectFileCharacterSet(const QString& File);
// The delimiter a first line "sep=;" of File names, read in the code page
// of CodePage (as TTextOptions); null when it has none.
QChar FileSeparatorLine(const QString& File, int CodePage);
// The code page a "CharacterSet" value names: 0 for "ANSI" (the system's),
// the system's DOS code page for "OEM" (SystemOemCodePage), 65001 for "65001" or "UTF-8", 1200 for "1200",
// "Unicode" or "UTF-16" (little-endian), 1201 for "1201" or "UTF-16BE", its number for another code page the
// reader knows; -1 for any other value.
int CharacterSetCodePage(const QString& Value);
// The message for a "schema.ini" at Path that cannot be read (too large,
// unreadable): it names the file as the text file's settings, then Reason.
QString SchemaIniFailure(const QString& Path, const QString& Reason);
// The most of a "schema.ini" that is read. It describes the columns of the
// text files beside it: some hundred bytes a file, about 13 KB for one of
// MaxColumns columns with long names. 1 MB holds the settings of a folder
// of hundreds of such files and is read and parsed in milliseconds, also
// on the window's thread; a larger one is refused before it is read.
constexpr qint64 MaxSchemaIniBytes = qint64(1) << 20;
// The "schema.ini" beside File, read once for all that is asked of it:
// empty when there is none; raises Exception with NotAFileMessage when it
// is no file, with SchemaIniFailure when it is larger than
// MaxSchemaIniBytes or cannot be read. Everything that reads
// a "schema.ini" (the connection, the text-file dialog) reads it so.
TMyMemIniFile ReadSchemaIni(const QString& File);
// Only File's section of it, the lines that name a value: what is read of
// a settings file of many lines for showing or reading one file.
TMyMemIniFile ReadSchemaSection(const QString& File);
// The "CharacterSet" of File's section in the "schema.ini" beside it, as it
// stands there, when it names a code page the reader knows; else empty.
QString NamedCharacterSet(const QString& File);
QString NamedCharacterSet(const TMyMemIniFile& SchemaIni, const QString& File);
// Writes the section named like File into the "schema.ini" beside it: the
// five values in the order ColNameHeader, CharacterSet, DecimalSymbol,
// Format, Textdelimiter, then any other lines the section had; other
// sections stay. The file is replaced only when written whole; raises
// Exception on failure.
void WriteSchemaSection(const QString& File, const TSchemaChoice& Choice);
// The same over the "schema.ini" as ReadSchemaIni read it.
void WriteSchemaSection(const TMyMemIniFile& SchemaIni, const QString& File, const TSchemaChoice& Choice);
// Whether the "schema.ini" beside File has the file's section and it reads
// as it would with Choice written: writing it would change nothing but
// the words ("True" for "true").
bool SchemaSectionReadsAs(const QString& File, const TSchemaChoice& Choice);
bool SchemaSectionReadsAs(const TMyMemIniFile& SchemaIni, const QString& File, const TSchemaChoice& Choice);

} // namespace datasource
