#pragma once

#include "printing/DataSet.h"

#include <QAbstractTableModel>

// The records of a data set for a grid. Cells are formatted when the view
// asks for them, so only the visible ones cost anything.
class TDataSetModel : public QAbstractTableModel
{
  Q_OBJECT
public:
  explicit TDataSetModel(QObject* Parent = nullptr) : QAbstractTableModel(Parent) {}

  // Shows DataSet (not owned; null shows nothing).
  void SetDataSet(const TDataSet* DataSet);
  const TDataSet* DataSet() const { return FDataSet; }
  // After the data set changed (formats, rows).
  void Reload();

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
  const TDataSet* FDataSet = nullptr;
};
