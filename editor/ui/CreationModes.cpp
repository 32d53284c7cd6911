/*
 * Turns left-button presses, drags and releases on the drawing surface into tool actions, with one
 * shared const object per tool style. Each handler writes into the window's press, current and
 * rubber points and leaves the rest to it. Band tools snap each point and erase the band before
 * the figure is made. After the figure is made they drop the rubber shape and end the tool. The
 * zoom box reuses the area band's corner logic with unsnapped points.
 */
#include "editor/ui/CreationModes.h"

#include "autoshapes/AbstractAutoShape.h"
#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "editor/SnapGrid.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"

#include <cstdlib>

// The objects hold no state, so one instance per tool can serve every window.
const TSelectMode SelectCreation;
const TLineMode LineCreation;
const TAreaMode AreaCreation;
const TZoomBoxMode ZoomBoxCreation;

// --- every tool ------------------------------------------------------------------------

void TCreationMode::Enter(TChild& C) const
{
  // There may be no active design yet, so the deselect is skipped then.
  if (TEinzelEtikett* d = C.ActiveDesign())
    d->DeselectAll();
  // No modifiers are held when a tool is chosen, so the cursor starts in its plain form.
  C.SetWorkAreaCursor(C.StateCursor(Qt::NoModifier));
}

void TCreationMode::RightPress(TChild& C, int X, int Y) const { C.ActiveDesign()->RightClick(X, Y); }

void TCreationMode::Hover(TChild& C, Qt::KeyboardModifiers Shift, int, int) const
{
  C.SetWorkAreaCursor(C.StateCursor(Shift));
}

// --- select tool -----------------------------------------------------------------------

void TSelectMode::Enter(TChild& C) const
{
  // This override does not call the base, so choosing the select tool keeps the selection and
  // leaves the cursor as it was.
  if (TEinzelEtikett* d = C.ActiveDesign())
    d->ShowTrackers(true);
}

void TSelectMode::Press(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const
{
  // The select tool takes the raw pointer with no grid snap, and the band starts as a single
  // point.
  C.PressPoint = C.CurrentPoint = TPoint(X, Y);
  C.RubberFrom = C.PressPoint;
  C.RubberTo = C.CurrentPoint;
  C.SelectPress(Shift, X, Y);
}

void TSelectMode::Drag(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const
{
  C.SelectMove(Shift, X, Y);
}

void TSelectMode::Release(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const
{
  C.SelectRelease(Shift, X, Y);
}

void TSelectMode::Hover(TChild& C, Qt::KeyboardModifiers, int X, int Y) const
{
  C.ActiveDesign()->UpdateCursor(X, Y);
}

// --- rubber-band tools -----------------------------------------------------------------

TPoint TBandMode::BandPoint(TChild& C, int X, int Y) const
{
  // The device point is snapped through the window's scaler, so the band follows the grid at the
  // current zoom.
  return SnapDevicePoint(TPoint(X, Y), C.GetScaler());
}

void TBandMode::Press(TChild& C, Qt::KeyboardModifiers, int X, int Y) const
{
  C.PressPoint = BandPoint(C, X, Y);
  C.CurrentPoint = C.PressPoint;
  // The rubber shape is prepared once the press point is known, before the band's end points are
  // set.
  C.PrepareRubberShape();
  C.RubberFrom = C.PressPoint;
  C.RubberTo = C.CurrentPoint;
}

void TBandMode::Release(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const
{
  // The band is erased before Finish, so the new figure or zoom is not drawn over a leftover band.
  C.ShowBand(0);
  Finish(C, Shift, X, Y);
  C.FRubberShape.reset();
  C.EndTool();
}

void TLineMode::Drag(TChild& C, Qt::KeyboardModifiers, int X, int Y) const
{
  C.CurrentPoint = BandPoint(C, X, Y);
  C.RubberFrom = C.PressPoint;
  C.RubberTo = C.CurrentPoint;
  C.ShowBand(1);
}

void TLineMode::Finish(TChild& C, Qt::KeyboardModifiers, int, int) const
{
  const int dx = C.RubberTo.X - C.RubberFrom.X, dy = C.RubberTo.Y - C.RubberFrom.Y;
  // A line counts as a click only when both offsets are within 3 pixels. For example, a press at
  // (10,10) and release at (12,13) gives a line from (10,10) to (110,10).
  C.BandClicked = std::abs(dx) <= 3 && std::abs(dy) <= 3;
  if (C.BandClicked)
    C.RubberTo = TPoint(C.RubberFrom.X + 100, C.RubberFrom.Y);
  C.CreateFigure(C.RubberFrom, C.RubberTo);
}

void TAreaMode::Drag(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const
{
  C.ShowBandStatus(true);
  C.CurrentPoint = BandPoint(C, X, Y);
  C.BandCorners(Shift);
  C.ShowBand(2);
}

void TAreaMode::Finish(TChild& C, Qt::KeyboardModifiers, int, int) const
{
  const int dx = C.RubberTo.X - C.RubberFrom.X, dy = C.RubberTo.Y - C.RubberFrom.Y;
  // An area counts as a click when either offset is within 3 pixels, so a flat drag such as
  // (10,10) to (200,12) also gives the default box (10,10) to (110,110).
  C.BandClicked = std::abs(dx) <= 3 || std::abs(dy) <= 3;
  if (C.BandClicked)
    C.RubberTo = TPoint(C.RubberFrom.X + 100, C.RubberFrom.Y + 100);
  C.CreateFigure(C.RubberFrom, C.RubberTo);
}

// --- zoom box --------------------------------------------------------------------------

void TZoomBoxMode::Enter(TChild& C) const
{
  if (TEinzelEtikett* d = C.ActiveDesign())
    d->ShowTrackers(true);
  // Unlike the base Enter, this keeps the selection and shows the trackers.
  C.SetWorkAreaCursor(C.StateCursor(Qt::NoModifier));
}

void TZoomBoxMode::RightPress(TChild& C, int X, int Y) const
{
  TScaleCanvas& s = C.GetScaler();
  // Each right click lowers the zoom by 0.3, for example from 1.0 to 0.7, about the logical point
  // under the pointer.
  C.MMWin->ZoomAt(C.MMWin->GetZoom() - 0.3, s.DeviceToX(X), s.DeviceToY(Y));
  C.UpdateRulers();
  C.InvalidateWorkArea();
}

// The raw pointer is used because the zoom box frames screen pixels, not grid positions.
TPoint TZoomBoxMode::BandPoint(TChild&, int X, int Y) const { return TPoint(X, Y); }

void TZoomBoxMode::Finish(TChild& C, Qt::KeyboardModifiers Shift, int X, int Y) const
{
  // The unsnapped release point is handed on for the zoom.
  C.CurrentPoint = TPoint(X, Y);
  C.ZoomBoxRelease(Shift);
}
