#include "printing/ui/DataSetModel.h"

namespace {

// A cell shows no more of its text than a screen's width holds: a value of
// megabytes is not laid out whole each time the grid paints.
QString Shown(QString Text)
{
  constexpr qsizetype MaxShown = 1000;
  if (Text.size() > MaxShown) {
    Text.truncate(MaxShown);
    Text += QChar(0x2026);
  }
  return Text;
}

} // namespace

void TDataSetModel::SetDataSet(const TDataSet* DataSet)
{
  beginResetModel();
  FDataSet = DataSet;
  endResetModel();
}

void TDataSetModel::Reload()
{
  beginResetModel();
  endResetModel();
}

int TDataSetModel::rowCount(const QModelIndex& Parent) const
{
  return (Parent.isValid() || !FDataSet) ? 0 : FDataSet->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& Parent) const
{
  return (Parent.isValid() || !FDataSet) ? 0 : FDataSet->FieldCount();
}

QVariant TDataSetModel::data(const QModelIndex& Index, int Role) const
{
  if (!FDataSet || !Index.isValid())
    return QVariant();
  if (Role == Qt::DisplayRole)
    return Shown(FDataSet->DisplayText(Index.row(), Index.column()));
  if (Role == Qt::TextAlignmentRole && Index.column() < FDataSet->FieldCount())
    return int((IsNumberField(FDataSet->Fields[Index.column()].DataType) ? Qt::AlignRight : Qt::AlignLeft) |
               Qt::AlignVCenter);
  return QVariant();
}

QVariant TDataSetModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
  if (!FDataSet || Orientation != Qt::Horizontal || Section < 0 || Section >= FDataSet->FieldCount())
    return QAbstractTableModel::headerData(Section, Orientation, Role);
  if (Role == Qt::DisplayRole)
    return Shown(FDataSet->Fields[Section].Name);
  if (Role == Qt::TextAlignmentRole)
    return int((IsNumberField(FDataSet->Fields[Section].DataType) ? Qt::AlignRight : Qt::AlignLeft) |
               Qt::AlignVCenter);
  return QVariant();
}
