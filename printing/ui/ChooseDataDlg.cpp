/*
 * Lets the user pick a table of a data source and browse its rows, filtered, sorted by a column
 * heading and formatted per column. All of these choices are kept in the request R, which the
 * caller shares. exec, or the first show, runs Activate once; Activate lists the tables and reads
 * the stored table, or the only one, through ShowTable. Every read goes through RunQuery, which
 * fills R.DataSet from the source and hands it to the model. FOpen marks a table that was read.
 * FFilterFailed holds the message of a filtered read that failed, so the filter can still be
 * changed and OK can say why it refuses. The filter and column-format dialogs are reached through
 * ChooseDataHooks.
 */
#include "printing/ui/ChooseDataDlg.h"

#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "platform/Services.h"
#include "printing/DataSources.h"
#include "printing/FilterFelder.h"
#include "printing/ui/DataSetModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include <utility>

TChooseDataHooks& ChooseDataHooks()
{
  // A function-local static: one hook set for the whole program, built on the first call and
  // consulted by every dialog here.
  static TChooseDataHooks H;
  return H;
}

void TChooseGrid::paintEvent(QPaintEvent* Event)
{
  QTableView::paintEvent(Event);
  // The base view paints first; the grey text goes only over an empty grid that RunQuery has
  // marked as read, so nothing shows while a read is pending or has failed.
  if (!ShowNoRecord || (model() && model()->rowCount() > 0))
    return;
  RunCommand([&] {
    QPainter p(viewport());
    QFont f = font();
    f.setPointSize(14);
    p.setFont(f);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawText(viewport()->rect(), Qt::AlignCenter, GetLangText(QStringLiteral("IDS_NORECORD")));
  });
}

TChooseDataDlg::TChooseDataDlg(TChooseDataRequest& Request, QWidget* Parent)
  : TLocalizerForm(Parent), R(Request)
{
  setObjectName(QStringLiteral("ChooseDataDlg"));
  setWindowTitle(QStringLiteral("Daten auswählen"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);
  setMinimumSize(660, 400);
  resize(760, 480);

  // Each panel fills its background with the palette's button colour, so the three areas share the
  // dialog's face colour.
  auto panel = [this](QWidget*& P, const char* Name) {
    P = new QWidget(this);
    P->setObjectName(QString::fromLatin1(Name));
    P->setAutoFillBackground(true);
    QPalette pal = P->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    P->setPalette(pal);
  };
  panel(paTabellen, "paTabellen");
  panel(paDaten, "paDaten");
  panel(paButtons, "paButtons");

  liTabellen = new QListWidget(paTabellen);
  liTabellen->setObjectName(QStringLiteral("liTabellen"));
  liTabellen->setSortingEnabled(true);
  auto* lt = new QVBoxLayout(paTabellen);
  lt->setContentsMargins(4, 4, 0, 4);
  lt->addWidget(liTabellen);

  laInfotext = new QLabel(paDaten);
  laInfotext->setObjectName(QStringLiteral("laInfotext"));
  grid = new TChooseGrid(paDaten);
  grid->setObjectName(QStringLiteral("grid"));
  Model = new TDataSetModel(this);
  grid->setModel(Model);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setSectionsClickable(true);
  grid->horizontalHeader()->setSortIndicatorShown(false);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* ld = new QVBoxLayout(paDaten);
  ld->setContentsMargins(0, 4, 4, 4);
  ld->addWidget(laInfotext);
  ld->addWidget(grid, 1);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->addWidget(paTabellen);
  Splitter1->addWidget(paDaten);
  // Only the data side stretches as the window grows; 170 + 590 matches the initial width of 760.
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({170, 590});

  auto button = [this](QPushButton*& B, const char* Name, const char* Text) {
    B = new QPushButton(QString::fromUtf8(Text), paButtons);
    B->setObjectName(QString::fromLatin1(Name));
    // With auto-default off on every button, Enter triggers only OK, the one default button.
    B->setAutoDefault(false);
  };
  button(BtnAlleAnzeigen, "BtnAlleAnzeigen", "Alle Anzeigen");
  button(BtnFilter, "BtnFilter", "Filter...");
  button(BtnOK, "BtnOK", "OK");
  button(BtnAbbrechen, "BtnAbbrechen", "Abbrechen");
  BtnOK->setDefault(true);
  auto* lb = new QHBoxLayout(paButtons);
  lb->addWidget(BtnAlleAnzeigen);
  lb->addWidget(BtnFilter);
  lb->addStretch();
  lb->addWidget(BtnOK);
  lb->addWidget(BtnAbbrechen);

  pmFormatierung = new QMenu(this);
  pmFormatierung->setObjectName(QStringLiteral("pmFormatierung"));
  mnuSpalteFormatieren = pmFormatierung->addAction(QStringLiteral("Spalte formatieren..."));
  mnuSpalteFormatieren->setObjectName(QStringLiteral("mnuSpalteFormatieren"));

  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  main->addWidget(Splitter1, 1);
  main->addWidget(paButtons);

  // Filters need the filter dialog; without it there is nothing to offer.
  BtnFilter->setEnabled(bool(ChooseDataHooks().Filter));

  // A table is shown as soon as it is selected, by the mouse or the arrow
  // keys; a click on the table shown shows it anew when a filter or a sort
  // order would go.
  connect(liTabellen, &QListWidget::itemSelectionChanged, this,
          [this] { RunCommand([&] { TableClicked(); }); });
  connect(liTabellen, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    // A plain click on the table already shown, read and without filter or sort, would only read
    // it again. If a filter or sort is set, the click goes to TableClicked, which clears them and
    // reads the table anew.
    if (FOpen && Item->text() == R.Table && R.Criteria.isEmpty() && R.Where.isEmpty() && R.SortColumn == 0)
      return;
    RunCommand([&] { TableClicked(); });
  });
  connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int c) { RunCommand([&] { HeadingClicked(c); }); });
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { RunCommand([&] { GridMenu(p); }); });
  connect(mnuSpalteFormatieren, &QAction::triggered, this,
          [this] { RunCommand([&] { FormatColumn(FMenuField); }); });
  connect(BtnFilter, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnFilterClick(); }); });
  connect(BtnAlleAnzeigen, &QPushButton::clicked, this,
          [this] { RunCommand([&] { BtnAlleAnzeigenClick(); }); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  Loaded();
}

int TChooseDataDlg::exec()
{
  // The table shown first is read before the window opens: a source of one
  // table that cannot be read (or whose read the user ended) opens none.
  if (!FActivated && !Activate()) {
    // setResult keeps result() in line with the value returned when the window never opens.
    setResult(Rejected);
    return Rejected;
  }
  return TLocalizerForm::exec();
}

void TChooseDataDlg::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // Covers a show that does not go through exec; FActivated keeps Activate to a single run.
  if (!FActivated)
    Activate();
}

bool TChooseDataDlg::Activate()
{
  // Set before anything can fail, so Activate runs at most once even when it returns false; with
  // no source or data set, the dialog opens empty.
  FActivated = true;
  if (!R.Source || !R.DataSet)
    return true;
  platform::WaitCursor wait;
  if (R.SingleTable)
    laInfotext->setText(GetLangText(QStringLiteral("IDS_DATENABFRAGE")));
  QStringList tables;
  // A failed listing returns false, and exec then rejects without opening the window.
  if (!RunCommand([&] { tables = R.SingleTable ? QStringList{R.Table} : R.Source->Tables(); })) {
    laInfotext->clear();
    return false;
  }
  // Filling the list chooses no table: the one to show is chosen below.
  QListWidgetItem* item = nullptr;
  {
    // Blocked so that filling and selecting the list do not start TableClicked.
    const QSignalBlocker quiet(liTabellen);
    liTabellen->clear();
    for (const QString& t : tables) {
      liTabellen->addItem(t);
      // Every listed table starts with empty formats; only the chosen table takes R's stored
      // formats below.
      FFormats[t] = {};
    }
    // The stored table, or the only one; else none is read before the user
    // picks one (a first table of a million rows would be read for
    // nothing, and what it holds named).
    const QList<QListWidgetItem*> hit = liTabellen->findItems(R.Table, Qt::MatchExactly);
    // Example: a stored table name found in the list is chosen; if it is missing and the list
    // holds a single table, that table is chosen; with several tables, none is chosen.
    item = !hit.isEmpty() ? hit.first() : liTabellen->count() == 1 ? liTabellen->item(0) : nullptr;
    if (item)
      liTabellen->setCurrentItem(item);
    else
      liTabellen->setCurrentRow(-1);
  }
  if (!item) {
    laInfotext->setText(tables.isEmpty() ? QString() : GetLangText(QStringLiteral("IDS_TABELLEWÄHLEN")));
    return true;
  }
  R.Table = item->text();
  FFormats[R.Table] = TColumnFormats{R.ColFormats, R.ColNames};
  // A read that fails or is cancelled leaves the list unselected. For a single table, exec then
  // refuses to open the dialog.
  if (!ShowTable())
    return !R.SingleTable; // another table of the list may still be chosen
  FollowStoredSort();
  return true;
}

void TChooseDataDlg::FollowStoredSort()
{
  // std::exchange empties SortName, so the stored sort name is followed at most once.
  const QString name = std::exchange(R.SortName, QString());
  if (name.isEmpty() || R.SortColumn == 0)
    return;
  // SortColumn is 1-based and signed: 3 sorts field index 2 ascending and -3 sorts it descending.
  // If that field still carries the stored name, the read already sorted correctly.
  const int at = qAbs(R.SortColumn) - 1;
  if (at < R.DataSet->FieldCount() && R.DataSet->Fields[at].Name.compare(name, Qt::CaseInsensitive) == 0)
    return;
  // Otherwise the column is looked up by name. A result of 0 means no field matched, which is
  // reported as a warning, and the table is read again with the column found, or unsorted.
  R.SortColumn = SortColumnOf(R.DataSet->Fields, name, R.SortColumn);
  if (R.SortColumn == 0)
    platform::Messages().MessageBox(FormatLangText(QStringLiteral("IDS_DQ_SORTFELD"), {name}), windowTitle(),
                                    platform::MsgType::Warning, platform::mbOK);
  RunCommand([&] { RunQuery(); });
}

bool TChooseDataDlg::ShowTable()
{
  // The user ending the read (EAbort) is caught before RunCommand sees it and counts as a failure
  // like any other.
  bool cancelled = false;
  const bool read = RunCommand([&] {
    try {
      RunQuery();
    } catch (const EAbort&) {
      cancelled = true;
    }
  });
  if (read && !cancelled)
    return true;
  // The table the user was told about (or left) is not the one chosen.
  FFilterFailed.clear();
  // Blocked so that clearing the selection does not start another read through TableClicked.
  const QSignalBlocker quiet(liTabellen);
  liTabellen->setCurrentRow(-1);
  liTabellen->clearSelection();
  return false;
}

void TChooseDataDlg::RunQuery()
{
  platform::WaitCursor wait;
  laInfotext->setText(GetLangText(QStringLiteral("IDS_DATENABFRAGE")));
  laInfotext->repaint();
  // Cleared before the read, so a failure leaves no stale rows and OK refuses.
  FOpen = false;
  FFilterFailed.clear();
  grid->ShowNoRecord = false;
  Model->SetDataSet(nullptr);
  try {
    const auto progress = DataSourceUi() ? DataSourceUi()->Progress() : nullptr;
    // The table, criteria, sort column and this table's formats make up the query; progress is
    // shown only when a data source UI exists.
    R.Source->Run(TQuerySpec{R.Table, R.Criteria, R.SortColumn, FFormats.value(R.Table)}, *R.DataSet,
                  progress.get());
  } catch (const Exception& E) {
    laInfotext->clear();
    // No records stand for the filter's (the read left none); the filter
    // can be changed or left off, and OK names why it cannot be taken.
    if (!R.Criteria.isEmpty())
      FFilterFailed = E.Message();
    // Rethrown so that ShowTable and the RunCommand wrappers see the failure.
    throw;
  } catch (...) {
    laInfotext->clear();
    throw;
  }
  FOpen = true;
  ApplyFormats();
  grid->ShowNoRecord = true;
  Model->SetDataSet(R.DataSet);
  // The first row is made current only when there are rows.
  if (R.DataSet->RecordCount() > 0)
    grid->setCurrentIndex(Model->index(0, 0));
  laInfotext->clear();
  // Active while there is a condition: criteria of empty rows filter nothing.
  BtnFilter->setText(
    GetLangText(R.Where.isEmpty() ? QStringLiteral("IDS_FILTER") : QStringLiteral("IDS_FILTERACTIVE")));
  ShowSortMark();
}

void TChooseDataDlg::ApplyFormats()
{
  // Amounts (money and exact decimals) keep two decimals unless the user
  // chose otherwise.
  FFormats.value(R.Table).ApplyTo(*R.DataSet);
}

void TChooseDataDlg::ShowSortMark()
{
  QHeaderView* h = grid->horizontalHeader();
  if (R.SortColumn == 0) {
    h->setSortIndicatorShown(false);
    return;
  }
  h->setSortIndicatorShown(true);
  // Example: -2 shows the mark on column index 1, descending.
  h->setSortIndicator(qAbs(R.SortColumn) - 1, R.SortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TChooseDataDlg::TableClicked()
{
  QListWidgetItem* item = liTabellen->currentItem();
  // Selection changes that leave no selected current item, such as a cleared list or selection,
  // read nothing.
  if (liTabellen->count() == 0 || !item || !item->isSelected())
    return;
  R.Table = item->text();
  R.Where.clear();
  R.Criteria.clear();
  // The filter and the sort refer to the old table's fields, so switching tables drops them.
  R.SortColumn = 0;
  ShowTable();
}

void TChooseDataDlg::HeadingClicked(int Column)
{
  if (!FOpen || Column < 0 || Column >= R.DataSet->FieldCount())
    return;
  const int c = Column + 1;
  // none -> ascending -> descending -> ascending
  R.SortColumn = R.SortColumn == c ? -c : c;
  // A field with a blank name cannot be sorted on, so the sort is turned off.
  if (R.DataSet->Fields[Column].Name.trimmed().isEmpty())
    R.SortColumn = 0;
  RunQuery();
}

void TChooseDataDlg::BtnFilterClick()
{
  // The filter is offered on a table that was read, and also after a filtered read failed, so the
  // filter that caused the failure can be changed.
  if ((!FOpen && FFilterFailed.isEmpty()) || !ChooseDataHooks().Filter)
    return;
  QList<TDataField> offered;
  // After a failed read the fields come from the source's table description, because the data set
  // is empty; fields with no filter kind are left out.
  for (const auto& f : FOpen ? R.DataSet->Fields : R.Source->TableFields(R.Table))
    if (FilterKindOf(f.DataType) != TFilterKind::fkNoData)
      offered.append(f);
  QString criteria = R.Criteria, where = R.Where;
  const int result = ChooseDataHooks().Filter(this, offered, criteria, where);
  // Result 8 ("Alle anzeigen") clears the filter; any result other than 1 or 8 changes nothing.
  if (result == 8) {
    criteria.clear();
    where.clear();
  } else if (result != 1)
    return;
  const bool changed = where != R.Where || criteria != R.Criteria;
  R.Criteria = criteria;
  R.Where = where;
  if (changed)
    RunQuery();
}

void TChooseDataDlg::BtnAlleAnzeigenClick()
{
  const bool had = !R.Criteria.isEmpty() || !R.Where.isEmpty();
  R.Criteria.clear();
  R.Where.clear();
  // The table is read again only if a filter was set and the table was read or failed because of
  // that filter; with no table chosen there is nothing to read.
  if (had && (FOpen || !FFilterFailed.isEmpty()))
    RunQuery();
}

void TChooseDataDlg::BtnOKClick()
{
  if (FOpen) {
    accept();
    return;
  }
  // OK on a table that was not read names the filter error if there is one, and otherwise asks for
  // a table.
  platform::Messages().MessageBox(FFilterFailed.isEmpty() ? GetLangText(QStringLiteral("IDS_TABELLEWÄHLEN"))
                                                          : FFilterFailed,
                                  windowTitle(), platform::MsgType::Error, platform::mbOK);
}

void TChooseDataDlg::GridMenu(const QPoint& Pos)
{
  if (!FOpen || !ChooseDataHooks().ColFormat)
    return;
  // columnAt returns -1 outside the columns, which the range check rejects.
  const int col = grid->columnAt(Pos.x());
  if (col < 0 || col >= R.DataSet->FieldCount())
    return;
  const TFieldType t = R.DataSet->Fields[col].DataType;
  if (!IsTextField(t) && !IsNumberField(t))
    return;
  FMenuField = col;
  pmFormatierung->popup(grid->viewport()->mapToGlobal(Pos));
}

void TChooseDataDlg::FormatColumn(int Column)
{
  if (!FOpen || Column < 0 || Column >= R.DataSet->FieldCount() || !ChooseDataHooks().ColFormat)
    return;
  TDataField& f = R.DataSet->Fields[Column];
  int format = f.Tag;
  const int before = format;
  // The hook receives 3 for text fields and 2 for number fields and edits format in place; a false
  // return leaves the field unchanged.
  if (!ChooseDataHooks().ColFormat(this, IsTextField(f.DataType) ? 3 : 2, format))
    return;
  f.Tag = format;
  // Kept takes the formats now on the data set, so they carry over to the next read of this table.
  FFormats[R.Table] = FFormats.value(R.Table).Kept(*R.DataSet);
  // A filter compares the numbers as the labels print them: under another
  // format it may choose other records.
  if (!R.Criteria.isEmpty() && format != before)
    RunQuery();
  else
    Model->Reload();
}
