#include "VXDrawGrid.h"

#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"
#include "platform/CanvasPainter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {
constexpr int MaxGridEntries = 134217725;
constexpr int ScrollRange = 127;

[[noreturn]] void GridError(const char* Key) { throw EInvalidGridOperation(GetLangText(QLatin1String(Key))); }

[[noreturn]] void IndexError() { GridError("SGridIndexOutOfRange"); }
} // namespace

namespace vxgrid {
TInplaceEdit::TInplaceEdit(TVXDrawGrid* Grid) : QLineEdit(Grid->viewport()), FGrid(Grid)
{
  setFrame(false);
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& Text) {
    RunCommand([&] {
      if (FGrid->OnSetEditText)
        FGrid->OnSetEditText(FGrid, FGrid->FEditCell.x(), FGrid->FEditCell.y(), Text);
    });
  });
}

void TInplaceEdit::keyPressEvent(QKeyEvent* Event)
{
  const bool always = FGrid->Options() & goAlwaysShowEditor;
  const bool ctrl = Event->modifiers() & Qt::ControlModifier;
  switch (Event->key()) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
  case Qt::Key_Escape:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_Up:
  case Qt::Key_Down: FGrid->keyPressEvent(Event); return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (!always)
      FGrid->keyPressEvent(Event);
    else if (selectedText() == text())
      end(false);
    else
      selectAll();
    return;
  case Qt::Key_F2: end(false); return;
  case Qt::Key_Home:
  case Qt::Key_Left:
    if (always && (ctrl || (cursorPosition() == 0 && !hasSelectedText()))) {
      FGrid->keyPressEvent(Event);
      return;
    }
    break;
  case Qt::Key_End:
  case Qt::Key_Right:
    if (always && (ctrl || (cursorPosition() == text().size() && !hasSelectedText()))) {
      FGrid->keyPressEvent(Event);
      return;
    }
    break;
  case Qt::Key_Insert:
    if (!(Event->modifiers() & Qt::ShiftModifier)) {
      FGrid->keyPressEvent(Event);
      return;
    }
    break;
  default: break;
  }
  if (FGrid->OnKeyDown && FGrid->OnKeyDown(FGrid, Event))
    return;
  QLineEdit::keyPressEvent(Event);
}

void TInplaceEdit::mousePressEvent(QMouseEvent* Event)
{
  const ulong opened = FGrid->FEditorClickTime;
  const bool second = Event->button() == Qt::LeftButton && FGrid->FEditorClickValid &&
                      Event->timestamp() >= opened &&
                      Event->timestamp() - opened < ulong(QApplication::doubleClickInterval());
  FGrid->FEditorClickValid = false;
  QLineEdit::mousePressEvent(Event);
  FCountedDoubleClick = second;
  if (second)
    FGrid->mouseDoubleClickEvent(Event);
}

void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent* Event)
{
  // The window system may report the same second click as a double click
  // too: it counts once.
  if (std::exchange(FCountedDoubleClick, false))
    return;
  FGrid->mouseDoubleClickEvent(Event);
}

void TInplaceEdit::wheelEvent(QWheelEvent* Event) { FGrid->wheelEvent(Event); }
} // namespace vxgrid

TVXDrawGrid::TVXDrawGrid(QWidget* Parent) : QAbstractScrollArea(Parent)
{
  FixedColor = palette().color(QPalette::Button);
  Color = palette().color(QPalette::Base);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  FMoveTimer = new QTimer(this);
  FMoveTimer->setInterval(60);
  connect(FMoveTimer, &QTimer::timeout, this, [this] { RunCommand([&] { MoveTimerTick(); }); });
  for (bool horz : {true, false}) {
    QScrollBar* sb = horz ? horizontalScrollBar() : verticalScrollBar();
    sb->setRange(0, 0);
    sb->setSingleStep(1);
    sb->setPageStep(16);
    connect(sb, &QAbstractSlider::actionTriggered, this,
            [this, horz](int Action) { RunCommand([&] { OnScrollAction(horz, Action); }); });
    connect(sb, &QAbstractSlider::sliderReleased, this, [this, horz, sb] {
      RunCommand([&] {
        const QPoint max = MaxTopLeft();
        const int fixed = horz ? FFixedCols : FFixedRows;
        const int span = (horz ? max.x() : max.y()) - fixed;
        const int top = fixed + (span > 0 ? MulDiv(sb->sliderPosition(), span, ScrollRange) : 0);
        horz ? MoveTopLeft(top, TopRow()) : MoveTopLeft(LeftCol(), top);
        UpdateScrollPos();
      });
    });
  }
  UpdateScrollRanges();
}

TVXDrawGrid::~TVXDrawGrid() = default;

// ---- sizes and counts ----

int TVXDrawGrid::Extent(bool Horz, int Index) const
{
  const std::vector<int>& v = Horz ? FColWidths : FRowHeights;
  if (!v.empty() && Index >= 0 && size_t(Index) < v.size())
    return v[size_t(Index)];
  return Horz ? FDefaultColWidth : FDefaultRowHeight;
}

int TVXDrawGrid::ColWidths(int Col) const { return Extent(true, Col); }
int TVXDrawGrid::RowHeights(int Row) const { return Extent(false, Row); }

void TVXDrawGrid::SetColWidths(int Col, int Value)
{
  if (Col < 0 || Col >= FColCount)
    IndexError();
  if (FColWidths.empty())
    FColWidths.assign(size_t(FColCount), FDefaultColWidth);
  FColWidths[size_t(Col)] = Value;
  UpdateScrollRanges();
  viewport()->update();
}

void TVXDrawGrid::SetRowHeights(int Row, int Value)
{
  if (Row < 0 || Row >= FRowCount)
    IndexError();
  if (FRowHeights.empty())
    FRowHeights.assign(size_t(FRowCount), FDefaultRowHeight);
  FRowHeights[size_t(Row)] = Value;
  UpdateScrollRanges();
  viewport()->update();
}

void TVXDrawGrid::SetDefaultColWidth(int Value)
{
  FDefaultColWidth = Value;
  FColWidths.clear();
  UpdateScrollRanges();
  viewport()->update();
}

void TVXDrawGrid::SetDefaultRowHeight(int Value)
{
  FDefaultRowHeight = Value;
  FRowHeights.clear();
  UpdateScrollRanges();
  viewport()->update();
}

void TVXDrawGrid::SetGridLineWidth(int Value)
{
  FGridLineWidth = std::max(0, Value);
  UpdateScrollRanges();
  viewport()->update();
}

void TVXDrawGrid::SetOptions(TVXGridOptions Value)
{
  if (Value & goRowSelect)
    Value &= ~goAlwaysShowEditor;
  FOptions = Value;
  if (Value & goRowSelect) {
    FCurrent.setX(FFixedCols);
    FAnchor = QPoint(FColCount - 1, FCurrent.y());
  }
  if (!FEditorMode) {
    if (Value & goAlwaysShowEditor)
      ShowEditor();
    else
      HideEditor();
  }
  UpdateScrollRanges();
  viewport()->update();
}

void TVXDrawGrid::SetScrollBars(TScrollStyle Value)
{
  FScrollBars = Value;
  UpdateScrollRanges();
}

void TVXDrawGrid::SetBorderStyle(bool Single)
{
  setFrameShape(Single ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TVXDrawGrid::SetColCount(int Value)
{
  Value = std::max(1, Value);
  if (Value <= FFixedCols)
    FFixedCols = Value - 1;
  ChangeSize(Value, FRowCount);
}

void TVXDrawGrid::SetRowCount(int Value)
{
  Value = std::max(1, Value);
  if (Value <= FFixedRows)
    FFixedRows = Value - 1;
  ChangeSize(FColCount, Value);
}

void TVXDrawGrid::SetFixedCols(int Value)
{
  if (Value < 0)
    IndexError();
  if (Value >= FColCount)
    GridError("SFixedColTooBig");
  FFixedCols = Value;
  FTopLeft.setX(Value);
  // The current cell, the range and the view start at the first scrolling cell.
  FCurrent.setX(Value);
  FAnchor.setX(Value);
  UpdateScrollRanges();
  viewport()->update();
}

void TVXDrawGrid::SetFixedRows(int Value)
{
  if (Value < 0)
    IndexError();
  if (Value >= FRowCount)
    GridError("SFixedRowTooBig");
  FFixedRows = Value;
  FTopLeft.setY(Value);
  // The current cell, the range and the view start at the first scrolling cell.
  FCurrent.setY(Value);
  FAnchor.setY(Value);
  UpdateScrollRanges();
  viewport()->update();
}

void TVXDrawGrid::ChangeSize(int NewColCount, int NewRowCount)
{
  if (qint64(NewColCount) * NewRowCount > MaxGridEntries || NewColCount > MaxGridEntries ||
      NewRowCount > MaxGridEntries)
    GridError("SGridTooLarge");
  const int oldCols = FColCount, oldRows = FRowCount;
  try {
    FColCount = NewColCount;
    FRowCount = NewRowCount;
    if (!FColWidths.empty())
      FColWidths.resize(size_t(NewColCount), FDefaultColWidth);
    if (!FRowHeights.empty())
      FRowHeights.resize(size_t(NewRowCount), FDefaultRowHeight);
    if (!FTabStops.empty())
      FTabStops.resize(size_t(NewColCount), true);
    auto clamp = [&](QPoint& P) {
      P.setX(std::clamp(P.x(), FFixedCols, FColCount - 1));
      P.setY(std::clamp(P.y(), FFixedRows, FRowCount - 1));
    };
    clamp(FCurrent);
    clamp(FAnchor);
    const QPoint max = MaxTopLeft();
    FTopLeft.setX(std::clamp(FTopLeft.x(), FFixedCols, std::max(FFixedCols, max.x())));
    FTopLeft.setY(std::clamp(FTopLeft.y(), FFixedRows, std::max(FFixedRows, max.y())));
    UpdateScrollRanges();
  } catch (...) {
    FColCount = oldCols;
    FRowCount = oldRows;
    viewport()->update();
    throw;
  }
  viewport()->update();
}

bool TVXDrawGrid::TabStops(int Col) const
{
  return FTabStops.empty() || Col < 0 || size_t(Col) >= FTabStops.size() || FTabStops[size_t(Col)];
}

void TVXDrawGrid::SetTabStops(int Col, bool Value)
{
  if (Col < 0 || Col >= FColCount)
    IndexError();
  if (FTabStops.empty())
    FTabStops.assign(size_t(FColCount), true);
  FTabStops[size_t(Col)] = Value;
}

// ---- geometry ----

TVXDrawGrid::TAxis TVXDrawGrid::CalcAxis(bool Horz) const
{
  TAxis a;
  const TVXGridOptions lines = Horz ? (goFixedVertLine | goVertLine) : (goFixedHorzLine | goHorzLine);
  a.LineWidth = (FOptions & lines) ? FGridLineWidth : 0;
  a.FixedCount = Horz ? FFixedCols : FFixedRows;
  a.CellCount = Horz ? FColCount : FRowCount;
  a.FirstGridCell = Horz ? FTopLeft.x() : FTopLeft.y();
  a.Extent = Horz ? viewport()->width() : viewport()->height();
  for (int i = 0; i < a.FixedCount; ++i)
    a.FixedBoundary += Extent(Horz, i) + a.LineWidth;
  a.GridBoundary = a.FullVisBoundary = a.FixedBoundary;
  a.LastFullVisibleCell = a.FirstGridCell;
  for (int i = a.FirstGridCell; i < a.CellCount; ++i) {
    a.GridBoundary += Extent(Horz, i) + a.LineWidth;
    if (a.GridBoundary > a.Extent + a.LineWidth) {
      a.GridBoundary = a.Extent;
      break;
    }
    a.LastFullVisibleCell = i;
    a.FullVisBoundary = a.GridBoundary;
  }
  return a;
}

// The smallest top-left cell that still shows Start as the last fully
// visible cell.
int TVXDrawGrid::CalcMaxCell(const TAxis& A, bool Horz, int Start) const
{
  int result = Start;
  int line = A.Extent + A.LineWidth;
  for (int i = Start; i >= A.FixedCount; --i) {
    const int ext = Extent(Horz, i);
    if (ext > 0) {
      line -= ext + A.LineWidth;
      if (line < A.FixedBoundary) {
        if (result == Start && Extent(Horz, Start) <= 0)
          result = i;
        break;
      }
      result = i;
    }
  }
  return result;
}

QPoint TVXDrawGrid::MaxTopLeft() const
{
  return {CalcMaxCell(CalcAxis(true), true, FColCount - 1),
          CalcMaxCell(CalcAxis(false), false, FRowCount - 1)};
}

int TVXDrawGrid::LinePos(const TAxis& A, bool Horz, int Index) const
{
  int pos = 0;
  if (Index < A.FixedCount) {
    for (int i = 0; i < Index; ++i)
      pos += Extent(Horz, i) + A.LineWidth;
    return pos;
  }
  if (Index < A.FirstGridCell)
    return -1;
  pos = A.FixedBoundary;
  for (int i = A.FirstGridCell; i < Index; ++i) {
    pos += Extent(Horz, i) + A.LineWidth;
    if (pos > A.Extent)
      return -1;
  }
  return pos > A.Extent ? -1 : pos;
}

QRect TVXDrawGrid::CellRect(int ACol, int ARow) const
{
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount)
    return {};
  const TAxis h = CalcAxis(true), v = CalcAxis(false);
  const int x = LinePos(h, true, ACol), y = LinePos(v, false, ARow);
  if (x < 0 || y < 0 || x >= h.Extent || y >= v.Extent)
    return {};
  return {x, y, Extent(true, ACol), Extent(false, ARow)};
}

QPoint TVXDrawGrid::MouseCoord(int X, int Y) const
{
  auto calc = [this](const TAxis& A, bool Horz, int N) {
    int start, stop, line;
    if (N < A.FixedBoundary) {
      start = 0;
      stop = A.FixedCount - 1;
      line = 0;
    } else {
      start = A.FirstGridCell;
      stop = A.CellCount - 1;
      line = A.FixedBoundary;
      if (N >= A.GridBoundary && A.GridBoundary < A.Extent)
        return -1;
    }
    for (int i = start; i <= stop; ++i) {
      line += Extent(Horz, i) + A.LineWidth;
      if (N < line)
        return i;
      if (line > A.Extent)
        break;
    }
    return -1;
  };
  const int c = calc(CalcAxis(true), true, X);
  const int r = calc(CalcAxis(false), false, Y);
  if (c < 0 || r < 0)
    return {-1, -1};
  return {c, r};
}

int TVXDrawGrid::VisibleColCount() const { return CalcAxis(true).LastFullVisibleCell - LeftCol() + 1; }
int TVXDrawGrid::VisibleRowCount() const { return CalcAxis(false).LastFullVisibleCell - TopRow() + 1; }

QRect TVXDrawGrid::Selection() const
{
  return QRect(QPoint(std::min(FCurrent.x(), FAnchor.x()), std::min(FCurrent.y(), FAnchor.y())),
               QPoint(std::max(FCurrent.x(), FAnchor.x()), std::max(FCurrent.y(), FAnchor.y())));
}

// ---- scrolling ----

void TVXDrawGrid::MoveTopLeft(int ALeft, int ATop)
{
  const QPoint max = MaxTopLeft();
  ALeft = std::clamp(ALeft, FFixedCols, std::max(FFixedCols, max.x()));
  ATop = std::clamp(ATop, FFixedRows, std::max(FFixedRows, max.y()));
  if (ALeft == FTopLeft.x() && ATop == FTopLeft.y())
    return;
  FTopLeft = QPoint(ALeft, ATop);
  UpdateScrollPos();
  viewport()->update();
  UpdateEditor();
  if (OnTopLeftChanged)
    OnTopLeftChanged(this);
}

void TVXDrawGrid::UpdateScrollRanges()
{
  const QPoint max = MaxTopLeft();
  const bool canH = max.x() > FFixedCols, canV = max.y() > FFixedRows;
  const bool wantH = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
  const bool wantV = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
  setHorizontalScrollBarPolicy(wantH ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(wantV ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  const QSignalBlocker bh(horizontalScrollBar()), bv(verticalScrollBar());
  horizontalScrollBar()->setRange(0, canH && wantH ? ScrollRange : 0);
  verticalScrollBar()->setRange(0, canV && wantV ? ScrollRange : 0);
  UpdateScrollPos();
}

void TVXDrawGrid::UpdateScrollPos()
{
  const QPoint max = MaxTopLeft();
  auto pos = [](int Top, int Fixed, int Max) {
    return Max > Fixed ? MulDiv(Top - Fixed, ScrollRange, Max - Fixed) : 0;
  };
  const QSignalBlocker bh(horizontalScrollBar()), bv(verticalScrollBar());
  horizontalScrollBar()->setValue(pos(FTopLeft.x(), FFixedCols, max.x()));
  verticalScrollBar()->setValue(pos(FTopLeft.y(), FFixedRows, max.y()));
}

void TVXDrawGrid::ScrollAxis(bool Horz, int Action)
{
  const TAxis a = CalcAxis(Horz);
  const QPoint maxTL = MaxTopLeft();
  const int max = Horz ? maxTL.x() : maxTL.y();
  const int top = a.FirstGridCell;
  int next = top;
  switch (Action) {
  case QAbstractSlider::SliderSingleStepSub:
    next = top - 1;
    while (next > a.FixedCount && Extent(Horz, next) == 0)
      --next;
    break;
  case QAbstractSlider::SliderSingleStepAdd:
    next = top + 1;
    while (next < max && Extent(Horz, next) == 0)
      ++next;
    break;
  case QAbstractSlider::SliderPageStepAdd: next = std::max(a.LastFullVisibleCell, top + 1); break;
  case QAbstractSlider::SliderPageStepSub: {
    int room = a.Extent - a.FixedBoundary;
    next = top;
    while (next > a.FixedCount) {
      room -= Extent(Horz, next - 1) + a.LineWidth;
      if (room < 0)
        break;
      --next;
    }
    next = std::min(next, top - 1);
    break;
  }
  case QAbstractSlider::SliderToMinimum: next = a.FixedCount; break;
  case QAbstractSlider::SliderToMaximum: next = max; break;
  default: return;
  }
  Horz ? MoveTopLeft(next, TopRow()) : MoveTopLeft(LeftCol(), next);
}

void TVXDrawGrid::OnScrollAction(bool Horz, int Action)
{
  QScrollBar* sb = Horz ? horizontalScrollBar() : verticalScrollBar();
  if (hasFocus() == false && isVisible() && focusPolicy() != Qt::NoFocus)
    setFocus(Qt::OtherFocusReason);
  if (Action == QAbstractSlider::SliderMove) {
    // The thumb is followed while dragged only with goThumbTracking.
    if (!(FOptions & goThumbTracking) && sb->isSliderDown())
      return;
    const QPoint max = MaxTopLeft();
    const int fixed = Horz ? FFixedCols : FFixedRows;
    const int span = (Horz ? max.x() : max.y()) - fixed;
    const int top = fixed + (span > 0 ? MulDiv(sb->sliderPosition(), span, ScrollRange) : 0);
    Horz ? MoveTopLeft(top, TopRow()) : MoveTopLeft(LeftCol(), top);
    return;
  }
  ScrollAxis(Horz, Action);
  const QPoint max = MaxTopLeft();
  const int fixed = Horz ? FFixedCols : FFixedRows;
  const int m = Horz ? max.x() : max.y();
  const int t = Horz ? LeftCol() : TopRow();
  sb->setSliderPosition(m > fixed ? MulDiv(t - fixed, ScrollRange, m - fixed) : 0);
}

// ---- current cell ----

void TVXDrawGrid::CheckCell(int ACol, int ARow) const
{
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
    IndexError();
}

bool TVXDrawGrid::SelectCell(int ACol, int ARow)
{
  bool can = true;
  if (OnSelectCell)
    OnSelectCell(this, ACol, ARow, can);
  return can;
}

// A cell up to one beyond the last fully visible column and row counts as
// in view, so a cell cut by the edge is selected without scrolling.
void TVXDrawGrid::ClampInView(int ACol, int ARow)
{
  const TAxis h = CalcAxis(true), v = CalcAxis(false);
  int left = LeftCol(), top = TopRow();
  if (ACol >= FFixedCols) {
    if (ACol < left)
      left = ACol;
    else if (ACol > h.LastFullVisibleCell + 1)
      left = CalcMaxCell(h, true, ACol);
  }
  if (ARow >= FFixedRows) {
    if (ARow < top)
      top = ARow;
    else if (ARow > v.LastFullVisibleCell + 1)
      top = CalcMaxCell(v, false, ARow);
  }
  MoveTopLeft(left, top);
}

void TVXDrawGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
  CheckCell(ACol, ARow);
  if (FOptions & goRowSelect)
    ACol = FFixedCols;
  if (!SelectCell(ACol, ARow))
    return;
  if (!(FOptions & goAlwaysShowEditor))
    HideEditor();
  FCurrent = QPoint(ACol, ARow);
  if (MoveAnchor || !(FOptions & goRangeSelect)) {
    FAnchor = FCurrent;
    if (FOptions & goRowSelect)
      FAnchor.setX(FColCount - 1);
  }
  ClampInView(ACol, ARow);
  viewport()->update();
  UpdateEditor();
}

// ---- editor ----

bool TVXDrawGrid::CanEditShow() const
{
  return (FOptions & goEditing) && !(FOptions & goRowSelect) &&
         (FEditorMode || (FOptions & goAlwaysShowEditor));
}

void TVXDrawGrid::SetEditorMode(bool Value)
{
  if (Value == FEditorMode)
    return;
  FEditorMode = Value;
  if (Value) {
    ShowEditor();
    if (FEditor && FEditor->isVisible())
      FEditor->end(false);
  } else if (!(FOptions & goAlwaysShowEditor))
    HideEditor();
}

void TVXDrawGrid::ShowEditor()
{
  if (!CanEditShow())
    return;
  if (!FEditor)
    FEditor = new TInplaceEdit(this);
  FEditCell = FCurrent;
  QString text, mask;
  if (OnGetEditText)
    OnGetEditText(this, Col(), Row(), text);
  if (OnGetEditMask)
    OnGetEditMask(this, Col(), Row(), mask);
  FEditor->setInputMask(mask);
  FEditor->setMaxLength(32767);
  FEditor->setText(text);
  const QRect r = CellRect(Col(), Row());
  FEditor->setGeometry(r);
  FEditor->setTextMargins(2, 2, 2, 2);
  FEditor->selectAll();
  FEditor->show();
  if (hasFocus())
    FEditor->setFocus();
}

void TVXDrawGrid::HideEditor()
{
  if (!FEditor || !FEditor->isVisible())
    return;
  const bool hadFocus = FEditor->hasFocus();
  FEditor->hide();
  FEditCell = QPoint(-1, -1);
  if (hadFocus)
    setFocus();
}

void TVXDrawGrid::UpdateEditor()
{
  if (!FEditor || !FEditor->isVisible())
    return;
  if (FEditCell != FCurrent) {
    ShowEditor();
    return;
  }
  const QRect r = CellRect(Col(), Row());
  if (r.isEmpty())
    FEditor->hide();
  else
    FEditor->setGeometry(r);
}

// ---- rows and columns ----

void TVXDrawGrid::MoveColumn(int FromIndex, int ToIndex)
{
  CheckCell(FromIndex, 0);
  CheckCell(ToIndex, 0);
  if (FromIndex == ToIndex)
    return;
  if (!FColWidths.empty()) {
    const int w = FColWidths[size_t(FromIndex)];
    FColWidths.erase(FColWidths.begin() + FromIndex);
    FColWidths.insert(FColWidths.begin() + ToIndex, w);
  }
  if (!FTabStops.empty()) {
    const bool t = FTabStops[size_t(FromIndex)];
    FTabStops.erase(FTabStops.begin() + FromIndex);
    FTabStops.insert(FTabStops.begin() + ToIndex, t);
  }
  auto move = [&](int I) {
    if (I == FromIndex)
      return ToIndex;
    if (FromIndex < ToIndex && I > FromIndex && I <= ToIndex)
      return I - 1;
    if (FromIndex > ToIndex && I >= ToIndex && I < FromIndex)
      return I + 1;
    return I;
  };
  FCurrent.setX(move(FCurrent.x()));
  FAnchor.setX(move(FAnchor.x()));
  if (FEditCell.x() >= 0)
    FEditCell.setX(move(FEditCell.x()));
  viewport()->update();
  if (OnColumnMoved)
    OnColumnMoved(this, FromIndex, ToIndex);
}

void TVXDrawGrid::MoveRow(int FromIndex, int ToIndex)
{
  CheckCell(0, FromIndex);
  CheckCell(0, ToIndex);
  if (FromIndex == ToIndex)
    return;
  if (!FRowHeights.empty()) {
    const int h = FRowHeights[size_t(FromIndex)];
    FRowHeights.erase(FRowHeights.begin() + FromIndex);
    FRowHeights.insert(FRowHeights.begin() + ToIndex, h);
  }
  auto move = [&](int I) {
    if (I == FromIndex)
      return ToIndex;
    if (FromIndex < ToIndex && I > FromIndex && I <= ToIndex)
      return I - 1;
    if (FromIndex > ToIndex && I >= ToIndex && I < FromIndex)
      return I + 1;
    return I;
  };
  FCurrent.setY(move(FCurrent.y()));
  FAnchor.setY(move(FAnchor.y()));
  if (FEditCell.y() >= 0)
    FEditCell.setY(move(FEditCell.y()));
  viewport()->update();
  if (OnRowMoved)
    OnRowMoved(this, FromIndex, ToIndex);
}

void TVXDrawGrid::DeleteColumn(int ACol)
{
  if (FColCount <= 1)
    GridError("STooManyDeleted");
  MoveColumn(ACol, FColCount - 1);
  SetColCount(FColCount - 1);
}

void TVXDrawGrid::DeleteRow(int ARow)
{
  if (FRowCount <= 1)
    GridError("STooManyDeleted");
  MoveRow(ARow, FRowCount - 1);
  SetRowCount(FRowCount - 1);
}

void TVXDrawGrid::InvalidateCell(int ACol, int ARow)
{
  const QRect r = CellRect(ACol, ARow);
  if (!r.isEmpty())
    viewport()->update(r);
}

// ---- painting ----

void TVXDrawGrid::PaintRegion(QPainter& Painter, const TAxis& H, const TAxis& V, int Col0, int Col1, int Row0,
                              int Row1, bool FixedRegion, int X0, int Y0)
{
  const QRect sel = Selection();
  const bool focused = hasFocus() || (FEditor && FEditor->hasFocus());
  int y = Y0;
  for (int row = Row0; row <= Row1 && y < V.Extent; ++row) {
    const int rh = Extent(false, row);
    int x = X0;
    for (int col = Col0; col <= Col1 && x < H.Extent; ++col) {
      const int cw = Extent(true, col);
      const QRect r(x, y, cw, rh);
      const bool fixedCell = col < FFixedCols || row < FFixedRows;
      TVXGridDrawState state = 0;
      if (fixedCell)
        state |= gdFixed;
      if (!fixedCell && focused && col == FCurrent.x() && row == FCurrent.y())
        state |= gdFocused;
      if (!fixedCell && sel.contains(col, row))
        state |= gdSelected;
      const bool editing = (state & gdFocused) && FEditor && FEditor->isVisible();
      if (!editing) {
        if (DefaultDrawing) {
          const bool hl = (state & gdSelected) &&
                          (!(state & gdFocused) || (FOptions & (goDrawFocusSelected | goRowSelect)));
          Painter.fillRect(r, hl ? palette().color(QPalette::Highlight) : (fixedCell ? FixedColor : Color));
        }
        if (OnDrawCell) {
          platform::PainterCanvas canvas(&Painter, platform::DT_RASDISPLAY, 96, 96);
          FCanvas = &canvas;
          OnDrawCell(this, col, row, r, state);
          FCanvas = nullptr;
        }
        if (DefaultDrawing && fixedCell && Ctl3D) {
          Painter.setPen(palette().color(QPalette::Light));
          if (FOptions & goFixedHorzLine)
            Painter.drawLine(r.left(), r.top(), r.right(), r.top());
          if (FOptions & goFixedVertLine)
            Painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
          Painter.setPen(palette().color(QPalette::Mid));
          if (FOptions & goFixedHorzLine)
            Painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
          if (FOptions & goFixedVertLine)
            Painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
        if (DefaultDrawing && (state & gdFocused) && !(FOptions & goRowSelect) &&
            !((FOptions & goEditing) && (FOptions & goAlwaysShowEditor))) {
          Painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
          Painter.setBrush(Qt::NoBrush);
          Painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
      }
      // Grid lines: right of and below the cell, in the region's colours.
      if (H.LineWidth > 0) {
        const bool on = FOptions & (FixedRegion ? goFixedVertLine : goVertLine);
        const QColor lc =
          !on ? (FixedRegion ? FixedColor : Color)
              : (FixedRegion ? QColor(Qt::black)
                             : (Color == QColor(192, 192, 192) ? QColor(Qt::gray) : QColor(192, 192, 192)));
        Painter.fillRect(QRect(x + cw, y, H.LineWidth, rh + V.LineWidth), lc);
      }
      if (V.LineWidth > 0) {
        const bool on = FOptions & (FixedRegion ? goFixedHorzLine : goHorzLine);
        const QColor lc =
          !on ? (FixedRegion ? FixedColor : Color)
              : (FixedRegion ? QColor(Qt::black)
                             : (Color == QColor(192, 192, 192) ? QColor(Qt::gray) : QColor(192, 192, 192)));
        Painter.fillRect(QRect(x, y + rh, cw + H.LineWidth, V.LineWidth), lc);
      }
      x += cw + H.LineWidth;
    }
    y += rh + V.LineWidth;
  }
}

void TVXDrawGrid::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(viewport());
    const TAxis h = CalcAxis(true), v = CalcAxis(false);
    const int lastCol = FColCount - 1, lastRow = FRowCount - 1;
    PaintRegion(p, h, v, 0, FFixedCols - 1, 0, FFixedRows - 1, true, 0, 0);
    PaintRegion(p, h, v, LeftCol(), lastCol, 0, FFixedRows - 1, true, h.FixedBoundary, 0);
    PaintRegion(p, h, v, 0, FFixedCols - 1, TopRow(), lastRow, true, 0, v.FixedBoundary);
    PaintRegion(p, h, v, LeftCol(), lastCol, TopRow(), lastRow, false, h.FixedBoundary, v.FixedBoundary);
    if ((FOptions & goRowSelect) && DefaultDrawing && hasFocus()) {
      const QRect a = CellRect(std::max(FFixedCols, LeftCol()), Row());
      if (!a.isEmpty()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(QRect(a.left(), a.top(), h.GridBoundary - a.left(), a.height()).adjusted(0, 0, -1, -1));
      }
    }
    // Beyond the last column and row.
    const int right = h.GridBoundary < h.Extent ? h.GridBoundary : h.Extent;
    const int bottom = v.GridBoundary < v.Extent ? v.GridBoundary : v.Extent;
    if (right < h.Extent)
      p.fillRect(QRect(right, 0, h.Extent - right, v.Extent), Color);
    if (bottom < v.Extent)
      p.fillRect(QRect(0, bottom, right, v.Extent - bottom), Color);
    PaintDragFeedback(p);
  });
}

bool TVXDrawGrid::DragFeedbackLine(bool& Horz, int& Pos, int& Width) const
{
  const bool sizing = FState == TGridState::ColSizing || FState == TGridState::RowSizing;
  const bool moving = FState == TGridState::ColMoving || FState == TGridState::RowMoving;
  if (!sizing && !moving)
    return false;
  Horz = FState == TGridState::ColSizing || FState == TGridState::ColMoving;
  Width = moving ? 5 : 1;
  Pos = FSizingPos;
  if (moving) {
    const QRect r = Horz ? CellRect(FMovePos, 0) : CellRect(0, FMovePos);
    if (r.isEmpty())
      return false;
    if (Horz)
      Pos = FMovePos > FMoveIndex ? r.right() + 1 : r.left();
    else
      Pos = FMovePos > FMoveIndex ? r.bottom() + 1 : r.top();
  }
  return true;
}

void TVXDrawGrid::UpdateDragFeedback()
{
  bool horz = false;
  int pos = 0, width = 0;
  if (!DragFeedbackLine(horz, pos, width))
    return;
  // Only the strip under the line is painted again, not every cell.
  const QRect client = viewport()->rect();
  const int from = pos - width / 2 - 1, size = width + 2;
  viewport()->update(horz ? QRect(from, 0, size, client.height()) : QRect(0, from, client.width(), size));
}

void TVXDrawGrid::PaintDragFeedback(QPainter& Painter)
{
  bool horz = false;
  int pos = 0, width = 0;
  if (!DragFeedbackLine(horz, pos, width))
    return;
  Painter.save();
  Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  Painter.setPen(QPen(QColor(255, 255, 255), width, Qt::DotLine, Qt::FlatCap));
  const QRect client = viewport()->rect();
  if (horz)
    Painter.drawLine(pos, 0, pos, client.height());
  else
    Painter.drawLine(0, pos, client.width(), pos);
  Painter.restore();
}

void TVXDrawGrid::resizeEvent(QResizeEvent* Event)
{
  QAbstractScrollArea::resizeEvent(Event);
  RunCommand([&] {
    UpdateScrollRanges();
    const QPoint max = MaxTopLeft();
    if (LeftCol() > max.x() || TopRow() > max.y())
      MoveTopLeft(std::min(LeftCol(), max.x()), std::min(TopRow(), max.y()));
    UpdateEditor();
    if (OnResize)
      OnResize(this);
  });
}

// ---- keyboard ----

void TVXDrawGrid::keyPressEvent(QKeyEvent* Event)
{
  RunCommand([&] { KeyDown(Event); });
}

void TVXDrawGrid::KeyDown(QKeyEvent* Event)
{
  if (OnKeyDown && OnKeyDown(this, Event))
    return;
  const bool ctrl = Event->modifiers() & Qt::ControlModifier;
  const bool shift = Event->modifiers() & Qt::ShiftModifier;
  const bool rowSelect = FOptions & goRowSelect;
  const TAxis h = CalcAxis(true), v = CalcAxis(false);
  const int pageH = std::max(1, h.LastFullVisibleCell - LeftCol());
  const int pageV = std::max(1, v.LastFullVisibleCell - TopRow());
  QPoint cur = FCurrent, top = FTopLeft;
  switch (Event->key()) {
  case Qt::Key_Up: ctrl ? top.ry()-- : cur.ry()--; break;
  case Qt::Key_Down: ctrl ? top.ry()++ : cur.ry()++; break;
  case Qt::Key_Left:
    if (rowSelect)
      cur.ry()--;
    else if (ctrl) {
      cur.rx() -= pageH;
      top.rx() -= pageH;
    } else
      cur.rx()--;
    break;
  case Qt::Key_Right:
    if (rowSelect)
      cur.ry()++;
    else if (ctrl) {
      cur.rx() += pageH;
      top.rx() += pageH;
    } else
      cur.rx()++;
    break;
  case Qt::Key_PageUp:
    if (ctrl)
      cur.setY(TopRow());
    else {
      cur.ry() -= pageV;
      top.ry() -= pageV;
    }
    break;
  case Qt::Key_PageDown:
    if (ctrl)
      cur.setY(v.LastFullVisibleCell);
    else {
      cur.ry() += pageV;
      top.ry() += pageV;
    }
    break;
  case Qt::Key_Home:
    if (ctrl)
      cur = QPoint(FFixedCols, FFixedRows);
    else if (rowSelect)
      cur.setY(FFixedRows);
    else
      cur.setX(FFixedCols);
    break;
  case Qt::Key_End:
    if (ctrl)
      cur = QPoint(FColCount - 1, FRowCount - 1);
    else if (rowSelect)
      cur.setY(FRowCount - 1);
    else
      cur.setX(FColCount - 1);
    break;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: {
    if (!(FOptions & goTabs) || rowSelect || (Event->modifiers() & Qt::AltModifier)) {
      Event->ignore();
      return;
    }
    const bool back = Event->key() == Qt::Key_Backtab || shift;
    for (int n = 0; n < FColCount * 2; ++n) {
      if (back) {
        if (--cur.rx() < FFixedCols) {
          cur.setX(FColCount - 1);
          if (--cur.ry() < FFixedRows)
            cur.setY(FRowCount - 1);
        }
      } else if (++cur.rx() >= FColCount) {
        cur.setX(FFixedCols);
        if (++cur.ry() >= FRowCount)
          cur.setY(FFixedRows);
      }
      if (TabStops(cur.x()))
        break;
    }
    FocusCell(cur.x(), cur.y(), true);
    if (OnClick)
      OnClick(this);
    return;
  }
  case Qt::Key_F2:
    if (!ctrl)
      SetEditorMode(true);
    return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (!(FOptions & goAlwaysShowEditor))
      SetEditorMode(!FEditorMode);
    return;
  case Qt::Key_Escape:
    if (FEditorMode && !(FOptions & goAlwaysShowEditor)) {
      FEditorMode = false;
      HideEditor();
    }
    return;
  default:
    if ((FOptions & goEditing) && !rowSelect && !Event->text().isEmpty() && Event->text()[0].isPrint()) {
      SetEditorMode(true);
      if (FEditor && FEditor->isVisible()) {
        FEditor->setText(Event->text());
        if (OnSetEditText)
          OnSetEditText(this, Col(), Row(), FEditor->text());
      }
      return;
    }
    QAbstractScrollArea::keyPressEvent(Event);
    return;
  }
  const QPoint max = MaxTopLeft();
  top.setX(std::clamp(top.x(), FFixedCols, std::max(FFixedCols, max.x())));
  top.setY(std::clamp(top.y(), FFixedRows, std::max(FFixedRows, max.y())));
  if (top != FTopLeft)
    MoveTopLeft(top.x(), top.y());
  cur.setX(std::clamp(cur.x(), FFixedCols, FColCount - 1));
  cur.setY(std::clamp(cur.y(), FFixedRows, FRowCount - 1));
  if (cur != FCurrent)
    FocusCell(cur.x(), cur.y(), !shift);
  if (OnClick)
    OnClick(this);
}

// ---- mouse ----

int TVXDrawGrid::SizingZone(const QPoint& P, bool& Horz, int& Index) const
{
  const TAxis h = CalcAxis(true), v = CalcAxis(false);
  auto zone = [&](const TAxis& A, bool H, int N) {
    for (int i = A.FirstGridCell; i < A.CellCount; ++i) {
      const int pos = LinePos(A, H, i);
      if (pos < 0)
        break;
      const int line = pos + Extent(H, i);
      const int start = A.LineWidth >= 7 ? line : line - (7 - A.LineWidth) / 2;
      const int stop = A.LineWidth >= 7 ? line + A.LineWidth - 1 : start + 7;
      if (N >= start && N <= stop)
        return i;
    }
    return -1;
  };
  if ((FOptions & goColSizing) && P.y() < v.FixedBoundary) {
    Index = zone(h, true, P.x());
    Horz = true;
    if (Index >= 0)
      return LinePos(h, true, Index);
  }
  if ((FOptions & goRowSizing) && P.x() < h.FixedBoundary) {
    Index = zone(v, false, P.y());
    Horz = false;
    if (Index >= 0)
      return LinePos(v, false, Index);
  }
  Index = -1;
  return -1;
}

bool TVXDrawGrid::viewportEvent(QEvent* Event)
{
  if (Event->type() == QEvent::MouseMove && FState == TGridState::Normal) {
    bool horz = false;
    int index = -1;
    SizingZone(static_cast<QMouseEvent*>(Event)->position().toPoint(), horz, index);
    viewport()->setCursor(index >= 0 ? (horz ? Qt::SplitHCursor : Qt::SplitVCursor) : Qt::ArrowCursor);
  }
  return QAbstractScrollArea::viewportEvent(Event);
}

void TVXDrawGrid::mousePressEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    HideEditor();
    if (!hasFocus())
      setFocus(Qt::MouseFocusReason);
    if (Event->button() != Qt::LeftButton)
      return;
    const QPoint p = Event->position().toPoint();
    bool horz = false;
    int index = -1;
    const int start = SizingZone(p, horz, index);
    if (index >= 0) {
      FState = horz ? TGridState::ColSizing : TGridState::RowSizing;
      FSizingIndex = index;
      FSizingOfs = start;
      FSizingPos = horz ? p.x() : p.y();
      UpdateDragFeedback();
      return;
    }
    const QPoint cell = MouseCoord(p.x(), p.y());
    if (cell.x() < 0)
      return;
    const bool rowMove = (FOptions & goRowMoving) && cell.x() < FFixedCols && cell.y() >= FFixedRows;
    const bool colMove = (FOptions & goColMoving) && cell.y() < FFixedRows && cell.x() >= FFixedCols;
    if (rowMove || colMove) {
      FState = rowMove ? TGridState::RowMoving : TGridState::ColMoving;
      FMoveIndex = FMovePos = rowMove ? cell.y() : cell.x();
      FMousePos = p;
      FMoveTimer->start();
      UpdateDragFeedback();
      return;
    }
    if (cell.x() < FFixedCols || cell.y() < FFixedRows)
      return;
    if ((FOptions & goEditing) && !(FOptions & goRowSelect)) {
      if (cell == FCurrent)
        SetEditorMode(true);
      else
        FocusCell(cell.x(), cell.y(), true);
      FEditorClickTime = Event->timestamp();
      FEditorClickValid = FEditor && FEditor->isVisible();
      if (OnClick)
        OnClick(this);
      return;
    }
    // Selecting: no timer, the view never scrolls on its own.
    FState = TGridState::Selecting;
    if ((Event->modifiers() & Qt::ShiftModifier) && (FOptions & goRangeSelect)) {
      FAnchor = cell;
      viewport()->update();
    } else
      FocusCell(cell.x(), cell.y(), true);
  });
}

void TVXDrawGrid::mouseMoveEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    const QPoint p = Event->position().toPoint();
    if (FState == TGridState::ColSizing || FState == TGridState::RowSizing) {
      UpdateDragFeedback();
      FSizingPos = FState == TGridState::ColSizing ? p.x() : p.y();
      UpdateDragFeedback();
      return;
    }
    if (FState == TGridState::RowMoving || FState == TGridState::ColMoving) {
      TrackMovePos(p);
      return;
    }
    if (FState != TGridState::Selecting)
      return;
    const TAxis h = CalcAxis(true), v = CalcAxis(false);
    QPoint cell = MouseCoord(std::min(p.x(), h.Extent - 1), std::min(p.y(), v.Extent - 1));
    if (cell.x() < 0)
      return;
    cell.setX(std::clamp(cell.x(), FFixedCols, std::min(FColCount - 1, h.LastFullVisibleCell + 1)));
    cell.setY(std::clamp(cell.y(), FFixedRows, std::min(FRowCount - 1, v.LastFullVisibleCell + 1)));
    if (FOptions & goRangeSelect) {
      if (cell != FAnchor) {
        FAnchor = cell;
        if (FOptions & goRowSelect)
          FAnchor.setX(FColCount - 1);
        viewport()->update();
      }
    } else if (cell != FCurrent)
      FocusCell(cell.x(), cell.y(), true);
  });
}

void TVXDrawGrid::mouseReleaseEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    const QPoint p = Event->position().toPoint();
    if (FState == TGridState::RowMoving || FState == TGridState::ColMoving)
      TrackMovePos(p);
    UpdateDragFeedback(); // the line or the mark goes
    const TGridState state = FState;
    FState = TGridState::Normal;
    FMoveTimer->stop();
    if (state == TGridState::ColSizing || state == TGridState::RowSizing) {
      const int size = (state == TGridState::ColSizing ? p.x() : p.y()) - FSizingOfs;
      if (size > 1)
        state == TGridState::ColSizing ? SetColWidths(FSizingIndex, size) : SetRowHeights(FSizingIndex, size);
      return;
    }
    if (state == TGridState::RowMoving || state == TGridState::ColMoving) {
      if (FMovePos != FMoveIndex)
        state == TGridState::RowMoving ? MoveRow(FMoveIndex, FMovePos) : MoveColumn(FMoveIndex, FMovePos);
      return;
    }
    if (state == TGridState::Selecting && OnClick)
      OnClick(this);
  });
}

void TVXDrawGrid::mouseDoubleClickEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    if (Event->button() == Qt::LeftButton && OnDblClick)
      OnDblClick(this);
  });
}

void TVXDrawGrid::wheelEvent(QWheelEvent* Event)
{
  Event->accept();
  RunCommand([&] {
    if (OnMouseWheel && OnMouseWheel(this, Event))
      return;
    // One row per notch, as the scroll bar's arrows; the current cell stays.
    FWheelAccumulator += Event->angleDelta().y();
    while (FWheelAccumulator >= 120) {
      FWheelAccumulator -= 120;
      ScrollAxis(false, QAbstractSlider::SliderSingleStepSub);
    }
    while (FWheelAccumulator <= -120) {
      FWheelAccumulator += 120;
      ScrollAxis(false, QAbstractSlider::SliderSingleStepAdd);
    }
  });
}

void TVXDrawGrid::focusInEvent(QFocusEvent* Event)
{
  QAbstractScrollArea::focusInEvent(Event);
  viewport()->update();
}

void TVXDrawGrid::focusOutEvent(QFocusEvent* Event)
{
  QAbstractScrollArea::focusOutEvent(Event);
  CancelDrag();
  viewport()->update();
}

void TVXDrawGrid::CancelDrag()
{
  FState = TGridState::Normal;
  FMoveTimer->stop();
}

void TVXDrawGrid::TrackMovePos(const QPoint& P)
{
  FMousePos = P;
  const bool horz = FState == TGridState::ColMoving;
  const TAxis h = CalcAxis(true), v = CalcAxis(false);
  // The drop place stays within the scrolling cells shown.
  const int x =
    std::clamp(P.x(), h.FixedBoundary, std::max(h.FixedBoundary, std::min(h.GridBoundary, h.Extent) - 1));
  const int y =
    std::clamp(P.y(), v.FixedBoundary, std::max(v.FixedBoundary, std::min(v.GridBoundary, v.Extent) - 1));
  const QPoint cell = MouseCoord(horz ? x : 0, horz ? 0 : y); // the drag started on a fixed cell there
  const int index = horz ? cell.x() : cell.y();
  const int fixed = horz ? FFixedCols : FFixedRows;
  if (index >= fixed && index != FMovePos) {
    UpdateDragFeedback();
    FMovePos = index;
    UpdateDragFeedback();
  }
}

void TVXDrawGrid::MoveTimerTick()
{
  if (FState != TGridState::RowMoving && FState != TGridState::ColMoving)
    return;
  const bool horz = FState == TGridState::ColMoving;
  const TAxis a = CalcAxis(horz);
  const int n = horz ? FMousePos.x() : FMousePos.y();
  if (n < a.FixedBoundary)
    ScrollAxis(horz, QAbstractSlider::SliderSingleStepSub);
  else if (n >= std::min(a.GridBoundary, a.Extent))
    ScrollAxis(horz, QAbstractSlider::SliderSingleStepAdd);
  else
    return;
  TrackMovePos(FMousePos);
  viewport()->update();
}
