#pragma once

#include "document/EinzelEtikettHost.h"
#include "document/Rechteck.h"

#include <memory>

class TRTFTabelleData;

// A table of rich-text cells on the label. The figure's box is the table:
// resizing stretches every column and row in proportion, the pen draws the
// grid, the fill lies behind it. Formatting commands reach every cell.
class TRTFTabelle : public TRechteck, public TPropertiesEditable
{
public:
  explicit TRTFTabelle(TDocumentContext* Child);
  ~TRTFTabelle() override;

  void Recalc() override;
  void Invalidate() override;
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  bool SetFontName(const QString& Name) override;
  bool SetFontSize(int Size) override;
  bool SetFontStyle(int Styles) override { return SetFontStyle(Styles, 0); }
  // Kind 0: exactly the given bits (1 bold, 2 italic, 4 underline); 1, 2, 3
  // switch only bold, italic or underline.
  bool SetFontStyle(int Styles, int Kind) override;
  bool SetFontColor(TColor Color) override;
  std::unique_ptr<TFigure> Clone() const override;
  // The table and each of its cells.
  qint64 FigureCost() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;

  // The table dialog; on OK the figure takes the table's size with its
  // turned top-left corner kept.
  bool EditProperties() override;
  bool PropertiesChangeSize() const override { return true; }

  // Fill and table; on the window a clear pen shows a dotted grid.
  void DrawTable(TScaleCanvas& Canvas);

  TRTFTabelleData& Table() { return *FTable; }
  const TRTFTabelleData& Table() const { return *FTable; }
  // Takes the table's total size as the figure's, the turned top-left
  // corner kept (after the table changed its sizes itself).
  void FitToTable();

private:
  // Why a file is refused whose table of Cols x Rows cells on the design of
  // that caption passes what a document may hold ("IDS_FILETABLECELLSTOOMANY").
  QString CellsBeyondRoomText(const QString& Design, int32_t Cols, int32_t Rows) const;
  // Runs Apply on every cell's text in the hidden editing control.
  template <class F>
  void FormatCells(F Apply);

  std::unique_ptr<TRTFTabelleData> FTable;
};
