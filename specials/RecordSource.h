#pragma once

#include <QList>
#include <QString>

// The kinds of data fields as the data connection reports them; the barcode
// dialog offers fields of the text and number kinds.
enum class TRecordFieldKind {
  String,
  SmallInt,
  Integer,
  Word,
  Float,
  Currency,
  BCD,
  AutoInc,
  Memo,
  FixedChar,
  WideString,
  LargeInt,
  Boolean,
  Date,
  Time,
  DateTime,
  Blob,
  Other,
};

struct TRecordField
{
  QString Name; // as shown
  TRecordFieldKind Kind = TRecordFieldKind::Other;
};

// The records of a document's data source as the barcode dialog uses them:
// the fields in their order, a move to the first record, and the plain value
// of a field in the current record (the data connection implements it over
// its snapshot; the editions without data sources have none).
class TRecordSource
{
public:
  virtual ~TRecordSource() = default;
  virtual QList<TRecordField> Fields() const = 0;
  virtual void First() = 0;
  // False when the field does not exist (or there is no current record).
  virtual bool FieldValue(const QString& Name, QString& Value) const = 0;
};

// Whether the dialog offers a field of this kind.
bool IsBarcodeFieldKind(TRecordFieldKind Kind);
