#pragma once

#include <QString>

// The current record of a data set as rich text merges it. The printing
// layer implements it over its data connection; the drawer asks for the
// display text of a field by name, barcodes for its plain value.
class TRTFMergeSource
{
public:
  virtual ~TRTFMergeSource() = default;
  // False while no data set is open: merging then changes nothing.
  virtual bool IsOpen() const = 0;
  // The formatted value of the field Name of the current record; false when
  // the record has no such field.
  virtual bool FieldText(const QString& Name, QString& Text) const = 0;
  // The plain value of the field as text, without its column format (what
  // a barcode encodes); false when the record has no such field.
  virtual bool FieldValue(const QString& Name, QString& Text) const = 0;
};
