#include "printing/ColumnFormats.h"

#include "printing/DBValueFormatter.h"

#include <vector>

namespace {

// The format a field shows without one of its own: money and exact
// decimals two decimals ("1000,00"); decimals of more places keep them all.
int DefaultColumnFormat(const TDataField& Field)
{
  if (Field.DataType == TFieldType::Bcd && Field.Decimals > 2)
    return 0;
  return Field.DataType == TFieldType::Currency || Field.DataType == TFieldType::Bcd ? 3 : 0;
}

} // namespace

TColumnFormats TColumnFormats::Of(const TDataSet& Set)
{
  TColumnFormats F;
  for (const TDataField& Field : Set.Fields) {
    F.Ids.append(Field.Tag);
    F.Names.append(Field.Name);
  }
  return F;
}


void TColumnFormats::ApplyTo(TDataSet& Set) const
{
  const bool ByName = !Names.isEmpty() && Names.size() == Ids.size();
  // Each stored column serves one field: two fields of one name take the
  // formats of the two columns of that name in their order.
  std::vector<char> Used(size_t(Ids.size()), 0);
  auto Find = [&](const QString& Name, Qt::CaseSensitivity Case) {
    for (qsizetype k = 0; k < Names.size(); ++k)
      if (!Used[size_t(k)] && Names[k].compare(Name, Case) == 0)
        return k;
    return qsizetype(-1);
  };
  const TDBValueFormatter& Formatter = GetDBValueFormatter();
  for (int i = 0; i < Set.FieldCount(); ++i) {
    TDataField& Field = Set.Fields[i];
    qsizetype k = -1;
    if (ByName) {
      k = Find(Field.Name, Qt::CaseSensitive);
      if (k < 0)
        k = Find(Field.Name, Qt::CaseInsensitive);
    } else {
      // Older documents name no columns: their formats follow the places
      // the columns had then.
      const int At = Field.SourcePosition >= 0 ? Field.SourcePosition : i;
      if (At < Ids.size())
        k = At;
    }
    int Id = DefaultColumnFormat(Field);
    if (k >= 0) {
      Used[size_t(k)] = 1;
      Id = Ids[k];
    }
    if (Id < 0 || Id >= TDBValueFormatter::FormatCount)
      Id = 0;
    if (Formatter.Format(Id).Kind == TDBValueFormatter::fkNumber && !IsNumberField(Field.DataType))
      Id = 0;
    Field.Tag = Id;
  }
}
