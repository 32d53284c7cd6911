#pragma once

#include "printing/DBValueFormatter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

// A date and time as a source writes them, on the wall clock of no zone
// (kept as UTC): a time in the hour the system's clocks skip in spring
// stays what the source says instead of becoming no time at all, and the
// doubled hour in autumn reads once. Printing, sorting and filtering take
// its date and time as they stand.
inline QDateTime WallClock(QDate Date, QTime Time) { return QDateTime(Date, Time, Qt::UTC); }
// The same from "yyyy-MM-dd HH:mm:ss"; invalid for any other text.
inline QDateTime WallClockFromIso(const QString& Text)
{
  const qsizetype Blank = Text.indexOf(u' ');
  if (Blank < 0)
    return QDateTime();
  const QDate D = QDate::fromString(Text.left(Blank), QStringLiteral("yyyy-MM-dd"));
  const QTime T = QTime::fromString(Text.mid(Blank + 1), QStringLiteral("HH:mm:ss"));
  return D.isValid() && T.isValid() ? WallClock(D, T) : QDateTime();
}

// The names of a table's columns: each name the source gives stays with its
// column (the first of two alike); an empty one becomes "F" and the
// column's place (Places[c] + 1, or c + 1 without Places), a second one
// alike takes a number after it ("Nr1", "Nr2", ...), neither taking a name
// the source gives (compared without regard to case).
QStringList UniqueColumnNames(const QStringList& Given, const QList<int>& Places = {});

// What a field holds, as far as printing, filtering and formatting care.
enum class TFieldType : uint8_t {
  String,
  Memo,
  Integer,
  Float,
  Currency,
  // An exact decimal (numeric, decimal): amounts with their fixed decimals.
  Bcd,
  Boolean,
  Date,
  Time,
  DateTime,
  Other
};

bool IsTextField(TFieldType T);
bool IsNumberField(TFieldType T);
bool IsDateField(TFieldType T);

struct TDataField
{
  QString Name;
  TFieldType DataType = TFieldType::String;
  // The column format (TDBValueFormatter id) the user chose for the field.
  int Tag = 0;
  // The decimals an exact decimal column holds; -1 when the source does not
  // say.
  int Decimals = -1;
  // The column's place in the source where columns before it are left out
  // (as read before, when every column was a field); -1 when it is the
  // field's own place.
  int SourcePosition = -1;
  // The number format a spreadsheet shows the column's numbers in
  // (sheetformat::ShownPattern: "00000", "0.0%", "[h]:mm:ss"), where they
  // share one; they print so while the user chose no format of the
  // program's own. Empty for none: a cell may then name its own
  // (TDataSet::CellFormat).
  QString SheetFormat = QString();
  // The source compares the field's values as its labels show them in
  // another kind than the field's (the copy of a file source): a filter may
  // compare numbers and dates as texts, and so choose a value kept as text
  // among them ("auf Anfrage"), and texts as the numbers or dates they read
  // as.
  bool ShownTextsCompared = false;
  // The unit of the elapsed times among the column's numbers where its
  // sheet's formats show some so ('h' for "[h]:mm", 'm' for "[mm]:ss", 's'
  // for "[ss]"; sheetformat::ElapsedUnit), the largest of several: the
  // filter reads a value typed for it as a time of that unit ("36:00",
  // "36") and compares each cell at the unit its own label shows
  // (ShownElapsedKey). Null for none.
  QChar ElapsedUnit = QChar();
};

// The values of a record set row by row. A row holds its cells up to its
// last non-null one and the fields after it read as null, so rows that
// leave out their trailing fields (as some exporters write text files)
// cost the cells they hold, not a cell for every field. The cells and the
// rows' starts lie in blocks of a fixed size, taken as the rows come: a
// long read never moves, nor holds twice, what it has read so far, and
// holds no room for rows that never come.
//
// A cell is a word of 8 bytes: the values of most cells of a table (whole
// numbers, yes/no, dates and times, texts of up to 7 letters, many doubles)
// stand in it, and the others in a list of their own that the word points
// to. Other texts of up to PooledTextChars characters lie in a pool of
// characters, one byte a letter where each is below 256, so a table of
// ten-letter cells costs about 18 bytes a cell, not the 88 of a value with
// a text of its own. What the values cost in all is bounded (ByteLimit).
class TRecordStore
{
public:
  int Rows() const { return int(FRows); }
  qint64 Cells() const { return Start(FRows); }
  // The cells the row holds.
  int Width(int Row) const { return int(Start(Row + 1) - Start(Row)); }
  // The field after the row's last cell: the fields from it on read as null.
  int End(int Row) const { return Width(Row) == 0 ? 0 : int(First(Row)) + Width(Row); }
  // The cell of a field in a row; null when the row does not hold it.
  QVariant Value(int Row, int Field) const
  {
    const qint64 At = Start(Row);
    const qint64 Cell = qint64(Field) - First(Row);
    if (Field < 0 || Cell < 0 || Cell >= Start(Row + 1) - At)
      return QVariant();
    return Decode(CellAt(At + Cell));
  }
  // Every cell the rows hold, row by row: Each(Field, Cell); a cell Each
  // changes is kept so.
  template <class TEach>
  void ForEachCell(TEach&& Each)
  {
    Walk([](qint64) { return true; }, Each);
  }
  // The same for the cells of the fields Wanted marks (Wanted[Field] != 0);
  // the others are passed over unread.
  template <class TEach>
  void ForEachCellOf(const std::vector<char>& Wanted, TEach&& Each)
  {
    Walk([&](qint64 Field) { return Field < qint64(Wanted.size()) && Wanted[size_t(Field)]; }, Each);
  }
  // Moves the row's cells in, from its first non-null one up to its last
  // (a sheet's row of one cell in its last column costs one cell); Row
  // keeps its size (its cells are left null). Raises Exception, and keeps nothing of
  // the row, when the values would cost more than ByteLimit.
  void Append(std::vector<QVariant>& Row);
  // What Append would count the row at, without keeping it: a reader that
  // only counts what a table would take.
  qint64 CostOf(const std::vector<QVariant>& Row) const;
  // Room in the index of the blocks for as many rows; the cells' blocks
  // are not reserved (their count is not known before the rows come).
  void ReserveBlockIndex(int Rows)
  {
    FStarts.reserve(size_t(std::max(Rows, 0) >> BlockBits) + 1);
    FFirsts.reserve(size_t(std::max(Rows, 0) >> BlockBits) + 1);
  }
  // What the rows and their values take in memory, about.
  qint64 Bytes() const { return FBytes; }

  // The number of the format a cell names (TDataSet::CellFormats); 0 for
  // none.
  int FormatId(int Row, int Field) const
  {
    const qint64 At = Start(Row);
    const qint64 Cell = qint64(Field) - First(Row);
    if (Field < 0 || Cell < 0 || Cell >= Start(Row + 1) - At || At + Cell >= FFormatCount)
      return 0;
    return FFormatIds[size_t((At + Cell) >> BlockBits)][size_t((At + Cell) & BlockMask)];
  }
  // The cells of the row appended last name the formats of Ids (by field;
  // 0 for none, as are fields past its end). The numbers cost two bytes a
  // cell from the first row that names one on.
  void SetLastRowFormats(const std::vector<uint16_t>& Ids);

  // The most the values of one record set may take (2 GiB); the tests set
  // less. Returns the limit before.
  static qint64 ByteLimit();
  static qint64 SetByteLimit(qint64 Bytes);
  // The longest text the pool of characters holds.
  static constexpr qsizetype PooledTextChars = 4095;
  // What a text costs at least when it is kept, as Append counts it: a
  // reader's estimate of a table before it reads it. Wide: some letter
  // is 256 or above.
  static qint64 TextCost(qsizetype Chars, bool Wide);
  // What a row costs beside its cells.
  static constexpr qint64 RowCost = qint64(sizeof(qint64) + sizeof(uint16_t));
  static constexpr qint64 CellCost = 8;

private:
  using TCell = uint64_t;
  static constexpr int BlockBits = 12;
  static constexpr qint64 BlockMask = (qint64(1) << BlockBits) - 1;
  // Where the row's cells begin; Start(Rows()) is the end of the last.
  qint64 Start(qint64 Row) const { return FStarts[size_t(Row >> BlockBits)][size_t(Row & BlockMask)]; }
  // The field of the row's first cell (the nulls before it are not kept).
  qint64 First(qint64 Row) const { return FFirsts[size_t(Row >> BlockBits)][size_t(Row & BlockMask)]; }
  const TCell& CellAt(qint64 I) const { return FBlocks[size_t(I >> BlockBits)][size_t(I & BlockMask)]; }
  TCell& CellAt(qint64 I) { return FBlocks[size_t(I >> BlockBits)][size_t(I & BlockMask)]; }
  // A free place at the end of a list of blocks.
  template <class T>
  static void MakeRoom(std::vector<std::vector<T>>& Blocks);
  // The value of a cell, and a value into a cell (its own place in the
  // lists kept where it had one).
  QVariant Decode(TCell C) const;
  void Store(TCell& C, QVariant&& V);
  // The cell of a value that stands in its word; false for the others.
  static bool Inline(const QVariant& V, TCell& C);
  // What a value that does not stand in its word takes beside it: a text
  // that others hold too (a workbook's shared string in many cells) is
  // counted once however many cells hold it (Shared tells so). Keep counts
  // the value in, Let counts it out.
  qint64 Keep(const QVariant& V, bool& Shared);
  qint64 Let(const QVariant& V, bool Shared);
  // What Append reckons a value apart costs before it keeps it (a shared
  // text not yet held counts whole).
  qint64 ApartCost(const QVariant& V) const;
  // The place apart of a cell given up.
  void Vacate(TCell C);
  // A text for the pool of characters (see PooledTextChars), its cell,
  // and whether a pooled cell holds the text S.
  static bool Poolable(const QVariant& V);
  TCell Pool(const QString& S);
  bool PooledEquals(TCell C, const QString& S) const;
  QString Pooled(TCell C) const;
  // Places given up by cells that now hold their value in their word (a
  // text turned into a number) are released once they are half of all.
  void ReleaseFreedPlaces();
  // Every cell of the fields Wanted takes, row by row; the places cells
  // gave up are released after the walk.
  template <class TWanted, class TEach>
  void Walk(TWanted&& Wanted, TEach& Each)
  {
    qint64 i = 0;
    for (qint64 Row = 0; Row < FRows; ++Row)
      for (const qint64 End = Start(Row + 1), Field0 = Start(Row) - First(Row); i < End; ++i) {
        const qint64 Field = i - Field0;
        if (!Wanted(Field))
          continue;
        TCell& C = CellAt(i);
        QVariant V = Decode(C);
        Each(int(Field), V);
        Store(C, std::move(V));
      }
    ReleaseFreedPlaces();
  }

  std::vector<std::vector<TCell>> FBlocks;
  std::vector<std::vector<qint64>> FStarts{{0}};
  std::vector<std::vector<uint16_t>> FFirsts;
  // The values that do not stand in their cell, and doubles that do not.
  std::vector<std::vector<QVariant>> FApart;
  std::vector<std::vector<double>> FDoubles;
  qint64 FApartCount = 0;
  qint64 FDoubleCount = 0;
  // The format numbers of the cells up to the last that names one.
  std::vector<std::vector<uint16_t>> FFormatIds;
  qint64 FFormatCount = 0;
  // The places of both lists that cells gave up.
  qint64 FApartFree = 0;
  qint64 FDoubleFree = 0;
  // The characters of the pooled texts, in pieces that never move once
  // full; bytes given up by cells that changed.
  std::vector<std::vector<char>> FPool;
  qint64 FPoolBytes = 0;
  qint64 FPoolFree = 0;
  // The texts held apart that others hold too, by their characters'
  // address: how many cells hold each.
  std::unordered_map<const void*, qint64> FSharedTexts;
  qint64 FRows = 0;
  qint64 FBytes = 0;
};

// A detached record set: the rows of one query, read once and kept in
// memory after the source was closed. Values are null (invalid QVariant),
// QString, qint64, double, TExactNumber (numbers a double cannot hold), bool,
// QDate, QTime or QDateTime by field type; a source whose types are only
// affinities (SQLite) may hand any field a value of another kind, a text in
// a number column above all.
class TDataSet
{
public:
  QList<TDataField> Fields;
  // The reader met damage (a file cut short, a quote never closed) and kept
  // the records it could read.
  bool Incomplete = false;
  // The records are whole and the reader named what is missing itself (the
  // memos of a damaged memo file): the file is not named as damaged.
  bool IncompleteNamed = false;
  // Columns of the table the reader cannot read and left out, each as
  // "Name (kind)": the user is told of them when the table is opened.
  QStringList UnreadColumns;
  // What else the user is told when the table is opened, each a message of
  // its own: a code page the program cannot read, a memo file missing, texts
  // not in the character set they were read as.
  QStringList Warnings;
  // The number formats that cells name by number (1 for the first): a
  // spreadsheet's cell shows its number in the format of its own, also in a
  // column of several.
  QStringList CellFormats;

  int FieldCount() const { return int(Fields.size()); }
  int RecordCount() const { return FRows; }
  // 1-based number of the current record; 0 when there is none.
  int RecNo() const { return FRows == 0 ? 0 : FCurrent + 1; }
  void First() { FCurrent = 0; }
  void Next()
  {
    if (FCurrent < FRows)
      ++FCurrent;
  }
  bool Eof() const { return FCurrent >= FRows; }
  // Moves to the 1-based record; outside the rows it stands at the end.
  void SetRecNo(int RecNo) { FCurrent = (RecNo >= 1 && RecNo <= FRows) ? RecNo - 1 : FRows; }

  // Field index by name without regard to case; -1 when absent.
  int FindField(const QString& Name) const;

  // Value of a field in the current record (null at the end).
  QVariant Value(int Field) const { return Cell(FCurrent, Field); }
  // Value of a field in the 0-based row.
  QVariant Cell(int Row, int Field) const
  {
    if (Row < 0 || Row >= FRows || Field < 0 || Field >= FieldCount())
      return QVariant();
    return FRecords->Value(Row, Field);
  }
  // The fields up to the 0-based row's last value; the later ones are null
  // (those before it may be null too).
  int CellCount(int Row) const
  {
    return Row < 0 || Row >= FRows ? 0 : std::min(FRecords->End(Row), FieldCount());
  }
  // A field formatted as its column format (Tag) asks.
  QString DisplayText(int Row, int Field) const;
  // The spreadsheet's format a cell shows its number in: its own, else its
  // field's SheetFormat; empty for none.
  QString CellFormat(int Row, int Field) const;
  int CellFormatId(int Row, int Field) const
  {
    return Row < 0 || Row >= FRows || Field < 0 || Field >= FieldCount() ? 0 : FRecords->FormatId(Row, Field);
  }

  // Builders: set the fields first, then append rows of up to FieldCount
  // values (missing ones are null) or hand over all records at once.
  // Room in the record store's index of blocks for as many rows.
  void ReserveBlockIndex(int Rows);
  void AppendRow(std::vector<QVariant>& Row);
  // The same, each cell naming the format of FormatIds (by field, numbers
  // of CellFormats; 0 for none).
  void AppendRow(std::vector<QVariant>& Row, const std::vector<uint16_t>& FormatIds);
  void AdoptRecords(TRecordStore&& Records);
  void Clear();
  // Whether the two sets hold the same records, not copies of them.
  bool SharesRecordsWith(const TDataSet& Other) const { return FRecords == Other.FRecords; }

  // The current record for rich-text merging.
  void CurrentValues(TDBRecordValues& Values) const;

private:
  // The records for a change: a copy of their own while other sets share
  // them.
  TRecordStore& OwnRecords();

  // Copies of a set share the records until one of the copies changes: a
  // query that takes every record in the file's order hands the reader's
  // records on without copying them.
  std::shared_ptr<TRecordStore> FRecords = std::make_shared<TRecordStore>();
  int FRows = 0;
  int FCurrent = 0;
};
