#pragma once

#include "specials/RecordSource.h"

class TDataSet;

// The records of a document's data set as the field choices of the rich-text
// and barcode dialogs see them. It follows whichever data set is attached:
// the connection replaces its data set when the source is filtered again.
class TDataSetRecords : public TRecordSource
{
public:
  void Attach(TDataSet* DataSet) { FDataSet = DataSet; }
  TDataSet* DataSet() const { return FDataSet; }

  QList<TRecordField> Fields() const override;
  void First() override;
  // The value as serial printing hands it to a barcode: the field's text
  // as the data set gives it.
  bool FieldValue(const QString& Name, QString& Value) const override;

private:
  TDataSet* FDataSet = nullptr;
};
