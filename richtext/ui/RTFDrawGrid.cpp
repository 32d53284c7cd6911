/*
 * Makes a QTableView act as a grid with one fixed column and one fixed row. The grid's own indexes
 * are 1-based for data cells, with 0 for the headers; the model holds only counts, and every cell
 * and header is painted through OnDrawCell. In editor mode a TInplaceEdit sits over the current
 * cell. It loads text from OnGetEditText, and StoreEditor writes changed text back through
 * OnSetEditText before moves, inserts and leaving editor mode. Keys the editor does not use go to
 * GridKey. Mouse events on the viewport, headers and corner button pass through eventFilter for
 * cell clicks, whole-row or whole-column selection with auto-scroll, and border sizing, while
 * FSelection replaces the view's own selection.
 */
#include "richtext/ui/RTFDrawGrid.h"

#include "core/Debug.h"
#include "core/ui/CommandWrapper.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

// Cells without data: the grid paints every cell through OnDrawCell.
class TRTFGridModel : public QAbstractTableModel
{
public:
  explicit TRTFGridModel(QObject* Parent) : QAbstractTableModel(Parent) {}
  // The table is flat, so a valid parent has no children. The counts are the grid's counts minus
  // the fixed column or row.
  int rowCount(const QModelIndex& P = QModelIndex()) const override { return P.isValid() ? 0 : Rows; }
  int columnCount(const QModelIndex& P = QModelIndex()) const override { return P.isValid() ? 0 : Cols; }
  QVariant data(const QModelIndex&, int) const override { return {}; }
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

  // With At < 0, columns are added after the existing ones or removed from the end. For example,
  // Cols 4 and N 6 insert model columns 4..5, and Cols 6 and N 4 remove 4..5. A given At places
  // the range there: At 1, Cols 4 and N 5 insert column 1 only. The begin and end calls let the
  // view shift its sections and sizes with the model.
  void SetCols(int N, int At = -1)
  {
    if (At < 0)
      At = N > Cols ? Cols : N;
    if (N > Cols) {
      beginInsertColumns(QModelIndex(), At, At + N - Cols - 1);
      Cols = N;
      endInsertColumns();
    } else if (N < Cols) {
      beginRemoveColumns(QModelIndex(), At, At + Cols - N - 1);
      Cols = N;
      endRemoveColumns();
    }
  }
  // Same rule as SetCols, for rows.
  void SetRows(int N, int At = -1)
  {
    if (At < 0)
      At = N > Rows ? Rows : N;
    if (N > Rows) {
      beginInsertRows(QModelIndex(), At, At + N - Rows - 1);
      Rows = N;
      endInsertRows();
    } else if (N < Rows) {
      beginRemoveRows(QModelIndex(), At, At + Rows - N - 1);
      Rows = N;
      endRemoveRows();
    }
  }
  int Cols = 0;
  int Rows = 0;
};

namespace {

// Turns model indexes into grid indexes by adding 1, because index 0 belongs to the headers. The
// painter is saved and clipped to the cell, so OnDrawCell may change pen or brush without
// affecting other cells. Without OnDrawCell, cells stay blank.
class CellDelegate : public QStyledItemDelegate
{
public:
  explicit CellDelegate(TRTFDrawGrid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}
  void paint(QPainter* P, const QStyleOptionViewItem& O, const QModelIndex& I) const override
  {
    RunCommand([&] {
      const int C = I.column() + 1, R = I.row() + 1;
      if (FGrid->OnDrawCell) {
        P->save();
        P->setClipRect(O.rect);
        FGrid->OnDrawCell(*P, C, R, O.rect, FGrid->CellSelected(C, R));
        P->restore();
      }
    });
  }

private:
  TRTFDrawGrid* FGrid;
};

// The fixed column or row, painted through OnDrawCell as cells of index 0.
class HeaderView : public QHeaderView
{
public:
  HeaderView(Qt::Orientation O, TRTFDrawGrid* Grid) : QHeaderView(O, Grid), FGrid(Grid) {}

protected:
  // Horizontal section Logical becomes cell (Logical + 1, 0) and vertical section Logical becomes
  // (0, Logical + 1). The gray right and bottom edges are drawn after OnDrawCell, so the fixed
  // cells keep a border whatever the handler paints.
  void paintSection(QPainter* P, const QRect& Rect, int Logical) const override
  {
    RunCommand([&] {
      const int C = orientation() == Qt::Horizontal ? Logical + 1 : 0;
      const int R = orientation() == Qt::Horizontal ? 0 : Logical + 1;
      P->save();
      P->setClipRect(Rect);
      if (FGrid->OnDrawCell)
        FGrid->OnDrawCell(*P, C, R, Rect, FGrid->CellSelected(C, R));
      P->setPen(QColor(0x80, 0x80, 0x80));
      P->drawLine(Rect.topRight(), Rect.bottomRight());
      P->drawLine(Rect.bottomLeft(), Rect.bottomRight());
      P->restore();
    });
  }

private:
  TRTFDrawGrid* FGrid;
};

bool IsArrow(int Key)
{
  return Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down;
}

} // namespace

// --- TInplaceEdit

TInplaceEdit::TInplaceEdit(TRTFDrawGrid* Grid) : QTextEdit(Grid->viewport()), FGrid(Grid)
{
  // The parent is the grid's viewport, so the geometry set by PlaceEditor is in viewport
  // coordinates.
  setObjectName(QStringLiteral("InplaceEdit"));
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  // Tab must reach keyPressEvent, which hands it to the grid to move the cell.
  setTabChangesFocus(false);
  // Pasted rich text arrives as plain text.
  setAcceptRichText(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::IBeamCursor);
  // The view shows FRich's document, so typing and changes made through Rich() act on one text.
  setDocument(&FRich.Document());
  platform::RichEdit::ShowFields(FRich.Document());
  // Format reports are held back while FLoading is set, so a load does not fire one report per
  // change; LoadRTF sends a single report afterwards.
  connect(this, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat&) {
    RunCommand([&] {
      if (OnCharacterAttrChange && !FLoading)
        OnCharacterAttrChange();
    });
  });
  connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
    RunCommand([&] {
      if (OnParagraphAttrChange && !FLoading)
        OnParagraphAttrChange();
    });
  });
}

TInplaceEdit::~TInplaceEdit() = default;

// Undo is off while the old text is cleared and the new one loaded, so the load cannot be undone
// back to another cell's text. An empty Rtf gives an empty text at font size 10. The caret goes to
// the end, and the current format is taken from FRich so typing continues in the loaded format.
// Modified is reset so StoreEditor writes nothing back for an unchanged cell. On an exception
// FLoading is cleared and the exception passed on.
void TInplaceEdit::LoadRTF(const QByteArray& Rtf)
{
  FLoading = true;
  try {
    FRich.SetUndoEnabled(false);
    FRich.Clear();
    if (Rtf.isEmpty())
      FRich.SetFontSize(10);
    else
      FRich.LoadRTF(Rtf);
    FRich.SetUndoEnabled(true);
    QTextCursor C(&FRich.Document());
    C.movePosition(QTextCursor::End);
    setTextCursor(C);
    setCurrentCharFormat(FRich.InsertFormat());
    document()->setModified(false);
    FRich.SetCursor(textCursor());
  } catch (...) {
    FLoading = false;
    throw;
  }
  FLoading = false;
  // One report of the loaded text's format.
  if (OnCharacterAttrChange)
    OnCharacterAttrChange();
  if (OnParagraphAttrChange)
    OnParagraphAttrChange();
}

QByteArray TInplaceEdit::SaveRTF() { return FRich.SaveRTF(); }

bool TInplaceEdit::Modified() const { return document()->isModified(); }

bool TInplaceEdit::CanUndo() const { return document()->isUndoAvailable(); }

// FRich's cursor is synced with the view's before it is returned, so a change acts on the user's
// current selection.
platform::RichEdit& TInplaceEdit::Rich()
{
  FRich.SetCursor(textCursor());
  return FRich;
}

// After Change, the view takes FRich's cursor back. With no selection, the new format becomes the
// format for the next typed text. The document is marked modified so StoreEditor saves a
// format-only change.
void TInplaceEdit::ApplyFormat(const std::function<void(platform::RichEdit&)>& Change)
{
  platform::RichEdit& R = Rich();
  Change(R);
  setTextCursor(R.Cursor());
  if (!R.Cursor().hasSelection())
    setCurrentCharFormat(R.InsertFormat());
  document()->setModified(true);
  if (OnCharacterAttrChange)
    OnCharacterAttrChange();
  if (OnParagraphAttrChange)
    OnParagraphAttrChange();
}

void TInplaceEdit::keyPressEvent(QKeyEvent* E)
{
  RunCommand([&] {
    const int Key = E->key();
    const bool Alt = E->modifiers() & Qt::AltModifier;
    // With AlwaysShowEditor and the whole text selected, Left and Right move to the next cell
    // instead of moving the caret.
    if ((Key == Qt::Key_Left || Key == Qt::Key_Right) && FGrid->AlwaysShowEditor &&
        Rich().SelectionLength() == FRich.TextLength()) {
      LastArrowKey = 0;
      FGrid->GridKey(Key, E->modifiers());
      return;
    }
    // Arrows first move the caret. If the caret did not move, had no selection and Shift was not
    // held, it was at the text's edge, and the grid is asked to leave the cell. For example, with
    // the caret at position 0, Left leaves it at 0 and the grid moves one cell left.
    if (IsArrow(Key)) {
      LastArrowKey = Key;
      const int Before = textCursor().position();
      const bool HadSelection = textCursor().hasSelection();
      QTextEdit::keyPressEvent(E);
      if (!HadSelection && textCursor().position() == Before && !(E->modifiers() & Qt::ShiftModifier))
        FGrid->EditorCursorLeaves(Key);
      return;
    }
    LastArrowKey = 0;
    // Tab without Alt, Backtab, Escape, PageUp and PageDown act on the grid, not the text.
    if ((Key == Qt::Key_Tab && !Alt) || Key == Qt::Key_Backtab || Key == Qt::Key_Escape ||
        Key == Qt::Key_PageUp || Key == Qt::Key_PageDown) {
      FGrid->GridKey(Key, E->modifiers());
      return;
    }
    // While the grid is not Editing, deleting keys are swallowed so the text cannot be cut down.
    if ((Key == Qt::Key_Delete || Key == Qt::Key_Backspace) && !FGrid->Editing)
      return;
    // F2 only collapses the selection, keeping the caret where it is.
    if (Key == Qt::Key_F2) {
      QTextCursor C = textCursor();
      C.clearSelection();
      setTextCursor(C);
      return;
    }
    if (E->matches(QKeySequence::Undo) || E->matches(QKeySequence::Redo)) {
      // The dialog decides between the editor's history and its own.
      E->ignore();
      return;
    }
    QTextEdit::keyPressEvent(E);
  });
}

void TInplaceEdit::mousePressEvent(QMouseEvent* E)
{
  RunCommand([&] {
    // The editor places the caret first; the grid's handler then gets the press in editor
    // coordinates.
    QTextEdit::mousePressEvent(E);
    FGrid->EditorMouseDown(E);
  });
}

// --- TRTFDrawGrid

TRTFDrawGrid::TRTFDrawGrid(QWidget* Parent) : QTableView(Parent), FModel(new TRTFGridModel(this))
{
  setObjectName(QStringLiteral("Grid"));
  // Custom headers paint the fixed row and column through OnDrawCell as cells of index 0.
  setHorizontalHeader(new HeaderView(Qt::Horizontal, this));
  setVerticalHeader(new HeaderView(Qt::Vertical, this));
  setModel(FModel);
  setItemDelegate(new CellDelegate(this));
  // The view's own selection and editors are off; FSelection and TInplaceEdit replace them.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Header sections are not clickable by the view. The filter on each header viewport handles the
  // grid's own column and row selection and border sizing in HeaderPress.
  for (QHeaderView* H : {horizontalHeader(), verticalHeader()}) {
    H->setSectionResizeMode(QHeaderView::Interactive);
    H->setMinimumSectionSize(4);
    H->setHighlightSections(false);
    H->setSectionsClickable(false);
    H->viewport()->installEventFilter(this);
  }
  // These fixed sizes are the width of column 0 and the height of row 0, as ColWidths and
  // RowHeights read them.
  horizontalHeader()->setFixedHeight(16);
  verticalHeader()->setFixedWidth(16);
  viewport()->installEventFilter(this);
  // The corner button's presses are filtered so that they select all cells through SelectAllCells.
  if (auto* Corner = findChild<QAbstractButton*>())
    Corner->installEventFilter(this);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceEditor(); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceEditor(); });
  // Every 60 ms while a header drag is outside the viewport, the timer scrolls by one row or
  // column.
  FTimer = new QTimer(this);
  FTimer->setInterval(60);
  connect(FTimer, &QTimer::timeout, this, [this] { RunCommand([&] { HeaderTimerTick(); }); });
  SetDefaultColWidth(64);
  SetDefaultRowHeight(24);
  // Five columns and rows including the fixed ones give a 4 x 4 model.
  SetColCount(5);
  SetRowCount(5);
}

TRTFDrawGrid::~TRTFDrawGrid()
{
  // The editor's document must not outlive its view's signals.
  FEditor.reset();
}

void TRTFDrawGrid::SetDefaultColWidth(int Px)
{
  FDefaultColWidth = Px;
  horizontalHeader()->setDefaultSectionSize(Px);
}

void TRTFDrawGrid::SetDefaultRowHeight(int Px)
{
  FDefaultRowHeight = Px;
  verticalHeader()->setDefaultSectionSize(Px);
}

void TRTFDrawGrid::SetColCount(int N)
{
  // At least one fixed and one data column remain. A current cell past the new end moves to the
  // last column, and the selection is clipped to it.
  N = std::max(N, 2);
  FColCount = N;
  FModel->SetCols(N - 1);
  if (FCol >= N)
    MoveCurrent(N - 1, FRow, true);
  FSelection.Right = std::min(FSelection.Right, N - 1);
  FSelection.Left = std::min(FSelection.Left, FSelection.Right);
  PlaceEditor();
}

void TRTFDrawGrid::SetRowCount(int N)
{
  // Same rule as SetColCount, for rows.
  N = std::max(N, 2);
  FRowCount = N;
  FModel->SetRows(N - 1);
  if (FRow >= N)
    MoveCurrent(FCol, N - 1, true);
  FSelection.Bottom = std::min(FSelection.Bottom, N - 1);
  FSelection.Top = std::min(FSelection.Top, FSelection.Bottom);
  PlaceEditor();
}

int TRTFDrawGrid::ColWidths(int Index) const
{
  // Index 0 is the fixed column, whose width is the vertical header's width; data column i is
  // header section i - 1.
  return Index == 0 ? verticalHeader()->width() : horizontalHeader()->sectionSize(Index - 1);
}

int TRTFDrawGrid::RowHeights(int Index) const
{
  return Index == 0 ? horizontalHeader()->height() : verticalHeader()->sectionSize(Index - 1);
}

void TRTFDrawGrid::SetColWidths(int Index, int Px)
{
  // For index 0 the header is resized, not a section.
  if (Index == 0)
    verticalHeader()->setFixedWidth(Px);
  else
    horizontalHeader()->resizeSection(Index - 1, Px);
}

void TRTFDrawGrid::SetRowHeights(int Index, int Px)
{
  if (Index == 0)
    horizontalHeader()->setFixedHeight(Px);
  else
    verticalHeader()->resizeSection(Index - 1, Px);
}

void TRTFDrawGrid::InsertCol(int Index)
{
  // Index is clamped to 1..FColCount, where FColCount appends after the last column. The editor's
  // text is stored before the model shifts, so it reaches the cell it was loaded from. For
  // example, FColCount 5 and Index 2 insert model column 1 and make FColCount 6.
  Index = std::clamp(Index, 1, FColCount);
  StoreEditor();
  ++FColCount;
  FModel->SetCols(FColCount - 1, Index - 1);
  horizontalHeader()->resizeSection(Index - 1, FDefaultColWidth);
  PlaceEditor();
}

void TRTFDrawGrid::InsertRow(int Index)
{
  // Same rule as InsertCol, for rows.
  Index = std::clamp(Index, 1, FRowCount);
  StoreEditor();
  ++FRowCount;
  FModel->SetRows(FRowCount - 1, Index - 1);
  verticalHeader()->resizeSection(Index - 1, FDefaultRowHeight);
  PlaceEditor();
}

void TRTFDrawGrid::DeleteCol(int Index)
{
  // The fixed column, indexes out of range and the last remaining data column are never deleted.
  // Afterwards the selection shrinks to the current cell.
  if (Index < 1 || Index >= FColCount || FColCount <= 2)
    return;
  --FColCount;
  FModel->SetCols(FColCount - 1, Index - 1);
  FCol = std::min(FCol, FColCount - 1);
  FSelection = TGridRect{FCol, FRow, FCol, FRow};
  PlaceEditor();
}

void TRTFDrawGrid::DeleteRow(int Index)
{
  // Same rule as DeleteCol, for rows.
  if (Index < 1 || Index >= FRowCount || FRowCount <= 2)
    return;
  --FRowCount;
  FModel->SetRows(FRowCount - 1, Index - 1);
  FRow = std::min(FRow, FRowCount - 1);
  FSelection = TGridRect{FCol, FRow, FCol, FRow};
  PlaceEditor();
}

QRect TRTFDrawGrid::CellRect(int C, int R) const
{
  // The result is in grid-widget coordinates. Data cells add the viewport's offset to their
  // viewport position; fixed cells use the header's own geometry.
  const QPoint VP = viewport()->geometry().topLeft();
  int X, W, Y, H;
  if (C == 0) {
    X = verticalHeader()->geometry().left();
    W = verticalHeader()->width();
  } else {
    X = VP.x() + columnViewportPosition(C - 1);
    W = columnWidth(C - 1);
  }
  if (R == 0) {
    Y = horizontalHeader()->geometry().top();
    H = horizontalHeader()->height();
  } else {
    Y = VP.y() + rowViewportPosition(R - 1);
    H = rowHeight(R - 1);
  }
  return QRect(X, Y, W, H);
}

// X and Y are grid-widget coordinates. Left of the viewport gives column 0 on the vertical header,
// else -1, and columnAt gives -1 past the last column. The result is true only when both the
// column and the row were found.
bool TRTFDrawGrid::MouseToCell(int X, int Y, int& C, int& R) const
{
  const QRect VP = viewport()->geometry();
  if (X < VP.left()) {
    C = X >= verticalHeader()->geometry().left() ? 0 : -1;
  } else {
    const int Col = columnAt(X - VP.left());
    C = Col < 0 ? -1 : Col + 1;
  }
  if (Y < VP.top()) {
    R = Y >= horizontalHeader()->geometry().top() ? 0 : -1;
  } else {
    const int Row = rowAt(Y - VP.top());
    R = Row < 0 ? -1 : Row + 1;
  }
  return C >= 0 && R >= 0;
}

void TRTFDrawGrid::StoreEditor()
{
  // Only in editor mode and only for a modified text. Modified is reset after writing, so a second
  // call writes nothing again.
  if (!FEditor || !FEditorMode)
    return;
  if (FEditor->Modified() && OnSetEditText) {
    OnSetEditText(FCol, FRow, FEditor->SaveRTF());
    FEditor->document()->setModified(false);
  }
}

void TRTFDrawGrid::CreateEditor()
{
  // The editor is made once, on first use, and loaded with the current cell.
  if (FEditor)
    return;
  FEditor = std::make_unique<TInplaceEdit>(this);
  FEditor->LoadRTF(OnGetEditText ? OnGetEditText(FCol, FRow) : QByteArray());
  if (OnEditorCreated)
    OnEditorCreated();
}

void TRTFDrawGrid::PlaceEditor()
{
  if (!FEditor)
    return;
  if (!FEditorMode) {
    FEditor->hide();
    return;
  }
  // CellRect is in grid coordinates while the editor lives in the viewport, hence the translation.
  // One pixel is taken off the right and bottom so the grid lines stay visible.
  QRect R = CellRect(FCol, FRow).translated(-viewport()->geometry().topLeft());
  FEditor->setGeometry(R.adjusted(0, 0, -1, -1));
  FEditor->show();
}

void TRTFDrawGrid::SetEditorMode(bool On)
{
  if (On) {
    CreateEditor();
    // The text is reloaded only on the switch into editor mode, so calling again while the editor
    // is open keeps unsaved typing.
    if (!FEditorMode) {
      FEditorMode = true;
      FEditor->LoadRTF(OnGetEditText ? OnGetEditText(FCol, FRow) : QByteArray());
    }
    FSelection = TGridRect{FCol, FRow, FCol, FRow};
    PlaceEditor();
    FEditor->setFocus();
    viewport()->update();
    RepaintHeaders();
  } else if (FEditorMode) {
    // The text is stored while FEditorMode is still true; StoreEditor does nothing once the flag
    // is cleared. Focus then returns to the grid so its keys work.
    StoreEditor();
    FEditorMode = false;
    PlaceEditor();
    setFocus();
    viewport()->update();
  }
}

void TRTFDrawGrid::RepaintHeaders()
{
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
}

void TRTFDrawGrid::MoveCurrent(int C, int R, bool Store)
{
  // The target is clamped to the data cells: Left from column 1 asks for 0 and stays at 1.
  // OnSelectCell can veto the move before anything is stored or changed. Store is false only where
  // the editor's text was already stored. The editor then reloads from the new cell.
  C = std::clamp(C, 1, FColCount - 1);
  R = std::clamp(R, 1, FRowCount - 1);
  bool Can = true;
  if (OnSelectCell)
    OnSelectCell(C, R, Can);
  if (!Can)
    return;
  if (Store)
    StoreEditor();
  FCol = C;
  FRow = R;
  FSelection = TGridRect{C, R, C, R};
  scrollTo(FModel->index(R - 1, C - 1));
  if (FEditorMode && FEditor)
    FEditor->LoadRTF(OnGetEditText ? OnGetEditText(C, R) : QByteArray());
  PlaceEditor();
  viewport()->update();
  RepaintHeaders();
}

void TRTFDrawGrid::SetCurrent(int C, int R) { MoveCurrent(C, R, true); }

void TRTFDrawGrid::MoveAnchor() { GetDebug().Log(QStringLiteral("TCustomGrid.MoveAnchor")); }

void TRTFDrawGrid::SelectCols(int A, int B)
{
  SetEditorMode(false);
  MoveAnchor();
  // Whole columns are selected, rows 0 to last, with the left edge kept at 1 or more so the fixed
  // column is never a data column. For example, A 3 and B 2 give Left 2, Right 3, and the current
  // cell becomes column 3, last row. Editor mode is left first, so the text is stored.
  FSelection = TGridRect{std::max(1, std::min(A, B)), 0, std::max(A, B), FRowCount - 1};
  FCol = std::clamp(FSelection.Right, 1, FColCount - 1);
  FRow = FRowCount - 1;
  viewport()->update();
  RepaintHeaders();
}

void TRTFDrawGrid::SelectRows(int A, int B)
{
  SetEditorMode(false);
  MoveAnchor();
  // Same rule as SelectCols, for rows.
  FSelection = TGridRect{0, std::max(1, std::min(A, B)), FColCount - 1, std::max(A, B)};
  FCol = FColCount - 1;
  FRow = std::clamp(FSelection.Bottom, 1, FRowCount - 1);
  viewport()->update();
  RepaintHeaders();
}

void TRTFDrawGrid::SelectAllCells()
{
  SetEditorMode(false);
  // The selection spans the fixed row and column too, from (0, 0) to the last cell.
  FSelection = TGridRect{0, 0, FColCount - 1, FRowCount - 1};
  FCol = FColCount - 1;
  FRow = FRowCount - 1;
  viewport()->update();
  RepaintHeaders();
}

bool TRTFDrawGrid::EditorCursorLeaves(int Key)
{
  // At the grid's edge the answer is false and the caret stays in the cell; otherwise the move
  // goes through GridKey without modifiers. For example, FCol 1 and Left give false.
  const bool Edge = (Key == Qt::Key_Left && FCol <= 1) || (Key == Qt::Key_Up && FRow <= 1) ||
                    (Key == Qt::Key_Right && FCol >= FColCount - 1) ||
                    (Key == Qt::Key_Down && FRow >= FRowCount - 1);
  if (Edge)
    return false;
  GridKey(Key, {});
  return true;
}

void TRTFDrawGrid::EditorMouseDown(QMouseEvent* E)
{
  if (OnEditorMouseDown)
    OnEditorMouseDown(E->button(), E->modifiers(), int(E->position().x()), int(E->position().y()));
}

void TRTFDrawGrid::GridKey(int Key, Qt::KeyboardModifiers Mods)
{
  const bool Shift = Mods & Qt::ShiftModifier;
  switch (Key) {
  case Qt::Key_Left: MoveCurrent(FCol - 1, FRow, true); break;
  case Qt::Key_Right: MoveCurrent(FCol + 1, FRow, true); break;
  case Qt::Key_Up: MoveCurrent(FCol, FRow - 1, true); break;
  case Qt::Key_Down: MoveCurrent(FCol, FRow + 1, true); break;
  case Qt::Key_PageUp: MoveCurrent(FCol, 1, true); break;
  case Qt::Key_PageDown: MoveCurrent(FCol, FRowCount - 1, true); break;
  case Qt::Key_F2: SetEditorMode(true); break;
  // Escape reloads the stored text, dropping unsaved typing, but keeps the editor open.
  case Qt::Key_Escape:
    if (FEditorMode && FEditor) // back to the stored text
      FEditor->LoadRTF(OnGetEditText ? OnGetEditText(FCol, FRow) : QByteArray());
    break;
  case Qt::Key_Backtab:
  case Qt::Key_Tab:
    // Shift-Tab goes back one cell, wrapping to the previous row's last cell; from (1, 1) it goes
    // to the last cell of the grid.
    if (Shift || Key == Qt::Key_Backtab) {
      if (FCol > 1)
        MoveCurrent(FCol - 1, FRow, true);
      else if (FRow > 1)
        MoveCurrent(FColCount - 1, FRow - 1, true);
      else
        MoveCurrent(FColCount - 1, FRowCount - 1, true);
    } else if (FCol < FColCount - 1) {
      MoveCurrent(FCol + 1, FRow, true);
    } else if (FRow < FRowCount - 1) {
      MoveCurrent(1, FRow + 1, true);
    } else {
      // Tab from the last cell stores the text and asks OnWantAddRow. If accepted, a row is
      // appended and its first cell becomes current; otherwise the move wraps to (1, 1). Store is
      // false because the text was stored just above.
      StoreEditor();
      bool Accept = false;
      if (OnWantAddRow)
        OnWantAddRow(Accept);
      if (Accept) {
        ++FRowCount;
        FModel->SetRows(FRowCount - 1);
        MoveCurrent(1, FRowCount - 1, false);
      } else {
        MoveCurrent(1, 1, false);
      }
    }
    break;
  default: break;
  }
  // With AlwaysShowEditor, every key except Escape ends with the editor open on the current cell.
  if (AlwaysShowEditor && Key != Qt::Key_Escape && !FEditorMode)
    SetEditorMode(true);
}

void TRTFDrawGrid::keyPressEvent(QKeyEvent* E)
{
  RunCommand([&] {
    const int K = E->key();
    if (IsArrow(K) || K == Qt::Key_Tab || K == Qt::Key_Backtab || K == Qt::Key_F2 || K == Qt::Key_PageUp ||
        K == Qt::Key_PageDown || K == Qt::Key_Escape)
      GridKey(K, E->modifiers());
    else
      E->ignore();
  });
}

// Returning false keeps Tab from moving focus, so it reaches keyPressEvent and moves between
// cells.
bool TRTFDrawGrid::focusNextPrevChild(bool) { return false; }

void TRTFDrawGrid::paintEvent(QPaintEvent* E)
{
  QTableView::paintEvent(E);
  // While a border is dragged, a dotted line at FSizePos is drawn over the cells after the normal
  // paint.
  if (!FSizing)
    return;
  QPainter P(viewport());
  QPen Pen(Qt::black, 1, Qt::DotLine);
  P.setPen(Pen);
  if (FSizingRows)
    P.drawLine(0, FSizePos, viewport()->width(), FSizePos);
  else
    P.drawLine(FSizePos, 0, FSizePos, viewport()->height());
}

void TRTFDrawGrid::resizeEvent(QResizeEvent* E)
{
  QTableView::resizeEvent(E);
  PlaceEditor();
}

void TRTFDrawGrid::scrollContentsBy(int DX, int DY)
{
  QTableView::scrollContentsBy(DX, DY);
  // The editor follows the cell when the view scrolls.
  PlaceEditor();
}

bool TRTFDrawGrid::HeaderPress(QObject* Watched, QMouseEvent* E)
{
  // Returning true keeps QHeaderView from handling the press itself.
  const bool Horizontal = Watched == horizontalHeader()->viewport();
  QHeaderView* H = Horizontal ? horizontalHeader() : verticalHeader();
  const int Pos = Horizontal ? int(E->position().x()) : int(E->position().y());
  const int Logical = H->logicalIndexAt(Pos);
  if (Logical < 0)
    return false;
  // Near a border the column or row is sized; a dotted line shows the new
  // border until the release.
  const int Start = H->sectionViewportPosition(Logical);
  const int End = Start + H->sectionSize(Logical);
  if (Pos - Start < 4 || End - Pos < 4) {
    // Within 4 px of a section's end, that section is sized; within 4 px of its start, the one
    // before it is sized. For example, with section 2 at 128..192, a press at 190 sizes section 2
    // and a press at 130 sizes section 1. A press at the first section's leading edge, or with
    // another button, is swallowed without sizing.
    const int Index = End - Pos < 4 ? Logical : Logical - 1;
    if (Index < 0 || E->button() != Qt::LeftButton)
      return true;
    FSizing = true;
    FSizingRows = !Horizontal;
    FSizeIndex = Index;
    FSizeOrigin = H->sectionViewportPosition(Index);
    FSizePos = FSizeOrigin + H->sectionSize(Index);
    viewport()->update();
    return true;
  }
  if (E->button() == Qt::LeftButton) {
    FTimer->start();
    // Header section Logical is grid column or row Logical + 1; it becomes the fixed end of the
    // drag selection.
    FAnchor = Logical + 1;
    if (Horizontal) {
      SelectCols(FAnchor, FAnchor);
      FState = gsColHeaderSelecting;
    } else {
      SelectRows(FAnchor, FAnchor);
      FState = gsRowHeaderSelecting;
    }
  }
  return true;
}

void TRTFDrawGrid::HeaderMove(const QPoint& GridPos)
{
  FLastMouse = GridPos;
  const QRect VP = viewport()->geometry();
  if (FState == gsRowHeaderSelecting) {
    int Row = rowAt(GridPos.y() - VP.top());
    // Past the data, rowAt gives -1. Above the viewport this becomes the first data row, below it
    // the last: with FRowCount 5, Row 3 selects up to row 4.
    if (Row < 0)
      Row = GridPos.y() < VP.top() ? 0 : FRowCount - 2;
    SelectRows(FAnchor, Row + 1);
  } else if (FState == gsColHeaderSelecting) {
    int Col = columnAt(GridPos.x() - VP.left());
    if (Col < 0)
      Col = GridPos.x() < VP.left() ? 0 : FColCount - 2;
    SelectCols(FAnchor, Col + 1);
  }
}

void TRTFDrawGrid::HeaderTimerTick()
{
  const QRect VP = viewport()->geometry();
  if (FState == gsRowHeaderSelecting) {
    QScrollBar* S = verticalScrollBar();
    if (FLastMouse.y() < VP.top())
      S->setValue(S->value() - rowHeight(std::max(0, rowAt(0) - 1)));
    else if (FLastMouse.y() >= VP.bottom() && S->maximum() > 0)
      S->setValue(S->value() + rowHeight(std::max(0, rowAt(0))));
    else
      return;
  } else if (FState == gsColHeaderSelecting) {
    QScrollBar* S = horizontalScrollBar();
    if (FLastMouse.x() < VP.left())
      S->setValue(S->value() - columnWidth(std::max(0, columnAt(0) - 1)));
    else if (FLastMouse.x() >= VP.right() && S->maximum() > 0)
      S->setValue(S->value() + columnWidth(std::max(0, columnAt(0))));
    else
      return;
  } else {
    // Outside a header drag the timer stops itself on its next tick.
    FTimer->stop();
    return;
  }
  HeaderMove(FLastMouse);
}

bool TRTFDrawGrid::eventFilter(QObject* Watched, QEvent* Event)
{
  bool Handled = false;
  RunCommand([&] {
    const QEvent::Type T = Event->type();
    // Only mouse events are handled; everything else goes to QTableView.
    if (T != QEvent::MouseButtonPress && T != QEvent::MouseMove && T != QEvent::MouseButtonRelease &&
        T != QEvent::MouseButtonDblClick)
      return;
    auto* E = static_cast<QMouseEvent*>(Event);
    QWidget* W = static_cast<QWidget*>(Watched);
    // The position is mapped to grid coordinates so every handler uses one coordinate system.
    const QPoint GridPos = W->mapTo(this, E->position().toPoint());
    const bool Header = Watched == horizontalHeader()->viewport() || Watched == verticalHeader()->viewport();
    const bool Corner = qobject_cast<QAbstractButton*>(Watched) != nullptr;
    if (T == QEvent::MouseButtonPress || T == QEvent::MouseButtonDblClick) {
      setFocus();
      if (Corner) {
        if (E->button() == Qt::LeftButton) {
          SelectAllCells();
          if (OnSelectionChanged)
            OnSelectionChanged();
        }
        Handled = true;
      } else if (Header) {
        Handled = HeaderPress(Watched, E);
        FLastMouse = GridPos;
      } else if (Watched == viewport()) {
        int C, R;
        // Only a left press on a data cell while Editing moves there and opens the editor. Every
        // viewport press is swallowed, so the view never selects or edits by itself.
        if (E->button() == Qt::LeftButton && MouseToCell(GridPos.x(), GridPos.y(), C, R) && C > 0 && R > 0 &&
            Editing) {
          MoveCurrent(C, R, true);
          SetEditorMode(true);
          if (OnSelectionChanged)
            OnSelectionChanged();
          if (OnClick)
            OnClick();
        }
        Handled = true;
      }
      // OnMouseDown fires only for presses the grid took.
      if (Handled && OnMouseDown)
        OnMouseDown(E->button(), E->modifiers(), GridPos.x(), GridPos.y());
    } else if (T == QEvent::MouseMove) {
      if (FSizing) {
        QHeaderView* H = FSizingRows ? verticalHeader() : horizontalHeader();
        const QPoint P = H->viewport()->mapFrom(this, GridPos);
        // The line stays at least 1 px past the section's start, so a section is never sized below
        // 1 px.
        FSizePos = std::max(FSizeOrigin + 1, FSizingRows ? P.y() : P.x());
        viewport()->update();
        Handled = true;
      } else if (FState != gsNormal) {
        HeaderMove(GridPos);
        Handled = true;
      }
    } else if (T == QEvent::MouseButtonRelease) {
      if (FSizing) {
        FSizing = false;
        (FSizingRows ? verticalHeader() : horizontalHeader())
          ->resizeSection(FSizeIndex, FSizePos - FSizeOrigin);
        viewport()->update();
        Handled = true;
      } else if (FState != gsNormal) {
        // The end of a header drag stops auto-scroll and reports the selection once.
        FTimer->stop();
        FState = gsNormal;
        if (OnSelectionChanged)
          OnSelectionChanged();
        Handled = true;
      } else if (Watched == viewport() || Corner) {
        Handled = true;
      }
    }
  });
  // Unhandled events go to the table view's own filter.
  return Handled || QTableView::eventFilter(Watched, Event);
}
