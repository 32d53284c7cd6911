#include "printing/DataSet.h"

#include "core/Exception.h"

#include <algorithm>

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

TDataSet::TColumns& TDataSet::OwnColumns()
{
  if (FColumns.use_count() > 1)
    FColumns = std::make_shared<TColumns>(*FColumns);
  return *FColumns;
}

void TDataSet::Reserve(int Rows)
{
  TColumns& C = OwnColumns();
  C.resize(std::max(C.size(), size_t(FieldCount())));
  for (auto& Column : C)
    Column.reserve(size_t(std::max(Rows, 0)));
}

void TDataSet::AppendRow(std::vector<QVariant>& Row)
{
  Row.resize(size_t(FieldCount()));
  TColumns& C = OwnColumns();
  C.resize(std::max(C.size(), size_t(FieldCount())));
  for (size_t i = 0; i < Row.size(); ++i)
    C[i].push_back(std::move(Row[i]));
  ++FRows;
}

void TDataSet::AdoptColumns(std::vector<std::vector<QVariant>>&& Columns)
{
  Columns.resize(size_t(FieldCount()));
  const size_t Rows = Columns.empty() ? 0 : Columns.front().size();
  for (auto& Column : Columns)
    Column.resize(Rows);
  FColumns = std::make_shared<TColumns>(std::move(Columns));
  FRows = int(Rows);
}

void TDataSet::Clear()
{
  Fields.clear();
  Incomplete = false;
  FColumns = std::make_shared<TColumns>();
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
