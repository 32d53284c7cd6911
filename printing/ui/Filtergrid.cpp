#include "printing/ui/Filtergrid.h"

#include "core/ui/CommandWrapper.h"
#include "platform/Services.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Drop-down lists in the first two columns, a checked line edit in the
// third.
class TFilterGridDelegate : public QStyledItemDelegate
{
public:
  explicit TFilterGridDelegate(TFiltergrid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const override
  {
    const int Row = Index.row();
    if (Index.column() < 2) {
      auto* C = new QComboBox(Parent);
      C->setObjectName(QStringLiteral("FilterCombo"));
      C->setMaxVisibleItems(15);
      C->setFrame(false);
      if (Index.column() == 0) {
        for (int i = 0; i < FGrid->Felder().Count(); ++i)
          C->addItem(FGrid->Felder().Item(i).Name);
      } else
        C->addItems(FGrid->Rows.Offered(Row));
      // A choice in the list is taken at once.
      connect(C, &QComboBox::activated, C, [this, C] {
        auto* Self = const_cast<TFilterGridDelegate*>(this);
        emit Self->commitData(C);
      });
      return C;
    }
    auto* E = new QLineEdit(Parent);
    E->setObjectName(QStringLiteral("FilterValue"));
    E->setFrame(false);
    E->setProperty("FilterRow", Row);
    E->installEventFilter(const_cast<TFilterGridDelegate*>(this));
    return E;
  }

  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
  {
    const QString Text = FGrid->Rows.Cell(Index.row(), Index.column());
    if (auto* C = qobject_cast<QComboBox*>(Editor)) {
      const int i = C->findText(Text, Qt::MatchExactly);
      C->setCurrentIndex(i < 0 ? 0 : i);
    } else if (auto* E = qobject_cast<QLineEdit*>(Editor))
      E->setText(Text);
  }

  void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override
  {
    QString Text;
    if (auto* C = qobject_cast<QComboBox*>(Editor))
      Text = C->currentText();
    else if (auto* E = qobject_cast<QLineEdit*>(Editor)) {
      Text = E->text();
      // A value the row refuses stays out of the row; the cell is edited
      // again with it, so that it can be put right.
      if (!FGrid->AcceptValue(Index.row(), Text)) {
        QTimer::singleShot(0, FGrid, [Grid = FGrid, Index, Text] { Grid->EditAgain(Index, Text); });
        return;
      }
    }
    if (Text != FGrid->Rows.Cell(Index.row(), Index.column()))
      FGrid->SetCellText(Index.row(), Index.column(), Text);
  }

  void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                            const QModelIndex&) const override
  {
    Editor->setGeometry(Option.rect);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() == QEvent::KeyPress) {
      auto* E = qobject_cast<QLineEdit*>(Watched);
      const auto* K = static_cast<QKeyEvent*>(Event);
      // Enter goes on to the dialog (see TFiltergrid::keyPressEvent).
      if ((K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) &&
          !(K->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
      const QString T = K->text();
      if (E && T.size() == 1 && T[0].isPrint() &&
          !(K->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        bool Pass = true;
        RunCommand([&] { Pass = FGrid->ValueKey(E->property("FilterRow").toInt(), E, T[0]); });
        if (!Pass)
          return true;
      }
    }
    return QStyledItemDelegate::eventFilter(Watched, Event);
  }

private:
  TFiltergrid* FGrid;
};

} // namespace

TFiltergrid::TFiltergrid(QWidget* Parent) : QTableWidget(TFilterRows::RowCount, 3, Parent)
{
  setObjectName(QStringLiteral("FGrid"));
  setHorizontalHeaderLabels(
    {QStringLiteral("Feld"), QStringLiteral("Vergleich"), QStringLiteral("Kriterium")});
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(16);
  verticalHeader()->setMinimumSectionSize(16);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setItemDelegate(new TFilterGridDelegate(this));
  setWordWrap(false);
  for (int r = 0; r < rowCount(); ++r) {
    setRowHeight(r, 16);
    for (int c = 0; c < 3; ++c)
      setItem(r, c, new QTableWidgetItem);
  }
  Refresh();
}

void TFiltergrid::resizeEvent(QResizeEvent* Event)
{
  QTableWidget::resizeEvent(Event);
  setColumnWidth(0, 130);
  setColumnWidth(1, 130);
  setColumnWidth(2, std::max(1, viewport()->width() - 260));
}

void TFiltergrid::mousePressEvent(QMouseEvent* Event)
{
  QTableWidget::mousePressEvent(Event);
  RunCommand([&] {
    // One click opens a cell, also the current one.
    const QModelIndex I = indexAt(Event->position().toPoint());
    if (I.isValid() && state() != EditingState)
      edit(I);
  });
}

void TFiltergrid::keyPressEvent(QKeyEvent* Event)
{
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && state() == EditingState &&
      !(Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    Event->ignore();
    return;
  }
  QTableWidget::keyPressEvent(Event);
}

void TFiltergrid::RefreshRow(int Row)
{
  for (int c = 0; c < 3; ++c)
    if (QTableWidgetItem* I = item(Row, c))
      I->setText(Rows.Cell(Row, c));
}

void TFiltergrid::Refresh()
{
  FRefreshing = true;
  for (int r = 0; r < rowCount(); ++r)
    RefreshRow(r);
  FRefreshing = false;
  viewport()->update();
}

void TFiltergrid::GotoFirstRow() { setCurrentCell(0, 0); }

bool TFiltergrid::SetCriteria(const QString& Text, const QString& Kinds, const QString& Signs)
{
  if (!Rows.SetCriteria(Text, Kinds, Signs))
    return false;
  GotoFirstRow();
  Refresh();
  return true;
}

void TFiltergrid::SetCellText(int Row, int Column, const QString& Text)
{
  Rows.SetCell(Row, Column, Text);
  RefreshRow(Row);
}

bool TFiltergrid::ValueKey(int Row, QLineEdit* Editor, QChar Key)
{
  const TCustomFilterOP& OP = Rows.OP(Row);
  if (OP.Kind() == TFilterKind::fkDate) {
    if (Key == u'H' || Key == u'h') {
      Editor->setText(FilterDateText(platform::Clock().Now().date()));
      return false;
    }
    // "-" steps back from a whole date; before that it is typed, as in
    // 2024-04-03 (or 03-04-2024 where the user's dates are written so).
    if (Key == u'+' || (Key == u'-' && FilterTextHasYear(Editor->text()))) {
      QDate D;
      if (FilterTextToDate(Editor->text(), D))
        Editor->setText(FilterDateText(D.addDays(Key == u'+' ? 1 : -1)));
      return false;
    }
  }
  QChar K = Key;
  if (!OP.KeyFilter(K)) {
    // In a number, a character that is none is said: dropped with only a
    // beep, "٣٠" left an empty value that keeps every record.
    if (OP.Kind() != TFilterKind::fkNumber) {
      platform::MessageBeep();
      return false;
    }
    // The message takes the keyboard, which closes the cell; it opens
    // again with what was typed, to go on.
    const QString Typed = Editor->text();
    platform::Messages().MessageBox(OP.GetErrorText(), window()->windowTitle(), platform::MsgType::Error,
                                    platform::mbOK);
    const QModelIndex Index = model()->index(Row, 2);
    QTimer::singleShot(0, this, [this, Index, Typed] {
      if (!indexWidget(Index))
        EditAgain(Index, Typed);
    });
    return false;
  }
  // The key as the row takes it (a decimal sign as the locale's).
  if (K != Key) {
    Editor->insert(QString(K));
    return false;
  }
  return true;
}

bool TFiltergrid::AcceptValue(int Row, QString& Text)
{
  const TCustomFilterOP& OP = Rows.OP(Row);
  FValueRefused = false;
  if (Text.isEmpty())
    return true;
  if (OP.IsValidValue(Text)) {
    // A point typed as the decimal sign where it groups ("30.5" in German)
    // shows as the locale's once the number is whole.
    if (QString Shown; OP.Kind() == TFilterKind::fkNumber && ShownNumberValue(Text, Shown))
      Text = Shown;
    return true;
  }
  FValueRefused = true;
  platform::Messages().MessageBox(OP.GetErrorText(Text), window()->windowTitle(), platform::MsgType::Error,
                                  platform::mbOK);
  return false;
}

void TFiltergrid::EditAgain(const QModelIndex& Index, const QString& Text)
{
  FValueRefused = false;
  // The dialog closed meanwhile.
  if (!isVisible())
    return;
  setCurrentIndex(Index);
  edit(Index);
  if (auto* E = qobject_cast<QLineEdit*>(indexWidget(Index)))
    E->setText(Text);
}

void TFiltergrid::DiscardEdit()
{
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QWidget* E = indexWidget(model()->index(r, c)))
        closeEditor(E, QAbstractItemDelegate::RevertModelCache);
}
