/*
 * Runs the shared course of a handle drag. TrackMouse starts it on a hit handle, TrackMove and
 * TrackKeys feed MoveTrack, and TrackRelease or TrackCancel end it through FinishDrag. DragHandle
 * doubles as the drag state and is -1 between drags. FLastPoint keeps the last pointer position
 * for replays and for cancelling.
 */
#include "document/Tracker.h"

void TCustomTracker::SetVisible(bool Value)
{
  if (Value == FVisible)
    return;
  FVisible = Value;
  VisibilityChanged();
}

void TCustomTracker::SetVisibleQuietly(bool Value)
{
  if (Value == FVisible)
    return;
  FVisible = Value;
  if (Value)
    UpdateHandles();
}

bool TCustomTracker::TrackMouse(int X, int Y)
{
  if (Tracking())
    return true;
  const int code = HitHandle(X, Y);
  // Set even on a miss, so a missed press leaves Tracking false.
  DragHandle = code;
  if (code < 0)
    return false;
  FKeyShift = CurrentModifiers();
  if (OnBeginTrack)
    OnBeginTrack();
  FLastPoint = TPoint(X, Y);
  DragStarted();
  BeginTrack(X, Y, FKeyShift);
  return true;
}

int TCustomTracker::GetHandleCursor(int, int) { return 0; }

void TCustomTracker::TrackMove(int X, int Y, Qt::KeyboardModifiers Shift)
{
  if (!Tracking())
    return;
  FLastPoint = TPoint(X, Y);
  MoveTrack(X, Y, Shift);
}

void TCustomTracker::TrackRelease(int X, int Y, Qt::KeyboardModifiers Shift)
{
  if (!Tracking())
    return;
  FLastPoint = TPoint(X, Y);
  FinishDrag(X, Y, Shift);
}

void TCustomTracker::TrackKeys(Qt::KeyboardModifiers Shift)
{
  if (!Tracking() || Shift == FKeyShift)
    return;
  FKeyShift = Shift;
  // Replays the last point, so pressing or releasing a modifier changes the drag without any
  // pointer movement.
  MoveTrack(FLastPoint.X, FLastPoint.Y, Shift);
}

void TCustomTracker::TrackCancel()
{
  if (Tracking())
    FinishDrag(FLastPoint.X, FLastPoint.Y, FKeyShift);
}

void TCustomTracker::FinishDrag(int X, int Y, Qt::KeyboardModifiers Shift)
{
  EndTrack(X, Y, Shift);
  DragFinished();
  // Reset last, so EndTrack and DragFinished still see which handle was dragged.
  DragHandle = -1;
}
