#pragma once

#include "core/ui/LocalizerForm.h"
#include "platform/Dib.h"

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class TScaleCanvas;
class TWizDlgData;
class TWizzardGroup;
class TWizzardPaintBox;

namespace platform {
class Canvas;
}

// A page of the design wizard for one region of the sheet (CD ring, cover
// or inlay card): a background picture and a text layout from the region's
// folders, and a preview of the region with both.
class TQUIRACDDesignWizBgTxt : public QWidget, public TLocalizerFormBase
{
  Q_OBJECT
public:
  explicit TQUIRACDDesignWizBgTxt(QWidget* Parent = nullptr);
  ~TQUIRACDDesignWizBgTxt() override;

  QLabel* lblTitel;
  QLabel* lblHintergrund;
  QListWidget* lbHintergrund;
  QLabel* lblTextlayout;
  QListWidget* lbTextlayout;
  QLabel* lblVorschau;
  QWidget* panVorschau;
  TWizzardPaintBox* pbVorschau;

  TWizDlgData* Region = nullptr; // not owned
  platform::Dib Background;      // null until a picture is read
  std::unique_ptr<TWizzardGroup> Layout;

  // Fills both lists from the region's folders and selects the last choices
  // stored for its kind of region (names found in the lists only).
  void SetRegion(TWizDlgData* R);
  void FillBackgroundList();
  void FillLayoutList();
  void lbHintergrundClick();
  void lbTextlayoutClick();
  // The selected names; empty without a selection.
  QString SelectedBackground() const;
  QString SelectedLayout() const;

  // The region with its picture (clipped to the region's shape, 2 pixels
  // beyond its box on every side), its outline and the layout, at the
  // canvas's world origin.
  void PaintRegion(TScaleCanvas& Canvas);
  void pbVorschauPaint(platform::Canvas& Canvas);
};
