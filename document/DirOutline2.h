#pragma once

#include "document/EinzelEtikettHost.h"
#include "document/Rechteck.h"
#include "platform/CanvasObjects.h"

#include <memory>

class TVXTreeData;

// A folder listing on the label: folders and files of a drive as an
// indented tree with icons in one to three columns, drawn with the figure's
// pen and font and turned with the figure. Fill and margins are kept and
// saved but not drawn. On the screen a dotted outline always shows.
class TDirOutline2 : public TRechteck, public TPropertiesEditable
{
public:
  explicit TDirOutline2(TDocumentContext* Child);
  ~TDirOutline2() override;

  QString ClassName() const override { return QStringLiteral("TDirOutline2"); }

  void Paint() override;
  void PaintToExport(TExportCanvas& Canvas) override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void SaveToFiler(TEtikettFiler& Filer) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  bool SetFontName(const QString& Name) override;
  bool SetFontSize(int Size) override;
  using TFigure::SetFontStyle;
  bool SetFontStyle(int Styles) override;
  bool SetFontColor(TColor Color) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;

  // Pen and font, then the listing.
  void DrawTree(TScaleCanvas& Canvas);
  // The folder scanning dialog on the listing; true on OK.
  bool EditProperties() override;

  TVXTreeData& Tree() const { return *FTree; }
  // Sizes in points.
  platform::Font Font;

  static constexpr uint8_t FileCode = 20;

private:
  std::unique_ptr<TVXTreeData> FTree;
};
