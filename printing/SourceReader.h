#pragma once

#include "printing/DataSet.h"
#include "printing/DataSources.h"

#include <QString>
#include <QStringList>

// A reader of one kind of file source: it lists the tables of a file and
// reads one of them whole into a data set (fields with their types, all
// rows), closing the file again. Damaged or foreign files raise Exception
// with a message for the user.
class TSourceReader
{
public:
  virtual ~TSourceReader() = default;
  // The tables of File. A reader of single-table files names the one table
  // without opening the file. Progress (may be null) shows a listing that
  // takes a while and lets the user cancel it (EAbort).
  virtual QStringList Tables(const QString& File, TReadProgress* Progress) const = 0;
  virtual void ReadTable(const QString& File, const QString& Table, TDataSet& Out,
                         TReadProgress* Progress) const = 0;
};

// What the program knows of a data-source kind that documents store.
struct TSourceKindInfo
{
  // The stored number (TDataSourceKind).
  int Kind;
  // The value of "Extended Properties" in the stored connection string, as
  // it stands there; null for none.
  const char* ExtendedProperties;
  // The file is the one table; the connection string names its folder.
  bool SingleTable;
  // The reader of the kind's files; null for the other sources (database
  // servers and database files), which are reached through a link.
  const TSourceReader& (*Reader)();
};

// The entry of a stored kind, null for a number no entry has.
const TSourceKindInfo* SourceKindInfo(int Kind);
