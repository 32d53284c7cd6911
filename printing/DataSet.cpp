#include "printing/DataSet.h"

#include "core/Exception.h"

bool IsTextField(TFieldType T) { return T == TFieldType::String || T == TFieldType::Memo; }

bool IsNumberField(TFieldType T)
{
  return T == TFieldType::Integer || T == TFieldType::Float || T == TFieldType::Currency;
}

bool IsDateField(TFieldType T)
{
  return T == TFieldType::Date || T == TFieldType::Time || T == TFieldType::DateTime;
}

int TDataSet::FindField(const QString& Name) const
{
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QString TDataSet::DisplayText(int Row, int Field) const
{
  if (Field < 0 || Field >= FieldCount())
    return QString();
  try {
    return GetDBValueFormatter().FormatField(TDBFieldValue{Cell(Row, Field), Fields[Field].Tag});
  } catch (const Exception&) {
    // A number format on a value that is no number: show it as it stands.
    return TDBValueFormatter::FieldText(Cell(Row, Field));
  }
}

void TDataSet::AppendRow(std::vector<QVariant>& Row)
{
  Row.resize(size_t(FieldCount()));
  for (auto& v : Row)
    FCells.push_back(std::move(v));
  ++FRows;
}

void TDataSet::Clear()
{
  Fields.clear();
  Incomplete = false;
  FCells.clear();
  FCells.shrink_to_fit();
  FRows = 0;
  FCurrent = 0;
}

void TDataSet::CurrentValues(TDBRecordValues& Values) const
{
  Values.Open = true;
  Values.Fields.clear();
  for (int i = 0; i < FieldCount(); ++i)
    Values.Fields.append({Fields[i].Name, TDBFieldValue{Value(i), Fields[i].Tag}});
}
