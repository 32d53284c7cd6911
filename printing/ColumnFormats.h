#pragma once

#include "printing/DataSet.h"

#include <QList>
#include <QStringList>

// The column formats a document keeps for a table: a format id per column,
// and the columns' names. A format belongs to its column by name, wherever
// the column stands when the table is read again; a definition without names
// (of an older version) gives the ids to the columns in their order.
struct TColumnFormats
{
  QList<int> Ids;
  // One per id, or empty.
  QStringList Names;

  // The formats and names of a data set's fields, in field order.
  static TColumnFormats Of(const TDataSet& Set);
  // Gives each field of Set its column's format. A field the definition
  // does not name takes the format of its type (two decimals for money and
  // exact decimals), and a number format on a field that holds no numbers
  // is not applied.
  void ApplyTo(TDataSet& Set) const;
};
