#pragma once

#include "document/PayloadFigure.h"

class TVXTreeData;

// A folder listing on the label: folders and files of a drive as an
// indented tree with icons in one to three columns, drawn with the figure's
// pen and font and turned with the figure. Fill and margins are kept and
// saved but not drawn. On the screen a dotted outline always shows.
class TDirOutline2 : public TPayloadFigure<TDirOutline2, TVXTreeData>
{
public:
  explicit TDirOutline2(TDocumentContext* Child);
  ~TDirOutline2() override;

  QString ClassName() const override { return QStringLiteral("TDirOutline2"); }

  void PaintToExport(TExportCanvas& Canvas) override;

  // Pen and font, then the listing.
  void DrawTree(TScaleCanvas& Canvas);
  // The folder scanning dialog on the listing; true on OK.
  bool EditProperties() override;

  TVXTreeData& Tree() const { return Data(); }

  static constexpr uint8_t FileCode = 20;

protected:
  void DrawContent(TScaleCanvas& Canvas) override { DrawTree(Canvas); }
};
