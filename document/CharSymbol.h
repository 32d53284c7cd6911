#pragma once

#include "core/PolyPolygonData.h"
#include "core/Transform.h"
#include "document/Rechteck.h"
#include "richtext/KonturList.h"
#include "richtext/RenderMan.h"

// One character of a symbol font as a vector shape: the glyph's outline,
// taken from the font when the symbol is chosen and kept in the figure,
// stretched into the box, turned with it, filled with the figure's fill and
// outlined with its pen. It needs the font no more.
class TCharSymbol : public TRechteck
{
public:
  explicit TCharSymbol(TDocumentContext* Child);
  ~TCharSymbol() override;

  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  void DrawOutline(TScaleCanvas& Canvas) override;
  void TrackerChanged(const TTrackerRect& R) override;
  void TrackerDragging(TTrackerRect& R, bool& Handled) override;

  // Rebuilds the polygons when the figure's device placement changed.
  void UpdatePolygons(TCustomScaler& Scaler);
  void DrawSymbol(TScaleCanvas& Canvas);
  // The symbol chooser; a new figure takes the glyph's proportions inside
  // its box. False on Cancel.
  bool SelectSymbol();

  TPixPos Placement;
  TKonturList Contours;
  TPolyPolygonData Polygons;
  TRenderMan Renderer;
  // How often the polygons were rebuilt (tests).
  int Renders = 0;
};
