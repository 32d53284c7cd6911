#pragma once

#include "printing/DBValueFormatter.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

// What a field holds, as far as printing, filtering and formatting care.
enum class TFieldType : uint8_t {
  String,
  Memo,
  Integer,
  Float,
  Currency,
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
};

// A detached record set: the rows of one query, read once and kept in
// memory after the source was closed. Values are null (invalid QVariant),
// QString, qint64, double, bool, QDate, QTime or QDateTime by field type.
class TDataSet
{
public:
  QList<TDataField> Fields;
  // The reader met damage (a file cut short, a quote never closed) and kept
  // the records it could read.
  bool Incomplete = false;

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
  const QVariant& Cell(int Row, int Field) const
  {
    static const QVariant Null;
    if (Row < 0 || Row >= FRows || Field < 0 || Field >= FieldCount())
      return Null;
    return FCells[size_t(Row) * size_t(FieldCount()) + size_t(Field)];
  }
  // A field formatted as its column format (Tag) asks.
  QString DisplayText(int Row, int Field) const;

  // Builders: set the fields first, then append rows of FieldCount values.
  void Reserve(int Rows) { FCells.reserve(size_t(Rows) * size_t(FieldCount())); }
  void AppendRow(std::vector<QVariant>& Row);
  void Clear();

  // The current record for rich-text merging.
  void CurrentValues(TDBRecordValues& Values) const;

private:
  std::vector<QVariant> FCells;
  int FRows = 0;
  int FCurrent = 0;
};
