#pragma once

#include "autoshapes/HotTrackData.h"
#include "document/EinzelEtikettHost.h"
#include "document/Rechteck.h"

#include <memory>

class TPixelWordart;

// Lines of text as filled glyph outlines, bent by an envelope effect and
// stretched to the figure's box. The renderer works in device pixels: the
// figure puts its geometry into it for the scaler at hand and back to the
// window's after drawing elsewhere. The effect's adjust handles are wired
// to the selection tracker as the auto-shape figure's are.
class TWordart : public TRechteck, public TPropertiesEditable
{
public:
  explicit TWordart(TDocumentContext* Child);
  ~TWordart() override;

  void UpdateTracker() override;
  void Recalc() override;
  void Invalidate() override;
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToIni(TMyMemIniFile& Ini, const QString& Section) override;
  bool SetFontName(const QString& Name) override;
  bool SetFontStyle(int Styles) override { return SetFontStyle(Styles, 0); }
  // The whole set; which style was changed does not matter.
  bool SetFontStyle(int Styles, int Kind) override;
  bool SetFontColor(TColor Color) override;
  bool SetAlignment(uint8_t H, uint8_t V) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  void DrawOutline(TScaleCanvas& Canvas) override;
  void GetDeviceRect(TCustomScaler& Scaler, TRect& R) override;
  void TrackerChanged(const TTrackerRect& R) override;
  void TrackerDragging(TTrackerRect& R, bool& Handled) override;

  // The tracker's events while an adjust handle is dragged and when it is
  // dropped.
  void DragAdjustHandle(int Index, const THotTrackHandle& Handle);
  void AdjustHandleMoved(int Index, const THotTrackHandle& Handle);

  // The WordArt dialog on the renderer; true on OK.
  bool EditProperties() override;

  // The renderer's device geometry from the figure's for a scaler.
  void SyncRenderer(TCustomScaler& Scaler);

  TPixelWordart& Renderer() const { return *FRenderer; }

  // Pen colour of the envelope shown while a handle is dragged.
  static constexpr TColor DragColor = 0xFF8080;
  // Version number of the WordArt part of the record.
  static constexpr int32_t RecordVersion = 100;

protected:
  void CreateTracker() override;

private:
  void CopyHandlesToTracker();
  void PaintRenderer(TScaleCanvas& Canvas);
  // The envelope's last bounds and the drag's start bounds.
  void InvalidateEnvelope();

  std::unique_ptr<TPixelWordart> FRenderer;
};
