#pragma once

#include "core/ui/LocalizerForm.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TEtikett;
class TScaleCanvas;
class TWizzardPaintBox;

namespace platform {
class Canvas;
class ImageCanvas;
} // namespace platform

// The last page of the design wizard: the sheet with every placement of
// every region; a click switches the placements under the point on or off.
class TQUIRACDDesignWizLayout : public QWidget, public TLocalizerFormBase
{
  Q_OBJECT
public:
  explicit TQUIRACDDesignWizLayout(QWidget* Parent = nullptr);
  ~TQUIRACDDesignWizLayout() override;

  QLabel* lblTitel;
  QLabel* Label1;
  QWidget* panVorschau;
  TWizzardPaintBox* pbVorschau;

  TEtikett* Etikett = nullptr; // not owned
  // Paints the content of region RegionIndex at the canvas's origin.
  std::function<void(QObject* Sender, TScaleCanvas& Canvas, int RegionIndex)> OnPaintRegion;
  // Per region, per placement: left out.
  std::vector<std::vector<bool>> Excluded;

  void SetEtikett(TEtikett* E);
  void pbVorschauPaint(platform::Canvas& Canvas);
  // A press of the left button at (X, Y) pixels of the paint box, tested
  // with the scaling of the last paint.
  void pbVorschauMouseDown(int X, int Y);
  TScaleCanvas& Canvas() { return *FCanvas; }

private:
  std::unique_ptr<platform::ImageCanvas> FScratch;
  std::unique_ptr<TScaleCanvas> FCanvas;
};
