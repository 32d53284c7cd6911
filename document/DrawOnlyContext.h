#pragma once

#include "document/DocumentContext.h"

#include <memory>
#include <vector>

// What figures drawn outside any document window ask of one: the canvas
// they draw on and nothing else (no grid, no undo, no clip rings, the whole
// canvas to paint).
class TDrawOnlyContext : public TDocumentContext
{
public:
  explicit TDrawOnlyContext(TScaleCanvas& Canvas) : FCanvas(Canvas) {}
  TScaleCanvas& GetScaler() override { return FCanvas; }
  double SnapToGridX(double X) override { return X; }
  double SnapToGridY(double Y) override { return Y; }
  void InvalidateDeviceRect(const TRect&) override {}
  TEinzelEtikett* ActiveDesign() override { return nullptr; }
  void SaveUndoProperty(const QString&) override {}
  void SetModified(bool) override {}
  TRect PaintRect() override { return TRect(-2000000, -2000000, 2000000, 2000000); }
  bool ClipRingVisible() override { return false; }
  bool ClipRingOn() override { return false; }
  const std::vector<platform::Region>& ClipRegions() override { return FNone; }
  std::unique_ptr<TRectTracker> CreateRectTracker() override { return std::make_unique<TRectTracker>(); }
  std::unique_ptr<TLineTracker> CreateLineTracker() override { return std::make_unique<TLineTracker>(); }

private:
  TScaleCanvas& FCanvas;
  std::vector<platform::Region> FNone;
};
