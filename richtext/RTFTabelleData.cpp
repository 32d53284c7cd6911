/*
 * Holds a grid of rich-text cells with a width per column and a height per row, keeps a TRTFDrawer
 * for each non-empty cell, draws cells and grid lines in a turned box, and writes and reads the
 * table as a stream. FCells owns the texts. The size and pixel vectors are resized with every
 * change of column or row count. FDrawers, indexed column + ColCount × row, is rebuilt only by
 * UpdateDrawers. LoadFromStream builds a scratch table and swaps it in only when all of it is
 * read, so a failed load, and so a failed Assign or Edit, leaves this table as it was.
 */
#include "richtext/RTFTabelleData.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/Transform.h"
#include "platform/Canvas.h"
#include "platform/Services.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RichTextBound.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace {

TRTFTabelleData::TEditHook& EditHook()
{
  // A function-local static exists on first use whatever the order in which files are initialized;
  // one hook serves every table.
  static TRTFTabelleData::TEditHook Hook;
  return Hook;
}

[[noreturn]] void TableDamaged(const QString& Reason = QString()) { throw TTableDamaged(Reason); }

float ReadSize(QIODevice& S)
{
  const float V = StreamReadSingle(S);
  // NaN and infinities are refused, so no stream can put non-finite sizes into the table.
  if (!std::isfinite(V))
    TableDamaged();
  return V;
}

} // namespace

TTableDamaged::TTableDamaged(const QString& Why)
  : Exception(Why.isEmpty() ? GetLangText(QStringLiteral("IDS_DAMAGEDDATA")) : Why), Reason(Why)
{}

void TRTFTabelleData::SetEditHook(TEditHook Hook) { EditHook() = std::move(Hook); }
bool TRTFTabelleData::HasEditHook() { return bool(EditHook()); }

TRTFTabelleData::TRTFTabelleData()
{
  // A new table is 3 × 3 with default sizes; the first column and row pixel entries are -1, the
  // rest 0.
  SetColCount(3);
  SetRowCount(3);
  FColPixels[0] = -1;
  FRowPixels[0] = -1;
  UpdateDrawers();
}

TRTFTabelleData::~TRTFTabelleData() = default;

float TRTFTabelleData::GetColOffset(int32_t Count) const
{
  float Sum = 0;
  // Count past the column count is clamped, so GetColOffset(ColCount) is the total; widths 20, 20,
  // 10 give offsets 0, 20, 40 and 50 for Count 0 to 3.
  for (int32_t i = 0; i < Count && i < GetColCount(); ++i)
    Sum += FColWidths[size_t(i)];
  return Sum;
}

float TRTFTabelleData::GetRowOffset(int32_t Count) const
{
  float Sum = 0;
  for (int32_t i = 0; i < Count && i < GetRowCount(); ++i)
    Sum += FRowHeights[size_t(i)];
  return Sum;
}

void TRTFTabelleData::SetColCount(int32_t N)
{
  const int32_t Old = GetColCount();
  FCells.SetColCount(N);
  // N is read back from the grid, so the vectors follow whatever count FCells actually took.
  N = GetColCount();
  FColWidths.resize(size_t(N), DefaultColWidth);
  FColPixels.resize(size_t(N), 0);
  // Only columns past the old count are set, so existing widths survive.
  for (int32_t i = Old; i < N; ++i)
    FColWidths[size_t(i)] = DefaultColWidth;
}

void TRTFTabelleData::SetRowCount(int32_t N)
{
  const int32_t Old = GetRowCount();
  FCells.SetRowCount(N);
  N = GetRowCount();
  FRowHeights.resize(size_t(N), DefaultRowHeight);
  FRowPixels.resize(size_t(N), 0);
  for (int32_t i = Old; i < N; ++i)
    FRowHeights[size_t(i)] = DefaultRowHeight;
}

namespace {

// Sizes lengthened by one for an entry inserted at Index; the pixel
// entries only grow at the end.
void InsertSize(std::vector<float>& Sizes, std::vector<int32_t>& Pixels, int32_t Index, float Default)
{
  const size_t N = Sizes.size() + 1;
  Sizes.resize(N, Default);
  Pixels.resize(N, 0);
  // Widths [20, 10] with an insert at index 2 become [20, 10, 10]; with an insert at 0 the loop
  // shifts them to [20, 20, 10]. Into an empty vector, the default stays.
  if (size_t(Index) == N - 1) {
    if (N >= 2)
      Sizes[N - 1] = Sizes[N - 2];
  } else {
    for (size_t i = N - 1; i > size_t(Index); --i)
      Sizes[i] = Sizes[i - 1];
  }
}

void DeleteSize(std::vector<float>& Sizes, std::vector<int32_t>& Pixels, int32_t Index)
{
  // The size at Index is removed, while Pixels only loses its last entry; the other pixel entries
  // keep their places.
  Sizes.erase(Sizes.begin() + Index);
  Pixels.pop_back();
}

} // namespace

void TRTFTabelleData::InsertCol(int32_t Index)
{
  FCells.InsertCol(Index);
  InsertSize(FColWidths, FColPixels, Index, DefaultColWidth);
}

void TRTFTabelleData::InsertRow(int32_t Index)
{
  FCells.InsertRow(Index);
  InsertSize(FRowHeights, FRowPixels, Index, DefaultRowHeight);
}

void TRTFTabelleData::DeleteCol(int32_t Index)
{
  FCells.DeleteCol(Index);
  DeleteSize(FColWidths, FColPixels, Index);
}

void TRTFTabelleData::DeleteRow(int32_t Index)
{
  FCells.DeleteRow(Index);
  DeleteSize(FRowHeights, FRowPixels, Index);
}

void TRTFTabelleData::UpdateDrawers()
{
  // An empty cell has no drawer until one is asked for: a drawer costs far
  // more than the four bytes an empty cell takes in a stream.
  const size_t N = size_t(GetColCount()) * size_t(GetRowCount());
  // resize keeps drawers in their old slots, so after columns are inserted or deleted a slot may
  // hold a drawer made for another cell; each non-empty cell calls SetRTF below, so it is reloaded
  // anyway.
  FDrawers.resize(N);
  bool TooMany = false;
  for (int32_t r = 0; r < GetRowCount(); ++r)
    for (int32_t c = 0; c < GetColCount(); ++c) {
      auto& D = FDrawers[size_t(c) + size_t(GetColCount()) * size_t(r)];
      const QByteArray& Text = GetCellText(c, r);
      if (Text.isEmpty()) {
        D.reset();
        continue;
      }
      if (!D)
        D = std::make_unique<TRTFDrawer>();
      // Errors are caught per cell, so every other cell still gets its drawer before the token
      // error is raised at the end.
      try {
        D->SetRTF(Text);
      } catch (const TRTFTooManyTokens&) {
        D->Clear();
        TooMany = true;
      } catch (const Exception&) {
        // A text the drawer refuses shows as an empty cell.
        D->Clear();
      }
    }
  // It would be drawn without its end: whoever made it is told.
  if (TooMany)
    throw TRTFTooManyTokens(RichTextTokensRefusal());
}

TRTFDrawer& TRTFTabelleData::Drawer(int32_t Col, int32_t Row)
{
  // at() raises std::out_of_range for an index past the drawers the last UpdateDrawers made.
  auto& D = FDrawers.at(size_t(Col) + size_t(GetColCount()) * size_t(Row));
  if (!D) {
    D = std::make_unique<TRTFDrawer>();
    // A drawer made on demand gets empty text, so a caller always receives a loaded drawer, even
    // for an empty cell.
    D->SetRTF(QByteArray());
  }
  return *D;
}

void TRTFTabelleData::Draw(TScaleCanvas& Canvas, float CenterX, float CenterY, float Width, float Height,
                           float Angle)
{
  const float Left = CenterX - Width / 2;
  const float Top = CenterY - Height / 2;
  TTransform M;
  M.Rotate(Angle);
  M.SetOrigin(CenterX, CenterY);

  const int32_t Cols = GetColCount(), Rows = GetRowCount();
  // Cells are drawn only while the drawers match the grid; after a structural change not yet
  // followed by UpdateDrawers, only the lines are drawn.
  if (FDrawers.size() == size_t(Cols) * size_t(Rows)) {
    float y = Top;
    for (int32_t r = 0; r < Rows; ++r) {
      const float h = FRowHeights[size_t(r)];
      float x = Left;
      for (int32_t c = 0; c < Cols; ++c) {
        const float w = FColWidths[size_t(c)];
        // A cell is placed by its unturned centre mapped through M; its drawer gets Angle to turn
        // its own text.
        const TDoublePoint P = M.TransformPoint(x + w / 2, y + h / 2);
        TRect Drawn;
        // An empty cell (no drawer) draws nothing.
        if (const auto& D = FDrawers[size_t(c) + size_t(Cols) * size_t(r)])
          D->DrawInCell(Canvas, Drawn, float(P.X), float(P.Y), w - 1, h - 1, Angle);
        x += w;
      }
      y += h;
    }
  }

  // Line lengths stop at the smaller of the box and the grid, but a line is drawn at every column
  // and row boundary.
  const float W = std::min(Width, GetTotalWidth());
  const float H = std::min(Height, GetTotalHeight());
  if (Canvas.GetPen().Style == platform::PenStyle::Clear)
    return;
  auto Line = [&](float X1, float Y1, float X2, float Y2) {
    const TDoublePoint A = M.TransformPoint(X1, Y1);
    const TDoublePoint B = M.TransformPoint(X2, Y2);
    Canvas.MoveTo(float(A.X), float(A.Y));
    Canvas.LineTo(float(B.X), float(B.Y));
  };
  Line(Left, Top, Left, Top + H);
  float x = Left;
  for (int32_t c = 0; c < Cols; ++c) {
    x += FColWidths[size_t(c)];
    Line(x, Top, x, Top + H);
  }
  Line(Left, Top, Left + W, Top);
  float y = Top;
  for (int32_t r = 0; r < Rows; ++r) {
    y += FRowHeights[size_t(r)];
    Line(Left, y, Left + W, y);
  }
}

QString TRTFTabelleData::TooManyCellsText()
{
  return FormatLangText(QStringLiteral("IDS_TABLETOOMANYCELLS"), {QLocale().toString(qint64(MaxCells))});
}

QString TRTFTabelleData::NoRoomText() const
{
  // A CellRoom below MaxCells means the document's figure bound is what stops growth, so its
  // message is given instead.
  if (MostCells() < MaxCells)
    return FormatLangText(QStringLiteral("IDS_FIGURESTOOMANY"), {QLocale().toString(DocumentFigureLimit())});
  return TooManyCellsText();
}

QString TRTFTabelleData::CellRefusal() const
{
  // Row by row, the first cell failing either the length bound or the token bound decides the
  // message.
  for (int32_t r = 0; r < GetRowCount(); ++r)
    for (int32_t c = 0; c < GetColCount(); ++c) {
      const QByteArray& Text = GetCellText(c, r);
      if (const QString Why = RichTextRefusal(Text.size()); !Why.isEmpty())
        return Why;
      if (!TRTFBasicDrawer::FitsTokens(Text))
        return RichTextTokensRefusal();
    }
  return QString();
}

void TRTFTabelleData::SaveToStream(QIODevice& S) const
{
  // What the reader refuses is not written.
  if (int64_t(GetColCount()) * GetRowCount() > MaxCells)
    throw Exception(TooManyCellsText());
  if (const QString Why = CellRefusal(); !Why.isEmpty())
    throw Exception(Why);
  // Layout: version, column and row counts, widths, heights, column then row pixel entries, the
  // two defaults, then each cell's text row by row; LoadFromStream reads in the same order.
  StreamWriteInt(S, StreamVersion);
  StreamWriteInt(S, GetColCount());
  StreamWriteInt(S, GetRowCount());
  for (float w : FColWidths)
    StreamWriteSingle(S, w);
  for (float h : FRowHeights)
    StreamWriteSingle(S, h);
  for (int32_t p : FColPixels)
    StreamWriteInt(S, p);
  for (int32_t p : FRowPixels)
    StreamWriteInt(S, p);
  StreamWriteSingle(S, DefaultColWidth);
  StreamWriteSingle(S, DefaultRowHeight);
  for (int32_t r = 0; r < GetRowCount(); ++r)
    for (int32_t c = 0; c < GetColCount(); ++c)
      StreamWriteAnsiString(S, GetCellText(c, r));
}

void TRTFTabelleData::LoadFromStream(QIODevice& S, const std::function<void(int32_t Cols, int32_t Rows)>& Admit)
{
  // Read into a table of its own so that damage leaves this one as it was.
  TRTFTabelleData T;
  int32_t C = 0, R = 0;
  try {
    StreamReadInt(S); // any version
    C = StreamReadInt(S);
    R = StreamReadInt(S);
  } catch (const Exception&) {
    TableDamaged();
  }
  // Negative counts and grids above MaxCells are refused before anything is allocated.
  if (C < 0 || R < 0 || int64_t(C) * R > MaxCells)
    TableDamaged();
  // Sizes, pixels, the two defaults and a length per cell at the least.
  const int64_t Needed = (int64_t(C) + R) * 8 + 8 + int64_t(C) * R * 4;
  // A 3 × 3 table needs at least (3 + 3) × 8 + 8 + 9 × 4 = 92 bytes; fewer bytes left mean
  // truncated data, caught before any cell is made.
  if (Needed > StreamBytesLeft(S))
    TableDamaged();
  // Each cell costs a figure's memory: counted before one is made.
  if (Admit)
    Admit(C, R);
  try {
    T.SetColCount(C);
    T.SetRowCount(R);
    for (auto& w : T.FColWidths)
      w = ReadSize(S);
    for (auto& h : T.FRowHeights)
      h = ReadSize(S);
    for (auto& p : T.FColPixels)
      p = StreamReadInt(S);
    for (auto& p : T.FRowPixels)
      p = StreamReadInt(S);
    T.DefaultColWidth = ReadSize(S);
    T.DefaultRowHeight = ReadSize(S);
    for (int32_t r = 0; r < R; ++r)
      for (int32_t c = 0; c < C; ++c) {
        const int32_t n = StreamReadInt(S);
        // A length beyond the bytes left cannot be satisfied, so it is refused before
        // StreamReadBytes allocates for it.
        if (n < 0 || n > StreamBytesLeft(S))
          TableDamaged();
        // A cell's rich text has the bound of a text figure's.
        if (n > MaxRichTextLength)
          TableDamaged(RichTextTooLongRead(n));
        T.FCells.SetCell(c, r, n > 0 ? StreamReadBytes(S, n) : QByteArray());
      }
  } catch (const TTableDamaged&) {
    // A TTableDamaged passes on with its reason; any other stream Exception becomes a plain
    // TTableDamaged.
    throw;
  } catch (const Exception&) {
    TableDamaged();
  }
  try {
    // UpdateDrawers raises its token error only after finishing; here it becomes a damage report,
    // so T is dropped and this table stays.
    T.UpdateDrawers();
  } catch (const TRTFTooManyTokens&) {
    TableDamaged(RichTextTokensRead());
  }
  // This table takes T's contents only after every check passed; its old contents leave with T.
  Swap(T);
}

void TRTFTabelleData::Swap(TRTFTabelleData& O) noexcept
{
  // CellRoom is not swapped and stays with each object, like everything outside the stream.
  std::swap(FColWidths, O.FColWidths);
  std::swap(FRowHeights, O.FRowHeights);
  std::swap(FColPixels, O.FColPixels);
  std::swap(FRowPixels, O.FRowPixels);
  std::swap(DefaultColWidth, O.DefaultColWidth);
  std::swap(DefaultRowHeight, O.DefaultRowHeight);
  std::swap(FDrawers, O.FDrawers);
  std::swap(FCells, O.FCells);
}

void TRTFTabelleData::Assign(const TRTFTabelleData& Source)
{
  if (&Source == this)
    return;
  // Copying through a stream reuses SaveToStream's bounds and the load's all-or-nothing
  // replacement; when the source fails to save, this table is left unchanged.
  TMemoryStream M;
  Source.SaveToStream(M);
  M.seek(0);
  LoadFromStream(M);
}

bool TRTFTabelleData::Edit()
{
  if (!EditHook())
    return false;
  TRTFTabelleData Copy;
  Copy.Assign(*this);
  // Assign does not carry CellRoom, so the copy is given it by hand for the dialog's growth
  // checks.
  Copy.CellRoom = CellRoom;
  // The dialog works on the copy, so Cancel leaves this table untouched.
  if (!EditHook()(Copy))
    return false;
  platform::WaitCursor Wait;
  Assign(Copy);
  UpdateDrawers();
  return true;
}

void EqualizeColWidths(TRTFTabelleData& Table)
{
  const int32_t N = Table.GetColCount();
  if (N <= 0)
    return;
  // Widths 10, 20 and 30 become 20 each; the total of 60 stays, up to float rounding.
  const float W = Table.GetTotalWidth() / float(N);
  for (int32_t i = 0; i < N; ++i)
    Table.SetColWidth(i, W);
}

void EqualizeRowHeights(TRTFTabelleData& Table)
{
  const int32_t N = Table.GetRowCount();
  if (N <= 0)
    return;
  const float H = Table.GetTotalHeight() / float(N);
  for (int32_t i = 0; i < N; ++i)
    Table.SetRowHeight(i, H);
}
