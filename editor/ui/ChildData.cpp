// The document window's data connection.
#include "editor/ui/Child.h"

#include "printing/DataSetRecords.h"
#include "printing/EtikettPrinter.h"
#include "printing/RSCatcher.h"

// Null when there is no data connection or it is not a database connector.
TDataBaseConnector* TChild::Connector() { return dynamic_cast<TDataBaseConnector*>(FData.get()); }

// Null without a dataset; the record reader is made once and attached to the current dataset on
// every call.
TRecordSource* TChild::RecordSource()
{
  TDataBaseConnector* C = Connector();
  TDataSet* D = C ? C->DataSet() : nullptr;
  if (!D)
    return nullptr;
  if (!FRecords)
    FRecords = std::make_unique<TDataSetRecords>();
  FRecords->Attach(D);
  return FRecords.get();
}

void TChild::RecordRejected(const QString& FieldName, const QString& Value)
{
  // Rejections are passed on only while a print job is running.
  if (FPrintJob)
    FPrintJob->RecordRejected(FieldName, Value);
}
