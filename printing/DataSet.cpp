#include "printing/DataSet.h"

#include "core/Exception.h"

#include <algorithm>

bool IsTextField(TFieldType T) { return T == TFieldType::String || T == TFieldType::Memo; }

bool IsNumberField(TFieldType T)
{
  return T == TFieldType::Integer || T == TFieldType::Float || T == TFieldType::Currency ||
         T == TFieldType::Bcd;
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
    return GetDBValueFormatter().FormatField(TDBFieldValue{
      Cell(Row, Field), Fields[Field].Tag, Fields[Field].SheetFormat, IsNumberField(Fields[Field].DataType)});
  } catch (const Exception&) {
    // A number format on a value that is no number: show it as it stands.
    return TDBValueFormatter::FieldText(Cell(Row, Field));
  }
}

template <class T>
void TRecordStore::MakeRoom(std::vector<std::vector<T>>& Blocks)
{
  if (!Blocks.empty() && Blocks.back().size() < size_t(BlockMask + 1))
    return;
  Blocks.emplace_back();
  // The first block grows with a small set; the later ones are made whole.
  if (Blocks.size() > 1)
    Blocks.back().reserve(size_t(BlockMask + 1));
}

void TRecordStore::Append(std::vector<QVariant>& Row)
{
  size_t Width = Row.size();
  while (Width > 0 && !Row[Width - 1].isValid())
    --Width;
  for (size_t i = 0; i < Width; ++i) {
    MakeRoom(FBlocks);
    FBlocks.back().push_back(std::move(Row[i]));
    Row[i] = QVariant();
  }
  const qint64 End = Cells() + qint64(Width);
  MakeRoom(FStarts);
  FStarts.back().push_back(End);
  ++FRows;
}

TRecordStore& TDataSet::OwnRecords()
{
  if (FRecords.use_count() > 1)
    FRecords = std::make_shared<TRecordStore>(*FRecords);
  return *FRecords;
}

void TDataSet::ReserveBlockIndex(int Rows) { OwnRecords().ReserveBlockIndex(Rows); }

void TDataSet::AppendRow(std::vector<QVariant>& Row)
{
  // Only values past the fields are cut: filling a short row up to a wide
  // set's fields would cost every row a cell per field.
  if (Row.size() > size_t(FieldCount()))
    Row.resize(size_t(FieldCount()));
  OwnRecords().Append(Row);
  ++FRows;
}

void TDataSet::AdoptRecords(TRecordStore&& Records)
{
  FRecords = std::make_shared<TRecordStore>(std::move(Records));
  FRows = FRecords->Rows();
}

void TDataSet::Clear()
{
  Fields.clear();
  Incomplete = false;
  UnreadColumns.clear();
  Notes.clear();
  FRecords = std::make_shared<TRecordStore>();
  FRows = 0;
  FCurrent = 0;
}

void TDataSet::CurrentValues(TDBRecordValues& Values) const
{
  Values.Open = true;
  Values.Fields.clear();
  for (int i = 0; i < FieldCount(); ++i)
    Values.Fields.append({Fields[i].Name, TDBFieldValue{Value(i), Fields[i].Tag, Fields[i].SheetFormat,
                                                        IsNumberField(Fields[i].DataType)}});
}
