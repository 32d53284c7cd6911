#pragma once

#include "autoshapes/HotTrackData.h"
#include "platform/CanvasTypes.h"

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <functional>

// Geometry exchanged between a selection tracker and its figure
// (millimetres, degrees).
struct TTrackerRect
{
  float CenterX = 0;
  float CenterY = 0;
  float Width = 0;
  float Height = 0;
  float Angle = 0;
  // The handle being dragged: 0..3 corners (top-left, top-right,
  // bottom-right, bottom-left of the unturned frame), 4 top, 5 right,
  // 6 bottom, 7 left edge, 8 rotation handle, 100 + k adjust handle k.
  int Handle = 0;
};

struct TTrackerLine
{
  float X1 = 0;
  float Y1 = 0;
  float X2 = 0;
  float Y2 = 0;
  int Handle = 0;
};

constexpr int RotationHandle = 8;
// Code of adjust handle k: AdjustHandleBase + k.
constexpr int AdjustHandleBase = 100;

// Handle flag bits of a rectangle tracker.
enum : uint8_t {
  thCorners = 1,
  thEdges = 2,
  thRotation = 4,
};

// The selection handles of a figure. This base holds the state, the events
// the figures wire and the course of a drag; the work area subclasses it to
// draw the handles and compute the geometry (figures made without a window
// keep the plain one, which never hits).
//
// A drag starts with TrackMouse on a handle and then runs on the work
// area's events: it feeds every pointer move, the release, key changes of
// the modifiers and a lost capture to TrackMove, TrackRelease, TrackKeys
// and TrackCancel. Each ends with the figure told the new geometry.
class TCustomTracker
{
public:
  virtual ~TCustomTracker() = default;

  // Fired when a drag starts, before anything moves; DragHandle is set.
  std::function<void()> OnBeginTrack;
  // Code of the handle being dragged; -1 while no drag runs.
  int DragHandle = -1;
  bool Tracking() const { return DragHandle >= 0; }

  bool Visible() const { return FVisible; }
  // Shows (handles recomputed and invalidated) or hides when the value
  // changes.
  void SetVisible(bool Value);
  // The same without marking the handles for repainting: the caller marks
  // the area of many trackers at once (HandleBounds), as one rectangle
  // instead of one per handle.
  void SetVisibleQuietly(bool Value);
  // Device bounds of the handles where they were last placed; empty for
  // trackers that draw none.
  virtual TRect HandleBounds() const { return TRect(); }
  // Hit test; on a handle the drag starts and the answer is true.
  virtual bool TrackMouse(int X, int Y);
  // Cursor id of the handle under the point: 210 adjust handles and line
  // ends, 200 rotation, 211 to 214 resize by direction; 0 for none.
  virtual int GetHandleCursor(int X, int Y);
  virtual void UpdateHandles() {}
  virtual void InvalidateHandles() {}
  virtual void PaintHandles() {}
  // The outline of a running drag, painted over everything else.
  virtual void PaintDragFeedback() {}

  // A running drag: the pointer moved, the button went up, the modifiers
  // changed (a move is replayed at the last point), the capture was lost
  // (the drag ends at the last point and is kept).
  void TrackMove(int X, int Y, Qt::KeyboardModifiers Shift);
  void TrackRelease(int X, int Y, Qt::KeyboardModifiers Shift);
  void TrackKeys(Qt::KeyboardModifiers Shift);
  void TrackCancel();

protected:
  virtual void VisibilityChanged() { Visible() ? Show() : Hide(); }
  virtual void Show() {}
  virtual void Hide() { InvalidateHandles(); }
  // Code of the handle under the point, -1 for none.
  virtual int HitHandle(int /*X*/, int /*Y*/) { return -1; }
  virtual Qt::KeyboardModifiers CurrentModifiers() { return {}; }
  virtual void BeginTrack(int /*X*/, int /*Y*/, Qt::KeyboardModifiers /*Shift*/) {}
  virtual void MoveTrack(int /*X*/, int /*Y*/, Qt::KeyboardModifiers /*Shift*/) {}
  virtual void EndTrack(int /*X*/, int /*Y*/, Qt::KeyboardModifiers /*Shift*/) {}
  // The work area routes its events to the tracker from here until
  // DragFinished.
  virtual void DragStarted() {}
  virtual void DragFinished() {}

  TPoint FLastPoint;
  Qt::KeyboardModifiers FKeyShift;

private:
  void FinishDrag(int X, int Y, Qt::KeyboardModifiers Shift);
  bool FVisible = false;
};

class TRectTracker : public TCustomTracker
{
public:
  uint8_t HandleFlags = thCorners | thEdges | thRotation;
  // Once at the end of a drag with the final geometry.
  std::function<void(const TTrackerRect& R)> OnRectChange;
  // For every outline redraw during a drag; changes made to R stay in the
  // tracker. When Handled stays false the tracker draws the rectangle.
  std::function<void(TTrackerRect& R, bool& Handled)> OnDrawOutline;

  // While an adjust handle is dragged, with its state: the figure shows
  // its feedback for that state.
  std::function<void(int Index, const THotTrackHandle& H)> OnAdjustHandleDrag;
  // When an adjust handle is dropped, with its final state.
  std::function<void(int Index, const THotTrackHandle& H)> OnAdjustHandleChange;

  virtual void SetRect(const TTrackerRect& R) { FRect = R; }
  const TTrackerRect& Rect() const { return FRect; }

  // The extra handles of auto shapes and WordArt (none for other figures).
  // The figure copies its block in whenever its shape changes; the drag
  // clamps each value into the handle's limits.
  THotTrackData AdjustHandles;

protected:
  TTrackerRect FRect;
};

class TLineTracker : public TCustomTracker
{
public:
  // Once at the end of a drag with the new end points.
  std::function<void(const TTrackerLine& L)> OnLineChange;

  virtual void SetLine(const TTrackerLine& L) { FLine = L; }
  const TTrackerLine& Line() const { return FLine; }

protected:
  TTrackerLine FLine;
};
