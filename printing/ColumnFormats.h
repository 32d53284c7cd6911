#pragma once

#include "printing/DataSet.h"

#include <QList>
#include <QStringList>

#include <vector>

// The column formats a document keeps for a table: a format id per column,
// and the columns' names. A format belongs to its column by name, wherever
// the column stands when the table is read again; a definition without names
// (of an older version) gives the ids to the columns in their order. Only
// the user changes them: a reading shows them, and keeps those of the
// columns it does not find.
struct TColumnFormats
{
  QList<int> Ids;
  // One per id, or empty.
  QStringList Names;

  // The formats and names of a data set's fields, in field order.
  static TColumnFormats Of(const TDataSet& Set);
  // What the document keeps after Set was read with these formats: the
  // formats of Set's fields (their tags, in field order), then those of the
  // stored columns Set does not have, which come back with their column. A
  // list without names keeps the fields' only.
  TColumnFormats Kept(const TDataSet& Set) const;
  // Gives each field of Set its column's format; a field the definition
  // does not name takes DefaultColumnFormat.
  void ApplyTo(TDataSet& Set) const;
  // The same for a table's fields before its records are read: the formats
  // the labels will print them with (the filter compares the numbers so).
  void ApplyTo(QList<TDataField>& Fields) const;

private:
  // The stored entry of each field; -1 for none.
  std::vector<qsizetype> Match(const QList<TDataField>& Fields) const;
};

// The format a field shows where the document keeps none for it: money and
// exact decimals of one or two declared places two decimals ("1000,00");
// exact decimals of more places, or of none declared, every digit they hold
// (the standard format), as every other field.
int DefaultColumnFormat(const TDataField& Field);
