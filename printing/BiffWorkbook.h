#pragma once

#include "printing/OleStorage.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// A cell of a sheet as the workbook holds it: a number (its cell format
// tells whether it is a date or a time), a text, a yes/no value or an
// error. Formula cells hold the result the spreadsheet saved with them.
struct TBiffCell
{
  enum TKind : uint8_t { Number, Text, Bool, Error };
  uint16_t Row = 0;
  uint16_t Col = 0;
  uint16_t Xf = 0;
  TKind Kind = Number;
  // The yes/no value (0 or 1) or the error code.
  uint8_t Code = 0;
  // 16 bytes a cell: a sheet holds up to 16 million.
  union
  {
    double Value = 0;
    // The text's index in TBiffSheet::Texts.
    uint32_t TextIndex;
  };
};

// What a cell format makes of a number: a date, a time, both, or a number
// shown through a pattern of sheetformat::ShownPattern (a postcode's
// "00000", "0.0%", "[h]:mm:ss"; empty for the general format). Each of
// its sections for positive numbers, negatives and zero has its kind: a
// date format whose zero section is blank shows no day for 0.
struct TBiffNumberFormat
{
  enum TKind : uint8_t { Plain, Date, Time, DateTime };
  // Of positive numbers (and of all, in a format of one section).
  TKind Kind = Plain;
  TKind NegativeKind = Plain;
  TKind ZeroKind = Plain;
  QString Shown;

  // The kind of the section V falls in.
  TKind KindOf(double V) const { return V < 0 ? NegativeKind : V == 0 ? ZeroKind : Kind; }
  // Whether a section shows a date or a time.
  bool ShowsDays() const { return Kind != Plain || NegativeKind != Plain || ZeroKind != Plain; }
};

// One sheet as read: its cells, ordered by row and column, with all it
// needs to read them, so that it outlives the workbook and its file.
struct TBiffSheet
{
  std::vector<TBiffCell> Cells;
  // The workbook's shared strings, then the texts of the sheet's cells.
  std::vector<QString> Texts;
  // By cell format (XF) index.
  std::vector<TBiffNumberFormat> Formats;
  bool Date1904 = false;
  // The code page of the workbook's texts when the program cannot read it
  // (their letters beyond ASCII read as U+FFFD); 0 when it can.
  int UnreadCodePage = 0;

  const TBiffNumberFormat& Format(uint16_t Xf) const
  {
    static const TBiffNumberFormat General;
    return Xf < Formats.size() ? Formats[Xf] : General;
  }
};

// The records of a workbook stream (BIFF8 of Excel 97 to 2003, BIFF5 of
// Excel 5 and 95): the sheets, shared strings, cell formats, date mode and
// code page of the workbook globals, and the cells of one sheet; or of the
// one sheet of a worksheet file of Excel 2, 3 or 4 (BIFF2 to BIFF4), named
// "Worksheet". Damage raises TOleStorage::EDamaged, a workbook protected by
// a password EEncrypted.
class TBiffWorkbook
{
public:
  struct EEncrypted
  {};
  // The user stopped the read of the globals.
  struct ECancelled
  {};
  // Hears how far a read is (stream bytes read, the stream's size) and
  // answers false to stop it.
  using TStep = std::function<bool(qint64 Done, qint64 Total)>;
  // The most cells a sheet holds (65,536 rows of 256 columns): a sheet with
  // more is damaged, whatever its bytes say.
  static constexpr qint64 MaxSheetCells = qint64(65536) * 256;

  // Reads the globals; without WithTexts only the sheets' names (enough to
  // list them): the shared strings and the number formats are skipped.
  // Step hears of the read from its start; when it answers false the read
  // raises ECancelled. The workbook keeps the stream (and so the file's
  // bytes) for as long as it lives.
  TBiffWorkbook(const TOleStorage::TStream& Stream, bool WithTexts, const TStep& Step = nullptr);

  // The worksheets (not charts or modules), in the workbook's order.
  QStringList SheetNames() const;
  // A worksheet's cells that hold a value. Step hears how far the read is
  // (stream bytes) and answers false to stop it (the cells read so far are
  // returned). More than MaxCells cells (tests set fewer) is damage.
  TBiffSheet ReadSheet(int Sheet, const TStep& Step, qint64 MaxCells = MaxSheetCells) const;

  // Whether a number format shows a date, a time or both: its first
  // section, without quoted text, escapes, colours and conditions. An
  // elapsed time ("[h]:mm") counts a number of days, not a time of day;
  // "AM/PM" or "A/P" alone shows half a day, not a time.
  static TBiffNumberFormat::TKind FormatKind(QStringView Format);
  // The cell format of a format code: the kind of each section and, for
  // the numbers of sections that are no date, the pattern that shows them.
  static TBiffNumberFormat NumberFormat(const QString& Format);

private:
  struct TSheet
  {
    QString Name;
    uint32_t Offset = 0;
  };
  void ReadGlobals(bool WithTexts, const TStep& Step);
  // Where the records of the sheet at Offset start.
  qint64 SheetStart(qint64 Offset) const;

  TOleStorage::TStream FStream;
  // 2, 3, 4, 5 or 8.
  int FVersion = 8;
  bool FBiff8 = true;
  bool FDate1904 = false;
  // The code page of the texts before Excel 97, as the workbook names it
  // (one the program cannot read too).
  int FCodePage = 1252;
  // A text of the globals (a sheet's name) lost letters to that code page.
  bool FLostLetters = false;
  std::vector<TSheet> FSheets;
  std::vector<QString> FTexts;
  std::vector<TBiffNumberFormat> FFormats;
};
