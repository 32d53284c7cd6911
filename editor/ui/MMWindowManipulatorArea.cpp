/*
 * Lets a manipulator use a TMMWindow through the TManipulatorWorkArea interface: its scaler,
 * repaints of device rectangles, and whether it exists yet.
 */
#include "editor/ui/MMWindowManipulatorArea.h"

#include "editor/ui/MMWindow.h"

TScaleCanvas& TMMWindowManipulatorArea::ManipulatorScaler() { return FWindow.GetScaler(); }

void TMMWindowManipulatorArea::ManipulatorInvalidate(const TRect& R)
{
  // An empty rectangle is skipped, because UpdateOverlay would repaint the whole client. Left 10,
  // Right 30 gives a width of 20.
  if (R.Right > R.Left && R.Bottom > R.Top)
    FWindow.UpdateOverlay(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top));
}

bool TMMWindowManipulatorArea::ManipulatorHasWindow() const
{
  return FWindow.testAttribute(Qt::WA_WState_Created);
}
