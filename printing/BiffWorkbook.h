#pragma once

#include "printing/CompoundFile.h"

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
    // The text's index in TBiffWorkbook::Text.
    uint32_t TextIndex;
  };
};

// The records of a workbook stream (BIFF8 of Excel 97 to 2003, BIFF5 of
// Excel 5 and 95): the sheets, shared strings, cell formats, date mode and
// code page of the workbook globals, and the cells of one sheet; or of the
// one sheet of a worksheet file of Excel 2, 3 or 4 (BIFF2 to BIFF4), named
// "Worksheet". Damage raises TCompoundFile::EDamaged.
class TBiffWorkbook
{
public:
  enum TNumberKind : uint8_t { PlainNumber, DateNumber, TimeNumber, DateTimeNumber };

  // Reads the globals; without WithTexts the shared strings are skipped
  // (enough to list the sheets).
  TBiffWorkbook(const TCompoundFile::TStream& Stream, bool WithTexts);

  // The worksheets (not charts or modules), in the workbook's order.
  QStringList SheetNames() const;
  // The cells of a worksheet that hold a value, ordered by row and column.
  // Step hears how far the read is (stream bytes) and answers false to stop
  // it (the cells read so far are returned).
  std::vector<TBiffCell> ReadSheet(int Sheet, const std::function<bool(qint64, qint64)>& Step);

  const QString& Text(uint32_t Index) const { return FTexts[Index]; }
  TNumberKind NumberKind(uint16_t Xf) const { return Xf < FXfKinds.size() ? FXfKinds[Xf] : PlainNumber; }
  bool Date1904() const { return FDate1904; }
  // The text a spreadsheet shows for an error code ("#DIV/0!").
  static QString ErrorText(uint8_t Code);
  // Whether a number format shows a date, a time or both: its first
  // section, without quoted text, escapes, colours and conditions.
  static TNumberKind FormatKind(const QString& Format);

private:
  struct TSheet
  {
    QString Name;
    uint32_t Offset = 0;
  };
  void ReadGlobals(bool WithTexts);

  const TCompoundFile::TStream& FStream;
  // 2, 3, 4, 5 or 8.
  int FVersion = 8;
  bool FBiff8 = true;
  bool FDate1904 = false;
  int FCodePage = 1252;
  std::vector<TSheet> FSheets;
  std::vector<QString> FTexts;
  std::vector<TNumberKind> FXfKinds;
};
