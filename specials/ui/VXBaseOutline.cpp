/*
 * Draws folder trees as flat list widgets. Each list row stores in Qt::UserRole the index of a
 * line in a TVXOutlDataList, and a delegate hands painting to PaintRow, which sets FCanvas for the
 * Draw helpers that each subclass's DrawRow combines. TVXLayoutOutline fills its data from a
 * TFolderScanner run and expands or collapses branches by changing Visible and Expanded, then
 * rebuilds the rows. TVXSelectOutline draws a mark per line; Select sets it along the parent chain
 * and Deselect clears it down the subtree. TVXPreviewOutline lists only visible, selected lines,
 * recomputes IsLastShown on each rebuild, and draws its parts according to three switches.
 */
#include "specials/ui/VXBaseOutline.h"

#include "core/ui/CommandWrapper.h"
#include "specials/FolderScanner.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <array>

namespace {

// 4-bit style pictures: '#' grey, 'k' black, 'y' folder yellow, 'd' dark
// yellow, '.' white, ' ' transparent.
struct OutlinePicture
{
  int Id;
  // All rows of one picture have the same length; the image width is taken from the first row.
  std::vector<const char*> Rows;
};

const std::array<OutlinePicture, 8>& OutlinePictures()
{
  // Built once, on the first call, and shared by every outline.
  static const std::array<OutlinePicture, 8> P = {{
    {9801,
     {"  kkkkk        ", " kyyyyyk       ", "kkkkkkkkkkkkkk ", "kyyyyyyyyyyyyk ", "kyyyyyyyyyyyyk ",
      "kyyyyyyyyyyyyk ", "kyyyyyyyyyyyyk ", "kyyyyyyyyyyyyk ", "kyyyyyyyyyyyyk ", "kyyyyyyyyyyyyk ",
      "kyyyyyyyyyyyyk ", "kkkkkkkkkkkkkk ", "               "}},
    {9802,
     {"  kkkkk         ", " kyyyyyk        ", "kyyyyyyykkkkkk  ", "kyykkkkkkkkkkkkk", "kyyk.yyyyyyyyyk ",
      "kyk.yyyyyyyyyk  ", "kyk.yyyyyyyyyk  ", "kk.yyyyyyyyyk   ", "kk.yyyyyyyyyk   ", "k.yyyyyyyyyk    ",
      "k.yyyyyyyyyk    ", "kkkkkkkkkkkk    ", "                "}},
    {9803,
     {"#########", "#.......#", "#...k...#", "#...k...#", "#.kkkkk.#", "#...k...#", "#...k...#", "#.......#",
      "#########"}},
    {9804,
     {"#########", "#.......#", "#.......#", "#.......#", "#.kkkkk.#", "#.......#", "#.......#", "#.......#",
      "#########"}},
    {9805,
     {"kkkkkkkkkk", "k........k", "k........k", "k........k", "k........k", "k........k", "k........k",
      "k........k", "k........k", "kkkkkkkkkk"}},
    {9807,
     {"kkkkkkkkkk", "k........k", "k.......#k", "k......##k", "k#....##.k", "k##..##..k", "k.####...k",
      "k..##....k", "k........k", "kkkkkkkkkk"}},
    {9806,
     {"kkkkkkkkkk", "k........k", "k.......kk", "k......kkk", "kk....kk.k", "kkk..kk..k", "k.kkkk...k",
      "k..kk....k", "k........k", "kkkkkkkkkk"}},
    {9808,
     {"kkkkkkkkk", "k.......k", "k...k...k", "k...k...k", "k.kkkkk.k", "k...k...k", "k...k...k", "k.......k",
      "kkkkkkkkk"}},
  }};
  return P;
}

class TVXOutlineDelegate : public QStyledItemDelegate
{
public:
  explicit TVXOutlineDelegate(TVXBaseOutline* Owner) : QStyledItemDelegate(Owner), FOwner(Owner) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    // Only the row index, its rectangle and the selected state reach PaintRow; the style's own
    // item drawing is not used.
    RunCommand(
      [&] { FOwner->PaintRow(*Painter, Option.rect, Index.row(), Option.state & QStyle::State_Selected); });
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
  {
    // Every row spans the viewport and is RowHeight high; setUniformItemSizes lets the list use
    // that one size for all rows.
    return QSize(FOwner->viewport()->width(), TVXBaseOutline::RowHeight);
  }

private:
  TVXBaseOutline* FOwner;
};

const QColor OutlineGrey(128, 128, 128);

} // namespace

QImage OutlineBitmap(int Id)
{
  // Looks the picture up by Id and maps each character to a colour; any character not listed
  // becomes transparent. An entry of nine 9-character rows gives a 9 x 9 image; an Id not in the
  // table gives a null QImage.
  for (const OutlinePicture& p : OutlinePictures()) {
    if (p.Id != Id)
      continue;
    QImage img(int(strlen(p.Rows[0])), int(p.Rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        QRgb c = 0;
        switch (p.Rows[size_t(y)][x]) {
        case '#': c = qRgb(128, 128, 128); break;
        case 'k': c = qRgb(0, 0, 0); break;
        case 'y': c = qRgb(255, 255, 0); break;
        case 'd': c = qRgb(128, 128, 0); break;
        case '.': c = qRgb(255, 255, 255); break;
        default: c = qRgba(0, 0, 0, 0);
        }
        img.setPixel(x, y, c);
      }
    return img;
  }
  return QImage();
}

// ------------------------------------------------------------ base

TVXBaseOutline::TVXBaseOutline(QWidget* Parent)
  : QListWidget(Parent), FData(std::make_unique<TVXOutlDataList>())
{
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  setUniformItemSizes(true);
  setItemDelegate(new TVXOutlineDelegate(this));
  FPlus = OutlineBitmap(9803);
  FMinus = OutlineBitmap(9804);
  FClosed = OutlineBitmap(9801);
  FOpen = OutlineBitmap(9802);
  // FMarks is indexed by the Selection value that DrawMark receives, 0 to 2.
  FMarks[0] = OutlineBitmap(9805);
  FMarks[1] = OutlineBitmap(9807);
  FMarks[2] = OutlineBitmap(9806);
}

TVXBaseOutline::~TVXBaseOutline() = default;

void TVXBaseOutline::SetData(const TVXOutlDataList& List)
{
  FData->Assign(List);
  // RebuildRows is the subclass's choice of which lines get a row.
  RebuildRows();
}

int TVXBaseOutline::LineOfRow(int Row) const
{
  const QListWidgetItem* it = item(Row);
  // A row with no item, such as -1 from indexAt below the last row, gives -1, which the callers
  // treat as no line.
  return it ? it->data(Qt::UserRole).toInt() : -1;
}

void TVXBaseOutline::FillRows(const std::function<bool(const TVXOutlData&)>& Shown)
{
  // The list is cleared and refilled, so the current row and scroll position are lost unless the
  // caller restores them, as RebuildKeeping does.
  clear();
  for (int i = 0; i < FData->GetCount(); ++i)
    if (Shown(FData->GetItem(i))) {
      auto* it = new QListWidgetItem(QString::number(i));
      it->setData(Qt::UserRole, i);
      addItem(it);
    }
}

void TVXBaseOutline::PaintRow(QPainter& Painter, const QRect& Rect, int Row, bool Selected)
{
  // Row -1 is painted with the base colour only.
  if (Row < 0) {
    Painter.fillRect(Rect, palette().base());
    return;
  }
  Painter.fillRect(Rect, Qt::white);
  // FCanvas is set only for the DrawRow call, so the Draw helpers must not be called outside
  // PaintRow. save and restore keep their pen and font changes out of the painter the delegate
  // uses next.
  FCanvas = &Painter;
  Painter.save();
  Painter.setFont(font());
  DrawRow(Row, Rect, Selected);
  Painter.restore();
  FCanvas = nullptr;
}

void TVXBaseOutline::DrawVLine(int Col, int Y1, int Y2)
{
  // A dotted line at x = ColWidth * Col + 9: grey on odd y, white on even y.
  const int x = ColWidth * Col + 9;
  for (int y = Y1; y <= Y2; ++y) {
    FCanvas->setPen(y % 2 ? OutlineGrey : QColor(Qt::white));
    FCanvas->drawPoint(x, y);
  }
}

// Ten pixels from the row top down to Y + 9, the height where DrawHLine draws the branch, so the
// line of the last child ends at its own branch.
void TVXBaseOutline::DrawShortVLine(int Col, int Y) { DrawVLine(Col, Y, Y + 9); }

void TVXBaseOutline::DrawHLine(int Col, const QRect& Rect)
{
  const int x0 = ColWidth * Col + 9;
  // Nineteen dots at y = top + 9, grey at even i, so both the first and the last dot are grey.
  for (int i = 0; i < 19; ++i) {
    FCanvas->setPen(i % 2 ? QColor(Qt::white) : OutlineGrey);
    FCanvas->drawPoint(x0 + i, Rect.top() + 9);
  }
}

void TVXBaseOutline::DrawText(int Col, const QRect& Rect, bool Selected, const QString& Text)
{
  const QFontMetrics fm(font());
  const QColor back = Selected ? palette().color(QPalette::Highlight) : QColor(Qt::white);
  const QColor fore = Selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
  const int x = ColWidth * Col + 2;
  // The highlight box starts one pixel left of the text, is two pixels wider than it, and leaves
  // one pixel free at the top and the bottom of the row.
  FCanvas->fillRect(QRect(x, Rect.top() + 1, fm.horizontalAdvance(Text) + 2, Rect.height() - 2), back);
  FCanvas->setPen(fore);
  const int h = fm.height();
  // top + (height - font height) / 2 + ascent puts the baseline so the text is centred in the row.
  FCanvas->drawText(ColWidth * Col + 3, Rect.top() + (Rect.height() - h) / 2 + fm.ascent(), Text);
}

void TVXBaseOutline::DrawPicture(int X, const QRect& Rect, const QImage& Picture)
{
  // Centred vertically: a 9-pixel picture in a 20-pixel rect is drawn 5 pixels below its top.
  FCanvas->drawImage(X, Rect.top() + (Rect.height() - Picture.height()) / 2, Picture);
}

void TVXBaseOutline::DrawPlusMinus(int Col, const QRect& Rect, bool Plus)
{
  // The picture is centred in column Col and moved one pixel right.
  DrawPicture(ColWidth * Col + 1 + (ColWidth - FPlus.width()) / 2, Rect, Plus ? FPlus : FMinus);
}

void TVXBaseOutline::DrawFolder(int Col, const QRect& Rect, bool Closed)
{
  DrawPicture(ColWidth * Col + (ColWidth - FClosed.width()) / 2, Rect, Closed ? FClosed : FOpen);
}

void TVXBaseOutline::DrawMark(int Col, const QRect& Rect, int State)
{
  // States outside 0 to 2 draw nothing. All marks are centred by the width of FMarks[2].
  if (State < 0 || State > 2)
    return;
  DrawPicture(ColWidth * Col + 1 + (ColWidth - FMarks[2].width()) / 2, Rect, FMarks[State]);
}

void TVXBaseOutline::DrawBranchLines(int Line, const QRect& Rect, bool ByLastShown)
{
  // The level is capped at 64, the same cap as in DrawRow, so the columns match.
  const TVXOutlData& d = Data().GetItem(Line);
  const int level = std::min(d.Level, 64);
  int p = Line;
  // Walks up the parents. The ancestor found at step k owns column k, and a full line is drawn
  // there unless that ancestor was the last of its siblings. The walk stops early when GetParent
  // returns below 0.
  for (int k = level - 1; k >= 0; --k) {
    p = Data().GetParent(p);
    if (p < 0)
      break;
    const TVXOutlData& a = Data().GetItem(p);
    if (!(ByLastShown ? a.IsLastShown : a.IsLast))
      DrawVLine(k, Rect.top(), Rect.bottom());
  }
  // The line's own column gets a short line if it is the last sibling and a full line otherwise;
  // the horizontal branch follows in both cases.
  if (ByLastShown ? d.IsLastShown : d.IsLast)
    DrawShortVLine(level, Rect.top());
  else
    DrawVLine(level, Rect.top(), Rect.bottom());
  DrawHLine(level, Rect);
}

// ------------------------------------------------------------ layout

TVXLayoutOutline::TVXLayoutOutline(QWidget* Parent)
  : TVXBaseOutline(Parent), FScanner(std::make_unique<TFolderScanner>())
{
  // Progress keeps FCount for ProgressText and passes the count on to OnProgress when one is set.
  QObject::connect(FScanner.get(), &TFolderScanner::Progress, this, [this](uint32_t N) {
    FCount = N;
    if (OnProgress)
      RunCommand([&] { OnProgress(this, N); });
  });
  QObject::connect(FScanner.get(), &TFolderScanner::OutlineRead, this,
                   [this](std::shared_ptr<TVXOutlDataList> List) {
                     // The finished list replaces the data along with its count and cap flag;
                     // Scanned marks the data as read. The rows are then rebuilt before OnReadDone
                     // is told.
                     RunCommand([&] {
                       Data().Assign(*List);
                       Data().FolderCount = List->FolderCount;
                       Data().Scanned = true;
                       Data().CapReached = List->CapReached;
                       FCount = List->FolderCount;
                       RebuildRows();
                       if (OnReadDone)
                         OnReadDone();
                     });
                   });
}

TVXLayoutOutline::~TVXLayoutOutline() = default;

bool TVXLayoutOutline::ReadDrive(const QString& Drive)
{
  // The count is reset before the scan starts; the return value is StartOutline's.
  FCount = 0;
  return FScanner->StartOutline(Drive);
}

void TVXLayoutOutline::CancelRead() { FScanner->Cancel(); }

bool TVXLayoutOutline::Reading() const { return FScanner->Busy(); }

QString TVXLayoutOutline::ProgressText() const
{
  // The cap is reported only once the scan has ended.
  return OutlineProgressText(FCount, !Reading() && Data().CapReached);
}

void TVXLayoutOutline::RebuildRows()
{
  FillRows([](const TVXOutlData& D) { return D.Visible; });
}

void TVXLayoutOutline::RebuildKeeping()
{
  // FillRows clears the list, so the row number and the scroll value are saved and put back. The
  // row number still points to the same line when the change lies below it, as it does for Expand
  // and Collapse of the current line.
  const int cur = currentRow();
  const int top = verticalScrollBar()->value();
  RebuildRows();
  if (cur >= 0 && cur < count())
    setCurrentRow(cur);
  verticalScrollBar()->setValue(top);
}

void TVXLayoutOutline::Expand(int Line)
{
  TVXOutlData& d = Data().GetItem(Line);
  d.Expanded = true;
  // Lines are in depth-first order, so the subtree ends at the first line whose level is not
  // deeper. Only direct children (level + 1) are shown. Example: levels 1, 2, 3, 2, 1 after the
  // line show the two level-2 lines.
  for (int j = Line + 1; j < Data().GetCount() && Data().GetItem(j).Level > d.Level; ++j)
    if (Data().GetItem(j).Level == d.Level + 1)
      Data().GetItem(j).Visible = true;
  RebuildKeeping();
  if (OnExpand)
    OnExpand();
}

void TVXLayoutOutline::Collapse(int Line)
{
  TVXOutlData& d = Data().GetItem(Line);
  d.Expanded = false;
  // The whole subtree is hidden and collapsed, so a later Expand shows only the direct children
  // again.
  for (int j = Line + 1; j < Data().GetCount() && Data().GetItem(j).Level > d.Level; ++j) {
    Data().GetItem(j).Visible = false;
    Data().GetItem(j).Expanded = false;
  }
  RebuildKeeping();
  if (OnCollapse)
    OnCollapse();
}

void TVXLayoutOutline::Toggle(int Line)
{
  // Line -1, or a line without subfolders, changes nothing.
  if (Line < 0 || !Data().GetItem(Line).HasSubfolders)
    return;
  if (Data().GetItem(Line).Expanded)
    Collapse(Line);
  else
    Expand(Line);
}

bool TVXLayoutOutline::HitExpander(int Row, int X) const
{
  const int line = LineOfRow(Row);
  if (line < 0 || !Data().GetItem(line).HasSubfolders)
    return false;
  const int l = Data().GetItem(line).Level;
  const int w = FPlus.width();
  // True when X lies within the plus/minus picture's width, centred in the column of the line's
  // level; lines without subfolders never match.
  return X >= ColWidth * l + (ColWidth - w) / 2 && X <= ColWidth * l + (w + ColWidth) / 2;
}

void TVXLayoutOutline::mousePressEvent(QMouseEvent* E)
{
  // The base handler runs first, so the click also sets the current row; a click below the rows
  // gives row -1 and no toggle.
  TVXBaseOutline::mousePressEvent(E);
  RunCommand([&] {
    const int row = indexAt(E->position().toPoint()).row();
    if (HitExpander(row, E->position().toPoint().x()))
      Toggle(LineOfRow(row));
  });
}

void TVXLayoutOutline::mouseDoubleClickEvent(QMouseEvent* E)
{
  // A double click anywhere on a row toggles it; the base handler is not called.
  RunCommand([&] { Toggle(LineOfRow(indexAt(E->position().toPoint()).row())); });
}

void TVXLayoutOutline::keyPressEvent(QKeyEvent* E)
{
  // Left and Right are swallowed and do nothing in this list.
  if (E->key() == Qt::Key_Left || E->key() == Qt::Key_Right)
    return;
  const bool pad = E->modifiers() & Qt::KeypadModifier;
  const int line = LineOfRow(currentRow());
  // Only the keypad's + and - expand or collapse the current line; other keys go to the base
  // class.
  if (pad && line >= 0 && (E->key() == Qt::Key_Plus || E->key() == Qt::Key_Minus)) {
    RunCommand([&] {
      const TVXOutlData& d = Data().GetItem(line);
      if (E->key() == Qt::Key_Plus && d.HasSubfolders && !d.Expanded)
        Expand(line);
      else if (E->key() == Qt::Key_Minus && d.Expanded)
        Collapse(line);
    });
    return;
  }
  TVXBaseOutline::keyPressEvent(E);
}

void TVXLayoutOutline::DrawRow(int Index, const QRect& Rect, bool Selected)
{
  const int line = LineOfRow(Index);
  if (line < 0)
    return;
  const TVXOutlData& d = Data().GetItem(line);
  const int level = std::min(d.Level, 64);
  DrawBranchLines(line, Rect, false);
  // Columns from the level on: plus/minus, then folder, then name. The branch lines use IsLast.
  if (d.HasSubfolders)
    DrawPlusMinus(level, Rect, !d.Expanded);
  DrawFolder(level + 1, Rect, !d.Expanded);
  DrawText(level + 2, Rect, Selected, OutlineFolderName(d.Path));
}

// ------------------------------------------------------------ select

TVXSelectOutline::TVXSelectOutline(QWidget* Parent) : TVXBaseOutline(Parent) {}

void TVXSelectOutline::RebuildRows()
{
  FillRows([](const TVXOutlData& D) { return D.Visible; });
}

void TVXSelectOutline::Select(int Line)
{
  // Marks the line and every ancestor up to the root as 2, so a chosen folder's parents are chosen
  // too.
  for (int i = Line; i >= 0; i = Data().GetParent(i))
    Data().GetItem(i).Selection = 2;
  viewport()->update();
}

void TVXSelectOutline::Deselect(int Line)
{
  const int level = Data().GetItem(Line).Level;
  Data().GetItem(Line).Selection = 0;
  // Clears the line and its whole subtree; the ancestors keep their marks.
  for (int j = Line + 1; j < Data().GetCount() && Data().GetItem(j).Level > level; ++j)
    Data().GetItem(j).Selection = 0;
  viewport()->update();
}

void TVXSelectOutline::ToggleSelection(int Line)
{
  if (Line < 0)
    return;
  // Only state 0 selects; any other state, 1 included, deselects.
  if (Data().GetItem(Line).Selection == 0)
    Select(Line);
  else
    Deselect(Line);
}

bool TVXSelectOutline::HitMark(int Row, int X) const
{
  const int line = LineOfRow(Row);
  if (line < 0)
    return false;
  const int l = Data().GetItem(line).Level;
  // Unlike the expander hit test, every line's mark can be clicked, whether or not it has
  // subfolders.
  const int w = FMarks[2].width();
  return X >= ColWidth * l + (ColWidth - w) / 2 && X <= ColWidth * l + (w + ColWidth) / 2;
}

void TVXSelectOutline::mousePressEvent(QMouseEvent* E)
{
  TVXBaseOutline::mousePressEvent(E);
  RunCommand([&] {
    const int row = indexAt(E->position().toPoint()).row();
    if (HitMark(row, E->position().toPoint().x()))
      ToggleSelection(LineOfRow(row));
  });
}

void TVXSelectOutline::keyPressEvent(QKeyEvent* E)
{
  if (E->key() == Qt::Key_Space) {
    // Space toggles the mark of the current row.
    RunCommand([&] { ToggleSelection(LineOfRow(currentRow())); });
    return;
  }
  TVXBaseOutline::keyPressEvent(E);
}

void TVXSelectOutline::DrawRow(int Index, const QRect& Rect, bool Selected)
{
  const int line = LineOfRow(Index);
  if (line < 0)
    return;
  const TVXOutlData& d = Data().GetItem(line);
  const int level = std::min(d.Level, 64);
  // The mark takes the column where the layout outline draws plus/minus; no branch lines are drawn
  // here.
  DrawMark(level, Rect, d.Selection);
  DrawFolder(level + 1, Rect, !d.Expanded);
  DrawText(level + 2, Rect, Selected, OutlineFolderName(d.Path));
}

// ------------------------------------------------------------ preview

TVXPreviewOutline::TVXPreviewOutline(QWidget* Parent) : TVXBaseOutline(Parent)
{
  FPreviewPlus = OutlineBitmap(9808);
}

void TVXPreviewOutline::SetShowPlusMinus(bool Value)
{
  FShowPlusMinus = Value;
  viewport()->update();
}

void TVXPreviewOutline::SetShowFolders(bool Value)
{
  FShowFolders = Value;
  viewport()->update();
}

void TVXPreviewOutline::SetShowLines(bool Value)
{
  FShowLines = Value;
  viewport()->update();
}

void TVXPreviewOutline::RebuildRows()
{
  // Only lines that are visible and not deselected get a row. ComputeLastShown must run after
  // FillRows, because it walks the list's rows.
  FillRows([](const TVXOutlData& D) { return D.Visible && D.Selection != 0; });
  ComputeLastShown();
}

void TVXPreviewOutline::ComputeLastShown()
{
  // pending[k] holds the row of the latest shown line at level k whose sibling group has not yet
  // closed.
  constexpr int Depths = 26;
  int pending[Depths];
  std::fill(std::begin(pending), std::end(pending), -1);
  int previous = 0;
  auto lineAt = [&](int Row) -> TVXOutlData& { return Data().GetItem(LineOfRow(Row)); };
  for (int r = 0; r < count(); ++r) {
    TVXOutlData& d = lineAt(r);
    // Every shown line starts as not last; a line is marked only when its group closes.
    d.IsLastShown = false;
    // Deeper than the table: no entry (the scan never goes below level 8).
    const int level = d.Level;
    if (level < 0 || level >= Depths)
      continue;
    // Going shallower closes the groups deeper than the new level, so their pending lines were the
    // last ones shown. Example: levels 0, 1, 1, 0 mark row 2 when row 3 arrives, and row 3 at the
    // end; row 0 stays unmarked.
    if (level < previous)
      for (int k = level + 1; k < Depths && pending[k] >= 0; ++k) {
        lineAt(pending[k]).IsLastShown = true;
        pending[k] = -1;
      }
    previous = level;
    pending[level] = r;
  }
  // Groups still open at the end of the list close here.
  for (int k = 0; k < Depths && pending[k] >= 0; ++k)
    lineAt(pending[k]).IsLastShown = true;
  if (count() > 0)
    lineAt(count() - 1).IsLastShown = true;
}

void TVXPreviewOutline::DrawVLine(int Col, int Y1, int Y2)
{
  FCanvas->setPen(Qt::black);
  // The preview draws its tree lines solid black instead of dotted.
  FCanvas->drawLine(ColWidth * Col + 9, Y1, ColWidth * Col + 9, Y2);
}

void TVXPreviewOutline::DrawShortVLine(int Col, int Y)
{
  FCanvas->setPen(Qt::black);
  FCanvas->drawLine(ColWidth * Col + 9, Y, ColWidth * Col + 9, Y + 9);
}

void TVXPreviewOutline::DrawHLine(int Col, const QRect& Rect)
{
  FCanvas->setPen(Qt::black);
  // Runs from +9 to +27, the same span as the base class's nineteen dots.
  FCanvas->drawLine(ColWidth * Col + 9, Rect.top() + 9, ColWidth * Col + 27, Rect.top() + 9);
}

void TVXPreviewOutline::DrawPlusMinus(int Col, const QRect& Rect, bool Plus)
{
  // Only the plus picture is drawn; a Plus of false draws nothing.
  if (Plus)
    DrawPicture(ColWidth * Col + 1 + (ColWidth - FPreviewPlus.width()) / 2, Rect, FPreviewPlus);
}

void TVXPreviewOutline::DrawRow(int Index, const QRect& Rect, bool /*Selected*/)
{
  const int line = LineOfRow(Index);
  if (line < 0)
    return;
  const TVXOutlData& d = Data().GetItem(line);
  const int level = std::min(d.Level, 64);
  // Lines follow IsLastShown, because hidden siblings must not extend a branch.
  if (FShowLines)
    DrawBranchLines(line, Rect, true);
  if (FShowPlusMinus && d.HasSubfolders && !d.Expanded)
    DrawPlusMinus(level, Rect, true);
  if (FShowFolders)
    DrawFolder(level + 1, Rect, !d.Expanded);
  // Rows are never drawn highlighted. Without folders the name moves one column left, into the
  // folder's place.
  DrawText(level + (FShowFolders ? 2 : 1), Rect, false, OutlineFolderName(d.Path));
}
