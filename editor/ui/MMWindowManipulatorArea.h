#pragma once

#include "richtext/ElementManipulator.h"

class TMMWindow;

// The work area as a manipulator sees it: its scaler (the paint's inside a
// paint), repaints of device rectangles, and whether it has a window yet.
// The owner paints the manipulator from the window's OnPaintOverlay.
class TMMWindowManipulatorArea : public TManipulatorWorkArea
{
public:
  explicit TMMWindowManipulatorArea(TMMWindow& Window) : FWindow(Window) {}

  TScaleCanvas& ManipulatorScaler() override;
  void ManipulatorInvalidate(const TRect& R) override;
  bool ManipulatorHasWindow() const override;

private:
  TMMWindow& FWindow;
};
