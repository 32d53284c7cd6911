#pragma once

#include <QString>

// The current record of a data set as rich text merges it. The printing
// layer implements it over its data connection; the drawer only asks for the
// display text of a field by name.
class TRTFMergeSource
{
public:
  virtual ~TRTFMergeSource() = default;
  // False while no data set is open: merging then changes nothing.
  virtual bool IsOpen() const = 0;
  // The formatted value of the field Name of the current record; false when
  // the record has no such field.
  virtual bool FieldText(const QString& Name, QString& Text) const = 0;
};
