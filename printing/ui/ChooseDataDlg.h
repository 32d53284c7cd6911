#pragma once

#include "core/ui/LocalizerForm.h"
#include "printing/ColumnFormats.h"
#include "printing/RSCatcher.h"

#include <QMap>
#include <QTableView>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class TDataSetModel;

// The dialogs of record filters and column formats, registered by the
// serial-printing part of the program.
struct TChooseDataHooks
{
  // Filter dialog over the offered fields; Criteria and Where in and out.
  // Result 1 OK, 2 Cancel, 8 show all.
  std::function<int(QWidget* Owner, const QList<TDataField>& Fields, QString& Criteria, QString& Where)>
    Filter;
  // Column-format dialog for a field kind (2 number, 3 text): true on OK
  // with the chosen format.
  std::function<bool(QWidget* Owner, int Kind, int& Format)> ColFormat;
};
TChooseDataHooks& ChooseDataHooks();

// The record grid: says so when a table has no records.
class TChooseGrid : public QTableView
{
  Q_OBJECT
public:
  using QTableView::QTableView;
  bool ShowNoRecord = false;

protected:
  void paintEvent(QPaintEvent* Event) override;
};

// "Daten auswählen": the tables of a source, the records of the chosen one,
// sorting by a click on a heading, filters and column formats.
class TChooseDataDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  TChooseDataDlg(TChooseDataRequest& Request, QWidget* Parent = nullptr);

  QWidget* paTabellen;
  QListWidget* liTabellen;
  QSplitter* Splitter1;
  QWidget* paDaten;
  QLabel* laInfotext;
  TChooseGrid* grid;
  QWidget* paButtons;
  QPushButton* BtnAlleAnzeigen;
  QPushButton* BtnFilter;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  QMenu* pmFormatierung;
  QAction* mnuSpalteFormatieren;
  TDataSetModel* Model;

  // Lists the tables and shows the stored table, or the only one; else no
  // table is read until the user picks one (done once, before the window
  // opens or when it is shown). False when the table of a one-table source
  // could not be shown (the user was told).
  bool Activate();
  int exec() override;
  void TableClicked();
  void HeadingClicked(int Column);
  void BtnFilterClick();
  void BtnAlleAnzeigenClick();
  void BtnOKClick();
  // The column-format dialog for a data column (0-based).
  void FormatColumn(int Column);
  bool IsOpen() const { return FOpen; }

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void RunQuery();
  // Runs the query of the chosen table; one that cannot be read is told and
  // left unchosen. False then, or when the user ended the read.
  bool ShowTable();
  // The stored sort on its column by name, wherever the column now stands;
  // one whose column is gone is told and left off.
  void FollowStoredSort();
  void ApplyFormats();
  void ShowSortMark();
  void GridMenu(const QPoint& Pos);

  TChooseDataRequest& R;
  QMap<QString, TColumnFormats> FFormats;
  bool FOpen = false;
  // Why the chosen table's records could not be read under its filter;
  // the filter may then be changed or left off.
  QString FFilterFailed;
  bool FActivated = false;
  int FMenuField = -1;
};
