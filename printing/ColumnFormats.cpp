#include "printing/ColumnFormats.h"

#include "printing/DBValueFormatter.h"

int DefaultColumnFormat(const TDataField& Field)
{
  // An exact decimal of more places, or of none declared (a plain numeric),
  // shows every digit it holds.
  if (Field.DataType == TFieldType::Bcd && (Field.Decimals > 2 || Field.Decimals < 0))
    return 0;
  return Field.DataType == TFieldType::Currency || Field.DataType == TFieldType::Bcd ? 3 : 0;
}

TColumnFormats TColumnFormats::Of(const TDataSet& Set)
{
  TColumnFormats F;
  for (const TDataField& Field : Set.Fields) {
    F.Ids.append(Field.Tag);
    F.Names.append(Field.Name);
  }
  return F;
}

std::vector<qsizetype> TColumnFormats::Match(const QList<TDataField>& Fields) const
{
  std::vector<qsizetype> Found(size_t(Fields.size()), -1);
  if (Names.isEmpty() || Names.size() != Ids.size()) {
    // Older documents name no columns: their formats follow the places
    // the columns had then.
    for (int i = 0; i < Fields.size(); ++i) {
      const int At = Fields[i].SourcePosition >= 0 ? Fields[i].SourcePosition : i;
      if (At < Ids.size())
        Found[size_t(i)] = At;
    }
    return Found;
  }
  // Each stored column serves one field: two fields of one name take the
  // formats of the two columns of that name in their order.
  std::vector<char> Used(size_t(Ids.size()), 0);
  auto Find = [&](const QString& Name, Qt::CaseSensitivity Case) {
    for (qsizetype k = 0; k < Names.size(); ++k)
      if (!Used[size_t(k)] && Names[k].compare(Name, Case) == 0)
        return k;
    return qsizetype(-1);
  };
  for (int i = 0; i < Fields.size(); ++i) {
    qsizetype k = Find(Fields[i].Name, Qt::CaseSensitive);
    if (k < 0)
      k = Find(Fields[i].Name, Qt::CaseInsensitive);
    if (k >= 0)
      Used[size_t(k)] = 1;
    Found[size_t(i)] = k;
  }
  return Found;
}

TColumnFormats TColumnFormats::Kept(const TDataSet& Set) const
{
  TColumnFormats F = Of(Set);
  if (Names.isEmpty() || Names.size() != Ids.size())
    return F;
  std::vector<char> Shown(size_t(Ids.size()), 0);
  for (const qsizetype k : Match(Set.Fields))
    if (k >= 0)
      Shown[size_t(k)] = 1;
  for (qsizetype k = 0; k < Ids.size(); ++k)
    if (!Shown[size_t(k)]) {
      F.Ids.append(Ids[k]);
      F.Names.append(Names[k]);
    }
  return F;
}

void TColumnFormats::ApplyTo(TDataSet& Set) const { ApplyTo(Set.Fields); }

void TColumnFormats::ApplyTo(QList<TDataField>& Fields) const
{
  const std::vector<qsizetype> Found = Match(Fields);
  for (int i = 0; i < Fields.size(); ++i) {
    TDataField& Field = Fields[i];
    const qsizetype k = Found[size_t(i)];
    int Id = k >= 0 ? Ids[k] : DefaultColumnFormat(Field);
    if (Id < 0 || Id >= TDBValueFormatter::FormatCount)
      Id = 0;
    // A number format stays on a column that holds no numbers at this
    // reading: the formatter leaves it unapplied there, and the document
    // keeps it for when the column holds numbers again.
    Field.Tag = Id;
  }
}
