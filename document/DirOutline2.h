#pragma once

#include "document/EinzelEtikettHost.h"
#include "document/FontBoxFigure.h"

#include <memory>

class TVXTreeData;

// A folder listing on the label: folders and files of a drive as an
// indented tree with icons in one to three columns, drawn with the figure's
// pen and font and turned with the figure. Fill and margins are kept and
// saved but not drawn. On the screen a dotted outline always shows.
class TDirOutline2 : public TFontBoxFigure, public TPropertiesEditable
{
public:
  explicit TDirOutline2(TDocumentContext* Child);
  ~TDirOutline2() override;

  void Paint() override;
  void PaintToExport(TExportCanvas& Canvas) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;

  // Pen and font, then the listing.
  void DrawTree(TScaleCanvas& Canvas);
  // The folder scanning dialog on the listing; true on OK.
  bool EditProperties() override;

  TVXTreeData& Tree() const { return *FTree; }

protected:
  void DrawContent(TScaleCanvas& Canvas) override { DrawTree(Canvas); }

private:
  std::unique_ptr<TVXTreeData> FTree;
};
