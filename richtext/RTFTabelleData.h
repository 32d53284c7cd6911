#pragma once

#include "core/Exception.h"
#include "richtext/2dStringArray.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TRTFDrawer;
class TScaleCanvas;

// A table stream that cannot be read; Reason names what is wrong when more
// is known than that the data are damaged (a cell's rich text too long).
class TTableDamaged : public Exception
{
public:
  explicit TTableDamaged(const QString& Reason = QString());
  QString Reason;
};

// A table of rich-text cells: one width per column and one height per row
// in millimetres, the RTF of every cell and a drawer per cell. The table
// figure owns one; the table dialog edits a copy.
//
// The drawers follow the cells after construction, loading, Assign, Edit
// and UpdateDrawers only; whoever changes cells or structure calls
// UpdateDrawers before the table is drawn again.
class TRTFTabelleData
{
public:
  // The dialog that edits Table in place; true on OK. The widgets library
  // installs it; without one, editing answers Cancel.
  using TEditHook = std::function<bool(TRTFTabelleData& Table)>;
  static void SetEditHook(TEditHook Hook);
  static bool HasEditHook();

  // Written into every stream; reading takes any.
  static constexpr int32_t StreamVersion = 1;
  // More cells than this are no label table; a stream claiming them is
  // damaged, and a table is not made larger (nor written).
  static constexpr int64_t MaxCells = 1000000;
  // Whether one more column (row) keeps the table within MaxCells.
  bool RoomForCol() const { return (int64_t(GetColCount()) + 1) * GetRowCount() <= MostCells(); }
  bool RoomForRow() const { return int64_t(GetColCount()) * (int64_t(GetRowCount()) + 1) <= MostCells(); }
  int64_t MostCells() const { return CellRoom >= 0 && CellRoom < MaxCells ? CellRoom : MaxCells; }
  // "IDS_TABLETOOMANYCELLS" with MaxCells.
  static QString TooManyCellsText();
  // The most cells this table may grow to where it is edited: each cell
  // costs a figure's memory and counts as a figure of its document, so
  // the document's owner sets the room the other figures leave (-1: only
  // MaxCells bounds it). Not part of the table's stream.
  int64_t CellRoom = -1;
  // Why one more column (row) is not made, when CellRoom is what stops it
  // ("IDS_FIGURESTOOMANY", the document's figure bound) or MaxCells.
  QString NoRoomText() const;
  // Why the first cell that cannot be taken cannot: its rich text longer
  // than a rich text may be (MaxRichTextLength), or of more words than a
  // drawer takes whole (TRTFBasicDrawer::MaxTokens); empty when every cell
  // can.
  QString CellRefusal() const;

  TRTFTabelleData();
  ~TRTFTabelleData();
  TRTFTabelleData(const TRTFTabelleData&) = delete;
  TRTFTabelleData& operator=(const TRTFTabelleData&) = delete;

  int32_t GetColCount() const { return FCells.ColCount(); }
  int32_t GetRowCount() const { return FCells.RowCount(); }
  float GetColWidth(int32_t Col) const { return FColWidths.at(size_t(Col)); }
  float GetRowHeight(int32_t Row) const { return FRowHeights.at(size_t(Row)); }
  void SetColWidth(int32_t Col, float Value) { FColWidths.at(size_t(Col)) = Value; }
  void SetRowHeight(int32_t Row, float Value) { FRowHeights.at(size_t(Row)) = Value; }
  // The left edge of column Count from the table's left edge (top edge of
  // row Count).
  float GetColOffset(int32_t Count) const;
  float GetRowOffset(int32_t Count) const;
  float GetTotalWidth() const { return GetColOffset(GetColCount()); }
  float GetTotalHeight() const { return GetRowOffset(GetRowCount()); }
  const QByteArray& GetCellText(int32_t Col, int32_t Row) const { return FCells.GetCell(Col, Row); }
  // The cell's drawer is not reloaded.
  void SetCellText(int32_t Col, int32_t Row, const QByteArray& Text) { FCells.SetCell(Col, Row, Text); }
  int32_t GetColPixels(int32_t Index) const { return FColPixels.at(size_t(Index)); }
  void SetColPixels(int32_t Index, int32_t Value) { FColPixels.at(size_t(Index)) = Value; }
  int32_t GetRowPixels(int32_t Index) const { return FRowPixels.at(size_t(Index)); }
  void SetRowPixels(int32_t Index, int32_t Value) { FRowPixels.at(size_t(Index)) = Value; }

  float DefaultColWidth = 20.0f;
  float DefaultRowHeight = 5.0f;

  // Added columns (rows) get the default size, new pixel entries 0.
  void SetColCount(int32_t N);
  void SetRowCount(int32_t N);
  // A column inserted at the end takes the width of the one before it;
  // elsewhere it takes the width of the column it pushes right.
  void InsertCol(int32_t Index);
  void InsertRow(int32_t Index);
  // A bad index raises before anything changes.
  void DeleteCol(int32_t Index);
  void DeleteRow(int32_t Index);

  // Raises TRTFTooManyTokens, after all drawers are made, when a cell's
  // text has more words than its drawer takes (the cell shows none).
  void UpdateDrawers();
  TRTFDrawer& Drawer(int32_t Col, int32_t Row);
  int DrawerCount() const { return int(FDrawers.size()); }

  // Cells and grid lines in the box of the given centre and size (mm),
  // turned by Angle degrees about the centre, with the canvas's pen; no
  // lines for a clear pen.
  void Draw(TScaleCanvas& Canvas, float CenterX, float CenterY, float Width, float Height, float Angle);

  // Raises Exception, writing nothing, for more than MaxCells cells or a
  // cell's rich text beyond its bounds (CellRefusal).
  void SaveToStream(QIODevice& Stream) const;
  // Damaged or truncated data raises TTableDamaged and leaves the table as
  // it was, and so does a cell's text the drawer cannot take whole (with
  // the reason). Admit, when given, is told the columns and rows before any
  // cell is made; what it raises passes unchanged (a document's figure
  // bound).
  void LoadFromStream(QIODevice& Stream, const std::function<void(int32_t Cols, int32_t Rows)>& Admit = {});
  void Assign(const TRTFTabelleData& Source);
  // The table dialog on a copy; OK copies it back. True on OK.
  bool Edit();

  void Swap(TRTFTabelleData& Other) noexcept;

private:
  std::vector<float> FColWidths;
  std::vector<float> FRowHeights;
  std::vector<int32_t> FColPixels;
  std::vector<int32_t> FRowPixels;
  std::vector<std::unique_ptr<TRTFDrawer>> FDrawers;
  T2dStringArray FCells;
};

// Every column (row) gets the mean size; the total stays.
void EqualizeColWidths(TRTFTabelleData& Table);
void EqualizeRowHeights(TRTFTabelleData& Table);
