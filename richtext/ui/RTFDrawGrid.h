#pragma once

#include "platform/RichEdit.h"

#include <QByteArray>
#include <QTableView>
#include <QTextEdit>

#include <functional>
#include <memory>

class QTimer;
class TRTFDrawGrid;
class TRTFGridModel;

// A rectangle of grid cells (fixed ones included), inclusive.
struct TGridRect
{
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Contains(int C, int R) const { return C >= Left && C <= Right && R >= Top && R <= Bottom; }
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// The grid's in-place editor: a rich-text control over one cell. It keeps
// Enter and the arrow keys; an arrow key that cannot move the caret any
// further moves to the neighbouring cell.
class TInplaceEdit : public QTextEdit
{
  Q_OBJECT
public:
  explicit TInplaceEdit(TRTFDrawGrid* Grid);
  ~TInplaceEdit() override;

  void LoadRTF(const QByteArray& Rtf);
  QByteArray SaveRTF();
  bool Modified() const;
  // The control with the view's selection as its own.
  platform::RichEdit& Rich();
  // Runs Change on the selection (or the insertion point) and keeps typing
  // in the changed format.
  void ApplyFormat(const std::function<void(platform::RichEdit&)>& Change);
  bool CanUndo() const;

  // Virtual key of the last arrow key pressed; 0 after any other key.
  int LastArrowKey = 0;
  std::function<void()> OnCharacterAttrChange;
  std::function<void()> OnParagraphAttrChange;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

private:
  TRTFDrawGrid* FGrid;
  platform::RichEdit FRich;
  // While a text loads the control edits the document with its own cursor:
  // no format reports then.
  bool FLoading = false;
};

// The editing grid of the table dialog: one fixed header column and row,
// the other cells painted by OnDrawCell and edited in place as rich text.
// Grid indices count the headers: cell (1, 1) is the first body cell.
// Pressing and dragging on headers selects whole rows or columns, the
// top-left header selects everything, a click on a body cell opens the
// editor there, and Tab past the last cell can add a row.
class TRTFDrawGrid : public QTableView
{
  Q_OBJECT
public:
  enum TGridState { gsNormal, gsRowHeaderSelecting, gsColHeaderSelecting };

  explicit TRTFDrawGrid(QWidget* Parent = nullptr);
  ~TRTFDrawGrid() override;

  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  void SetColCount(int N);
  void SetRowCount(int N);
  int DefaultColWidth() const { return FDefaultColWidth; }
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultColWidth(int Px);
  void SetDefaultRowHeight(int Px);
  // Pixel sizes; index 0 is the header.
  int ColWidths(int Index) const;
  int RowHeights(int Index) const;
  void SetColWidths(int Index, int Px);
  void SetRowHeights(int Index, int Px);

  int Col() const { return FCol; }
  int Row() const { return FRow; }
  // Moves the current cell (the editor's text stored, the editor following).
  void SetCurrent(int C, int R);
  const TGridRect& Selection() const { return FSelection; }
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool On);
  TInplaceEdit* Editor() const { return FEditor.get(); }
  TGridState State() const { return FState; }
  // While a column or row border is dragged on a header: the dotted line's
  // position in the viewport (-1 otherwise).
  int SizingLine() const { return FSizing ? FSizePos : -1; }

  bool AlwaysShowEditor = true;
  bool Editing = true;

  // A column (row) with the default size inserted at Index.
  void InsertCol(int Index);
  void InsertRow(int Index);
  void DeleteCol(int Index);
  void DeleteRow(int Index);
  void SelectCols(int A, int B);
  void SelectRows(int A, int B);
  void SelectAllCells();
  // The cell under (X, Y) of the grid widget; false outside every cell.
  bool MouseToCell(int X, int Y, int& C, int& R) const;
  // The cell's rectangle in the grid widget.
  QRect CellRect(int C, int R) const;
  // The key handling of the grid itself (Tab, arrows, F2 ...).
  void GridKey(int Key, Qt::KeyboardModifiers Mods);
  // One tick of the header-selection scrolling (public for tests).
  void HeaderTimerTick();
  QTimer* HeaderTimer() const { return FTimer; }

  std::function<void(QPainter& P, int C, int R, const QRect& Rect, bool Selected)> OnDrawCell;
  std::function<QByteArray(int C, int R)> OnGetEditText;
  std::function<void(int C, int R, const QByteArray& Rtf)> OnSetEditText;
  std::function<void(int C, int R, bool& CanSelect)> OnSelectCell;
  std::function<void()> OnEditorCreated;
  // Position in the grid widget (the editor's own for OnEditorMouseDown).
  std::function<void(Qt::MouseButton B, Qt::KeyboardModifiers K, int X, int Y)> OnMouseDown;
  std::function<void(Qt::MouseButton B, Qt::KeyboardModifiers K, int X, int Y)> OnEditorMouseDown;
  std::function<void(bool& Accept)> OnWantAddRow;
  std::function<void()> OnSelectionChanged;
  std::function<void()> OnClick;

  // Called by the editor.
  bool EditorCursorLeaves(int Key);
  void EditorMouseDown(QMouseEvent* Event);
  // Whether the header cell is drawn selected.
  // The current cell alone is focused, not selected.
  bool CellSelected(int C, int R) const
  {
    return FSelection.Contains(C, R) && !(FSelection == TGridRect{FCol, FRow, FCol, FRow});
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void scrollContentsBy(int DX, int DY) override;
  void paintEvent(QPaintEvent* Event) override;
  bool focusNextPrevChild(bool Next) override;

private:
  void MoveCurrent(int C, int R, bool Store);
  void MoveAnchor();
  void StoreEditor();
  void PlaceEditor();
  void CreateEditor();
  void RepaintHeaders();
  bool HeaderPress(QObject* Header, QMouseEvent* E);
  void HeaderMove(const QPoint& GridPos);

  TRTFGridModel* FModel;
  std::unique_ptr<TInplaceEdit> FEditor;
  QTimer* FTimer;
  int FColCount = 5;
  int FRowCount = 5;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  int FCol = 1;
  int FRow = 1;
  TGridRect FSelection{1, 1, 1, 1};
  bool FEditorMode = false;
  TGridState FState = gsNormal;
  int FAnchor = 0;
  QPoint FLastMouse;
  // Sizing a column (row) by its header border.
  bool FSizing = false;
  bool FSizingRows = false;
  int FSizeIndex = 0;
  int FSizeOrigin = 0;
  int FSizePos = 0;
};
