#include "printing/DataSetRecords.h"

#include "printing/DataSet.h"

namespace {

TRecordFieldKind RecordFieldKind(TFieldType T)
{
  switch (T) {
  case TFieldType::String: return TRecordFieldKind::String;
  case TFieldType::Memo: return TRecordFieldKind::Memo;
  case TFieldType::Integer: return TRecordFieldKind::LargeInt;
  case TFieldType::Float: return TRecordFieldKind::Float;
  case TFieldType::Currency: return TRecordFieldKind::Currency;
  case TFieldType::Bcd: return TRecordFieldKind::BCD;
  case TFieldType::Boolean: return TRecordFieldKind::Boolean;
  case TFieldType::Date: return TRecordFieldKind::Date;
  case TFieldType::Time: return TRecordFieldKind::Time;
  case TFieldType::DateTime: return TRecordFieldKind::DateTime;
  case TFieldType::Other: break;
  }
  return TRecordFieldKind::Other;
}

} // namespace

QList<TRecordField> TDataSetRecords::Fields() const
{
  QList<TRecordField> L;
  if (FDataSet)
    for (const TDataField& F : FDataSet->Fields)
      L.append(TRecordField{F.Name, RecordFieldKind(F.DataType)});
  return L;
}

void TDataSetRecords::First()
{
  if (FDataSet)
    FDataSet->First();
}

bool TDataSetRecords::FieldValue(const QString& Name, QString& Value) const
{
  if (!FDataSet || FDataSet->Eof())
    return false;
  const int i = FDataSet->FindField(Name);
  if (i < 0)
    return false;
  Value = TDBValueFormatter::FieldText(FDataSet->Value(i), FDataSet->CellFormat(FDataSet->RecNo() - 1, i));
  return true;
}
