#pragma once

#include "core/Exception.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QRect>

class QTimer;

#include <functional>
#include <vector>

namespace platform {
class Canvas;
}

class EInvalidGridOperation : public Exception
{
public:
  using Exception::Exception;
};

enum TVXGridOption : unsigned {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goRowSizing = 1u << 6,
  goColSizing = 1u << 7,
  goRowMoving = 1u << 8,
  goColMoving = 1u << 9,
  goEditing = 1u << 10,
  goTabs = 1u << 11,
  goRowSelect = 1u << 12,
  goAlwaysShowEditor = 1u << 13,
  goThumbTracking = 1u << 14,
};
using TVXGridOptions = unsigned;

enum TVXGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TVXGridDrawState = unsigned;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TVXDrawGrid;

// The rich-text table's grid has an editor of the same name; each lives in
// its own namespace so that both can be linked into one program.
namespace vxgrid {
// The single-line editor the grid places over its current cell.
class TInplaceEdit : public QLineEdit
{
public:
  explicit TInplaceEdit(TVXDrawGrid* Grid);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  // A click within the double-click time of the grid's click that opened
  // the editor is the second click of a double click.
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

private:
  TVXDrawGrid* FGrid;
  // The press just passed on as a double click.
  bool FCountedDoubleClick = false;
};
} // namespace vxgrid

// An owner-drawn grid of cells with fixed leading rows and columns, a
// current cell and a selected range. Unlike common grids the wheel scrolls
// the view (the current cell stays), dragging a selection never scrolls by
// itself, and a cell cut by the right or bottom edge counts as in view.
class TVXDrawGrid : public QAbstractScrollArea
{
  Q_OBJECT
public:
  using TInplaceEdit = vxgrid::TInplaceEdit;
  explicit TVXDrawGrid(QWidget* Parent = nullptr);
  ~TVXDrawGrid() override;

  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  void SetColCount(int Value);
  void SetRowCount(int Value);
  int FixedCols() const { return FFixedCols; }
  int FixedRows() const { return FFixedRows; }
  void SetFixedCols(int Value);
  void SetFixedRows(int Value);
  int DefaultColWidth() const { return FDefaultColWidth; }
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultColWidth(int Value);
  void SetDefaultRowHeight(int Value);
  int ColWidths(int Col) const;
  int RowHeights(int Row) const;
  void SetColWidths(int Col, int Value);
  void SetRowHeights(int Row, int Value);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int Value);
  TVXGridOptions Options() const { return FOptions; }
  void SetOptions(TVXGridOptions Value);
  bool DefaultDrawing = true;
  bool Ctl3D = true;
  QColor FixedColor;
  QColor Color;
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  void SetBorderStyle(bool Single);
  int VisibleColCount() const;
  int VisibleRowCount() const;

  int Col() const { return FCurrent.x(); }
  int Row() const { return FCurrent.y(); }
  void SetCol(int Value) { FocusCell(Value, Row(), true); }
  void SetRow(int Value) { FocusCell(Col(), Value, true); }
  int TopRow() const { return FTopLeft.y(); }
  int LeftCol() const { return FTopLeft.x(); }
  void SetTopRow(int Value) { MoveTopLeft(LeftCol(), Value); }
  void SetLeftCol(int Value) { MoveTopLeft(Value, TopRow()); }
  // The selected range (left, top, right, bottom cells).
  QRect Selection() const;
  QRect CellRect(int ACol, int ARow) const;
  // The cell under a point of the viewport; (-1, -1) outside every cell.
  QPoint MouseCoord(int X, int Y) const;
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool Value);
  TInplaceEdit* InplaceEditor() const { return FEditor; }
  void DeleteColumn(int ACol);
  void DeleteRow(int ARow);
  void MoveColumn(int FromIndex, int ToIndex);
  void MoveRow(int FromIndex, int ToIndex);
  bool TabStops(int Col) const;
  void SetTabStops(int Col, bool Value);
  // Repaints one cell.
  void InvalidateCell(int ACol, int ARow);
  // The canvas of the cell being drawn (valid inside OnDrawCell).
  platform::Canvas* Canvas() const { return FCanvas; }
  // While a row or column is dragged to a new place: every 60 ms the view
  // moves by one cell towards the mouse when it is beyond the scrolling
  // area, and the drop place goes along.
  const QTimer* MoveTimer() const { return FMoveTimer; }
  void MoveTimerTick();
  // The drop place of the row or column being moved; -1 otherwise.
  int MovePos() const
  {
    return FState == TGridState::RowMoving || FState == TGridState::ColMoving ? FMovePos : -1;
  }

  std::function<void(TVXDrawGrid* Sender, int ACol, int ARow, const QRect& Rect, TVXGridDrawState State)>
    OnDrawCell;
  std::function<void(TVXDrawGrid* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
  std::function<void(TVXDrawGrid* Sender)> OnTopLeftChanged;
  std::function<void(TVXDrawGrid* Sender, int FromIndex, int ToIndex)> OnColumnMoved;
  std::function<void(TVXDrawGrid* Sender, int FromIndex, int ToIndex)> OnRowMoved;
  std::function<void(TVXDrawGrid* Sender, int ACol, int ARow, QString& Value)> OnGetEditText;
  std::function<void(TVXDrawGrid* Sender, int ACol, int ARow, QString& Value)> OnGetEditMask;
  std::function<void(TVXDrawGrid* Sender, int ACol, int ARow, const QString& Value)> OnSetEditText;
  std::function<void(TVXDrawGrid* Sender)> OnClick;
  std::function<void(TVXDrawGrid* Sender)> OnDblClick;
  std::function<void(TVXDrawGrid* Sender)> OnResize;
  // Key down before the grid: return true to consume the key.
  std::function<bool(TVXDrawGrid* Sender, QKeyEvent* Event)> OnKeyDown;
  // Wheel before the grid: return true when handled.
  std::function<bool(TVXDrawGrid* Sender, QWheelEvent* Event)> OnMouseWheel;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void scrollContentsBy(int, int) override {}
  bool viewportEvent(QEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  friend class vxgrid::TInplaceEdit;
  struct TAxis
  {
    int LineWidth = 0;
    int FixedBoundary = 0;
    int GridBoundary = 0;
    int FullVisBoundary = 0;
    int Extent = 0;
    int LastFullVisibleCell = 0;
    int FixedCount = 0;
    int FirstGridCell = 0;
    int CellCount = 0;
  };
  enum class TGridState { Normal, Selecting, RowSizing, ColSizing, RowMoving, ColMoving };

  int Extent(bool Horz, int Index) const;
  TAxis CalcAxis(bool Horz) const;
  int CalcMaxCell(const TAxis& A, bool Horz, int Start) const;
  QPoint MaxTopLeft() const;
  int LinePos(const TAxis& A, bool Horz,
              int Index) const; // left/top edge of a visible cell, -1 when not visible
  void MoveTopLeft(int ALeft, int ATop);
  void ScrollAxis(bool Horz, int Action);
  void UpdateScrollRanges();
  void UpdateScrollPos();
  void FocusCell(int ACol, int ARow, bool MoveAnchor);
  void ClampInView(int ACol, int ARow);
  bool SelectCell(int ACol, int ARow);
  void ChangeSize(int NewColCount, int NewRowCount);
  void CheckCell(int ACol, int ARow) const;
  void ShowEditor();
  void HideEditor();
  void UpdateEditor();
  bool CanEditShow() const;
  void KeyDown(QKeyEvent* Event);
  int SizingZone(const QPoint& P, bool& Horz, int& Index) const;
  void PaintRegion(QPainter& Painter, const TAxis& H, const TAxis& V, int Col0, int Col1, int Row0, int Row1,
                   bool FixedRegion, int X0, int Y0);
  void OnScrollAction(bool Horz, int Action);
  // The sizing line or the drop mark over the cells, inverting what lies
  // below (so that it shows on any colour).
  void PaintDragFeedback(QPainter& Painter);
  // Where that line lies: across (Horz: a vertical line at x = Pos) or
  // down the grid, Width pixels wide; false when nothing is dragged.
  bool DragFeedbackLine(bool& Horz, int& Pos, int& Width) const;
  void UpdateDragFeedback();
  // Ends sizing, moving or selecting without a result.
  void CancelDrag();
  void TrackMovePos(const QPoint& P);

  int FColCount = 5;
  int FRowCount = 5;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  std::vector<int> FColWidths;
  std::vector<int> FRowHeights;
  std::vector<bool> FTabStops;
  int FGridLineWidth = 1;
  TVXGridOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  QPoint FCurrent{1, 1};
  QPoint FAnchor{1, 1};
  QPoint FTopLeft{1, 1};
  TGridState FState = TGridState::Normal;
  int FSizingIndex = -1;
  int FSizingPos = 0;
  int FSizingOfs = 0;
  int FMoveIndex = -1;
  int FMovePos = -1;
  QPoint FMousePos;
  QTimer* FMoveTimer = nullptr;
  // The time of the click that opened the editor, for a double click.
  ulong FEditorClickTime = 0;
  bool FEditorClickValid = false;
  bool FEditorMode = false;
  TInplaceEdit* FEditor = nullptr;
  QPoint FEditCell{-1, -1};
  int FWheelAccumulator = 0;
  platform::Canvas* FCanvas = nullptr;
};
